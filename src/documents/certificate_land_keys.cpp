// The land chapters of a certificate: Cap.2a to Cap.6, with the help-table
// keys of the parcels and of the land leased in.

#include "chapters/catalogue.h"
#include "common/formatting.h"
#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "documents/chapter_text.h"

namespace documents::detail {

namespace {

using chapters::ChapterId;

// Text used when a chapter adds nothing; the square-metre and Cap.5a/5b chapters use their own
// variants without the leading space.
const QString kNone = QStringLiteral(" - nu detine.");
// Passed as the second argument of every FormatArea call here.
const QString kNoArea = QStringLiteral("nu detine");
// Help-table keys are numbered 1 to 50, and each number past the parcel count is filled with a
// single space.
constexpr int kHelpRows = 50;

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// x m2 as hectares with two decimals.
QString hectares(qint64 squareMetres)
{
    // For example, 12345 m2 gives "1.23".
    return twoDecimals(double(squareMetres) / 10000.0);
}

// The shortest decimal form with a comma: 25.48 gives "25,48", 3.00 gives "3".
QString shortestComma(qint64 hundredths)
{
    // Worked example: 250 gives "2.50", then "2.5", then "2,5". A value of 0 ends as "0." and then
    // "0".
    QString s = QString::number(double(hundredths) / 100.0, 'f', 2);
    while (s.endsWith(u'0')) {
        s.chop(1);
    }
    if (s.endsWith(u'.')) {
        s.chop(1);
    }
    return s.replace(u'.', u',');
}

// Cap.2a is one yearly record. Its detail lists only rows with a positive LOC, and the summary
// keys exist only when the record is found.
bool addCap2a(ChapterReading& r, QString* error)
{
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, QStringLiteral("CAP2A"), &rec, &found, error)) {
        return false;
    }
    QString value;
    if (found) {
        for (const chapters::Row& row : chapters::chapter(ChapterId::Cap2a).rows) {
            const QString n = QString::number(row.code);
            const qint64 loc = whole(rec, QStringLiteral("LOC") + n);
            if (loc <= 0) {
                continue;
            }
            QString label = row.label;
            // The label is cut before its first "(" and before " cod" (in any case), then put in
            // sentence case.
            label = label.left(label.indexOf(u'(') < 0 ? label.size() : label.indexOf(u'('));
            const qsizetype cod = label.toLower().indexOf(QLatin1String(" cod"));
            label = common::SentenceCase(cod < 0 ? label : label.left(cod));
            value += label + QStringLiteral(": ") + common::FormatArea(loc, kNoArea) +
                     QStringLiteral(", din care:") + QStringLiteral(" intravilan ") +
                     common::FormatArea(whole(rec, QStringLiteral("INTRA") + n), kNoArea) +
                     QStringLiteral(" si extravilan ") +
                     common::FormatArea(whole(rec, QStringLiteral("EXTRA") + n), kNoArea) +
                     QStringLiteral("; ");
        }
    }
    r.keys.add(QStringLiteral("[CAP2A]"), value.isEmpty() ? kNone : value);
    // Without a record only [CAP2A] is added, so [CAP2AREZUMAT] and the other summary keys are
    // absent.
    if (!found) {
        return true;
    }
    auto f = [&](const char* field) { return whole(rec, QLatin1String(field)); };
    r.keys.add(QStringLiteral("[CAP2AREZUMAT]"),
               hectares(f("INTRA18")) + QStringLiteral(" ha intravilan, din care ") + hectares(f("INTRA14")) +
                   QStringLiteral(" ha curti-constructii, teren extravilan ") + hectares(f("EXTRA18")) +
                   QStringLiteral(" ha."));
    r.keys.add(QStringLiteral("[CAP2AINTRAV]"),
               hectares(f("INTRA18")) + QStringLiteral(" ha intravilan, din care ") + hectares(f("INTRA14")) +
                   QStringLiteral(" ha curti-constructii"));
    r.keys.add(QStringLiteral("[CAP2A1+2+3]"),
               hectares(f("LOC1") + f("LOC2") + f("LOC3")) + QStringLiteral(" ha"));
    r.keys.add(QStringLiteral("[CAP2A10]"), hectares(f("LOC10")) + QStringLiteral(" ha"));
    r.keys.add(QStringLiteral("[CAP2A11]"), hectares(f("LOC11")) + QStringLiteral(" ha"));
    r.keys.add(QStringLiteral("[CAP2A4+7+9]"),
               hectares(f("LOC4") + f("LOC7") + f("LOC9")) + QStringLiteral(" ha"));
    for (int n : {1, 2, 3, 4, 5, 7, 8, 12}) {
        r.keys.add(QStringLiteral("[CAP2AR%1]").arg(n),
                   hectares(whole(rec, QStringLiteral("TOT%1").arg(n))) + QStringLiteral(" ha"));
    }
    // The land part of the income: area in hectares times the tariff.
    const int rows[5] = {1, 3, 5, 8, 11};
    // The five rows pair with tariff slots 0 to 4. For example, 20000 m2 intravilan on row 1 with
    // a tariff of 500000 adds 2 × 500000 / 10000 = 100.
    for (int i = 0; i < 5; ++i) {
        const double in = double(whole(rec, QStringLiteral("INTRA%1").arg(rows[i]))) / 10000.0;
        const double out = double(whole(rec, QStringLiteral("EXTRA%1").arg(rows[i]))) / 10000.0;
        r.income += in * double(r.tariffs.intra[size_t(i)]) / 10000.0 +
                    out * double(r.tariffs.extra[size_t(i)]) / 10000.0;
    }
    return true;
}

