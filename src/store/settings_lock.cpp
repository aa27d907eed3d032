#include "store/settings_lock.h"

#include "platform/file_ops.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <memory>

namespace store {

namespace {

constexpr int kDefaultWaitMs = 10000;
int g_waitForTesting = 0;

// The locks this thread holds, by lock file. Another thread opens its own
// handle and waits like another process: locks belong to the open file.
struct HeldLock
{
    std::unique_ptr<QFile> file;
    int depth = 0;
};
thread_local std::map<QString, HeldLock> t_held;

// Whoever may replace the settings in the folder may take the lock.
void shareLikeFolder(QFile& lockFile, const QString& folder)
{
    const QFileDevice::Permissions folderRights = QFileInfo(folder).permissions();
    QFileDevice::Permissions rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (folderRights & QFileDevice::WriteGroup) {
        rights |= QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    }
    if (folderRights & QFileDevice::WriteOther) {
        rights |= QFileDevice::ReadOther | QFileDevice::WriteOther;
    }
    lockFile.setPermissions(rights);
}

} // namespace

QString SettingsLock::lockFileOf(const QString& settingsFile)
{
    const QFileInfo info(settingsFile);
    return QDir(info.absolutePath()).filePath(info.completeBaseName() + QStringLiteral(".lck"));
}

SettingsLock::SettingsLock(const QString& settingsFile)
{
    const QString path = lockFileOf(settingsFile);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("Nu pot crea ") + QDir::toNativeSeparators(folder);
        return;
    }
    // One key for every spelling of the folder.
    const QString key = QDir(QFileInfo(folder).canonicalFilePath()).filePath(QFileInfo(path).fileName());
    if (auto held = t_held.find(key); held != t_held.end()) {
        ++held->second.depth;
        m_key = key;
        return;
    }
    const QString busy = QStringLiteral("%1 este folosit acum de alt utilizator; incercati din nou.")
                             .arg(QDir::toNativeSeparators(QFileInfo(settingsFile).absoluteFilePath()));
    const QDeadlineTimer deadline(SettingsLockWaitMs());
    for (;;) {
        auto file = std::make_unique<QFile>(path);
        const bool created = !file->exists();
        if (!file->open(QIODevice::ReadWrite)) {
            m_error = QStringLiteral("Nu pot scrie ") + QDir::toNativeSeparators(path);
            return;
        }
        if (created) {
            shareLikeFolder(*file, folder);
        }
        if (!platform::lockRange(file->handle(), 0, 1, platform::LockKind::Exclusive,
                                 int(deadline.remainingTime()))) {
            m_error = busy;
            return;
        }
        // A lock on a file that was deleted or replaced meanwhile keeps no one
        // out: take it again on the file that is there now.
        if (platform::stampOf(path).inode == platform::stampOf(file->handle()).inode) {
            t_held[key] = {std::move(file), 1};
            m_key = key;
            return;
        }
        platform::unlockRange(file->handle(), 0, 1);
        if (deadline.hasExpired()) {
            m_error = busy;
            return;
        }
    }
}

SettingsLock::~SettingsLock()
{
    if (m_key.isEmpty()) {
        return;
    }
    auto held = t_held.find(m_key);
    if (held != t_held.end() && --held->second.depth == 0) {
        platform::unlockRange(held->second.file->handle(), 0, 1);
        t_held.erase(held);
    }
}

int SettingsLockWaitMs()
{
    return g_waitForTesting > 0 ? g_waitForTesting : kDefaultWaitMs;
}

void SetSettingsLockWaitForTesting(int ms)
{
    g_waitForTesting = ms;
}

} // namespace store
