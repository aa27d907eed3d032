/*
 * Writes one position of the old register into the current register's tables under the household
 * key idid. The identification fields and members go to IDENTIFICARE and CAP1 first. Chapter
 * records are then built from the old rows (Cap.2a, 3, 4a, 5a, 7, 9) and written as UPDATEs of the
 * existing year-2010 rows. Parcels are inserted once per register year, old buildings go to CAP11
 * and old remarks to CAP13. Every statement goes through one Writer, which cuts texts to the field
 * widths and copies the database's error into the caller's string.
 */
#include "transfer/predecessor_convert.h"

#include "chapters/catalogue.h"
#include "common/text.h"
#include "dbase/database.h"
#include "register/positions.h"
#include "store/schema.h"
#include "transfer/predecessor_rows.h"
#include "transfer/predecessor_text.h"

#include <QHash>

namespace transfer {

namespace {

using chapters::ChapterId;

// ANUL of the chapter rows that record() and buildings() update; members use the year passed in,
// and parcels use every register year.
constexpr int kChapterYear = 2010;

// Numeric values are turned into text by OldKey instead of toString; the result is cleaned by
// CommonText either way.
QString text(const OldRow& row, const char* field)
{
    const QVariant v = row.value(QLatin1String(field));
    return common::CleanText(v.typeId() == QMetaType::Double ? OldKey(v) : v.toString());
}

// Text that is not a number reads as 0, so a blank old cell adds nothing.
double number(const OldRow& row, const char* field)
{
    return row.value(QLatin1String(field)).toDouble();
}

// Hectares and ares as whole square metres.
qint64 area(const OldRow& row, const char* ha, const char* ari)
{
    // Example: 1 ha and 25 ari give 10000 + 2500 = 12500 m2; fractions are rounded only once,
    // after the sum.
    return qRound64(number(row, ha) * 10000 + number(row, ari) * 100);
}

// Old row numbers may be stored as doubles; 3.0 and 2.9999 both give 3. Cap.7 does not use this,
// because its numbers carry one decimal.
int oldRow(const OldRow& row)
{
    return int(qRound(number(row, "RAND")));
}

// A date field of any type: the engine gives dates as ISO text.
QDate date(const OldRow& row, const char* field)
{
    // ISO text such as "2001-05-17" is taken first; anything else goes to OldDate, and a date that
    // is still invalid is stored as null by dateValue.
    const QString t = row.value(QLatin1String(field)).toString().trimmed();
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    return iso.isValid() ? iso : OldDate(t);
}

QVariant dateValue(const QDate& d)
{
    // An invalid date becomes a null QVariant, so the field is written as NULL rather than as an
    // invalid QDate.
    return d.isValid() ? QVariant(d) : QVariant();
}

// The statements of one household, with the texts cut to the width of
// their fields as the register's tables have them.
class Writer
{
public:
    // error may be null; a failure then only returns false.
    Writer(dbase::Database& db, QString* error) : m_db(db), m_error(error) {}

    // Widths are read once per table and cached under upper-cased names, so the field's case does
    // not matter. Example with width 4: "Ana Maria" is cut to "Ana " and trimmed to "Ana".
    QString fit(const QString& table, const QString& field, const QString& value)
    {
        QHash<QString, int>& widths = m_widths[table];
        if (widths.isEmpty()) {
            for (const dbase::FieldSpec& f : m_db.fields(table)) {
                widths.insert(f.name.toUpper(), f.width);
            }
        }
        // A field the table does not list keeps its value whole.
        const int width = widths.value(field.toUpper(), -1);
        return width < 0 ? value : value.left(width).trimmed();
    }

    // Each failure overwrites *m_error, but the callers stop at the first one, so it holds the
    // error that ended the conversion.
    bool exec(const QString& sql, const QVariantList& values)
    {
        if (m_db.exec(sql, values)) {
            return true;
        }
        if (m_error) {
            *m_error = m_db.lastError();
        }
        return false;
    }

