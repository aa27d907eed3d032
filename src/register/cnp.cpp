/*
 * Checks and reads Romanian personal numeric codes: the first digit picks the century and sex,
 * digits two to seven the date, and the last digit the weighted checksum. Validation and date
 * reading share datePart and centuryOf, so both read the same date from the same digits.
 */
#include "register/cnp.h"

#include <array>

namespace reg {

namespace {

bool isDigits(QStringView text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

int number(QStringView digits)
{
    int value = 0;
    for (const QChar c : digits) {
        value = value * 10 + c.digitValue();
    }
    return value;
}

bool isForeignResident(QChar first)
{
    return first == u'7' || first == u'8' || first == u'9';
}

// Any first digit not listed, 1, 2, 7, 8 and 9 among them, falls to the 1900s.
int centuryOf(QChar first)
{
    switch (first.unicode()) {
    case u'3':
    case u'4':
        return 1800;
    case u'5':
    case u'6':
        return 2000;
    default:
        return 1900;
    }
}

// Year within the century, month and day of characters 2-7; false when they
// are not digits.
bool datePart(const QString& cnp, int* year, int* month, int* day)
{
    const QStringView text(cnp);
    if (text.size() < 7 || !isDigits(text.mid(1, 6))) {
        return false;
    }
    *year = number(text.mid(1, 2));
    *month = number(text.mid(3, 2));
    *day = number(text.mid(5, 2));
    return true;
}

} // namespace

bool GetCorect(const QString& cnp, bool acceptEmpty)
{
    if (cnp.isEmpty()) {
        return acceptEmpty;
    }
    static const QString allowedFirst = QStringLiteral("1256789");
    if (cnp.size() != 13 || !isDigits(cnp) || !allowedFirst.contains(cnp.at(0))) {
        return false;
    }
    int year = 0, month = 0, day = 0;
    // Its result can be ignored here, because 13 digits were already checked.
    datePart(cnp, &year, &month, &day);
    // A foreign resident's year may be of either century: 29 February of a
    // "00" year is real in 2000.
    const bool realDate = QDate::isValid(centuryOf(cnp.at(0)) + year, month, day) ||
                          (isForeignResident(cnp.at(0)) && QDate::isValid(2000 + year, month, day));
    if (!realDate) {
        return false;
    }
    static const std::array<int, 12> key = {2, 7, 9, 1, 4, 6, 3, 5, 8, 2, 7, 9};
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += cnp.at(i).digitValue() * key.at(i);
    }
    // Worked case: the first twelve digits 180010122123 weigh to 134, and 134 % 11 = 2, so
    // 1800101221232 passes. A remainder of 10 wants a control digit of 1.
    const int control = sum % 11 == 10 ? 1 : sum % 11;
    return control == cnp.at(12).digitValue();
}

QDate GetNascutLa(const QString& cnp, const QDate& today)
{
    int year = 0, month = 0, day = 0;
    if (!datePart(cnp, &year, &month, &day)) {
        return {};
    }
    // For 7, 8 and 9 the 2000s are tried first and kept unless they fall after today. Year 05
    // gives 2005, while year 99 falls through centuryOf to 1999. With an invalid today, a valid
    // 2000s date wins.
    if (isForeignResident(cnp.at(0))) {
        const QDate recent(2000 + year, month, day);
        if (recent.isValid() && (!today.isValid() || recent <= today)) {
            return recent;
        }
    }
    const QDate date(centuryOf(cnp.at(0)) + year, month, day);
    return date.isValid() ? date : QDate();
}

QString GetSex(const QString& cnp)
{
    if (cnp.isEmpty()) {
        return {};
    }
    const int first = cnp.at(0).digitValue();
    return first > 0 && first % 2 == 1 ? QStringLiteral("masculin") : QStringLiteral("feminin");
}

} // namespace reg
