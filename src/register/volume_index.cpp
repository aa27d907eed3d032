#include "register/volume_index.h"

#include "common/export_xls_model.h"
#include "common/files.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "register/position_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reg {

namespace {

const QString kTitle = QStringLiteral("Opis");
const QString kTemplate = QStringLiteral("ModelOpis.xlsx");
constexpr int CutName = 40;
constexpr int CutAddress = 60;

QString indexSql(IndexOrder order)
{
    const QString rows = QStringLiteral("SELECT I.POZ AS POZ, %1 AS NUMEAF, I.ROL AS ROL, %2 AS ADRESAAF "
                                        "FROM IDENTIFICARE I, VOLUME V WHERE V.IDVOL = I.IDVOL "
                                        "AND V.LOCALIT = ? AND V.TIPRA = ? AND V.VOLUM = ?")
                             .arg(HolderNameSql(), HolderAddressSql());
    if (order == IndexOrder::ByPosition) {
        return rows + QStringLiteral(" ORDER BY I.POZ");
    }
    return QStringLiteral(
               "SELECT POZ, SUBSTR(NUMEAF, 1, %1) AS NUMEAF, ROL, SUBSTR(ADRESAAF, 1, %2) AS ADRESAAF "
               "FROM (%3) ORDER BY 2, 1")
        .arg(QString::number(CutName), QString::number(CutAddress), rows);
}

// A temporary copy of the program's template, deleted with this object.
class TemplateCopy
{
public:
    ~TemplateCopy()
    {
        if (!m_path.isEmpty()) {
            QFile::remove(m_path);
        }
    }

    // The clerk's template in the data folder, else a copy of the program's.
    QString path(const IndexPlaces& places, QString* error)
    {
        const QString own = QDir(places.dataDir).filePath(kTemplate);
        if (QFileInfo::exists(own)) {
            return own;
        }
        m_path = common::NewTempFileName(places.tempFolder, QStringLiteral("Opis"), QStringLiteral(".xlsx"));
        if (m_path.isEmpty() || !QFile::copy(QStringLiteral(":/templates/") + kTemplate, m_path)) {
            *error = QStringLiteral("Sablonul %1 nu se poate copia in %2").arg(kTemplate, places.tempFolder);
            m_path.clear();
            return {};
        }
        // Resources are read-only; the copy must be removable.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        return m_path;
    }

private:
    QString m_path;
};

} // namespace

CommandResult WriteVolumeIndex(dbase::Database& db, const IndexPlaces& places, const VolumeKey& volume,
                               IndexOrder order, const std::function<void(const QString&)>& open)
{
    const QVariantList key{volume.locality, volume.type, volume.volume};
    const QVariant listed = db.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE I, VOLUME V "
                                                     "WHERE V.IDVOL = I.IDVOL AND V.LOCALIT = ? "
                                                     "AND V.TIPRA = ? AND V.VOLUM = ?"),
                                      key);
    if (listed.isNull()) {
        return failure(kTitle, db.lastError());
    }
    if (listed.toLongLong() == 0) {
        return refuse(Refusal::NothingToExport,
                      Notice::balloon(QStringLiteral("SMDBGrid3"), QStringLiteral("Nu aveti ce exporta!")));
    }

    QString error;
    TemplateCopy copy;
    const QString templatePath = copy.path(places, &error);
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
    if (!report.ReplaceMarker(QStringLiteral("#LOCALIT"), volume.locality, &error) ||
        !report.ReplaceMarker(QStringLiteral("#TIP"), QString::number(volume.type), &error) ||
        !report.ReplaceMarker(QStringLiteral("#VOLUM"), QString::number(volume.volume), &error) ||
        !rows.exec() || !report.FillFromDataset(rows, &error) || !report.FinishReport(true, &error)) {
        return failure(kTitle, error.isEmpty() ? rows.lastError() : error);
    }
    CommandResult result;
    result.file = report.lastReportPath();
    return result;
}

} // namespace reg
