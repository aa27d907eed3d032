/*
 * Builds the texts the register shows for a person: a full name from its parts, a birth date, and
 * the kinship list with the COD of each entry. The list text and the code lookup both read the one
 * kinship table, so the order of the list and the codes always stay together.
 */
#include "register/person_text.h"

#include <array>

namespace reg {

QString ComposeFullName(const QString& surname, const QString& initial, const QString& givenNames)
{
    QString name = surname.trimmed();
    if (!initial.trimmed().isEmpty()) {
        name += u' ' + initial.trimmed() + u'.';
    }
    const QString given = givenNames.trimmed();
    if (!given.isEmpty()) {
        name += u' ' + given;
    }
    // Trimming again matters only when the surname is blank: ("", "A", "ION") becomes " A. ION"
    // and then "A. ION".
    return name.trimmed();
}

QString BirthDateText(const QDate& date)
{
    // Day 0 plus 9 days is 08.01.1900, so 09.01.1900 is the first date written out.
    static const QDate lastEmptyDay = QDate(1899, 12, 30).addDays(9);
    if (!date.isValid() || date <= lastEmptyDay) {
        return QStringLiteral("-");
    }
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

namespace {

struct Kinship
{
    const char* text;
    int code;
};

constexpr std::array<Kinship, 14> kinships{{
    {"cap de gospodarie", 1},
    {"sot/sotie", 2},
    {"fiu/fiica", 3},
    {"frate/sora", 4},
    {"ginere/nora", 4},
    {"mama/tata", 4},
    {"nepot/nepoata", 4},
    {"socru/soacra", 4},
    {"stranepot/stranepoata", 4},
    {"unchi/matusa", 4},
    {"var/vara", 4},
    {"alte rude", 4},
    {"concubin/concubina", 5},
    {"neinrudit", 5},
}};

} // namespace

const QStringList& KinshipList()
{
    static const QStringList list = [] {
        QStringList texts;
        for (const Kinship& k : kinships) {
            texts << QString::fromLatin1(k.text);
        }
        return texts;
    }();
    return list;
}

int KinshipCode(const QString& text)
{
    const QString wanted = text.trimmed();
    // Matching ignores case and surrounding blanks; several texts share codes 4 and 5, so a code
    // does not lead back to a single text.
    for (const Kinship& k : kinships) {
        if (wanted.compare(QLatin1String(k.text), Qt::CaseInsensitive) == 0) {
            return k.code;
        }
    }
    return 0;
}

} // namespace reg