    // UPDATE of the given fields (texts fitted) of the rows the key names.
    bool update(const QString& table, const QList<std::pair<QString, QVariant>>& fields, const QString& where,
                const QVariantList& keys)
    {
        // With nothing to set, no statement runs and the step counts as done, as when a chapter
        // record is all zeros or a position has no old buildings.
        if (fields.isEmpty()) {
            return true;
        }
        QStringList sets;
        QVariantList values;
        for (const auto& [field, value] : fields) {
            sets << field + QStringLiteral(" = ?");
            // Only strings are fitted; numbers, dates and nulls pass unchanged.
            values << (value.typeId() == QMetaType::QString ? QVariant(fit(table, field, value.toString()))
                                                            : value);
        }
        // The SET values come before the keys because the SET marks come before the WHERE marks in
        // the statement.
        return exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QStringLiteral(", ")), where),
            values + keys);
    }

    // Built like update(): one mark per field, and strings fitted to the table's widths.
    bool insert(const QString& table, const QList<std::pair<QString, QVariant>>& fields)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [field, value] : fields) {
            names << field;
            marks << QStringLiteral("?");
            values << (value.typeId() == QMetaType::QString ? QVariant(fit(table, field, value.toString()))
                                                            : value);
        }
        return exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values);
    }

    // Only non-zero cells are written, so zero cells keep what the row already holds. Example:
    // {S1: 0, S2: 150} gives "UPDATE <table> SET S2 = ? WHERE IDID = ? AND ANUL = ?" with 150,
    // idid and 2010.
    bool record(const ChapterRecord& record, qint64 idid)
    {
        QList<std::pair<QString, QVariant>> fields;
        for (auto it = record.values().begin(); it != record.values().end(); ++it) {
            if (it.value() != 0) {
                fields.append({it.key(), it.value()});
            }
        }
        return update(record.chapter().table, fields, QStringLiteral("IDID = ? AND ANUL = ?"),
                      {idid, kChapterYear});
    }

private:
    dbase::Database& m_db;
    QString* m_error;
    QHash<QString, QHash<QString, int>> m_widths;
};

using Fields = QList<std::pair<QString, QVariant>>;

// ROL is always set. Types 1 and 2 add the first address, type 2 adds a second address, types 3
// and 4 add the entity's name, address and CUIR, and type 4 adds the subunit. Any other type sets
// only ROL. JUDET and LOC fill the county and locality of every block.
bool identification(Writer& w, const OldPosition& p, qint64 idid)
{
    const OldRow& r = p.row;
    Fields f{{QStringLiteral("ROL"), text(r, "ROL")}};
    if (p.type == 1 || p.type == 2) {
        f << Fields{{QStringLiteral("STRADA1"), text(r, "STRADA")}, {QStringLiteral("NR1"), text(r, "NR")}};
    }
    if (p.type == 2) {
        f << Fields{{QStringLiteral("JUD2"), text(r, "JUDET")},
                    {QStringLiteral("LOC2"), text(r, "LOC")},
                    {QStringLiteral("STRADA2"), text(r, "STR2")},
                    {QStringLiteral("NR2"), text(r, "NR2")},
                    {QStringLiteral("SIRUTA2"), text(r, "SIRUTA")}};
    }
    if (p.type == 3 || p.type == 4) {
        f << Fields{
            {QStringLiteral("NUME3"), text(r, "DENUMIRE")}, {QStringLiteral("JUD3"), text(r, "JUDET")},
            {QStringLiteral("LOC3"), text(r, "LOC")},       {QStringLiteral("STRADA3"), text(r, "STR2")},
            {QStringLiteral("NR3"), text(r, "NR2")},        {QStringLiteral("SIRUTA3"), text(r, "SIRUES")},
            {QStringLiteral("CUIR"), text(r, "CODFISCAL")}};
    }
    if (p.type == 4) {
        f << Fields{{QStringLiteral("NUME4"), text(r, "SUBUNIT")},
                    {QStringLiteral("JUD4"), text(r, "JUDET")},
                    {QStringLiteral("LOC4"), text(r, "LOC")}};
    }
    // For types 3 and 4, members() runs afterwards and overwrites CUIR with the representative's
    // code whenever the old head row exists.
    return w.update(QStringLiteral("IDENTIFICARE"), f, QStringLiteral("IDID = ?"), {idid});
}

