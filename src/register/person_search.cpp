/*
 * Finds people across every household of a year for the search window. LoadPersons runs
 * PersonSearchSql once and turns each result row into a FoundPerson, with name and address columns
 * picked by register type. FilterPersons then filters and sorts that list in memory, so a loaded
 * list can be filtered again without another query. FindPerson joins the two, DomicileLocalities
 * fills the locality choice with AnyDomicile first, and ChoosePerson turns the chosen row into a
 * PersonChoice.
 */
#include "register/person_search.h"

#include "common/text.h"
#include "dbase/collation.h"
#include "dbase/database.h"
#include "dbase/query.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

namespace reg {

namespace {

// One block of address columns per register type: the type 1 and 2
// households live in block 1, the legal entities in blocks 3 and 4.
QString byType(const QString& one, const QString& three, const QString& four)
{
    // Example: byType of I.NUME1, I.NUME3 and I.NUME4 picks NUME3 for type 3, NUME4 for type 4,
    // and NUME1 for type 1, 2 or any other type.
    return QStringLiteral("CASE WHEN V.TIPRA = 3 THEN %2 WHEN V.TIPRA = 4 THEN %3 ELSE %1 END")
        .arg(one, three, four);
}

QString addressPart(const QString& column)
{
    // For example, addressPart("NR") gives the CASE over I.NR1, I.NR3 and I.NR4.
    const QString field = QStringLiteral("I.") + column;
    return byType(field + u'1', field + u'3', field + u'4');
}

// These are the column indexes of the final SELECT of PersonSearchSql, in its order from C.IDID to
// P.APART. A column added there must be added here at the same place.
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

// Filters match a prefix regardless of case, so "pop" keeps "POPESCU ION".
bool startsWith(const QString& text, const QString& prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive);
}

// Compares the whole text regardless of case; the number and domicile filters use it.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

enum class Order
{
    MemberName,
    PositionName,
    Locality,
    Type,
    Volume,
    Position,
    Rol,
    Cnp,
    Domicile,
    Address,
    Street,
    Number,
    Cod,
    Deceased,
    Key,
};

Order orderOf(const QString& column)
{
    static const QHash<QString, Order> columns{
        {QStringLiteral("NUMEP"), Order::MemberName}, {QStringLiteral("NUMEG"), Order::PositionName},
        {QStringLiteral("LOCALIT"), Order::Locality}, {QStringLiteral("TIPRA"), Order::Type},
        {QStringLiteral("VOLUM"), Order::Volume},     {QStringLiteral("POZ"), Order::Position},
        {QStringLiteral("ROL"), Order::Rol},          {QStringLiteral("CNP"), Order::Cnp},
        {QStringLiteral("LOCDOM"), Order::Domicile},  {QStringLiteral("ADRESA"), Order::Address},
        {QStringLiteral("STRADA"), Order::Street},    {QStringLiteral("NR"), Order::Number},
        {QStringLiteral("COD"), Order::Cod},          {QStringLiteral("DECEDAT"), Order::Deceased},
        {QStringLiteral("IDID"), Order::Key},
    };
    // The column name is trimmed and uppercased, so " cnp " sorts by CNP. An empty or unknown name
    // sorts by member name.
    return columns.value(column.trimmed().toUpper(), Order::MemberName);
}

// The text a row is ordered by; null for the columns of numbers.
const QString* orderText(Order order, const FoundPerson& p)
{
    // Returns a pointer into p, usable as long as the row lives. The number columns and Key return
    // null, so sortRows compares those as numbers.
    switch (order) {
    case Order::MemberName:
        return &p.memberName;
    case Order::PositionName:
        return &p.positionName;
    case Order::Locality:
        return &p.locality;
    case Order::Rol:
        return &p.rol;
    case Order::Cnp:
        return &p.cnp;
    case Order::Domicile:
        return &p.domicile;
    case Order::Address:
        return &p.address;
    case Order::Street:
        return &p.street;
    case Order::Number:
        return &p.number;
    case Order::Cod:
        return &p.cod;
    case Order::Deceased:
        return &p.deceased;
    case Order::Type:
    case Order::Volume:
    case Order::Position:
    case Order::Key:
        break;
    }
    return nullptr;
}

// Key and the text columns give 0, so sorting by Key falls through to the personKey tie-break.
qint64 orderNumber(Order order, const FoundPerson& p)
{
    switch (order) {
    case Order::Type:
        return p.type;
    case Order::Volume:
        return p.volume;
    case Order::Position:
        return p.position;
    default:
        return 0;
    }
}

// Sorts the rows by the column, texts in Romanian order; rows of equal
// value keep the order of their keys, so the list does not shuffle between
// two runs.
void sortRows(std::vector<const FoundPerson*>* rows, Order order)
{
    // rows must not be empty, because front() decides the kind of column; FilterPersons sorts only
    // a non-empty list.
    if (orderText(order, *rows->front()) == nullptr) {
        std::sort(rows->begin(), rows->end(), [order](const FoundPerson* a, const FoundPerson* b) {
            const qint64 x = orderNumber(order, *a);
            const qint64 y = orderNumber(order, *b);
            return x != y ? x < y : a->personKey() < b->personKey();
        });
        return;
    }
    // Each distinct text gets its place in Romanian order once, and the rows
    // sort by place: names repeat, other columns hold few texts, and the list
    // is sorted again at each key the clerk types.
    QHash<QString, qsizetype> place;
    place.reserve(qsizetype(rows->size()));
    // Collects each distinct text once. The value 0 is a placeholder until the text's place is
    // known.
    for (const FoundPerson* p : *rows) {
        place.insert(*orderText(order, *p), 0);
    }
    struct Keyed
    {
        QCollatorSortKey key;
        QHash<QString, qsizetype>::iterator text;
    };
    const QCollator collator = dbase::RomanianCollator();
    std::vector<Keyed> texts;
    texts.reserve(size_t(place.size()));
    // The iterators into place stay usable because nothing is inserted into it after this loop.
    for (auto it = place.begin(); it != place.end(); ++it) {
        texts.push_back({collator.sortKey(it.key()), it});
    }
    // Texts that collate as equal are ordered by their raw text, so each distinct text gets its
    // own fixed place.
    std::sort(texts.begin(), texts.end(), [](const Keyed& a, const Keyed& b) {
        const int c = a.key.compare(b.key);
        return c != 0 ? c < 0 : a.text.key() < b.text.key();
    });
    for (size_t i = 0; i < texts.size(); ++i) {
        // The place is written back through the iterator: the i-th text in order gets place i.
        texts[i].text.value() = qsizetype(i);
    }
    std::vector<std::pair<qsizetype, const FoundPerson*>> placed;
    placed.reserve(rows->size());
    for (const FoundPerson* p : *rows) {
        placed.emplace_back(place.value(*orderText(order, *p)), p);
    }
    // Example: three rows with localities B, A and B get places 1, 0 and 1, and sort as A first,
    // then the two B rows in key order.
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->personKey() < b.second->personKey();
    });
    for (size_t i = 0; i < placed.size(); ++i) {
        (*rows)[i] = placed[i].second;
    }
}

} // namespace

