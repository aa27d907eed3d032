/*
 * Sums the register chapters of one year into the ModelTotal.xlsx workbook. ComputeTotals turns
 * the locality and type choice into a volume filter, holds a read snapshot and copies the matching
 * household ids into a temporary selection table, refusing when that table is empty. It then opens
 * the template and fills the summary sheet header and volume list. Next it runs one aggregate
 * query per chapter sheet (fillChapterSheet) and one for the Cap.11 sheet (fillBuildingsSheet),
 * each writing numbers into markers. The SQL and the marker layout come from totals_layout, and
 * SelectionTable must outlive every query that reads kSelectionTable.
 */
#include "documents/totals.h"

#include "common/export_xls_model.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"
#include "documents/totals_layout.h"
#include "store/admin_settings.h"

#include <array>

namespace documents {

namespace {

const QString kTitle = QStringLiteral("Totalizare");
const QString kSelectionTable = QStringLiteral("temp.ZAVOK_TOTAL");

// The selection as a temporary table of the connection: made fresh, dropped
// when the report ends, so an interrupted run leaves no file behind.
class SelectionTable
{
public:
    explicit SelectionTable(dbase::Database& db) : m_db(db) {}
    // Dropping in the destructor covers every return path of ComputeTotals, failures included.
    // Because the snapshot there is declared first, this DROP runs while the snapshot is still
    // held.
    ~SelectionTable() { m_db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kSelectionTable); }
    SelectionTable(const SelectionTable&) = delete;
    SelectionTable& operator=(const SelectionTable&) = delete;

    bool create(const QString& volumeFilter, const QVariantList& params)
    {
        // The steps run in order and stop at the first failure, leaving the reason in the
        // database's last error. The first DROP clears a table left on the same connection.
        // volumeFilter follows "WHERE 1 = 1", so an empty filter keeps every volume, and its "?"
        // placeholders take params in order. INSERT OR IGNORE keeps each IDID once under the
        // primary key.
        return m_db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kSelectionTable) &&
               m_db.exec(QStringLiteral("CREATE TABLE %1 (IDID INTEGER PRIMARY KEY)").arg(kSelectionTable)) &&
               m_db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (IDID) SELECT I.IDID FROM IDENTIFICARE I "
                                        "WHERE I.IDVOL IN (SELECT V.IDVOL FROM VOLUME V WHERE 1 = 1%2)")
                             .arg(kSelectionTable, volumeFilter),
                         params);
    }

private:
    dbase::Database& m_db;
};

// The sums of a chapter sheet: one SUM per row and field.
bool fillChapterSheet(dbase::Database& db, common::TExportXLSModel& report, const TotalsSheet& sheet,
                      const QString& yearText, const QString& householdFilter, const QVariantList& params,
                      QString* error)
{
    const chapters::Chapter& chapter = sheet.catalogue();
    // An aggregate without GROUP BY yields one row, so next() failing means the query failed.
    // Values come back in the order ChapterSumsSql emits them, row by row with the fields of a row
    // together, and the column counter below must follow that order.
    dbase::Query query = db.query(ChapterSumsSql(sheet, householdFilter));
    query.bindAll(params);
    if (!query.exec() || !query.next()) {
        *error = query.lastError();
        return false;
    }
    report.SelectSheet(sheet.sheet);
    int column = 0;
    for (const chapters::Row& row : chapter.rows) {
        for (const TotalsField& field : sheet.fields) {
            // A SUM over no records is NULL, which reads as 0 here and is then written blank.
            const qint64 sum = query.value(column++).toLongLong();
            const QString marker = TotalsSheet::marker(field, row.code);
            // A zero sum replaces the marker with a single space, so the marker text does not stay
            // in the cell. Other sums go through ShownValue; for example, a count of 7 is written
            // as 70000.
            const bool written = sum == 0 ? report.ReplaceMarker(marker, QStringLiteral(" "), error)
                                          : report.ReplaceMarkerNumber(marker, ShownValue(field, sum), error);
            if (!written) {
                return false;
            }
        }
    }
    return report.ReplaceMarker(QStringLiteral("[ANUL]"), yearText, error);
}

struct Building
{
    qint64 count = 0;
    qint64 area = 0; // hundredths of m2
};

bool fillBuildingsSheet(dbase::Database& db, common::TExportXLSModel& report, const QString& yearText,
                        const QString& householdFilter, const QVariantList& params, QString* error)
{
    dbase::Query query = db.query(BuildingSumsSql(householdFilter));
    query.bindAll(params);
    if (!query.exec() || !query.next()) {
        *error = query.lastError();
        return false;
    }
    // Index 0 stays unused so that w indexes 1..BuildingRows directly. The query gives a count and
    // an area per row, so row w reads columns 2(w-1) and 2(w-1)+1; row 3, for example, reads
    // columns 4 and 5.
    std::array<Building, BuildingRows + 1> buildings{};
    for (int w = 1; w <= BuildingRows; ++w) {
        buildings[w].count = query.value(2 * (w - 1)).toLongLong();
        buildings[w].area = query.value(2 * (w - 1) + 1).toLongLong();
    }
    report.SelectSheet(BuildingsSheet);
    for (int w = 1; w <= BuildingRows; ++w) {
        const QString number = QStringLiteral("#T%1").arg(w);
        const QString area = QStringLiteral("#S%1").arg(w);
        const Building& b = buildings[w];
        // Counts get four implied decimals (x10000). Areas, stored in hundredths of m2, get two
        // more (x100): 12345 becomes 1234500, shown as 123.45. The && chain stops at the first
        // marker that fails.
        const bool written = (b.count == 0 ? report.ReplaceMarker(number, QStringLiteral(" "), error)
                                           : report.ReplaceMarkerNumber(number, b.count * 10000, error)) &&
                             (b.area == 0 ? report.ReplaceMarker(area, QStringLiteral(" "), error)
                                          : report.ReplaceMarkerNumber(area, b.area * 100, error));
        if (!written) {
            return false;
        }
    }
    return report.ReplaceMarker(QStringLiteral("[ANUL]"), yearText, error);
}

} // namespace