// COD is kept only from 1 to 9. DENUM is the kinship name at position COD-1 when the list is that
// long, e.g. COD 3 gives "3" and kinshipNames()[2]. CODSEX keeps one character, and DECEDAT is DA
// when the remarks mention a death.
Fields memberFields(const OldRow& m)
{
    const SplitName name = SplitOldName(text(m, "NUMEP"));
    const int cod = int(number(m, "COD"));
    const QStringList kinship = store::kinshipNames();
    return {{QStringLiteral("DECEDAT"),
             MentionsDeceased(text(m, "MENTIUNI")) ? QStringLiteral("DA") : QStringLiteral("NU")},
            {QStringLiteral("NUME"), name.surname},
            {QStringLiteral("INIT"), name.initial},
            {QStringLiteral("PRENUME"), name.givenNames},
            {QStringLiteral("CNP"), text(m, "CNP")},
            {QStringLiteral("CODSEX"), text(m, "CODSEX").left(1)},
            {QStringLiteral("COD"), cod >= 1 && cod <= 9 ? QString::number(cod) : QString()},
            {QStringLiteral("DENUM"), cod >= 1 && cod <= kinship.size() ? kinship.at(cod - 1) : QString()},
            {QStringLiteral("DATAN"), dateValue(date(m, "DATAN"))},
            {QStringLiteral("MENTIUNI"), text(m, "MENTIUNI")}};
}

// The head of household (old COD 1 first) is the position's row 1 and its
// holder's name; every other old member follows, none left out.
bool members(Writer& w, const OldRegister& old, const OldPosition& p, qint64 idid, int year)
{
    // A row is taken as head only when the first old row has COD 1. Example: COD 1, 3, 3 updates
    // RAND 1 and inserts RAND 2 and 3. With COD 2, 3, all rows are inserted as RAND 2 and 3, and
    // RAND 1 and the holder's name stay as they were.
    const QList<OldRow> rows = old.rows(QStringLiteral("CAP1"), p.codid);
    int next = 0;
    if (!rows.isEmpty() && int(number(rows.first(), "COD")) == 1) {
        const OldRow& head = rows.first();
        const QString name = SplitOldName(text(head, "NUMEP")).full();
        Fields holder;
        if (p.type == 1 || p.type == 2) {
            holder = {{QStringLiteral("NUME1"), name}, {QStringLiteral("CNP1"), text(head, "CNP")}};
        } else {
            // A legal entity keeps its representative's fiscal code in the
            // second old row, when there is one.
            const OldRow& fiscal = rows.size() > 1 ? rows.at(1) : head;
            holder = {{QStringLiteral("NUMER"), name}, {QStringLiteral("CUIR"), text(fiscal, "CNP")}};
        }
        if (!w.update(QStringLiteral("IDENTIFICARE"), holder, QStringLiteral("IDID = ?"), {idid})) {
            return false;
        }
        // RAND 1 is updated in place, so it has to exist already for idid and year.
        if (!w.update(QStringLiteral("CAP1"), memberFields(head),
                      QStringLiteral("IDID = ? AND ANUL = ? AND RAND = 1"), {idid, year})) {
            return false;
        }
        next = 1;
    }
    // New members start at 2 whether or not a head was found, so they never collide with the
    // head's row.
    int rand = 2;
    for (int i = next; i < rows.size(); ++i) {
        const Fields f = Fields{{QStringLiteral("IDID"), idid},
                                {QStringLiteral("ANUL"), year},
                                {QStringLiteral("RAND"), rand++}} +
                         memberFields(rows.at(i));
        if (!w.insert(QStringLiteral("CAP1"), f)) {
            return false;
        }
    }
    return true;
}

ChapterRecord cap2a(const OldRegister& old, const OldPosition& p)
{
    // Each old row goes to a current row through Cap2aRowOfOld, and old row 11 fills both 11 and
    // 12. set() means a later old row with the same target overwrites an earlier one.
    ChapterRecord record(ChapterId::Cap2a);
    for (const OldRow& r : old.rows(QStringLiteral("CAP2"), p.codid)) {
        const int n = Cap2aRowOfOld(oldRow(r));
        const qint64 a = area(r, "AHA", "AARI"), b = area(r, "BHA", "BARI"), c = area(r, "CHA", "CARI"),
                     i = area(r, "IHA", "IARI");
        for (int target : n == 11 ? QList<int>{11, 12} : QList<int>{n}) {
            const QString code = QString::number(target);
            record.set(QStringLiteral("TOT") + code, a);
            record.set(QStringLiteral("LOC") + code, b);
            record.set(QStringLiteral("ALTE") + code, c);
            record.set(QStringLiteral("INTRA") + code, i);
            // Example: LOC 5000 m2 with INTRA 3000 m2 gives EXTRA 2000 m2.
            record.set(QStringLiteral("EXTRA") + code, b - i);
        }
    }
    record.computeRows();
    return record;
}