struct ParcelFacts
{
    // SUPIN plus SUPEX, converted from m2.
    double area = 0; // hectares
    QString category;
    QString block;
    QString parcel;
    QString tarla;
    QString tarlaNumber;
    QString act;
};

ParcelFacts parcelFacts(const QVariantMap& p)
{
    ParcelFacts f;
    f.area = double(whole(p, QStringLiteral("SUPIN")) + whole(p, QStringLiteral("SUPEX"))) / 10000.0;
    f.category = LandCategory(whole(p, QStringLiteral("CATEG")));
    f.block = text(p, QStringLiteral("BLOCF"));
    f.parcel = text(p, QStringLiteral("NRPARC"));
    f.tarla = text(p, QStringLiteral("TARLA"));
    f.tarlaNumber = text(p, QStringLiteral("NRTARLA"));
    f.act = ActText(p);
    return f;
}

QString wholeHectares(double area)
{
    // Truncates to whole hectares, so 1.2345 gives "1".
    return QString::number(qint64(area));
}

QString remainingAri(double area)
{
    // The fractional hectares as ari, so 1.2345 gives "23.45".
    return twoDecimals((area - double(qint64(area))) * 100.0);
}

// The key is bound before the year. Column names are upper-cased so that `whole` and `text` find
// them by upper-case name.
bool readParcels(ChapterReading& r, const QString& sql, qint64 key, QList<QVariantMap>* parcels,
                 QString* error)
{
    dbase::Query q = r.db.query(sql);
    q.bindAll({key, r.year});
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        QVariantMap rec;
        for (int c = 0; c < q.columnCount(); ++c) {
            rec.insert(q.columnName(c).toUpper(), q.value(c));
        }
        parcels->append(rec);
    }
    return true;
}

// The cadastral number and the block appear only when present, and a block of "0" counts as none.
// The areas are added only when positive.
QString parcelText(const QVariantMap& p)
{
    const QString cad = text(p, QStringLiteral("NRCAD"));
    const QString block = text(p, QStringLiteral("BLOCF"));
    const qint64 in = whole(p, QStringLiteral("SUPIN"));
    const qint64 out = whole(p, QStringLiteral("SUPEX"));
    QString t = QStringLiteral("Tarlaua ") + text(p, QStringLiteral("TARLA")) + QStringLiteral(" nr.") +
                text(p, QStringLiteral("NRTARLA")) + QStringLiteral(" Parcela nr.") +
                text(p, QStringLiteral("NRPARC")) + u' ';
    if (!cad.isEmpty()) {
        t += QStringLiteral("Nr.cadastral: ") + cad + u' ';
    }
    if (!block.isEmpty() && block != QLatin1String("0")) {
        t += QStringLiteral("Bloc fizic: ") + block + u' ';
    }
    t += QStringLiteral("Categoria: ") + LandCategory(whole(p, QStringLiteral("CATEG"))) + u' ';
    if (in > 0) {
        t += QStringLiteral("intravilan: ") + common::FormatArea(in, kNoArea) + u';';
    }
    if (out > 0) {
        t += QStringLiteral("extravilan: ") + common::FormatArea(out, kNoArea) + u';';
    }
    // The raw ACT field decides whether the act is shown, but the printed text comes from ActText.
    if (!text(p, QStringLiteral("ACT")).isEmpty()) {
        t += u' ' + ActText(p) + u';';
    }
    return t;
}

