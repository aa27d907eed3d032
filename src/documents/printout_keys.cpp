// The keys of the register sheet, read from the household's records.

#include "chapters/catalogue.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "documents/chapter_text.h"
#include "documents/printout.h"
#include "documents/printout_model.h"

#include <QDate>
#include <QVariantMap>
#include <cmath>

namespace documents {

namespace {

using chapters::ChapterId;
using detail::text;
using detail::whole;

// Every empty or zero value on the sheet is written as this single space rather than as an empty
// string.
const QString kBlank = QStringLiteral(" ");

QString n(qint64 value)
{
    // Plain decimal text of the value, with no padding and no grouping.
    return QString::number(value);
}

QString orBlank(const QString& value)
{
    // Returns kBlank for an empty string and the string unchanged otherwise.
    return value.isEmpty() ? kBlank : value;
}

QString wholeOrBlank(qint64 value)
{
    // Zero prints as kBlank, so a stored zero and an absent column (read as 0) look the same on
    // the sheet. For example 0 gives " " and 12 gives "12".
    return value == 0 ? kBlank : n(value);
}

// value / divisor with `decimals` decimals, blank for 0.
QString scaled(qint64 value, int divisor, int decimals)
{
    // The blank test is on the raw integer, so any nonzero value prints digits. For example
    // scaled(12345, 100, 2) gives "123.45", scaled(1500, 1000, 3) gives "1.500" and scaled(1, 100,
    // 2) gives "0.01".
    return value == 0 ? kBlank : QString::number(double(value) / divisor, 'f', decimals);
}

QString shortest(double value)
{
    // Formats with two decimals, then drops trailing zeros and a trailing dot. The loop runs only
    // while a dot remains, so the zeros of a whole part such as "100" are kept. For example 12.50
    // becomes "12.5" and 3.00 becomes "3".
    QString s = QString::number(value, 'f', 2);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) {
        s.chop(1);
    }
    return s;
}

// Whole hectares and the ari left, as the register writes an area.
struct Split
{
    // Whole hectares, squareMetres / 10000. The ari field holds the remainder in hundreds of
    // square metres and may have a fraction.
    qint64 hectares = 0;
    double ari = 0;
};

Split split(qint64 squareMetres)
{
    // 123456 m² gives 12 ha and 3456 / 100 = 34.56 ari. Integer division truncates toward zero, so
    // a negative area gives two negative parts.
    return {squareMetres / 10000, double(squareMetres % 10000) / 100.0};
}

QString hectaresText(qint64 squareMetres)
{
    // Only the whole hectares are printed here. 5000 m² is 0 ha, which prints blank.
    return wholeOrBlank(squareMetres / 10000);
}

QString ariTwo(qint64 squareMetres)
{
    const double ari = split(squareMetres).ari;
    // 5000 m² gives "50.00", and 10000 m² gives a blank ari cell next to 1 ha.
    return ari == 0 ? kBlank : QString::number(ari, 'f', 2);
}

QString ariShortest(qint64 squareMetres)
{
    const double ari = split(squareMetres).ari;
    // Same ari as ariTwo, but trimmed by shortest. 5000 m² gives "50" and 5050 m² gives "50.5".
    return ari == 0 ? kBlank : shortest(ari);
}

QString ariWhole(qint64 squareMetres)
{
    // The ari are rounded to the nearest whole, with halves rounded away from zero. 5050 m² gives
    // 50.5, which becomes 51. 10040 m² gives 0.4, which becomes 0 and prints blank.
    const qint64 ari = std::llround(split(squareMetres).ari);
    return wholeOrBlank(ari);
}

bool readRows(dbase::Database& db, const QString& sql, const QVariantList& params, QList<QVariantMap>* rows,
              QString* error)
{
    // Binds params in order to the ? placeholders of sql. Each result row is appended to rows as a
    // map from upper-cased column name to value; rows is never cleared. On failure the driver's
    // error goes into *error, false is returned and rows is left as it was.
    dbase::Query q = db.query(sql);
    q.bindAll(params);
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        QVariantMap rec;
        for (int c = 0; c < q.columnCount(); ++c) {
            // Column names are upper-cased so that lookups such as "POZ" or "IDID" match however
            // the driver reports the name's case.
            rec.insert(q.columnName(c).toUpper(), q.value(c));
        }
        rows->append(rec);
    }
    return true;
}

