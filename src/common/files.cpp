/*
 * Picks and cleans work paths under a caller-given folder, moves files by copying them, and strips
 * a dBase table of its production index. Temporary file names live under a "TmpZavok" subfolder,
 * and work folders are numbered "PLM<n>" folders that are emptied before reuse. MoveFileByCopy
 * writes through QSaveFile, so the target is replaced only on a complete commit.
 */
#include "common/files.h"

#include "dbase/table_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace common {

namespace {

void setError(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
}

} // namespace

QString NewTempFileName(const QString& tempFolder, const QString& prefix, const QString& extension)
{
    if (tempFolder.isEmpty()) {
        return {};
    }
    // The subfolder is created on demand; if it cannot be made, no name is returned.
    const QString folder = QDir(tempFolder).filePath(QStringLiteral("TmpZavok"));
    if (!QDir().mkpath(folder)) {
        return {};
    }
    for (int n = 0; n <= 999; ++n) {
        const QString path = QDir(folder).filePath(prefix + QString::number(n) + extension);
        // An existing file is deleted to free its name; one that cannot be deleted is skipped.
        if (!QFileInfo::exists(path) || QFile::remove(path)) {
            return path;
        }
    }
    return {};
}

QString NewWorkFolder(const QString& tempFolder)
{
    // An empty folder name would mean the current folder, whose PLM<n> are
    // not ours to empty.
    if (tempFolder.isEmpty() || !QDir().mkpath(tempFolder)) {
        return {};
    }
    // Fifty names, PLM0 to PLM49. A folder that cannot be emptied is skipped for the next number.
    for (int n = 0; n <= 49; ++n) {
        const QString path = QDir(tempFolder).filePath(QStringLiteral("PLM") + QString::number(n));
        if (QFileInfo::exists(path) && !QDir(path).removeRecursively()) {
            continue;
        }
        if (QDir().mkdir(path)) {
            return path;
        }
    }
    return {};
}

void RemoveWorkFolders(const QString& tempFolder)
{
    if (tempFolder.isEmpty()) {
        return;
    }
    // Covers PLM0 to PLM100, a wider range than NewWorkFolder hands out. Folders that fail to
    // delete are left without any report.
    for (int n = 0; n <= 100; ++n) {
        QDir folder(QDir(tempFolder).filePath(QStringLiteral("PLM") + QString::number(n)));
        if (folder.exists()) {
            folder.removeRecursively();
        }
    }
}

bool MoveFileByCopy(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    // The source is opened first, so a missing or unreadable source fails before the target is
    // touched.
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Nu pot citi ") + source);
        return false;
    }
    // Copying a file onto itself would end by deleting it.
    const QFileInfo targetInfo(target);
    // Canonical paths resolve links and relative parts; the same file counts as already moved, and
    // nothing is deleted.
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
        return true;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("Nu pot scrie ") + target);
        return false;
    }
    QByteArray block;
    while (!(block = in.read(64 * 1024)).isEmpty()) {
        if (out.write(block) != block.size()) {
            // After cancelWriting, commit fails, so a short write or a read error leaves the old
            // target untouched and the source kept.
            out.cancelWriting();
            break;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
    }
    if (!out.commit()) {
        setError(error, QStringLiteral("Nu pot scrie ") + target);
        return false;
    }
    // The source is closed before removal; the result of the removal is ignored on purpose.
    in.close();
    QFile::remove(source);
    return true;
}

bool DropProductionIndex(const QString& tableFile, QString* error)
{
    if (!QFileInfo(tableFile).isFile()) {
        setError(error, QStringLiteral("Nu pot deschide ") + tableFile);
        return false;
    }
    // The header flag is cleared first; when that fails, the .mdx is left in place.
    if (!dbase::clearProductionIndexFlag(tableFile, error)) {
        return false;
    }

    const QFileInfo info(tableFile);
    const QString indexName = info.completeBaseName() + QStringLiteral(".mdx");
    QDir folder = info.dir();
    // Matches the index name without regard to case and includes hidden files. A failed deletion
    // does not fail the call.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (name.compare(indexName, Qt::CaseInsensitive) == 0) {
            folder.remove(name);
        }
    }
    return true;
}

} // namespace common
