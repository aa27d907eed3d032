/*
 * Exports the index of one volume to a workbook built from the ModelOpis.xlsx template.
 * WriteVolumeIndex first counts the volume's positions and refuses when there are none. It then
 * opens the template, replaces the #LOCALIT, #TIP and #VOLUM markers and fills the rows from the
 * query that indexSql builds for the chosen order. It finishes the report and returns its path.
 * Every failing step ends in a failure titled kTitle.
 */
#include "register/volume_index.h"

#include "common/export_xls_model.h"
#include "common/files.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "common/export_xls_model.h"
#include "common/template_file.h"
#include "register/position_list.h"

namespace reg {

namespace {

const QString kTitle = QStringLiteral("Opis");
const QString kTemplate = QStringLiteral("ModelOpis.xlsx");
constexpr int CutName = 40;
constexpr int CutAddress = 60;

// Both orders bind the same three placeholders (locality, type, volume), so the caller can bind
// one key list whichever order is chosen.
QString indexSql(IndexOrder order)
{
    const QString rows = QStringLiteral("SELECT I.POZ AS POZ, %1 AS NUMEAF, I.ROL AS ROL, %2 AS ADRESAAF "
                                        "FROM IDENTIFICARE I, VOLUME V WHERE V.IDVOL = I.IDVOL "
                                        "AND V.LOCALIT = ? AND V.TIPRA = ? AND V.VOLUM = ?")
                             .arg(HolderNameSql(), HolderAddressSql());
    if (order == IndexOrder::ByPosition) {
        return rows + QStringLiteral(" ORDER BY I.POZ");
    }
    // By name, the joined rows are wrapped in a subquery that cuts NUMEAF and ADRESAAF. They are
    // sorted on column 2, the cut name, in ROMANIAN collation, then on POZ. Two names that agree
    // in their first 40 characters fall back to position order.
    return QStringLiteral(
               "SELECT POZ, SUBSTR(NUMEAF, 1, %1) AS NUMEAF, ROL, SUBSTR(ADRESAAF, 1, %2) AS ADRESAAF "
               "FROM (%3) ORDER BY 2 COLLATE ROMANIAN, 1")
        .arg(QString::number(CutName), QString::number(CutAddress), rows);
}

} // namespace

CommandResult WriteVolumeIndex(dbase::Database& db, const IndexPlaces& places, const VolumeKey& volume,
                               IndexOrder order, const std::function<void(const QString&)>& open)
{
    const QVariantList key{volume.locality, volume.type, volume.volume};
    const QVariant listed = db.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE I, VOLUME V "
                                                     "WHERE V.IDVOL = I.IDVOL AND V.LOCALIT = ? "
                                                     "AND V.TIPRA = ? AND V.VOLUM = ?"),
                                      key);
    // A null count means the query itself failed, not that the volume is empty.
    if (listed.isNull()) {
        return failure(kTitle, db.lastError());
    }
    if (listed.toLongLong() == 0) {
        return refuse(Refusal::NothingToExport,
                      Notice::balloon(QStringLiteral("SMDBGrid3"), QStringLiteral("Nu aveti ce exporta!")));
    }

    QString error;
    common::TemplateFile model(places, kTemplate);
    const QString templatePath = model.path(&error);
    // The lambda only forwards when open holds a target, so an empty std::function may be passed
    // to skip opening the workbook.
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return failure(kTitle, error);
    }
    dbase::Query rows = db.query(indexSql(order));
    rows.bindAll(key);
    // Short-circuit order matters: the markers are replaced before the rows are filled, and
    // FinishReport runs only after the fill succeeded.
    if (!report.ReplaceMarker(QStringLiteral("#LOCALIT"), volume.locality, &error) ||
        !report.ReplaceMarker(QStringLiteral("#TIP"), QString::number(volume.type), &error) ||
        !report.ReplaceMarker(QStringLiteral("#VOLUM"), QString::number(volume.volume), &error) ||
        !rows.exec() || !report.FillFromDataset(rows, &error) || !report.FinishReport(true, &error)) {
        // A failed rows.exec() leaves error empty, so the engine's message is reported instead.
        return failure(kTitle, error.isEmpty() ? rows.lastError() : error);
    }
    CommandResult result;
    result.file = report.lastReportPath();
    return result;
}

} // namespace reg