bool parcels(Writer& w, const OldRegister& old, const OldPosition& p, qint64 idid)
{
    // Parcels are numbered 1, 2, ... in old order, and each one keeps the same RAND in every
    // register year, so its holders in CAP2BTITULARI match it through IDID, ANUL and RAND.
    int rand = 0;
    for (const OldRow& t : old.rows(QStringLiteral("TARLALE"), p.codid)) {
        ++rand;
        // CODT is the parcel's old key, which looks up its photos and its holders.
        const QString codt = OldKey(t.value(QStringLiteral("CODT")));
        // SUPRAF is in hectares; 0.25 gives 2500 m2, which goes to SUPIN when INTRA reads
        // "intravilan" in any case, otherwise to SUPEX.
        const qint64 surface = qRound64(number(t, "SUPRAF") * 10000);
        const bool inside = text(t, "INTRA").toUpper() == QLatin1String("INTRAVILAN");
        const QList<OldRow> photos = old.rows(QStringLiteral("POZETARLA"), codt);
        // Only the first old photo of the parcel is kept.
        const QString photo = photos.isEmpty() ? QString() : text(photos.first(), "FISIER");
        const QList<OldRow> holders = old.rows(QStringLiteral("OMTARLA"), codt);
        for (int year : reg::RegisterYears()) {
            const Fields f{{QStringLiteral("IDID"), idid},
                           {QStringLiteral("ANUL"), year},
                           {QStringLiteral("RAND"), rand},
                           {QStringLiteral("MENTIUNI"), text(t, "OBS")},
                           {QStringLiteral("ACT"), text(t, "ACT")},
                           {QStringLiteral("NRACT"), text(t, "NRACT")},
                           {QStringLiteral("DATAELIB"), dateValue(date(t, "DATAELIB"))},
                           {QStringLiteral("TARLA"), text(t, "TARLA")},
                           {QStringLiteral("NRTARLA"), text(t, "NRTARLA")},
                           {QStringLiteral("NRPARC"), text(t, "NRPARC")},
                           {QStringLiteral("CATEG"), OldCategoryCode(text(t, "CATEG"))},
                           {QStringLiteral("NRCAD"), text(t, "NRCAD")},
                           {QStringLiteral("BLOCF"), QStringLiteral("0")},
                           {QStringLiteral("VECN"), text(t, "VECN")},
                           {QStringLiteral("VECS"), text(t, "VECS")},
                           {QStringLiteral("VECE"), text(t, "VECE")},
                           {QStringLiteral("VECV"), text(t, "VECV")},
                           {QStringLiteral("SUPIN"), inside ? surface : 0},
                           {QStringLiteral("SUPEX"), inside ? 0 : surface},
                           {QStringLiteral("FISIER"), photo},
                           {QStringLiteral("IDCINEL"), -1}};
            if (!w.insert(QStringLiteral("CAP2B"), f)) {
                return false;
            }
            for (const OldRow& h : holders) {
                if (!w.insert(QStringLiteral("CAP2BTITULARI"),
                              {{QStringLiteral("IDID"), idid},
                               {QStringLiteral("ANUL"), year},
                               {QStringLiteral("RAND"), rand},
                               {QStringLiteral("TITULAR"), SplitOldName(text(h, "TITULAR")).full()}})) {
                    return false;
                }
            }
        }
    }
    return true;
}

ChapterRecord cap3(const OldRegister& old, const OldPosition& p, const ChapterRecord& land)
{
    // add() sums old rows that map to the same current row, and old rows with no current row (n <=
    // 0) are dropped.
    ChapterRecord record(ChapterId::Cap3);
    for (const OldRow& r : old.rows(QStringLiteral("CAP3"), p.codid)) {
        const int n = Cap3RowOfOld(oldRow(r));
        if (n > 0) {
            record.add(QStringLiteral("S%1").arg(n), area(r, "HA", "ARI"));
        }
    }
    // The land record from Cap.2a is passed in so that computeRows can use its values; this is why
    // ConvertOldPosition builds that record once and hands it over.
    record.computeRows({{QStringLiteral("CAP2A"), &land}});
    return record;
}