// This entry of the domicile list means no domicile filter; FilterPersons compares against it
// exactly.
QString AnyDomicile()
{
    return QStringLiteral(" * indiferent *");
}

// The single ? is the year, bound by LoadPersons. Only register types 1 to 4 are read, and the
// inner join leaves out any member with no identification row in those volumes. LOCDOM is the
// volume's locality for type 1 and the row's own LOC2, LOC3 or LOC4 otherwise.
QString PersonSearchSql()
{
    // The positions and the members of the year are each read in one pass
    // and joined in memory: joined row by row, every member would cost a
    // look-up of its position's record.
    return QStringLiteral(
               "WITH P AS MATERIALIZED ("
               "SELECT I.IDID, I.POZ, I.ROL, V.LOCALIT, V.TIPRA, V.VOLUM, %1 AS NUMEG, %2 AS LOCDOM, "
               "%3 AS STRADA, %4 AS NR, %5 AS BLOC, %6 AS SCARA, %7 AS ETAJ, %8 AS APART "
               "FROM VOLUME V JOIN IDENTIFICARE I ON I.IDVOL = V.IDVOL WHERE V.TIPRA IN (1, 2, 3, 4)), "
               "C AS MATERIALIZED ("
               "SELECT IDID, RAND, NUME, PRENUME, CNP, COD, DECEDAT FROM CAP1 WHERE ANUL = ?) "
               "SELECT C.IDID, C.RAND, C.NUME, C.PRENUME, C.CNP, C.COD, C.DECEDAT, P.POZ, P.ROL, "
               "P.LOCALIT, P.TIPRA, P.VOLUM, P.NUMEG, P.LOCDOM, P.STRADA, P.NR, P.BLOC, P.SCARA, P.ETAJ, "
               "P.APART FROM C JOIN P ON P.IDID = C.IDID")
        .arg(byType(QStringLiteral("I.NUME1"), QStringLiteral("I.NUME3"), QStringLiteral("I.NUME4")),
             QStringLiteral("CASE V.TIPRA WHEN 1 THEN V.LOCALIT WHEN 2 THEN I.LOC2 WHEN 3 THEN I.LOC3 "
                            "ELSE I.LOC4 END"),
             addressPart(QStringLiteral("STRADA")), addressPart(QStringLiteral("NR")),
             addressPart(QStringLiteral("BLOC")), addressPart(QStringLiteral("SCARA")),
             addressPart(QStringLiteral("ETAJ")), addressPart(QStringLiteral("APART")));
}

