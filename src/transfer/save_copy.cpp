/*
 * Saves the data folder as an archive through a temporary ".part" file beside the target. The part
 * file is renamed over the target only when BuildArchive returns Done, and every failure removes
 * it, so a save already at the target stays whole. The folder and writability checks are the ones
 * the dialog runs before SaveCopy.
 */
#include "transfer/save_copy.h"

#include "store/admin_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

namespace transfer {

bool SaveFolderAllowed(const store::Folders& folders, const QString& target)
{
    const QString folder = QFileInfo(target).absolutePath();
    return !store::SameFolder(folder, folders.dataDir) && !store::SameFolder(folder, folders.localDataDir);
}

bool CanReplaceSave(const QString& target)
{
    // The folder is checked, not the file, because the rename replaces the file by writing into
    // its folder.
    return QFileInfo(QFileInfo(target).absolutePath()).isWritable();
}

SaveStatus SaveCopy(const store::Folders& folders, const QString& target, const Progress& progress,
                    QString* error)
{
    const QFileInfo info(target);
    // Qt fills XXXXXX with a unique run of characters. The file is kept in the target's own
    // folder, so the final rename stays on one volume.
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/") + info.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    // The file must outlive this object, because BuildArchive writes it by path and the rename
    // moves it.
    part.setAutoRemove(false);
    if (!part.open()) {
        if (error) {
            *error = QStringLiteral("%1: %2").arg(info.absolutePath(), part.errorString());
        }
        return SaveStatus::ArchiveFailed;
    }
    const QString partPath = part.fileName();
    // Closed so that BuildArchive opens and writes the file itself.
    part.close();

    switch (BuildArchive(folders.dataDir, folders.machineTemp, partPath, progress, error)) {
    case BackupStatus::NoStaging:
        QFile::remove(partPath);
        return SaveStatus::NoStaging;
    case BackupStatus::ArchiveFailed:
        QFile::remove(partPath);
        return SaveStatus::ArchiveFailed;
    case BackupStatus::Done:
        break;
    }
    // One rename replaces the old save: there is never a moment without one.
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(partPath).toStdString(),
                            QFile::encodeName(target).toStdString(), failure);
    if (failure) {
        QFile::remove(partPath);
        if (error) {
            *error = QString::fromStdString(failure.message());
        }
        return SaveStatus::CannotReplace;
    }
    return SaveStatus::Done;
}

} // namespace transfer