// The parcels of this household for the year. Each parcel i+1 gets its help keys, and [APIACAP2B]
// is added once per parcel under the same key name.
bool addCap2b(ChapterReading& r, QString* error)
{
    QList<QVariantMap> parcels;
    if (!readParcels(r, QStringLiteral("SELECT * FROM CAP2B WHERE IDID = ? AND ANUL = ?"), r.idid, &parcels,
                     error)) {
        return false;
    }
    QStringList texts;
    double total = 0;
    QList<DocumentKey> help;
    QStringList apia;
    for (int i = 0; i < parcels.size(); ++i) {
        const QVariantMap& p = parcels.at(i);
        texts << parcelText(p);
        const ParcelFacts f = parcelFacts(p);
        const QString n = QString::number(i + 1);
        help << DocumentKey{QStringLiteral(".H") + n + u'.', wholeHectares(f.area)}
             << DocumentKey{QStringLiteral(".A") + n + u'.', remainingAri(f.area)}
             << DocumentKey{QStringLiteral(".C") + n + u'.', f.category}
             << DocumentKey{QStringLiteral(".B") + n + u'.', f.block}
             << DocumentKey{QStringLiteral(".P") + n + u'.', f.parcel}
             << DocumentKey{QStringLiteral(".T") + n + u'.', f.tarla}
             << DocumentKey{QStringLiteral(".N") + n + u'.', f.tarlaNumber}
             << DocumentKey{QStringLiteral(".ACT") + n + u'.', f.act};
        total += f.area;
        apia << QStringLiteral(" BF   ") + f.block + QStringLiteral("\\tab ") + twoDecimals(f.area) +
                    QStringLiteral(" ha;  categorie de folosinta: ") + f.category;
    }
    // Parcels are joined with the RTF paragraph control word.
    r.keys.add(QStringLiteral("[CAP2B]"), texts.isEmpty() ? kNone : texts.join(QStringLiteral(" \\par ")));
    for (const DocumentKey& k : std::as_const(help)) {
        r.keys.add(k.key, k.value);
    }
    r.keys.add(QStringLiteral(".TOTAL."), twoDecimals(total));
    // Numbers from the parcel count + 1 up to kHelpRows are blanked for every prefix.
    for (int n = int(parcels.size()) + 1; n <= kHelpRows; ++n) {
        for (const char* prefix : {".H", ".A", ".C", ".B", ".P", ".T", ".N", ".ACT"}) {
            r.keys.add(QLatin1String(prefix) + QString::number(n) + u'.', QStringLiteral(" "));
        }
    }
    for (const QString& line : std::as_const(apia)) {
        r.keys.add(QStringLiteral("[APIACAP2B]"), line);
    }
    return true;
}

// Parcels of other households whose IDCINEL is this household, ordered by IDID. They use their own
// key prefixes and their own total, .TOT2., so they never overwrite the .H/.A keys of the
// household's own parcels.
bool addLeasedIn(ChapterReading& r, QString* error)
{
    QList<QVariantMap> parcels;
    if (!readParcels(r, QStringLiteral("SELECT * FROM CAP2B WHERE IDCINEL = ? AND ANUL = ? ORDER BY IDID"),
                     r.idid, &parcels, error)) {
        return false;
    }
    double total = 0;
    for (int i = 0; i < parcels.size(); ++i) {
        const ParcelFacts f = parcelFacts(parcels.at(i));
        const QString n = QString::number(i + 1);
        r.keys.add(QStringLiteral(".HA") + n + u'.', wholeHectares(f.area));
        r.keys.add(QStringLiteral(".AR") + n + u'.', remainingAri(f.area));
        r.keys.add(QStringLiteral(".CF") + n + u'.', f.category);
        r.keys.add(QStringLiteral(".BL") + n + u'.', f.block);
        r.keys.add(QStringLiteral(".PA") + n + u'.', f.parcel);
        r.keys.add(QStringLiteral(".TR") + n + u'.', f.tarla);
        r.keys.add(QStringLiteral(".TN") + n + u'.', f.tarlaNumber);
        r.keys.add(QStringLiteral(".ACTA") + n + u'.', f.act);
        total += f.area;
    }
    r.keys.add(QStringLiteral(".TOT2."), twoDecimals(total));
    for (int n = int(parcels.size()) + 1; n <= kHelpRows; ++n) {
        for (const char* prefix : {".HA", ".AR", ".CF", ".BL", ".PA", ".TR", ".TN", ".ACTA"}) {
            r.keys.add(QLatin1String(prefix) + QString::number(n) + u'.', QStringLiteral(" "));
        }
    }
    return true;
}

