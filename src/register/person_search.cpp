#include "register/person_search.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "shell/text.h"

#include <QFile>
#include <QSet>
#include <algorithm>

namespace reg {

namespace {

// One block of address columns per register type: the type 1 and 2
// households live in block 1, the legal entities in blocks 3 and 4.
QString byType(const QString& one, const QString& three, const QString& four)
{
    return QStringLiteral("CASE WHEN V.TIPRA = 3 THEN %2 WHEN V.TIPRA = 4 THEN %3 ELSE %1 END")
        .arg(one, three, four);
}

QString addressPart(const QString& column)
{
    const QString field = QStringLiteral("I.") + column;
    return byType(field + u'1', field + u'3', field + u'4');
}

enum Column
{
    Idid,
    Rand,
    Nume,
    Prenume,
    Cnp,
    Cod,
    Decedat,
    Poz,
    Rol,
    Localit,
    Tipra,
    Volum,
    NumeG,
    LocDom,
    Strada,
    Nr,
    Bloc,
    Scara,
    Etaj,
    Apart,
};

bool startsWith(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

using Less = std::function<bool(const FoundPerson&, const FoundPerson&)>;

template <class T> Less by(T FoundPerson::*member)
{
    return [member](const FoundPerson& a, const FoundPerson& b) { return a.*member < b.*member; };
}

Less orderOf(const QString& column)
{
    const QString c = column.trimmed().toUpper();
    if (c == QLatin1String("NUMEG")) {
        return by(&FoundPerson::positionName);
    }
    if (c == QLatin1String("LOCALIT")) {
        return by(&FoundPerson::locality);
    }
    if (c == QLatin1String("TIPRA")) {
        return by(&FoundPerson::type);
    }
    if (c == QLatin1String("VOLUM")) {
        return by(&FoundPerson::volume);
    }
    if (c == QLatin1String("POZ")) {
        return by(&FoundPerson::position);
    }
    if (c == QLatin1String("ROL")) {
        return by(&FoundPerson::rol);
    }
    if (c == QLatin1String("CNP")) {
        return by(&FoundPerson::cnp);
    }
    if (c == QLatin1String("LOCDOM")) {
        return by(&FoundPerson::domicile);
    }
    if (c == QLatin1String("ADRESA")) {
        return by(&FoundPerson::address);
    }
    if (c == QLatin1String("STRADA")) {
        return by(&FoundPerson::street);
    }
    if (c == QLatin1String("NR")) {
        return by(&FoundPerson::number);
    }
    if (c == QLatin1String("COD")) {
        return by(&FoundPerson::cod);
    }
    if (c == QLatin1String("DECEDAT")) {
        return by(&FoundPerson::deceased);
    }
    if (c == QLatin1String("IDID")) {
        return [](const FoundPerson& a, const FoundPerson& b) { return a.personKey() < b.personKey(); };
    }
    return by(&FoundPerson::memberName);
}

} // namespace

QString AnyDomicile()
{
    return QStringLiteral(" * indiferent *");
}

QString PersonSearchSql()
{
    return QStringLiteral("SELECT C.IDID, C.RAND, C.NUME, C.PRENUME, C.CNP, C.COD, C.DECEDAT, I.POZ, I.ROL, "
                          "V.LOCALIT, V.TIPRA, V.VOLUM, %1, %2, %3, %4, %5, %6, %7, %8 "
                          "FROM CAP1 C JOIN IDENTIFICARE I ON C.IDID = I.IDID "
                          "JOIN VOLUME V ON I.IDVOL = V.IDVOL "
                          "WHERE C.ANUL = ? AND V.TIPRA IN (1, 2, 3, 4)")
        .arg(byType(QStringLiteral("I.NUME1"), QStringLiteral("I.NUME3"), QStringLiteral("I.NUME4")),
             QStringLiteral("CASE V.TIPRA WHEN 1 THEN V.LOCALIT WHEN 2 THEN I.LOC2 WHEN 3 THEN I.LOC3 "
                            "ELSE I.LOC4 END"),
             addressPart(QStringLiteral("STRADA")), addressPart(QStringLiteral("NR")),
             addressPart(QStringLiteral("BLOC")), addressPart(QStringLiteral("SCARA")),
             addressPart(QStringLiteral("ETAJ")), addressPart(QStringLiteral("APART")));
}

FoundPerson FoundPersonFromColumns(const std::function<QVariant(int column)>& value)
{
    const auto text = [&](Column c) { return value(c).toString(); };
    FoundPerson p;
    p.idid = value(Idid).toLongLong();
    p.rand = value(Rand).toInt();
    p.memberName = text(Nume) + u' ' + text(Prenume).toUpper();
    p.cnp = text(Cnp);
    p.cod = text(Cod);
    p.deceased = text(Decedat);
    p.position = value(Poz).toInt();
    p.rol = text(Rol);
    p.locality = text(Localit);
    p.type = value(Tipra).toInt();
    p.volume = value(Volum).toInt();
    p.positionName = text(NumeG);
    p.domicile = text(LocDom);
    p.street = text(Strada).toUpper();
    p.number = text(Nr);
    p.address = QStringLiteral("str.%1 nr.%2 bl.%3 sc.%4 et.%5 ap.%6")
                    .arg(text(Strada), p.number, text(Bloc), text(Scara), text(Etaj), text(Apart));
    return p;
}

bool LoadPersons(dbase::Database& db, int year, QList<FoundPerson>* all, QString* error)
{
    all->clear();
    dbase::Query q = db.query(PersonSearchSql());
    q.bind(0, year);
    if (!q.exec()) {
        if (error) {
            *error = q.lastError();
        }
        return false;
    }
    const auto value = [&q](int column) { return q.value(column); };
    while (q.next()) {
        all->append(FoundPersonFromColumns(value));
    }
    if (!q.lastError().isEmpty()) {
        if (error) {
            *error = q.lastError();
        }
        all->clear();
        return false;
    }
    return true;
}

QStringList DomicileLocalities(const QList<FoundPerson>& all)
{
    QSet<QString> seen;
    for (const FoundPerson& p : all) {
        if (!p.domicile.trimmed().isEmpty()) {
            seen.insert(p.domicile);
        }
    }
    QStringList localities(seen.begin(), seen.end());
    std::sort(localities.begin(), localities.end());
    localities.prepend(AnyDomicile());
    return localities;
}

QList<FoundPerson> FilterPersons(const QList<FoundPerson>& all, const PersonFilter& filter)
{
    const QString memberName = shell::CleanText(filter.memberName);
    const QString positionName = shell::CleanText(filter.positionName);
    const QString street = shell::CleanText(filter.street);
    const QString number = shell::CleanText(filter.number);
    const QString cnp = shell::CleanText(filter.cnp);
    const QString domicile = filter.domicile == AnyDomicile() ? QString() : filter.domicile.trimmed();
    QList<FoundPerson> shown;
    for (const FoundPerson& p : all) {
        if ((!filter.withDeceased && p.deceased.trimmed() == QLatin1String("DA")) ||
            (filter.onlyHeads && p.cod.trimmed() != QLatin1String("1")) ||
            (!memberName.isEmpty() && !startsWith(p.memberName, memberName)) ||
            (!cnp.isEmpty() && !startsWith(p.cnp, cnp)) ||
            (!positionName.isEmpty() && !startsWith(p.positionName, positionName)) ||
            (!street.isEmpty() && !startsWith(p.street, street)) ||
            (!number.isEmpty() && !sameText(p.number, number)) ||
            (!domicile.isEmpty() && !sameText(p.domicile, domicile))) {
            continue;
        }
        shown.append(p);
    }
    const Less less = orderOf(filter.orderBy);
    // Rows of equal value keep the order of their keys, so the list does not
    // shuffle between two runs.
    std::sort(shown.begin(), shown.end(), [&less](const FoundPerson& a, const FoundPerson& b) {
        if (less(a, b)) {
            return true;
        }
        if (less(b, a)) {
            return false;
        }
        return a.personKey() < b.personKey();
    });
    return shown;
}

Outcome FindPerson(dbase::Database& db, int year, const PersonFilter& filter, QList<FoundPerson>* shown,
                   const QString& errorFile)
{
    shown->clear();
    QList<FoundPerson> all;
    QString error;
    if (!LoadPersons(db, year, &all, &error)) {
        QString text = QStringLiteral("Nu aveti oameni in anul selectat!");
        if (!errorFile.isEmpty()) {
            QFile file(errorFile);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
                file.write((PersonSearchSql() + u'\n' + error + u'\n').toUtf8());
            }
            text += QStringLiteral("\rVerificati ") + errorFile + QStringLiteral(" !");
        }
        return Outcome::message(QStringLiteral("Cautare om"), text, Outcome::Eroare);
    }
    *shown = FilterPersons(all, filter);
    return {};
}

Outcome ChoosePerson(const QList<FoundPerson>& shown, int index, PersonChoice* choice)
{
    *choice = PersonChoice();
    if (shown.isEmpty() || index < 0 || index >= shown.size()) {
        return Outcome::balloon(QStringLiteral("SMDBGrid3"), QStringLiteral("Nu ati ales nimic!"));
    }
    const FoundPerson& p = shown.at(index);
    choice->locality = p.locality;
    choice->type = p.type;
    choice->volume = p.volume;
    choice->position = p.position;
    choice->idid = p.idid;
    choice->memberName = p.memberName;
    return {};
}

} // namespace reg
