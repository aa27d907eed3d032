/*
 * Builds the PAID workbook of dwellings. Under a read snapshot, it counts the year's Cap.11
 * positions and then reads them joined with their household and volume. dwellingRows turns each
 * position into one Row per dwelling with a built area. The snapshot is then released, and the
 * template's pattern row is copied once per collected Row before the non-empty cells are written
 * and the leftover pattern is deleted. Council carries the county, the commune name and rural or
 * urban for every row.
 */
#include "documents/paid.h"

#include "common/export_xls_model.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"
#include "documents/population_list.h"
#include "sheets/xlsx_workbook.h"
#include "store/admin_settings.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace documents {

namespace {

const QString kTitle = QStringLiteral("Raport PAID");

// Sheet columns 1 to 32; a Row has kColumns + 1 entries so that its index equals the column and
// index 0 stays unused.
constexpr int kColumns = 32;
// The template's pattern row; dwelling r is written to row kPatternRow + r.
constexpr int kPatternRow = 2;
// Each dwelling takes three consecutive S columns of CAP11: S1-S3 for the first, up to S10-S12 for
// the fourth; dwellingRows reads the first of each as the area and the second as the material
// code.
constexpr int kDwellings = 4;

// Address fields of IDENTIFICARE, suffixed with an address block 1 to 4; their order is the order
// of sheet columns 9-14 and 26-31.
const QStringList kAddressParts{QStringLiteral("STRADA"), QStringLiteral("NR"),   QStringLiteral("BLOC"),
                                QStringLiteral("SCARA"),  QStringLiteral("ETAJ"), QStringLiteral("APART")};

// Selects S1 to S12, every address part of blocks 1 to 4 (STRADA1 to APART4), the names, CNP1 and
// NUIR, county and locality of blocks 2 to 4, and the volume's type and locality. Each column is
// aliased so that rows are read by its bare name.
QString selectSql()
{
    QStringList columns;
    for (int i = 1; i <= 3 * kDwellings; ++i) {
        columns << QStringLiteral("A.S%1 AS S%1").arg(i);
    }
    for (int block = 1; block <= 4; ++block) {
        for (const QString& part : kAddressParts) {
            columns << QStringLiteral("I.%1%2 AS %1%2").arg(part).arg(block);
        }
    }
    columns << QStringLiteral("I.NUME1 AS NUME1") << QStringLiteral("I.NUME3 AS NUME3")
            << QStringLiteral("I.NUME4 AS NUME4") << QStringLiteral("I.CNP1 AS CNP1")
            << QStringLiteral("I.NUIR AS NUIR");
    for (int block = 2; block <= 4; ++block) {
        columns << QStringLiteral("I.JUD%1 AS JUD%1").arg(block)
                << QStringLiteral("I.LOC%1 AS LOC%1").arg(block);
    }
    columns << QStringLiteral("V.TIPRA AS TIPRA") << QStringLiteral("V.LOCALIT AS LOCALIT");
    return QStringLiteral("SELECT %1 ").arg(columns.join(QStringLiteral(", ")));
}

// Shared by the count and the select so both see the same positions: the year is bound to its
// single placeholder, cancelled positions (ANULAT 'DA') are dropped, and only positions with at
// least one dwelling area above zero are kept.
const QString kFrom =
    QStringLiteral("FROM CAP11 A JOIN IDENTIFICARE I ON A.IDID = I.IDID JOIN VOLUME V ON I.IDVOL = V.IDVOL "
                   "WHERE A.ANUL = ? AND COALESCE(I.ANULAT, '') <> 'DA' AND (A.S1 > 0 OR A.S4 > 0 OR A.S7 > "
                   "0 OR A.S10 > 0)");

// What the council's settings give every row.
struct Council
{
    QString county;
    QString name;
    bool rural = true;
};

using Row = std::array<QVariant, kColumns + 1>; // by column, 1-based; null: not written

QString text(const dbase::Query& q, const QString& field)
{
    return q.value(field).toString();
}

// The rows of one position: one per dwelling with a built area.
void dwellingRows(const dbase::Query& q, const Council& council, std::vector<Row>* rows)
{
    // Types 1 and 2 are natural persons whose building address is block 1; types 3 and 4 are legal
    // entities with it in block 3. The domicile block is the type clamped to 1-4, so type 2 reads
    // JUD2, LOC2 and STRADA2.
    const int type = q.value(QStringLiteral("TIPRA")).toInt();
    const bool person = type <= 2;
    const QString building = person ? QStringLiteral("1") : QStringLiteral("3");
    const QString domicile = QString::number(std::clamp(type, 1, 4));
    const QString locality = text(q, QStringLiteral("LOCALIT"));
    for (int i = 1; i <= kDwellings; ++i) {
        // Dwelling i has its area in S(3i-2) and its material in S(3i-1): i = 3 reads S7 and S8.
        // Areas are in hundredths, so 12345 becomes 123.45 in column 15.
        const qint64 area = q.value(QStringLiteral("S%1").arg(3 * i - 2)).toLongLong();
        if (area <= 0) {
            continue;
        }
        Row row;
        // Numbered across all positions, since rows already holds every earlier dwelling: the
        // first dwelling written is 1.
        row[1] = qint64(rows->size() + 1);
        row[2] = BuildingKind(q.value(QStringLiteral("S%1").arg(3 * i - 1)).toLongLong());
        row[3] = QStringLiteral("FARA RISC SEISMIC");
        // A non-blank BLOC of the building block makes it a block of flats, e.g. a rural council
        // with BLOC1 "A2" gives "RURAL BLOC".
        const bool block = !text(q, QStringLiteral("BLOC") + building).trimmed().isEmpty();
        row[4] = QString((council.rural ? QStringLiteral("RURAL ") : QStringLiteral("URBAN ")) +
                         (block ? QStringLiteral("BLOC") : QStringLiteral("CASA")));
        row[5] = council.county;
        row[6] = council.name;
        row[7] = locality;
        row[8] = QStringLiteral("STRADA");
        for (int p = 0; p < kAddressParts.size(); ++p) {
            row[9 + p] = text(q, kAddressParts.at(p) + building);
        }
        row[15] = double(area) / 100.0;
        row[17] = person ? QStringLiteral("PERSOANA FIZICA") : QStringLiteral("PERSOANA JURIDICA");
        if (person) {
            const OwnerName owner = SplitOwnerName(text(q, QStringLiteral("NUME1")));
            row[18] = owner.surname;
            row[19] = owner.givenNames;
            row[20] = text(q, QStringLiteral("CNP1"));
        } else {
            // A legal entity is named from NUME3 for type 3 and NUME4 for type 4; column 19 stays
            // null.
            row[18] = text(q, type == 3 ? QStringLiteral("NUME3") : QStringLiteral("NUME4"));
            row[20] = text(q, QStringLiteral("NUIR"));
        }
        // Type 1 takes the council's own county and commune; the other types take the domicile
        // block's county and locality.
        row[22] = type == 1 ? council.county : text(q, QStringLiteral("JUD") + domicile);
        row[23] = type == 1 ? council.name : text(q, QStringLiteral("LOC") + domicile);
        // Column 24 is only written for types 1 and 3; for types 2 and 4 it keeps what the pattern
        // row has.
        if (type == 1 || type == 3) {
            row[24] = locality;
        }
        if (!text(q, QStringLiteral("STRADA") + domicile).trimmed().isEmpty()) {
            row[25] = QStringLiteral("STRADA");
        }
        for (int p = 0; p < kAddressParts.size(); ++p) {
            row[26 + p] = text(q, kAddressParts.at(p) + domicile);
        }
        rows->push_back(row);
    }
}

} // namespace