QString shortDate(const QVariant& value)
{
    // An ISO date such as "2021-03-05" prints as "05.03.2021". Null, empty or unparseable values
    // print as " - ", never blank.
    const QDate d = QDate::fromString(value.toString(), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QStringLiteral(" - ");
}

void addIdentification(const QVariantMap& id, DocumentKeys* keys)
{
    // The position is left-padded with zeros to three characters and split into the three boxes
    // #P1..#P3, so 7 becomes "0", "0", "7". A value of four or more digits fills the boxes with
    // its first three characters.
    QString poz = n(whole(id, QStringLiteral("POZ")));
    while (poz.size() < 3) {
        poz.prepend(u'0');
    }
    for (int i = 0; i < 3; ++i) {
        keys->add(QStringLiteral("#P%1").arg(i + 1), poz.mid(i, 1));
    }
    // Sets a placeholder key to the named column's text, or to kBlank when that column is empty or
    // missing.
    auto field = [&](const QString& key, const QString& name) { keys->add(key, orBlank(text(id, name))); };
    field(QStringLiteral("#NUME3"), QStringLiteral("NUME3"));
    field(QStringLiteral("#NUME4"), QStringLiteral("NUME4"));
    // Address groups 1 to 4 each take their street, number, block, staircase, floor and flat from
    // the columns with the same digit, e.g. #STR2 from STRADA2.
    for (int i = 1; i <= 4; ++i) {
        const QString s = n(i);
        field(QStringLiteral("#STR") + s, QStringLiteral("STRADA") + s);
        field(QStringLiteral("#NR") + s, QStringLiteral("NR") + s);
        field(QStringLiteral("#BL") + s, QStringLiteral("BLOC") + s);
        field(QStringLiteral("#SC") + s, QStringLiteral("SCARA") + s);
        field(QStringLiteral("#ET") + s, QStringLiteral("ETAJ") + s);
        field(QStringLiteral("#AP") + s, QStringLiteral("APART") + s);
    }
    // Each pair is a placeholder key and its source column. In several pairs the two names differ,
    // e.g. #CF2 is read from NUI1 and #CUI1 from CNP1.
    const char* pairs[][2] = {
        {"#CODE1", "CODEXPL1"}, {"#CODE4", "CODEXPL4"}, {"#NUMER", "NUMER"},     {"#STRR", "STRADAR"},
        {"#NRR", "NRR"},        {"#BLR", "BLOCR"},      {"#SCR", "SCARAR"},      {"#ETR", "ETAJR"},
        {"#APR", "APARTR"},     {"#CF2", "NUI1"},       {"#CUI1", "CNP1"},       {"#SIRUTA2", "SIRUTA2"},
        {"#JUD2", "JUD2"},      {"#LOC2", "LOC2"},      {"#JUD3", "JUD3"},       {"#LOC3", "LOC3"},
        {"#JUD4", "JUD4"},      {"#LOC4", "LOC4"},      {"#SIRUTA3", "SIRUTA3"}, {"#SIRUTAR", "SIRUTAR"},
        {"#LOCR", "LOCR"},      {"#CF4", "NUIR"},       {"#CUI4", "CUIR"}};
    for (const auto& p : pairs) {
        field(QLatin1String(p[0]), QLatin1String(p[1]));
    }
    // Builds "str.X nr.Y bl.… ap.…" from one address group. Empty parts are left empty here rather
    // than blanked, so the labels always appear.
    auto address = [&](const QString& s) -> QString {
        return QStringLiteral("str.") + text(id, QStringLiteral("STRADA") + s) + QStringLiteral(" nr.") +
               text(id, QStringLiteral("NR") + s) + QStringLiteral(" bl.") +
               text(id, QStringLiteral("BLOC") + s) + QStringLiteral(" sc.") +
               text(id, QStringLiteral("SCARA") + s) + QStringLiteral(" et.") +
               text(id, QStringLiteral("ETAJ") + s) + QStringLiteral(" ap.") +
               text(id, QStringLiteral("APART") + s);
    };
    // #DOM1 joins address group 2 with SIRUTA2, and #ADRESAR uses the representative's R columns.
    keys->add(QStringLiteral("#DOM1"), address(QStringLiteral("2")) + QStringLiteral(" SIRUTA ") +
                                           text(id, QStringLiteral("SIRUTA2")));
    keys->add(QStringLiteral("#ADRESAR"), address(QStringLiteral("R")));
}

QString memberName(const QVariantMap& m)
{
    const QString init = text(m, QStringLiteral("INIT"));
    // Gives "NUME INIT. PRENUME", with the initial and its ". " only when INIT is not empty. NUME
    // "Pop", INIT "I" and PRENUME "Ana" give "Pop I. Ana".
    return text(m, QStringLiteral("NUME")) + u' ' +
           (init.isEmpty() ? QString() : init + QStringLiteral(". ")) + text(m, QStringLiteral("PRENUME"));
}

void addMembers(const QList<QVariantMap>& members, DocumentKeys* keys)
{
    // Every one of the kSheetRows sheet rows gets all seven keys, suffixed "<row>#". Rows past the
    // last member get kBlank, so the keys exist whatever the member count.
    for (int i = 1; i <= kSheetRows; ++i) {
        const QString s = n(i) + u'#';
        const bool has = i <= members.size();
        const QVariantMap m = has ? members.at(i - 1) : QVariantMap();
        keys->add(QStringLiteral("#CAP1NUME") + s, has ? memberName(m) : kBlank);
        keys->add(QStringLiteral("#CAP1CNP") + s, has ? orBlank(text(m, QStringLiteral("CNP"))) : kBlank);
        keys->add(QStringLiteral("#CAP1SEX") + s, has ? orBlank(text(m, QStringLiteral("CODSEX"))) : kBlank);
        keys->add(QStringLiteral("#CAP1DEN") + s, has ? orBlank(text(m, QStringLiteral("DENUM"))) : kBlank);
        keys->add(QStringLiteral("#CAP1COD") + s, has ? orBlank(text(m, QStringLiteral("COD"))) : kBlank);
        keys->add(QStringLiteral("#CAP1DATN") + s,
                  has ? shortDate(m.value(QStringLiteral("DATAN"))) : kBlank);
        keys->add(QStringLiteral("#CAP1MENT") + s,
                  has ? orBlank(text(m, QStringLiteral("MENTIUNI"))) : kBlank);
    }
    // The sheet has 14 rows; the members after them are continued under the table.
    QStringList more;
    // Members from index kSheetRows onward are listed with their one-based row number padded to
    // two digits. The member at index 14 gets "15. ".
    for (int i = kSheetRows; i < members.size(); ++i) {
        const QVariantMap& m = members.at(i);
        more << QStringLiteral("%1. ").arg(i + 1, 2, 10, QChar(u'0')) + memberName(m) +
                    QStringLiteral(", CNP ") + text(m, QStringLiteral("CNP")) + QStringLiteral(", sex ") +
                    text(m, QStringLiteral("CODSEX")) + u", " + text(m, QStringLiteral("DENUM")) +
                    QStringLiteral(", cod ") + text(m, QStringLiteral("COD")) + QStringLiteral(", nascut ") +
                    shortDate(m.value(QStringLiteral("DATAN"))) +
                    (text(m, QStringLiteral("MENTIUNI")).isEmpty()
                         ? QString()
                         : u", " + text(m, QStringLiteral("MENTIUNI")));
    }
    // #CAP1CONT# is always set. It is kBlank when every member fitted on the sheet.
    keys->add(QStringLiteral("#CAP1CONT#"),
              more.isEmpty()
                  ? kBlank
                  : QStringLiteral("Continuare Cap. I (membrii de la randul %1): ").arg(kSheetRows + 1) +
                        more.join(QStringLiteral("; ")) + u'.');
}

QString parcelNumbers(const QVariantMap& p)
{
    QString s;
    // Tarla first, then parcel. With only NRPARC set the text starts with a space, e.g. " P.12".
    // With neither set the result is empty.
    if (!text(p, QStringLiteral("NRTARLA")).isEmpty()) {
        s += QStringLiteral("T.") + text(p, QStringLiteral("NRTARLA"));
    }
    if (!text(p, QStringLiteral("NRPARC")).isEmpty()) {
        s += QStringLiteral(" P.") + text(p, QStringLiteral("NRPARC"));
    }
    return s;
}

QString actText(const QVariantMap& p)
{
    // Produces "ACT nr.NRACT/dd.MM.yyyy", and each part appears only when present. If nothing is
    // present, the result is kBlank.
    QString s = text(p, QStringLiteral("ACT"));
    if (!text(p, QStringLiteral("NRACT")).isEmpty()) {
        s += QStringLiteral(" nr.") + text(p, QStringLiteral("NRACT"));
    }
    const QDate d = QDate::fromString(p.value(QStringLiteral("DATAELIB")).toString(), Qt::ISODate);
    if (d.isValid()) {
        s += u'/' + d.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return orBlank(s);
}

void addParcels(const QList<QVariantMap>& parcels, int fromRow, DocumentKeys* keys,
                QList<ContinuedParcel>* continued)
{
    // Only 14 rows fit on the sheet: a later first continued row would drop parcels.
    const int first = qBound(1, fromRow, kSheetRows + 1);
    int filled = 0;
    for (int i = 0; i < parcels.size(); ++i) {
        const QVariantMap& p = parcels.at(i);
        const int row = i + 1;
        // Intravilan and extravilan areas are stored in square metres and split into hectares and
        // ari here.
        const Split in = split(whole(p, QStringLiteral("SUPIN")));
        const Split out = split(whole(p, QStringLiteral("SUPEX")));
        // The category text is cut to its first 26 characters, both on the sheet and in the
        // continued list.
        const QString category = detail::LandCategory(whole(p, QStringLiteral("CATEG"))).left(26);
        // The code is the parcel's one-based row number padded to two digits, e.g. "03".
        const QString code = QStringLiteral("%1").arg(row, 2, 10, QChar(u'0'));
        // Rows only increase, so once a row reaches first, every later parcel also goes to the
        // continued list with its raw BLOCF text and unrounded ari.
        if (row >= first) {
            continued->append({text(p, QStringLiteral("TARLA")), code, in.hectares, in.ari, out.hectares,
                               out.ari, parcelNumbers(p), text(p, QStringLiteral("NRCAD")), category,
                               text(p, QStringLiteral("BLOCF")), actText(p)});
            continue;
        }
        const QString s = n(row) + u'.';
        keys->add(QStringLiteral(".C2BB") + s, code);
        keys->add(QStringLiteral(".C2BA") + s, orBlank(text(p, QStringLiteral("TARLA"))));
        keys->add(QStringLiteral(".C2BHI") + s, wholeOrBlank(in.hectares));
        keys->add(QStringLiteral(".C2BAI") + s, in.ari == 0 ? kBlank : QString::number(in.ari, 'f', 2));
        keys->add(QStringLiteral(".C2BHE2") + s, wholeOrBlank(out.hectares));
        keys->add(QStringLiteral(".C2BAE2") + s, out.ari == 0 ? kBlank : QString::number(out.ari, 'f', 2));
        keys->add(QStringLiteral(".C2B3") + s, orBlank(parcelNumbers(p)));
        keys->add(QStringLiteral(".C2B4") + s, orBlank(text(p, QStringLiteral("NRCAD"))));
        keys->add(QStringLiteral(".C2B5") + s, orBlank(category));
        // BLOCF is printed through toLongLong, so text that is not a whole number gives 0 and
        // prints blank. The continued entry keeps the raw text.
        keys->add(QStringLiteral(".C2B6") + s, wholeOrBlank(text(p, QStringLiteral("BLOCF")).toLongLong()));
        keys->add(QStringLiteral(".C2B7") + s, actText(p));
        // filled records the last sheet row written, so the loop below blanks only the rows after
        // it.
        filled = row;
    }
    // Every key of each unfilled sheet row is set to kBlank, so the set of keys does not depend on
    // the parcel count.
    for (int row = filled + 1; row <= kSheetRows; ++row) {
        const QString s = n(row) + u'.';
        for (const char* prefix : {".C2BB", ".C2BA", ".C2BHI", ".C2BAI", ".C2BHE2", ".C2BAE2", ".C2B3",
                                   ".C2B4", ".C2B5", ".C2B6", ".C2B7"}) {
            keys->add(QLatin1String(prefix) + s, kBlank);
        }
    }
}

void addForest(const QList<QVariantMap>& rows, DocumentKeys* keys)
{
    // Works like addMembers. Rows past the data print blank, and the two-digit code appears only
    // for existing rows.
    for (int i = 1; i <= kSheetRows; ++i) {
        const bool has = i <= rows.size();
        const QVariantMap r = has ? rows.at(i - 1) : QVariantMap();
        const QString s = n(i) + u'.';
        keys->add(QStringLiteral(".C2CA") + s, has ? orBlank(text(r, QStringLiteral("PROPRIET"))) : kBlank);
        keys->add(QStringLiteral(".C2CB") + s,
                  has ? QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')) : kBlank);
        keys->add(QStringLiteral(".C2C1") + s, has ? orBlank(text(r, QStringLiteral("UP"))) : kBlank);
        keys->add(QStringLiteral(".C2C2") + s, has ? orBlank(text(r, QStringLiteral("UA"))) : kBlank);
        // Column 3 is TOTAL and columns 4 to 8 are S1 to S5. The ari are truncated to whole ari,
        // so 12345 m² gives 1 ha and 23 ari.
        for (int c = 3; c <= 8; ++c) {
            const qint64 area = whole(r, c == 3 ? QStringLiteral("TOTAL") : QStringLiteral("S%1").arg(c - 3));
            keys->add(QStringLiteral(".C2CH%1").arg(c) + s, hectaresText(area));
            keys->add(QStringLiteral(".C2CA%1").arg(c) + s, wholeOrBlank((area % 10000) / 100));
        }
    }
    // The sheet has 14 rows; the filled rows after them are continued under the table.
    QStringList more;
    // Forest rows past the sheet keep their original row number. A row with no owner, no units and
    // no nonzero area is skipped, but the numbering still follows its index.
    for (int i = kSheetRows; i < rows.size(); ++i) {
        const QVariantMap& r = rows.at(i);
        QStringList parts;
        if (!text(r, QStringLiteral("PROPRIET")).isEmpty()) {
            parts << text(r, QStringLiteral("PROPRIET"));
        }
        for (const QString& unit : {QStringLiteral("UP"), QStringLiteral("UA")}) {
            if (!text(r, unit).isEmpty()) {
                parts << unit + u' ' + text(r, unit);
            }
        }
        for (int c = 3; c <= 8; ++c) {
            const qint64 area = whole(r, c == 3 ? QStringLiteral("TOTAL") : QStringLiteral("S%1").arg(c - 3));
            if (area != 0) {
                // Column 3 is labelled "total". Column c is labelled with year FirstYear + c - 4,
                // so column 4 is FirstYear and column 8 is FirstYear + 4.
                const QString when =
                    c == 3 ? QStringLiteral("total") : QString::number(chapters::FirstYear + c - 4);
                parts << QStringLiteral("%1 %2 ha %3 ari")
                             .arg(when)
                             .arg(area / 10000)
                             .arg((area % 10000) / 100);
            }
        }
        if (!parts.isEmpty()) {
            more << QStringLiteral("%1. ").arg(i + 1, 2, 10, QChar(u'0')) + parts.join(QStringLiteral(", "));
        }
    }
    // #CAP2CCONT# is always set, and it is kBlank when nothing overflowed or every overflowing row
    // was empty.
    keys->add(QStringLiteral("#CAP2CCONT#"),
              more.isEmpty()
                  ? kBlank
                  : QStringLiteral("Continuare Cap. II c) (de la randul %1): ").arg(kSheetRows + 1) +
                        more.join(QStringLiteral("; ")) + u'.');
}

// A chapter kept per year: the record of each year fills its year group
// (an absent year prints blank).
using YearFiller =
    std::function<void(const QVariantMap& record, const QString& k, const QString& r, int code)>;

bool fillYears(dbase::Database& db, qint64 idid, ChapterId id, const YearFiller& fill, QString* error,
               int lastRow = 0)
{
    // The chapter's table name and row list come from the catalogue. The table name is spliced
    // into the SQL text, and only idid is bound.
    const chapters::Chapter& c = chapters::chapter(id);
    QList<QVariantMap> records;
    if (!readRows(db, QStringLiteral("SELECT * FROM %1 WHERE IDID = ? ORDER BY ANUL").arg(c.table), {idid},
                  &records, error)) {
        return false;
    }
    // There is one slot per year group. Records with a year outside FirstYear..LastYear are
    // ignored. If several records share a year, the one read last wins. A year with no record
    // stays an empty map, so fill reads zeros and empty text for it.
    QVariantMap byYear[5];
    for (const QVariantMap& rec : std::as_const(records)) {
        const qint64 year = whole(rec, QStringLiteral("ANUL"));
        if (year >= chapters::FirstYear && year <= chapters::LastYear) {
            byYear[year - chapters::FirstYear] = rec;
        }
    }
    // Calls fill for each year group 1..5 and each catalogue row, with k and r as text and the
    // numeric code as well.
    for (int k = 1; k <= 5; ++k) {
        for (const chapters::Row& row : c.rows) {
            // A positive lastRow stops at the first row whose code exceeds it. chapterTable stops
            // the same way, so the keys match the printed rows.
            if (lastRow > 0 && row.code > lastRow) {
                break;
            }
            fill(byYear[k - 1], n(k), n(row.code), row.code);
        }
    }
    return true;
}

// Hectares and ari keys of an area chapter, with the ari as `ari` writes them.
YearFiller areaFiller(DocumentKeys* keys, const QString& h, const QString& a, QString (*ari)(qint64))
{
    // Reads column S<r> and writes keys of the form prefix + year group + row code + "." For
    // example ".C3H" with k "2" and r "15" gives ".C3H215.".
    return [=](const QVariantMap& rec, const QString& k, const QString& r, int) {
        const qint64 s = whole(rec, u'S' + r);
        keys->add(h + k + r + u'.', hectaresText(s));
        keys->add(a + k + r + u'.', ari(s));
    };
}

bool addYearChapters(dbase::Database& db, qint64 idid, bool twoPages, DocumentKeys* keys, QString* error,
                     const std::function<void(const QString&)>& progress)
{
    // Reports progress before each chapter is read. The && chain below stops at the first chapter
    // whose read fails, and error then holds the driver's message.
    auto run = [&](const char* text, ChapterId id, const YearFiller& fill, int lastRow = 0) {
        progress(QLatin1String(text));
        return fillYears(db, idid, id, fill, error, lastRow);
    };
    const bool early =
        run("Cap.2a)...", ChapterId::Cap2a,
            [keys](const QVariantMap& rec, const QString& k, const QString& r, int) {
                const char* fields[3] = {"TOT", "LOC", "ALTE"};
                for (int j = 1; j <= 3; ++j) {
                    // Year group k and part j map to column 3k-3+j, numbered 1..15. Column 1
                    // carries no number in the key, so year 1 TOT gives ".2H<r>]" while year 2 LOC
                    // (column 5) gives ".25H<r>]". These keys end in ']' and match cap2a's.
                    const int column = 3 * k.toInt() - 3 + j;
                    const QString c = column == 1 ? QString() : n(column);
                    const qint64 s = whole(rec, QLatin1String(fields[j - 1]) + r);
                    keys->add(QStringLiteral(".2") + c + u'H' + r + u']', hectaresText(s));
                    keys->add(QStringLiteral(".2") + c + u'A' + r + u']', ariTwo(s));
                }
            }) &&
        run("Cap.3...", ChapterId::Cap3,
            areaFiller(keys, QStringLiteral(".C3H"), QStringLiteral(".C3A"), ariShortest)) &&
        run("Cap.4a)...", ChapterId::Cap4a,
            areaFiller(keys, QStringLiteral(".C4H"), QStringLiteral(".C4A"), ariTwo), twoPages ? 17 : 0);
    // In two-page mode only chapters 2a, 3 and 4a up to row 17 are filled, matching RegisterModel,
    // which prints nothing after those.
    if (!early || twoPages) {
        return early;
    }
    auto hundredths = [keys](const QString& prefix) -> YearFiller {
        return [=](const QVariantMap& rec, const QString& k, const QString& r, int) {
            // Values are stored in hundredths and printed with two decimals. 12345 prints as
            // "123.45".
            keys->add(prefix + k + r + u'.', scaled(whole(rec, u'S' + r), 100, 2));
        };
    };
    auto halves = [keys](const QString& prefix) -> YearFiller {
        return [=](const QVariantMap& rec, const QString& k, const QString& r, int) {
            // Year group y uses column 2y-1 for SEMI<r> and column 2y for SEMII<r>, so y = 3 fills
            // columns 5 and 6.
            const int y = k.toInt();
            keys->add(prefix + n(2 * y - 1) + r + u'.', wholeOrBlank(whole(rec, QStringLiteral("SEMI") + r)));
            keys->add(prefix + n(2 * y) + r + u'.', wholeOrBlank(whole(rec, QStringLiteral("SEMII") + r)));
        };
    };
    return run("Cap.4b)...", ChapterId::Cap4b, hundredths(QStringLiteral(".C4B"))) &&
           run("Cap.4C)...", ChapterId::Cap4c, hundredths(QStringLiteral(".C4C"))) &&
           run("Cap.5a)...", ChapterId::Cap5a,
               [keys](const QVariantMap& rec, const QString& k, const QString& r, int) {
                   keys->add(QStringLiteral(".PT") + k + r + u'.', wholeOrBlank(whole(rec, u'T' + r)));
                   keys->add(QStringLiteral(".PR") + k + r + u'.', wholeOrBlank(whole(rec, u'R' + r)));
               }) &&
           run("Cap.5b)...", ChapterId::Cap5b,
               [keys](const QVariantMap& rec, const QString& k, const QString& r, int) {
                   // The hectare and ari keys use the odd index 2y-1, and the tree count from N<r>
                   // uses the even index 2y, as in cap5b's slots.
                   const int y = k.toInt();
                   const qint64 s = whole(rec, u'S' + r);
                   keys->add(QStringLiteral(".BB") + n(2 * y) + r + u'.', wholeOrBlank(whole(rec, u'N' + r)));
                   keys->add(QStringLiteral(".BH") + n(2 * y - 1) + r + u'.', hectaresText(s));
                   keys->add(QStringLiteral(".BA") + n(2 * y - 1) + r + u'.', ariWhole(s));
               }) &&
           run("Cap.5c)...", ChapterId::Cap5c,
               areaFiller(keys, QStringLiteral(".C5CH"), QStringLiteral(".C5CA"), ariWhole)) &&
           run("Cap.5d)...", ChapterId::Cap5d,
               areaFiller(keys, QStringLiteral(".C5DH"), QStringLiteral(".C5DA"), ariWhole)) &&
           run("Cap.6...", ChapterId::Cap6,
               areaFiller(keys, QStringLiteral(".C6H"), QStringLiteral(".C6A"), ariWhole)) &&
           run("Cap.7...", ChapterId::Cap7, halves(QStringLiteral(".C7S"))) &&
           run("Cap.8...", ChapterId::Cap8, halves(QStringLiteral(".C8S"))) &&
           run("Cap.9...", ChapterId::Cap9,
               [keys](const QVariantMap& rec, const QString& k, const QString& r, int) {
                   keys->add(QStringLiteral(".C9") + k + r + u'.', wholeOrBlank(whole(rec, u'N' + r)));
               }) &&
           run("Cap.10 a)...", ChapterId::Cap10a,
               [keys](const QVariantMap& rec, const QString& k, const QString& r, int) {
                   // S<r> prints in hundredths with two decimals under the odd index, and C<r>
                   // prints in thousandths with three decimals under the even index.
                   const int y = k.toInt();
                   keys->add(QStringLiteral(".C10H") + n(2 * y - 1) + r + u'.',
                             scaled(whole(rec, u'S' + r), 100, 2));
                   keys->add(QStringLiteral(".C10K") + n(2 * y) + r + u'.',
                             scaled(whole(rec, u'C' + r), 1000, 3));
               }) &&
           run("Cap.10 b)...", ChapterId::Cap10b,
               [keys](const QVariantMap& rec, const QString& k, const QString& r, int) {
                   // Odd j takes a field scaled by 100 with two decimals, and even j takes one
                   // scaled by 1000 with three decimals. The keys are ".C10B" + year group + j +
                   // row code.
                   const char* fields[8] = {"TS", "TC", "AZS", "AZC", "FOS", "FOC", "POS", "POC"};
                   for (int j = 1; j <= 8; ++j) {
                       const qint64 v = whole(rec, QLatin1String(fields[j - 1]) + r);
                       keys->add(QStringLiteral(".C10B") + k + n(j) + r + u'.',
                                 j % 2 ? scaled(v, 100, 2) : scaled(v, 1000, 3));
                   }
               }) &&
           run("Cap.11...", ChapterId::Cap11,
               [keys](const QVariantMap& rec, const QString& k, const QString& r, int code) {
                   const qint64 v = whole(rec, u'S' + r);
                   // Rows 1, 4, 7, 10 and every row from 13 on print as hundredths with two
                   // decimals. All other rows print whole numbers.
                   const bool area = code == 1 || code == 4 || code == 7 || code == 10 || code >= 13;
                   keys->add(QStringLiteral(".C11") + k + r + u'.',
                             area ? scaled(v, 100, 2) : wholeOrBlank(v));
               });
}

bool addMentions(dbase::Database& db, qint64 idid, const QString& table, const QString& key,
                 DocumentKeys* keys, QString* error)
{
    QList<QVariantMap> rows;
    // Each OBS is trimmed and appended with no separator, in RAND order. Each '~' then becomes a
    // space, so "a~" followed by "b" gives "a b". With no rows or only empty notes, the key is
    // kBlank.
    if (!readRows(db, QStringLiteral("SELECT RAND, OBS FROM %1 WHERE IDID = ? ORDER BY RAND").arg(table),
                  {idid}, &rows, error)) {
        return false;
    }
    QString all;
    for (const QVariantMap& r : std::as_const(rows)) {
        all += r.value(QStringLiteral("OBS")).toString().trimmed();
    }
    all.replace(u'~', u' ');
    keys->add(key, orBlank(all.trimmed()));
    return true;
}

} // namespace

bool PrintoutKeys(dbase::Database& db, qint64 idid, const PrintoutRequest& request, DocumentKeys* keys,
                  QList<ContinuedParcel>* continued, QString* error,
                  const std::function<void(const QString&)>& progress)
{
    QString problem;
    // The message goes to *error only when error is not null. Keys added before a failure stay in
    // keys.
    auto fail = [&] {
        if (error) {
            *error = problem;
        }
        return false;
    };
    // A missing progress callback is replaced by one that does nothing.
    const std::function<void(const QString&)> say = progress ? progress : [](const QString&) {};
    QList<QVariantMap> rows;
    if (!readRows(db, QStringLiteral("SELECT * FROM IDENTIFICARE WHERE IDID = ?"), {idid}, &rows, &problem)) {
        return fail();
    }
    // A position with no identification record is reported as an error rather than printed empty.
    if (rows.isEmpty()) {
        problem = QStringLiteral("Nu exista Pozitia aleasa!");
        return fail();
    }
    addIdentification(rows.first(), keys);

    say(QStringLiteral("Cap.1..."));
    QList<QVariantMap> members;
    // Members and parcels are read for request.year only. Forest rows and the year chapters are
    // read for every year.
    if (!readRows(db, QStringLiteral("SELECT * FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND"),
                  {idid, request.year}, &members, &problem)) {
        return fail();
    }
    addMembers(members, keys);

    QList<QVariantMap> parcels;
    QList<QVariantMap> forest;
    say(QStringLiteral("Cap.2b)..."));
    if (!readRows(db, QStringLiteral("SELECT * FROM CAP2B WHERE IDID = ? AND ANUL = ? ORDER BY RAND"),
                  {idid, request.year}, &parcels, &problem)) {
        return fail();
    }
    addParcels(parcels, request.fromRow, keys, continued);
    say(QStringLiteral("Cap.2c)..."));
    if (!readRows(db, QStringLiteral("SELECT * FROM CAP2C WHERE IDID = ? ORDER BY RAND"), {idid}, &forest,
                  &problem)) {
        return fail();
    }
    addForest(forest, keys);
    if (!addYearChapters(db, idid, request.twoPages, keys, &problem, say)) {
        return fail();
    }
    // Chapters 12 and 13 appear only in the full sheet, after the year chapters.
    if (!request.twoPages) {
        say(QStringLiteral("Cap.12..."));
        if (!addMentions(db, idid, QStringLiteral("CAP12"), QStringLiteral(".OBS1."), keys, &problem)) {
            return fail();
        }
        say(QStringLiteral("Cap.13..."));
        if (!addMentions(db, idid, QStringLiteral("CAP13"), QStringLiteral(".OBS2."), keys, &problem)) {
            return fail();
        }
    }
    return true;
}

} // namespace documents