// value(c) reads column c as numbered by Column, so this works on any row source that keeps that
// order.
FoundPerson FoundPersonFromColumns(const std::function<QVariant(int column)>& value)
{
    const auto text = [&](Column c) { return value(c).toString(); };
    FoundPerson p;
    p.idid = value(Idid).toLongLong();
    p.rand = value(Rand).toInt();
    // Only the given names are uppercased: NUME "Pop" and PRENUME "Ion" give "Pop ION".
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
    // The street is uppercased for the prefix filter, while address keeps it as stored. With only
    // street "Mare" and number "5" set, address reads "str.Mare nr.5 bl. sc. et. ap.".
    p.street = text(Strada).toUpper();
    p.number = text(Nr);
    p.address = QStringLiteral("str.") + text(Strada) + QStringLiteral(" nr.") + p.number +
                QStringLiteral(" bl.") + text(Bloc) + QStringLiteral(" sc.") + text(Scara) +
                QStringLiteral(" et.") + text(Etaj) + QStringLiteral(" ap.") + text(Apart);
    return p;
}

bool LoadPersons(dbase::Database& db, int year, QList<FoundPerson>* all, QString* error)
{
    all->clear();
    dbase::Query q = db.query(PersonSearchSql());
    // Binds the year to the only parameter, the ANUL of the members block.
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
    // An error while stepping clears what was read, so a partial list is never returned as
    // complete.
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
    // Blank domiciles are skipped. Texts are kept as stored, so spellings that differ only by case
    // stay separate entries.
    QSet<QString> seen;
    for (const FoundPerson& p : all) {
        if (!p.domicile.trimmed().isEmpty()) {
            seen.insert(p.domicile);
        }
    }
    QStringList localities(seen.begin(), seen.end());
    dbase::SortRomanian(&localities);
    localities.prepend(AnyDomicile());
    return localities;
}

QList<FoundPerson> FilterPersons(const QList<FoundPerson>& all, const PersonFilter& filter)
{
    // Filter texts pass through CleanText before matching, and an empty filter matches every row.
    const QString memberName = common::CleanText(filter.memberName);
    const QString positionName = common::CleanText(filter.positionName);
    const QString street = common::CleanText(filter.street);
    const QString number = common::CleanText(filter.number);
    const QString cnp = common::CleanText(filter.cnp);
    const QString domicile = filter.domicile == AnyDomicile() ? QString() : filter.domicile.trimmed();
    std::vector<const FoundPerson*> kept;
    kept.reserve(size_t(all.size()));
    for (const FoundPerson& p : all) {
        // A row is dropped at the first filter it fails. Deceased rows go unless asked for, and
        // non-heads go when only heads are wanted. Name, CNP, position name and street are tested
        // as prefixes, and number and domicile as whole texts.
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
        kept.push_back(&p);
    }
    if (!kept.empty()) {
        sortRows(&kept, orderOf(filter.orderBy));
    }
    QList<FoundPerson> shown;
    shown.reserve(qsizetype(kept.size()));
    // The kept rows are copied out in sorted order, so the result holds no pointers into all.
    for (const FoundPerson* p : kept) {
        shown.append(*p);
    }
    return shown;
}

CommandResult LoadSearchList(dbase::Database& db, int year, QList<FoundPerson>* all, const QString& errorFile)
{
    QString error;
    if (!LoadPersons(db, year, all, &error)) {
        QString text = QStringLiteral("Nu aveti oameni in anul selectat!");
        // When a file is named, the query text and the error are written to it, replacing any
        // earlier content, and the message points the clerk to that file.
        if (!errorFile.isEmpty()) {
            QFile file(errorFile);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
                file.write((PersonSearchSql() + u'\n' + error + u'\n').toUtf8());
            }
            text += QStringLiteral("\rVerificati ") + errorFile + QStringLiteral(" !");
        }
        return refuse(CommandStatus::Failed,
                      Notice::message(QStringLiteral("Cautare om"), text, ButtonOK, KindEroare));
    }
    return {};
}

CommandResult FindPerson(dbase::Database& db, int year, const PersonFilter& filter, QList<FoundPerson>* shown,
                         const QString& errorFile)
{
    // The list is reloaded on every call and stays empty when loading fails.
    shown->clear();
    QList<FoundPerson> all;
    CommandResult loaded = LoadSearchList(db, year, &all, errorFile);
    if (loaded.done()) {
        *shown = FilterPersons(all, filter);
    }
    return loaded;
}

CommandResult ChoosePerson(const QList<FoundPerson>& shown, int index, PersonChoice* choice)
{
    *choice = PersonChoice();
    // An empty list or an index outside the shown rows is refused with a balloon on the grid.
    if (shown.isEmpty() || index < 0 || index >= shown.size()) {
        return refuse(Notice::balloon(QStringLiteral("SMDBGrid3"), QStringLiteral("Nu ati ales nimic!")));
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
