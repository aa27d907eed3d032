/*
 * Keeps crash-safe copies of the table files that one upgrade step changes, and puts them back
 * when the step fails or is cut short. StepBackup::save copies each file durably into a per-step
 * folder and only then writes and syncs a marker listing them. discard removes the marker before
 * the copies. restore copies each backup to a side file, renames it over the table, and then
 * discards. The marker decides everything: while it is present the copies are complete and win
 * over the tables, and without it the step either finished or never began. RestoreInterruptedSteps
 * walks the step folders and restores or deletes each one on that basis.
 */
#include "store/upgrade_backup.h"

#include "platform/file_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

namespace store {

namespace {

// Folder names are this prefix followed by the step number, e.g. step 3 gives "UpgradeStep3";
// stepFolders and save both read the number back from after the prefix.
const QString FolderPrefix = QStringLiteral("UpgradeStep");
const QString MarkerName = QStringLiteral("Step.txt");
// The first line of every marker starts with this title; readMarker rejects a file that does not,
// so a truncated or foreign file counts as damaged.
const QByteArray MarkerTitle = "Zavok2010 upgrade step ";
// With 100 ms between tries, a table that stays held is retried for about 5 seconds (50 × 100 ms)
// before replaceFile gives up.
constexpr int ReplaceAttempts = 50;
constexpr int ReplaceWaitMs = 100;

// Stores the message only when the caller passed somewhere to put it, and returns false so call
// sites can write return fail(...).
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Copies a file and flushes the copy to the disk.
bool copyDurably(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return fail(error, QStringLiteral("%1: nu se poate citi (%2)").arg(native(source), in.errorString()));
    }
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return fail(error,
                    QStringLiteral("%1: nu se poate scrie (%2)").arg(native(target), out.errorString()));
    }
    QByteArray block;
    // Reads in 1 MiB blocks until read returns an empty array, which happens both at end of file
    // and on a read error; the error check after the loop tells the two apart.
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size()) {
            return fail(error,
                        QStringLiteral("%1: nu se poate scrie (%2)").arg(native(target), out.errorString()));
        }
    }
    if (in.error() != QFileDevice::NoError) {
        return fail(error, QStringLiteral("%1: nu se poate citi (%2)").arg(native(source), in.errorString()));
    }
    // flush only hands Qt's buffer to the system; syncFile on the handle is what forces the bytes
    // to the disk before the caller relies on the copy.
    if (!out.flush() || !platform::syncFile(out.handle())) {
        return fail(error, QStringLiteral("%1: scrierea pe disc a esuat").arg(native(target)));
    }
    return true;
}

// Renames the new file over a table, waiting a while for a file that is
// held by another program.
bool replaceFile(const QString& source, const QString& target, QString* error)
{
    for (int attempt = 0; attempt < ReplaceAttempts; ++attempt) {
        // A failed rename is retried after a pause rather than reported at once, since the target
        // may be held open by another program; the first success returns true.
        if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0) {
            return true;
        }
        QThread::msleep(ReplaceWaitMs);
    }
    // After the last attempt the side file is removed so no ".upgrade" file lingers beside the
    // table; the table itself is left as it was.
    QFile::remove(source);
    return fail(error,
                QStringLiteral("%1: fisierul este blocat si nu poate fi inlocuit").arg(native(target)));
}

bool readMarker(const QString& path, QStringList* files)
{
    QFile marker(path);
    if (!marker.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QList<QByteArray> lines = marker.readAll().split('\n');
    // The first line must carry the title; an empty or foreign file fails here and restore reports
    // the marker as missing or damaged.
    if (lines.isEmpty() || !lines.first().startsWith(MarkerTitle)) {
        return false;
    }
    files->clear();
    // Each following line names one file; blank lines, such as the one after the final newline
    // that save writes, are skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString name = QString::fromUtf8(lines.at(i)).trimmed();
        if (name.isEmpty()) {
            continue;
        }
        // Only names of files in the data folder itself.
        if (name.contains(u'/') || name.contains(u'\\') || name == QLatin1String("..")) {
            // One bad name invalidates the whole marker instead of being skipped, so restore then
            // writes no table at all.
            return false;
        }
        files->append(name);
    }
    return true;
}

// The steps whose folder is in the data folder.
QList<int> stepFolders(const QString& dataDir)
{
    QList<int> steps;
    // Only folders starting with the prefix, sorted by name, so "UpgradeStep10" comes before
    // "UpgradeStep2".
    const QStringList names =
        QDir(dataDir).entryList({FolderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        bool isStep = false;
        // Names whose tail is not a number, such as "UpgradeStepX", leave isStep false and are
        // ignored.
        const int step = name.mid(FolderPrefix.size()).toInt(&isStep);
        if (isStep) {
            steps << step;
        }
    }
    return steps;
}

} // namespace

