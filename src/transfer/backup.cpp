#include "transfer/backup.h"

#include "common/files.h"
#include "dbase/journal.h"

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
        QFile::remove(copy);
        if (!QFile::copy(file, copy)) {
            DelDir(staging);
            return {};
        }
    }
    return staging;
}

BackupStatus BuildArchive(const QString& dataDir, const QString& machineTemp, const QString& target,
                          const Progress& progress, QString* error)
{
    QFile::remove(target);
    const QString staging = CopyToStaging(dataDir, machineTemp);
    if (staging.isEmpty()) {
        fail(error, QStringLiteral("Nu pot scrie pe harddisk!!"));
        return BackupStatus::NoStaging;
    }
    QStringList files;
    IncarcaFisiere(staging, &files);
    for (const QString& file : files) {
        if (file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) {
            common::DropProductionIndex(file);
        }
    }
    // The .mdx files are gone now: list again.
    IncarcaFisiere(staging, &files);
    const bool written = writeArchive(files, target, machineTemp, progress, error);
    DelDir(staging);
    return written ? BackupStatus::Done : BackupStatus::ArchiveFailed;
}

RestoreStatus RestoreArchive(const QString& archive, const QString& dataDir, const QString& programDir,
                             const Progress& progress, QString* error)
{
    const QString work = common::NewWorkFolder(QDir(programDir).filePath(QStringLiteral("Temp")));
    if (work.isEmpty()) {
        fail(error, QStringLiteral("Nu pot scrie pe harddisk!"));
        return RestoreStatus::NoWorkFolder;
    }
    QStringList restored;
    if (!unpackArchive(archive, work, progress, error) || !IncarcaFisiere(work, &restored)) {
        DelDir(work);
        return RestoreStatus::Failed;
    }
    const QString safety = QDir(programDir).filePath(QStringLiteral("DataBAK"));
    QDir().mkpath(safety);
    GolesteDir(safety);
    QStringList current;
    IncarcaFisiere(dataDir, &current);
    QStringList moved;
    bool ok = true;
    for (const QString& file : current) {
        const QString kept = QDir(safety).filePath(QFileInfo(file).fileName());
        if (!QFile::rename(file, kept) && !(QFile::copy(file, kept) && QFile::remove(file))) {
            ok = fail(error, QStringLiteral("%1 nu poate fi mutat in DataBAK").arg(file));
            break;
        }
        moved << QFileInfo(file).fileName();
    }
    QStringList copied;
    for (int i = 0; ok && i < restored.size(); ++i) {
        const QString name = QFileInfo(restored.at(i)).fileName();
        const QString target = QDir(dataDir).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(restored.at(i), target)) {
            ok = fail(error, QStringLiteral("%1 nu poate fi scris").arg(target));
            break;
        }
        copied << target;
    }
    if (!ok) {
        // Put the data folder back as it was.
        for (const QString& file : copied) {
            QFile::remove(file);
        }
        for (const QString& name : moved) {
            QFile::rename(QDir(safety).filePath(name), QDir(dataDir).filePath(name));
        }
    }
    DelDir(work);
    return ok ? RestoreStatus::Done : RestoreStatus::Failed;
}

} // namespace transfer