bool addCap2c(ChapterReading& r, QString* error)
{
    // Not filtered by year. The year only chooses which S column holds the area over 20 years,
    // through YearIndex.
    dbase::Query q = r.db.query(QStringLiteral("SELECT * FROM CAP2C WHERE IDID = ? ORDER BY RAND"));
    q.bindAll({r.idid});
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    const QString yearField = QStringLiteral("S%1").arg(chapters::YearIndex(r.year));
    QStringList rows;
    while (q.next()) {
        const qint64 total = q.value(QStringLiteral("TOTAL")).toLongLong();
        // Rows with no positive total are left out, whatever their other columns hold.
        if (total <= 0) {
            continue;
        }
        auto orElse = [&](const char* field, const char* fallback) {
            const QString v = q.value(QLatin1String(field)).toString().trimmed();
            return v.isEmpty() ? QString::fromLatin1(fallback) : v;
        };
        QString t = QStringLiteral("Proprietar: ") + orElse("PROPRIET", "nespecificat") +
                    QStringLiteral(", unitatea de productie: ") + orElse("UP", "nespecificata") +
                    QStringLiteral(", unitatea amenajistica: ") + orElse("UA", "nespecificata") +
                    QStringLiteral(", Suprafata totala: ") + common::FormatArea(total, kNoArea);
        const qint64 old = q.value(yearField).toLongLong();
        if (old > 0) {
            t += QStringLiteral(" din care in grupa peste 20 de ani: ") + common::FormatArea(old, kNoArea) +
                 u';';
        }
        rows << t;
    }
    r.keys.add(QStringLiteral("[CAP2C]"), rows.isEmpty() ? kNone : rows.join(QStringLiteral(" \\par ")));
    return true;
}

// Cap.3, 4a, 5c, 5d, 6: one area per row.
bool addAreaChapter(ChapterReading& r, ChapterId id, QString* error)
{
    // The key is the table name in brackets.
    const chapters::Chapter& c = chapters::chapter(id);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    QStringList rows;
    for (const chapters::Row& row : c.rows) {
        const qint64 s = whole(rec, QStringLiteral("S%1").arg(row.code));
        if (id == ChapterId::Cap3) {
            // Cap.3 also gets HA and ARI keys for every row, including zero rows. For example,
            // 25480 m2 gives 2 ha and shortestComma(5480), which is "54,8".
            const qint64 ha = s / 10000;
            r.keys.add(QStringLiteral("[CAP3CR%1HA]").arg(row.code), QString::number(ha));
            r.keys.add(QStringLiteral("[CAP3CR%1ARI]").arg(row.code), shortestComma(s - ha * 10000));
        }
        if (s > 0) {
            rows << sentenceLabel(row.label) + QStringLiteral(": ") + common::FormatArea(s, kNoArea) + u';';
        }
    }
    r.keys.add(u'[' + c.table + u']', rows.isEmpty() ? kNone : rows.join(u' '));
    return true;
}

