/*
 * Keeps a generated register on disk between runs and hands out a disposable copy of it. The
 * constructor fixes a root folder from the household count, seed and generator version. build
 * writes the dBase folder and the SQLite file, then the marker file; load reports false while that
 * marker is missing. makeWorkCopy copies the register into a run folder and records each copy's
 * size and modification time in m_copied. restoreWorkCopy checks those records to recopy changed
 * files and delete added ones, and removeWorkCopy deletes the run folder.
 */
#include "register_cache.h"

#include "engine_writer.h"
#include "sqlite_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace bench {

using namespace Qt::StringLiterals;

// For example, 10000 households, seed 20100101 and Version 1 give a folder named
// 10000h-s20100101-g1 under base.
RegisterCache::RegisterCache(const QString& base, const GeneratorOptions& options)
    : m_root(QDir(base).filePath(
          u"%1h-s%2-g%3"_s.arg(options.households).arg(options.seed).arg(RegisterGenerator::Version)))
{
}

QString RegisterCache::folder() const
{
    return QDir(m_root).filePath(u"register"_s);
}

QString RegisterCache::anchorFile() const
{
    return QDir(m_root).filePath(u"anchor.sqlite"_s);
}

QString RegisterCache::markerFile() const
{
    return QDir(m_root).filePath(u"complete.ini"_s);
}

QString RegisterCache::workRoot() const
{
    return QDir(m_root).filePath(u"run"_s);
}

// Returns true only when the marker exists and records a positive row count. The timing fields of
// info stay as they were, and generated is cleared because nothing was built in this call.
bool RegisterCache::load(RegisterInfo* info) const
{
    if (!QFile::exists(markerFile())) {
        return false;
    }
    const QSettings marker(markerFile(), QSettings::IniFormat);
    info->rows = marker.value(u"rows"_s).toLongLong();
    info->generated = false;
    return info->rows > 0;
}

bool RegisterCache::build(RegisterGenerator& generator, RegisterInfo* info, QString* error)
{
    // The marker goes last, so an interrupted run leaves no usable register.
    if (QDir(m_root).exists() && !QDir(m_root).removeRecursively()) {
        *error = u"cannot clear "_s + m_root;
        return false;
    }
    // Clearing the root above also removes any old marker, so a failure anywhere below leaves load
    // returning false.
    QDir().mkpath(m_root);

    QElapsedTimer timer;
    timer.start();
    EngineWriter ours;
    SqliteWriter anchor;
    if (!ours.create(folder())) {
        *error = ours.lastError();
        return false;
    }
    if (!anchor.create(anchorFile())) {
        *error = anchor.lastError();
        return false;
    }
    // Each generated row goes to both writers, so the dBase folder and the SQLite file receive the
    // same rows.
    if (!generator.generate({&ours, &anchor}, error)) {
        return false;
    }
    ours.finish();
    anchor.finish();

    // The timers count nanoseconds, so dividing by 1e9 gives seconds; for example, 2500000000 ns
    // becomes 2.5.
    info->rows = generator.rowCount();
    info->generated = true;
    info->seconds = double(timer.nsecsElapsed()) / 1e9;
    info->oursSeconds = double(ours.elapsed()) / 1e9;
    info->anchorSeconds = double(anchor.elapsed()) / 1e9;

    // The marker is written only after both writers have finished. build reports success only if
    // the settings status is NoError after sync.
    QSettings marker(markerFile(), QSettings::IniFormat);
    marker.setValue(u"rows"_s, info->rows);
    marker.setValue(u"seconds"_s, info->seconds);
    marker.sync();
    return marker.status() == QSettings::NoError;
}

// The target is removed first because QFile::copy does not overwrite an existing file. The source
// path and the copy's size and modification time are stored under the target path; restoreWorkCopy
// compares against this baseline.
bool RegisterCache::copyFile(const QString& source, const QString& target, QString* error)
{
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        *error = u"cannot copy "_s + source;
        return false;
    }
    const QFileInfo copied(target);
    m_copied.insert(target, {source, copied.size(), copied.lastModified()});
    return true;
}

// Starts from an empty run folder and an empty baseline. It copies only the plain files directly
// in the register folder, not subfolders, then the anchor file. If a copy fails, the partial copy
// is left in place.
bool RegisterCache::makeWorkCopy(QString* folder, QString* anchorFile, QString* error)
{
    removeWorkCopy();
    m_copied.clear();
    *folder = QDir(workRoot()).filePath(u"register"_s);
    *anchorFile = QDir(workRoot()).filePath(u"anchor.sqlite"_s);
    if (!QDir().mkpath(*folder)) {
        *error = u"cannot create "_s + *folder;
        return false;
    }
    const QDir source(this->folder());
    for (const QString& name : source.entryList(QDir::Files)) {
        if (!copyFile(source.filePath(name), QDir(*folder).filePath(name), error)) {
            return false;
        }
    }
    return copyFile(this->anchorFile(), *anchorFile, error);
}

bool RegisterCache::restoreWorkCopy(int* copied, QString* error)
{
    *copied = 0;
    // Files a measure added (a journal, a table of its own) go.
    for (const QString& dir : {QDir(workRoot()).filePath(u"register"_s), workRoot()}) {
        // Any file in these two folders that has no baseline entry is deleted. Subfolders are not
        // visited.
        for (const QFileInfo& file : QDir(dir).entryInfoList(QDir::Files)) {
            if (!m_copied.contains(file.filePath()) && !QFile::remove(file.filePath())) {
                *error = u"cannot remove "_s + file.filePath();
                return false;
            }
        }
    }
    // The loop runs over a snapshot of the baseline, because copyFile inserts into m_copied during
    // the loop.
    const QHash<QString, Copied> files = m_copied;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QFileInfo now(it.key());
        // A file whose size and modification time both match the baseline counts as unchanged. A
        // missing file or any mismatch is copied again from the cached register.
        if (now.exists() && now.size() == it->size && now.lastModified() == it->modified) {
            continue;
        }
        if (!copyFile(it->source, it.key(), error)) {
            return false;
        }
        ++*copied;
    }
    return true;
}

void RegisterCache::removeWorkCopy() const
{
    QDir(workRoot()).removeRecursively();
}

// Only files directly in the folder are counted. A missing folder yields 0.
qint64 folderSize(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        total += file.size();
    }
    return total;
}

} // namespace bench