ChapterRecord cap4a(const OldRegister& old, const OldPosition& p)
{
    ChapterRecord record(ChapterId::Cap4a);
    const QList<OldRow> rows = old.rows(QStringLiteral("CAP4"), p.codid);
    for (const OldRow& r : rows) {
        const int n = Cap4aRowOfOld(oldRow(r));
        if (n <= 0) {
            continue;
        }
        const qint64 v = area(r, "HA", "ARI");
        record.set(QStringLiteral("S%1").arg(n), v);
        // Some values are copied to further rows: row 27 also fills 28, 40 fills 41, and 82 fills
        // 83 and 84.
        const QHash<int, QList<int>> repeated = {{27, {28}}, {40, {41}}, {82, {83, 84}}};
        for (int also : repeated.value(n)) {
            record.set(QStringLiteral("S%1").arg(also), v);
        }
    }
    if (!rows.isEmpty()) {
        // The old totals that have no detail rows go to the rows of "other"
        // crops, so that the totals computed from the detail rows keep them.
        record.set(QStringLiteral("S81"),
                   record.value(QStringLiteral("S76")) - record.value(QStringLiteral("S80")));
        record.set(QStringLiteral("S39"),
                   record.value(QStringLiteral("S37")) - record.value(QStringLiteral("S38")));
    }
    record.computeRows();
    return record;
}

ChapterRecord cap5a(const OldRegister& old, const OldPosition& p)
{
    ChapterRecord record(ChapterId::Cap5a);
    for (const OldRow& r : old.rows(QStringLiteral("CAP5"), p.codid)) {
        const int n = Cap5aRowOfOld(oldRow(r));
        const qint64 v = qRound64(number(r, "NR"));
        // Old row 2 counts in R2 and R7, and old row 8 counts in R8 and R12. Old row 12 goes to
        // T22 rather than an R field; every other mapped row goes to R<n>.
        if (n == 2) {
            record.add(QStringLiteral("R2"), v);
            record.add(QStringLiteral("R7"), v);
        } else if (n == 8) {
            record.add(QStringLiteral("R8"), v);
            record.add(QStringLiteral("R12"), v);
        } else if (n == 12) {
            record.add(QStringLiteral("T22"), v);
        } else if (n > 0) {
            record.add(QStringLiteral("R%1").arg(n), v);
        }
    }
    record.computeRows();
    return record;
}

ChapterRecord cap7(const OldRegister& old, const OldPosition& p)
{
    ChapterRecord record(ChapterId::Cap7);
    const QList<OldRow> rows = old.rows(QStringLiteral("CAP7"), p.codid);
    auto semi = [](int n) { return QStringLiteral("SEMI%1").arg(n); };
    for (const OldRow& r : rows) {
        // Old numbers carry one decimal, so RAND 1.3 is mapped as 13.
        const int n = Cap7RowOfOld(int(qRound(number(r, "RAND") * 10)));
        if (n <= 0) {
            continue;
        }
        const qint64 v = qRound64(number(r, "NR"));
        // Besides its own row, each value is added to the rows that contain it, e.g. rows 46 to 48
        // into 45.
        record.add(semi(n), v);
        if (n == 2 || n == 18) {
            record.add(semi(17), v);
        }
        if (n == 13 || n == 16) {
            record.add(semi(12), v);
        }
        if (n == 2) {
            record.add(semi(19), v);
        }
        if (n >= 46 && n <= 48) {
            record.add(semi(45), v);
        }
        if (n == 40) {
            record.add(semi(39), v);
        }
        if (n == 62) {
            record.add(semi(63), v);
        }
    }
    if (!rows.isEmpty()) {
        auto sum = [&](std::initializer_list<int> codes) {
            qint64 s = 0;
            for (int c : codes) {
                s += record.value(semi(c));
            }
            return s;
        };
        // These sets replace whatever the loop added to the same rows. Example: SEMI13 = 4, SEMI15
        // = 2, SEMI16 = 1 and SEMI17 = 3 give SEMI11 = 10 and SEMI12 = 7. SEMI2 becomes SEMI3 +
        // SEMI5 before SEMI20 copies SEMI19.
        record.set(semi(11), sum({13, 15, 16, 17}));
        record.set(semi(2), sum({3, 5}));
        record.set(semi(20), sum({19}));
        record.set(semi(39), sum({37}));
        record.set(semi(57), sum({58, 59, 60}));
        record.set(semi(12), sum({13, 15, 16}));
    }
    record.computeRows();
    return record;
}

