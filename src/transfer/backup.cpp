/*
 * Backs up and restores the data folder. A backup copies the folder's readable non-empty files
 * into a fresh PLM<n> staging folder under machineTemp. It then clears the production-index flag
 * of each copied .dbf, lists the staging folder again and hands that list to writeArchive. A
 * restore unpacks the archive into a FolderSwap staging folder and commits the swap only when the
 * unpack succeeded and left at least one non-empty file.
 */
#include "transfer/backup.h"

#include "common/files.h"
#include "dbase/journal.h"
#include "transfer/folder_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace transfer {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

} // namespace

// Journal files are skipped before the probe, so a journal held open never fails the listing. Any
// other file that cannot be opened empties the list and stops the scan at once. A zero-byte file
// is probed but never listed, and the list follows QDir's name order.
bool IncarcaFisiere(const QString& folder, QStringList* files)
{
    files->clear();
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (dbase::isJournalFile(info.fileName())) {
            continue;
        }
        QFile probe(info.filePath());
        if (!probe.open(QIODevice::ReadOnly)) {
            files->clear();
            return false;
        }
        if (info.size() > 0) {
            files->append(info.filePath());
        }
    }
    return !files->isEmpty();
}

void GolesteDir(const QString& folder)
{
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile::remove(dir.filePath(file));
    }
}

bool DelDir(const QString& folder)
{
    QDir dir(folder);
    return !dir.exists() || dir.removeRecursively();
}

QString CopyToStaging(const QString& dataDir, const QString& machineTemp)
{
    QDir().mkpath(machineTemp);
    QString staging;
    // Takes the first of PLM0 ... PLM99 that is absent or can be deleted with its content: when
    // PLM0 is held by another process, PLM1 is tried next.
    for (int n = 0; n <= 99 && staging.isEmpty(); ++n) {
        const QString candidate = QDir(machineTemp).filePath(QStringLiteral("PLM%1").arg(n));
        if (DelDir(candidate)) {
            staging = candidate;
        }
    }
    QStringList files;
    if (staging.isEmpty() || !QDir().mkpath(staging) || !IncarcaFisiere(dataDir, &files)) {
        return {};
    }
    for (const QString& file : files) {
        const QString copy = QDir(staging).filePath(QFileInfo(file).fileName());
        // QFile::copy does not overwrite an existing file.
        QFile::remove(copy);
        if (!QFile::copy(file, copy)) {
            // One failed copy discards the whole staging folder and the caller gets no folder.
            DelDir(staging);
            return {};
        }
    }
    return staging;
}

BackupStatus BuildArchive(const QString& dataDir, const QString& machineTemp, const QString& target,
                          const Progress& progress, QString* error)
{
    // The previous archive at target is removed first, even when the backup then fails.
    QFile::remove(target);
    const QString staging = CopyToStaging(dataDir, machineTemp);
    if (staging.isEmpty()) {
        fail(error, QStringLiteral("Nu pot scrie pe harddisk!!"));
        return BackupStatus::NoStaging;
    }
    QStringList files;
    // Listed only to find the copied .dbf tables; the list is taken again below.
    IncarcaFisiere(staging, &files);
    for (const QString& file : files) {
        if (file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) {
            common::DropProductionIndex(file);
        }
    }
    // The .mdx files are gone now: list again.
    IncarcaFisiere(staging, &files);
    const bool written = writeArchive(files, target, machineTemp, progress, error);
    // The staging copy is removed whether or not the archive was written.
    DelDir(staging);
    return written ? BackupStatus::Done : BackupStatus::ArchiveFailed;
}

RestoreStatus RestoreArchive(const QString& archive, const QString& dataDir, const QString& programDir,
                             const Progress& progress, QString* error)
{
    // Unpacked whole beside the data folder, then put in its place in one
    // step: a restore cut short leaves the old data or the new, never a mix.
    FolderSwap swap(dataDir, programDir);
    if (!swap.begin(error)) {
        return RestoreStatus::NoWorkFolder;
    }
    QStringList restored;
    // An archive that unpacks to no non-empty file fails here too; the swap's destructor then
    // removes the staging folder and the data folder stays as it was.
    if (!unpackArchive(archive, swap.staging(), progress, error) ||
        !IncarcaFisiere(swap.staging(), &restored) || !swap.commit(error)) {
        return RestoreStatus::Failed;
    }
    return RestoreStatus::Done;
}

} // namespace transfer