// Cap.4b, 4c: hundredths of m2.
bool addSquareMetreChapter(ChapterReading& r, ChapterId id, QString* error)
{
    // For example, a stored 12550 prints as "125.50 mp".
    const chapters::Chapter& c = chapters::chapter(id);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    QStringList rows;
    for (const chapters::Row& row : c.rows) {
        const qint64 s = whole(rec, QStringLiteral("S%1").arg(row.code));
        if (s > 0) {
            rows << sentenceLabel(row.label) + QStringLiteral(": ") + twoDecimals(double(s) / 100.0) +
                        QStringLiteral(" mp;");
        }
    }
    r.keys.add(u'[' + c.table + u']', rows.isEmpty() ? QStringLiteral("- nu detine.") : rows.join(u' '));
    return true;
}

bool addCap5a(ChapterReading& r, QString* error)
{
    const chapters::Chapter& c = chapters::chapter(ChapterId::Cap5a);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    QString value;
    for (const chapters::Row& row : c.rows) {
        // R holds trees bearing fruit and T holds young trees. A row with neither is skipped, and
        // ", " is added only when both are present.
        const qint64 bearing = whole(rec, QStringLiteral("R%1").arg(row.code));
        const qint64 young = whole(rec, QStringLiteral("T%1").arg(row.code));
        if (bearing <= 0 && young <= 0) {
            continue;
        }
        value += plainLabel(row.label) + QStringLiteral(": ");
        if (bearing > 0) {
            value += QStringLiteral("pomi pe rod: %1 buc.").arg(bearing);
        }
        if (bearing > 0 && young > 0) {
            value += QStringLiteral(", ");
        }
        if (young > 0) {
            value += QStringLiteral("pomi tineri: %1 buc.").arg(young);
        }
        value += QStringLiteral("; ");
    }
    r.keys.add(QStringLiteral("[CAP5A]"), value.isEmpty() ? QStringLiteral("- nu detine;") : value);
    return true;
}

bool addCap5b(ChapterReading& r, QString* error)
{
    const chapters::Chapter& c = chapters::chapter(ChapterId::Cap5b);
    QVariantMap rec;
    bool found = false;
    if (!ReadYearRecord(r, c.table, &rec, &found, error)) {
        return false;
    }
    QString value;
    for (const chapters::Row& row : c.rows) {
        // S is an area and N is a tree count; as with Cap.5a, a row with neither is skipped.
        const qint64 s = whole(rec, QStringLiteral("S%1").arg(row.code));
        const qint64 n = whole(rec, QStringLiteral("N%1").arg(row.code));
        if (s <= 0 && n <= 0) {
            continue;
        }
        value += plainLabel(row.label) + QStringLiteral(": ");
        if (s > 0) {
            value += QStringLiteral("suprafata: ") + common::FormatArea(s, kNoArea);
        }
        if (s > 0 && n > 0) {
            value += QStringLiteral(", ");
        }
        if (n > 0) {
            value += QStringLiteral("nr.pomi: %1 buc.").arg(n);
        }
        value += QStringLiteral("; ");
    }
    r.keys.add(QStringLiteral("[CAP5B]"), value.isEmpty() ? QStringLiteral("- nu detine;") : value);
    return true;
}

} // namespace

bool AddLandKeys(ChapterReading& r, const std::function<void()>& step, QString* error)
{
    // step runs before each of 12 chapter groups. The first failure stops the walk, and keys
    // already added by earlier chapters stay in r.keys. Only Cap.2a adds to the income.
    step();
    if (!addCap2a(r, error)) {
        return false;
    }
    step();
    if (!addCap2b(r, error) || !addLeasedIn(r, error)) {
        return false;
    }
    step();
    if (!addCap2c(r, error)) {
        return false;
    }
    step();
    if (!addAreaChapter(r, ChapterId::Cap3, error)) {
        return false;
    }
    step();
    if (!addAreaChapter(r, ChapterId::Cap4a, error)) {
        return false;
    }
    step();
    if (!addSquareMetreChapter(r, ChapterId::Cap4b, error)) {
        return false;
    }
    step();
    if (!addSquareMetreChapter(r, ChapterId::Cap4c, error)) {
        return false;
    }
    step();
    if (!addCap5a(r, error)) {
        return false;
    }
    step();
    if (!addCap5b(r, error)) {
        return false;
    }
    for (ChapterId id : {ChapterId::Cap5c, ChapterId::Cap5d, ChapterId::Cap6}) {
        step();
        if (!addAreaChapter(r, id, error)) {
            return false;
        }
    }
    return true;
}

} // namespace documents::detail