// The folder depends only on the data folder and the step, so a StepBackup made later for the same
// step, as RestoreInterruptedSteps does, finds the same copies.
StepBackup::StepBackup(const QString& dataDir, int step)
    : m_dataDir(dataDir), m_folder(QDir(dataDir).filePath(FolderPrefix + QString::number(step)))
{
}

QString StepBackup::markerFile() const
{
    return QDir(m_folder).filePath(MarkerName);
}

bool StepBackup::save(const QStringList& files, QString* error)
{
    QDir folder(m_folder);
    // A leftover folder for this step is removed first, so the copies and the marker reflect only
    // this call.
    if ((folder.exists() && !folder.removeRecursively()) || !QDir().mkpath(m_folder)) {
        return fail(error, QStringLiteral("%1: dosarul nu poate fi creat").arg(native(m_folder)));
    }
    // The title is followed by the step number taken back from the folder name, then a newline;
    // the file names follow one per line.
    QByteArray marker = MarkerTitle + QFileInfo(m_folder).fileName().mid(FolderPrefix.size()).toUtf8() + '\n';
    for (const QString& file : files) {
        // Only the bare file name is kept; restore later puts each copy back under this name in
        // the data folder.
        const QString name = QFileInfo(file).fileName();
        if (!copyDurably(file, folder.filePath(name), error)) {
            // A failed copy removes the whole folder; since no marker exists yet, nothing will be
            // restored from it later.
            folder.removeRecursively();
            return false;
        }
        marker += name.toUtf8() + '\n';
    }
    QFile out(markerFile());
    // The marker is written only after every copy, then synced as a file and on the file system,
    // so it reaches the disk after the copies it names.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(marker) != marker.size() ||
        !out.flush() || !platform::syncFile(out.handle()) || !platform::syncFileSystem(out.handle())) {
        out.close();
        // Without a marker the step counts as not begun, so the partial folder is removed and the
        // caller gets the error.
        folder.removeRecursively();
        return fail(error, QStringLiteral("%1: nu se poate scrie").arg(native(markerFile())));
    }
    return true;
}

bool StepBackup::discard(QString* error)
{
    // Without its marker the step counts as done, whatever happens next.
    if (QFileInfo::exists(markerFile()) && !QFile::remove(markerFile())) {
        return fail(error, QStringLiteral("%1: nu se poate sterge").arg(native(markerFile())));
    }
    // The result is not checked; a folder left without its marker is deleted by
    // RestoreInterruptedSteps on a later run.
    QDir(m_folder).removeRecursively();
    return true;
}

bool StepBackup::restore(QString* error)
{
    QStringList files;
    // A missing or invalid marker stops restore before any table is touched, and the marker and
    // copies stay where they are.
    if (!readMarker(markerFile(), &files)) {
        return fail(error, QStringLiteral("%1: lipseste sau este deteriorat").arg(native(markerFile())));
    }
    const QDir folder(m_folder);
    // Every copy is checked first, so a missing one fails before any table is overwritten.
    for (const QString& name : files) {
        if (!QFileInfo(folder.filePath(name)).isFile()) {
            return fail(error, QStringLiteral("%1: copia lipseste").arg(native(folder.filePath(name))));
        }
    }
    const QDir data(m_dataDir);
    for (const QString& name : files) {
        const QString target = data.filePath(name);
        // Each copy goes to a side file next to the table and is then renamed over it, so the
        // table is replaced by a rename rather than rewritten in place.
        const QString fresh = target + QStringLiteral(".upgrade");
        if (!copyDurably(folder.filePath(name), fresh, error) || !replaceFile(fresh, target, error)) {
            return false;
        }
    }
    // Discard comes only after every table is back; if restore stops earlier, the marker stays and
    // a later run restores again from the start.
    return discard(error);
}

bool HasInterruptedSteps(const QString& dataDir)
{
    return !stepFolders(dataDir).isEmpty();
}

bool RestoreInterruptedSteps(const QString& dataDir, QString* error)
{
    // Steps come in folder-name order; the first failed restore stops the walk and leaves the
    // later folders untouched.
    for (const int step : stepFolders(dataDir)) {
        StepBackup backup(dataDir, step);
        // With a marker the step was under way and is rolled back; without one the copies were
        // never finished, so the folder is only deleted.
        if (QFileInfo::exists(backup.markerFile())) {
            if (!backup.restore(error)) {
                return false;
            }
        } else if (!QDir(backup.folder()).removeRecursively()) {
            return fail(error, QStringLiteral("%1: dosarul nu poate fi sters").arg(native(backup.folder())));
        }
    }
    return true;
}

} // namespace store
