#include "transfer/import_excel_folder.h"

#include "common/files.h"
#include "dbase/journal.h"
#include "platform/file_ops.h"
#include "store/settings.h"
#include "transfer/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace transfer {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Tables, their memo and index files: the import makes its own.
bool isTableFile(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("dbf") || suffix == QLatin1String("dbt") ||
           suffix == QLatin1String("fpt") || suffix == QLatin1String("mdx") ||
           suffix == QLatin1String("cdx") || suffix == QLatin1String("ndx");
}

bool copyFiles(const QString& from, const QString& to, bool tables, QString* error)
{
    const QDir source(from);
    for (const QFileInfo& info :
         source.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString name = info.fileName();
        if (dbase::isJournalFile(name) || name.endsWith(QLatin1String(".lck"), Qt::CaseInsensitive) ||
            (!tables && isTableFile(name))) {
            continue;
        }
        const QString target = QDir(to).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(info.filePath(), target)) {
            return fail(error, QStringLiteral("%1 nu poate fi scris").arg(target));
        }
    }
    return true;
}

// Exchanges the two folders' names in one step where the file system can;
// elsewhere by two renames, the data folder missing only in between.
bool exchangeFolders(const QString& a, const QString& b)
{
    const QByteArray first = QFile::encodeName(a);
    const QByteArray second = QFile::encodeName(b);
#ifdef RENAME_EXCHANGE
    if (renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0) {
        return true;
    }
#endif
    const QString parked = b + QStringLiteral(".old");
    transfer::DelDir(parked);
    if (!QDir().rename(b, parked)) {
        return false;
    }
    if (!QDir().rename(a, b)) {
        QDir().rename(parked, b);
        return false;
    }
    return QDir().rename(parked, a);
}

} // namespace

QString PrepareImportFolder(const QString& dataDir, const QString& programDir, QString* error)
{
    const QString work = common::NewWorkFolder(QDir(programDir).filePath(QStringLiteral("Temp")));
    if (work.isEmpty()) {
        fail(error, QStringLiteral("Nu pot scrie pe harddisk!"));
        return {};
    }
    const store::SettingsLocation where{work, {}};
    if (!copyFiles(dataDir, work, false, error) ||
        !store::EraseSettingSection(where, QStringLiteral("INDEX"), error)) {
        DelDir(work);
        return {};
    }
    return work;
}

bool SwapInImportFolder(const QString& work, const QString& dataDir, const QString& programDir,
                        QString* error)
{
    const QString target = QFileInfo(dataDir).absoluteFilePath();
    // Beside the data folder, on its file system, so the exchange is one rename.
    const QString staging = target + QStringLiteral(".import");
    DelDir(staging);
    if (!QDir().mkpath(staging) || !copyFiles(work, staging, true, error)) {
        DelDir(staging);
        return false;
    }
    platform::syncFolder(staging);
    if (!exchangeFolders(staging, target)) {
        DelDir(staging);
        return fail(error, QStringLiteral("%1 nu poate fi inlocuit").arg(target));
    }
    platform::syncFolder(QFileInfo(target).absolutePath());
    // The previous data now sits at staging: it is kept as DataBAK.
    const QString kept = QDir(programDir).filePath(QStringLiteral("DataBAK"));
    DelDir(kept);
    if (!QDir().rename(staging, kept)) {
        QDir().mkpath(kept);
        if (copyFiles(staging, kept, true, nullptr)) {
            DelDir(staging);
        }
    }
    return true;
}

} // namespace transfer
