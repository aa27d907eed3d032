/*
 * Builds the position repertory workbook. Under one read snapshot it counts the positions of
 * register types 1 to 4 that are not cancelled, and refuses with a message when there are none.
 * Otherwise it opens the template through TExportXLSModel, fills it from the same query with an
 * ordering added, and finishes the report. The progress stage has two steps: one after the count
 * and one after filling. Every failure returns through reportFailure, and a success carries the
 * path of the written workbook.
 */
#include "documents/repertory.h"

#include "common/export_xls_model.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"

namespace documents {

namespace {

const QString kTitle = QStringLiteral("Repertoar pozitii");

// Types 3 and 4 take the name from NUME3 or NUME4 and the code from CUIR, while other types take
// NUME1 and CNP1. The text has no ORDER BY, so it can also be wrapped as a subquery for the count.
const QString kRows =
    QStringLiteral("SELECT V.LOCALIT AS LOCALIT, V.TIPRA AS TIPRA, V.VOLUM AS VOLUM, I.POZ AS POZ, "
                   "CASE V.TIPRA WHEN 3 THEN I.NUME3 WHEN 4 THEN I.NUME4 ELSE I.NUME1 END AS NUME, "
                   "CASE WHEN V.TIPRA IN (3, 4) THEN I.CUIR ELSE I.CNP1 END AS CNP "
                   "FROM VOLUME V JOIN IDENTIFICARE I ON I.IDVOL = V.IDVOL "
                   "WHERE V.TIPRA BETWEEN 1 AND 4 AND COALESCE(I.ANULAT, '') <> 'DA'");

} // namespace

ReportResult WritePositionRepertory(dbase::Database& db, const common::ReportPlaces& places,
                                    ReportProgress* progress, const std::function<void(const QString&)>& open)
{
    ProgressStage stage(progress, QStringLiteral("Creez Repertoarul..."), 2);
    // The count and the rows read the same state of the register.
    const dbase::ReadSnapshot snapshot(db);
    if (!snapshot.isHeld()) {
        return reportFailure(kTitle, snapshot.error());
    }
    // The count uses the same query text as the rows, so a zero here means the workbook would have
    // had no rows.
    const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(kRows));
    if (count.isNull()) {
        return reportFailure(kTitle, db.lastError());
    }
    if (count.toLongLong() == 0) {
        return nothingToList(kTitle, QStringLiteral("Nu aveti nicio pozitie in registru!"));
    }
    stage.step();
    QString error;
    common::TemplateFile model(places, QLatin1String(kRepertoryTemplate));
    const QString templatePath = model.path(&error);
    // The open callback is wrapped so that an empty std::function is never called.
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return reportFailure(kTitle, error);
    }
    dbase::Query rows = db.query(
        kRows + QStringLiteral(
                    " ORDER BY V.TIPRA, V.LOCALIT COLLATE ROMANIAN, NUME COLLATE ROMANIAN, V.VOLUM, I.POZ"));
    // When filling fails without setting error, the query's own error is shown instead.
    if (!rows.exec() || !report.FillFromDataset(rows, &error)) {
        return reportFailure(kTitle, error.isEmpty() ? rows.lastError() : error);
    }
    stage.step();
    if (!report.FinishReport(true, &error)) {
        return reportFailure(kTitle, error);
    }
    ReportResult result;
    result.file = report.lastReportPath();
    return result;
}

} // namespace documents