ChapterRecord cap9(const OldRegister& old, const OldPosition& p)
{
    ChapterRecord record(ChapterId::Cap9);
    // Old numbers are rounded and summed per current row; rows with no mapping are dropped.
    for (const OldRow& r : old.rows(QStringLiteral("CAP9"), p.codid)) {
        const int n = Cap9RowOfOld(oldRow(r));
        if (n > 0) {
            record.add(QStringLiteral("N%1").arg(n), qRound64(number(r, "NR")));
        }
    }
    record.computeRows();
    return record;
}

// Old buildings (Cap.10) into Cap.11: the areas in hundredths of m2 where
// the catalogue keeps them so, codes and years as they are.
bool buildings(Writer& w, const OldRegister& old, const OldPosition& p, qint64 idid)
{
    // The first column with prefix S holds the values, and its cell kind on each row decides the
    // unit.
    const chapters::Chapter& c = chapters::chapter(ChapterId::Cap11);
    int valueColumn = -1;
    for (int col = 0; col < c.columnCount() && valueColumn < 0; ++col) {
        if (c.columns.at(col).prefix == QLatin1String("S")) {
            valueColumn = col;
        }
    }
    Fields f;
    for (const OldRow& r : old.rows(QStringLiteral("CAP10"), p.codid)) {
        const int n = oldRow(r);
        // Old row numbers are looked up directly in Cap.11, and rows the catalogue does not have
        // are skipped.
        const int row = c.rowIndex(n);
        if (row < 0) {
            continue;
        }
        const bool hundredths = c.cellKind(valueColumn, row) == chapters::CellKind::SquareMetres100;
        // Example: DETALII 12.5 gives 1250 in a hundredths cell and 13 in any other cell.
        f << std::pair<QString, QVariant>{QStringLiteral("S%1").arg(n),
                                          qRound64(number(r, "DETALII") * (hundredths ? 100 : 1))}
          << std::pair<QString, QVariant>{QStringLiteral("DET%1").arg(n), text(r, "OBS")};
    }
    return w.update(QStringLiteral("CAP11"), f, QStringLiteral("IDID = ? AND ANUL = ?"),
                    {idid, kChapterYear});
}

bool remarks(Writer& w, const OldRegister& old, const OldPosition& p, qint64 idid)
{
    QStringList memos;
    // The remarks of all old CAP11 rows are joined by newlines and then split again by
    // OldRemarksPieces. Each piece becomes a CAP13 row numbered from 1, with no year.
    for (const OldRow& r : old.rows(QStringLiteral("CAP11"), p.codid)) {
        memos << r.value(QStringLiteral("MENTIUNI")).toString();
    }
    int rand = 0;
    for (const QString& piece : OldRemarksPieces(memos.join(QLatin1Char('\n')))) {
        if (!w.insert(QStringLiteral("CAP13"), {{QStringLiteral("IDID"), idid},
                                                {QStringLiteral("RAND"), ++rand},
                                                {QStringLiteral("OBS"), piece}})) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ConvertOldPosition(dbase::Database& db, const OldRegister& old, const OldPosition& position, qint64 idid,
                        int membersYear, QString* error)
{
    // Steps run in this order, and && stops at the first failure, leaving *error with that step's
    // database error. Statements already run are not undone here.
    Writer w(db, error);
    if (!identification(w, position, idid) || !members(w, old, position, idid, membersYear)) {
        return false;
    }
    // The Cap.2a record is built once, written first and then reused by cap3; every other record
    // is built just before it is written.
    const ChapterRecord land = cap2a(old, position);
    return w.record(land, idid) && parcels(w, old, position, idid) &&
           w.record(cap3(old, position, land), idid) && w.record(cap4a(old, position), idid) &&
           w.record(cap5a(old, position), idid) && w.record(cap7(old, position), idid) &&
           w.record(cap9(old, position), idid) && buildings(w, old, position, idid) &&
           remarks(w, old, position, idid);
}

} // namespace transfer