// For "POPESCU I. ION" the dot is at 9, so the three characters from 8 ("I. ") are removed,
// leaving "POPESCU ION": surname "POPESCU", given names "ION". Only the first dot is handled. A
// name with no blank becomes the surname in capitals, with empty given names.
OwnerName SplitOwnerName(const QString& fullName)
{
    QString name = fullName;
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0) {
        name.remove(std::max<qsizetype>(0, dot - 1), 3);
    }
    const qsizetype blank = name.indexOf(u' ');
    if (blank < 0) {
        return {name.toUpper(), {}};
    }
    return {name.left(blank), name.mid(blank + 1).toUpper()};
}

QString BuildingKind(qint64 materialCode)
{
    // Code 3 or more gives "B"; 2 or less, including 0, gives "A".
    return materialCode > 2 ? QStringLiteral("B") : QStringLiteral("A");
}

ReportResult WritePaidList(dbase::Database& db, const common::ReportPlaces& places,
                           const store::SettingsLocation& where, int year, ReportProgress* progress,
                           const std::function<void(const QString&)>& open)
{
    // The count and the rows read the same state of the register.
    std::optional<dbase::ReadSnapshot> snapshot(std::in_place, db);
    if (!snapshot->isHeld()) {
        return reportFailure(kTitle, snapshot->error());
    }
    // The count only sizes the progress stage.
    const QVariant positions = db.scalar(QStringLiteral("SELECT COUNT(*) ") + kFrom, {year});
    // A null count means the query failed.
    if (positions.isNull()) {
        return reportFailure(kTitle, db.lastError());
    }
    ProgressStage stage(progress, QStringLiteral("Generez raport PAID ..."), int(positions.toLongLong()));

    const Council council{
        store::CouncilCounty(where),
        store::ReadSetting(where, QStringLiteral("CONST"), QStringLiteral("COMUNA")),
        store::ReadSettingNumber(where, QStringLiteral("CONST"), QStringLiteral("TIPLOC")) / 10000 == 0};
    std::vector<Row> rows;
    dbase::Query query =
        db.query(selectSql() + kFrom +
                 QStringLiteral(" ORDER BY V.TIPRA, V.LOCALIT COLLATE ROMANIAN, V.VOLUM, I.POZ"));
    query.bindAll({year});
    if (!query.exec()) {
        return reportFailure(kTitle, query.lastError());
    }
    while (query.next()) {
        dwellingRows(query, council, &rows);
        stage.step();
    }
    // next() returns false both at the end and on an error; the error text tells them apart.
    if (!query.lastError().isEmpty()) {
        return reportFailure(kTitle, query.lastError());
    }
    // What is left only writes the workbook: other machines may write again.
    snapshot.reset();

    QString error;
    common::TemplateFile model(places, QLatin1String(kPaidTemplate));
    const QString templatePath = model.path(&error);
    // The finished file is handed to open only when the caller gave one.
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return reportFailure(kTitle, error);
    }
    // With no dwellings, no copies are made and only the pattern row is deleted, leaving the
    // headings.
    const int count = int(rows.size());
    // The pattern row is copied once per dwelling (its preset owner's share
    // with it), then removed: a row of nothing but a share is no dwelling.
    if (count > 0 && !report.workbook()->insertRowCopies(1, kPatternRow, 1, kPatternRow, count, &error)) {
        return reportFailure(kTitle, error);
    }
    for (int r = 0; r < count; ++r) {
        for (int column = 1; column <= kColumns; ++column) {
            const QVariant& value = rows[size_t(r)][size_t(column)];
            // Null and empty text cells are skipped, so the copied pattern row keeps its own
            // content in those columns.
            if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
                continue;
            }
            if (!report.WriteCell(kPatternRow + r, column, value, &error)) {
                return reportFailure(kTitle, error);
            }
        }
    }
    // Rows 2 to 1 + count were written, and the pattern row is then at 2 + count; three dwellings
    // delete row 5.
    if (!report.DeleteRows(kPatternRow + count, 1, &error) || !report.FinishReport(true, &error)) {
        return reportFailure(kTitle, error);
    }
    ReportResult result;
    result.file = report.lastReportPath();
    return result;
}

} // namespace documents
