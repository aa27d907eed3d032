/*
 * Writes any QueryList. It counts the rows under a read snapshot and continues only when there is
 * at least one. It then opens the template, replaces the header markers, fills the repeated rows
 * from the same query and saves the workbook, reporting in four progress steps.
 */
#include "documents/population_list.h"

#include "common/export_xls_model.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"

namespace documents {

ReportResult WriteQueryList(dbase::Database& db, const common::ReportPlaces& places, const QueryList& list,
                            ReportProgress* progress, const std::function<void(const QString&)>& open)
{
    // The four steps are: counted, header filled, rows filled, saved.
    ProgressStage stage(progress, list.progressText, 4);
    // The count and the rows read the same state of the register.
    const dbase::ReadSnapshot snapshot(db);
    if (!snapshot.isHeld()) {
        return reportFailure(list.title, snapshot.error());
    }
    // The list's own query is wrapped in COUNT(*) with the same parameters. A NULL result stands
    // for a failed query, and zero for an empty list.
    const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(list.sql), list.params);
    if (count.isNull()) {
        return reportFailure(list.title, db.lastError());
    }
    if (count.toLongLong() == 0) {
        return nothingToList(list.title, list.nothingText);
    }
    stage.step();

    QString error;
    common::TemplateFile model(places, list.templateName);
    const QString templatePath = model.path(&error);
    // The wrapper lets a caller pass an empty `open`.
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return reportFailure(list.title, error);
    }
    for (const auto& [marker, text] : list.markers) {
        if (!report.ReplaceMarker(marker, text, &error)) {
            return reportFailure(list.title, error);
        }
    }
    stage.step();

    dbase::Query rows = db.query(list.sql);
    rows.bindAll(list.params);
    if (!rows.exec() || !report.FillFromDataset(rows, &error)) {
        // The exporter's message comes first; when it has none, the query's error is reported.
        return reportFailure(list.title, error.isEmpty() ? rows.lastError() : error);
    }
    stage.step();
    if (!report.FinishReport(true, &error)) {
        return reportFailure(list.title, error);
    }
    stage.step();
    ReportResult result;
    result.file = report.lastReportPath();
    return result;
}

} // namespace documents