ReportResult ComputeTotals(dbase::Database& db, const common::ReportPlaces& places,
                           const store::SettingsLocation& where, int year, const TotalsSelection& selection,
                           ReportProgress* progress, const std::function<void(const QString&)>& open)
{
    QString volumeFilter;
    QVariantList volumeParams;
    // Each filter part brings its own placeholder and parameter in the same order. The same pair
    // therefore serves both the selection table and the volume list query.
    if (!selection.locality.isEmpty()) {
        volumeFilter += QStringLiteral(" AND V.LOCALIT = ?");
        volumeParams << selection.locality;
    }
    if (selection.type != 0) {
        volumeFilter += QStringLiteral(" AND V.TIPRA = ?");
        volumeParams << selection.type;
    }

    // Every sheet sums the same state of the register.
    const dbase::ReadSnapshot snapshot(db);
    if (!snapshot.isHeld()) {
        return reportFailure(kTitle, snapshot.error());
    }
    SelectionTable selected(db);
    if (!selected.create(volumeFilter, volumeParams)) {
        return reportFailure(kTitle, db.lastError());
    }
    // A null count means the query failed. A count of 0 ends the report with a message instead of
    // an empty workbook.
    const QVariant households = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + kSelectionTable);
    if (households.isNull()) {
        return reportFailure(kTitle, db.lastError());
    }
    if (households.toLongLong() == 0) {
        return nothingToList(kTitle, QStringLiteral("Nu exista gospodarii de totalizat!"));
    }

    QString error;
    common::TemplateFile model(places, QLatin1String(kTotalsTemplate));
    const QString templatePath = model.path(&error);
    // open may be empty, so the wrapper checks it before calling.
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    // An empty path means the template was not found, with the reason already in error.
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return reportFailure(kTitle, error);
    }

    const QString yearText = QString::number(year);
    report.SelectSheet(SummarySheet);
    // The summary lists each volume of the selection with its number of positions, grouped and
    // sorted by locality, type and volume. volumeFilter uses the V alias, so it fits here just as
    // it does in the selection table.
    dbase::Query volumes =
        db.query(QStringLiteral("SELECT V.LOCALIT AS LOCALIT, V.TIPRA AS TIPRA, V.VOLUM AS VOLUM, "
                                "COUNT(I.POZ) AS NRPOZ FROM VOLUME V, IDENTIFICARE I "
                                "WHERE I.IDVOL = V.IDVOL%1 GROUP BY V.LOCALIT, V.TIPRA, V.VOLUM "
                                "ORDER BY V.LOCALIT COLLATE ROMANIAN, V.TIPRA, V.VOLUM")
                     .arg(volumeFilter));
    volumes.bindAll(volumeParams);
    const bool headed =
        report.ReplaceMarker(QStringLiteral("[Primaria]"),
                             store::ReadSetting(where, QStringLiteral("CONST"), QStringLiteral("COMUNA")),
                             &error) &&
        report.ReplaceMarker(QStringLiteral("[Judetul]"),
                             QStringLiteral("JUDETUL ") + store::CouncilCounty(where), &error) &&
        report.ReplaceMarker(QStringLiteral("[ANUL]"), yearText, &error) &&
        report.ReplaceMarker(QStringLiteral("[Localitatea]"),
                             selection.locality.isEmpty()
                                 ? QStringLiteral(" ")
                                 : QStringLiteral("Localitatea ") + selection.locality,
                             &error) &&
        report.ReplaceMarker(QStringLiteral("[TipRA]"),
                             selection.type == 0 ? QStringLiteral(" ")
                                                 : QStringLiteral("TIP ") + QString::number(selection.type),
                             &error);
    if (!headed) {
        return reportFailure(kTitle, error);
    }
    if (!volumes.exec() || !report.FillFromDataset(volumes, &error)) {
        // When exec fails, error is still empty, so the query's own error is reported.
        return reportFailure(kTitle, error.isEmpty() ? volumes.lastError() : error);
    }
    // Without a locality or type every household of the year counts.
    const QString householdFilter =
        selection.filtered() ? QStringLiteral(" AND IDID IN (SELECT IDID FROM %1)").arg(kSelectionTable)
                             : QString();
    const QVariantList params{year};
    {
        // The stage counts one step per chapter sheet, and a failing sheet ends the report at
        // once.
        ProgressStage stage(progress, QStringLiteral("Calculez Rezumatul ..."), int(TotalsSheets().size()));
        for (const TotalsSheet& sheet : TotalsSheets()) {
            if (!fillChapterSheet(db, report, sheet, yearText, householdFilter, params, &error)) {
                return reportFailure(kTitle, error);
            }
            stage.step();
        }
    }
    {
        ProgressStage stage(progress, QStringLiteral("Finalizare total..."), 1);
        if (!fillBuildingsSheet(db, report, yearText, householdFilter, params, &error)) {
            return reportFailure(kTitle, error);
        }
        stage.step();
    }
    // The summary sheet is selected again before finishing, since the fill calls leave the Cap.11
    // sheet selected.
    report.SelectSheet(SummarySheet);
    if (!report.FinishReport(true, &error)) {
        return reportFailure(kTitle, error);
    }
    ReportResult result;
    result.file = report.lastReportPath();
    return result;
}

} // namespace documents
