#include "dbase/commit_lock.h"

#include "platform/file_ops.h"

#include <QDeadlineTimer>
#include <QDir>

namespace dbase {

namespace {

constexpr qint64 GateByte = 0;
constexpr qint64 DataByte = 1;

int remaining(const QDeadlineTimer& deadline)
{
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

CommitLock::CommitLock(const QString& folder) : m_folder(folder) {}

QString CommitLock::fileName()
{
    return QStringLiteral(".zavok-commit.lck");
}

bool CommitLock::openFile(bool forWriting)
{
    // A folder whose files were all replaced (a restore) has a new lock file:
    // everyone must lock the one its name leads to.
    if (m_file.isOpen() && (m_writable || !forWriting) &&
        platform::stampOf(m_file.fileName()).inode == platform::stampOf(m_file.handle()).inode) {
        return true;
    }
    m_file.close();
    m_file.setFileName(QDir(m_folder).filePath(fileName()));
    m_writable = m_file.open(QIODevice::ReadWrite);
    if (!m_writable && !forWriting) {
        m_file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly);
    }
    return m_file.isOpen() && (m_writable || !forWriting);
}

bool CommitLock::lockShared(int timeoutMs)
{
    if (m_state != State::Unlocked) {
        return true;
    }
    if (!openFile(false)) {
        return true;
    }
    // Through the gate and onto the data byte in one step, then the gate is
    // left open for a writer.
    if (!platform::lockRange(m_file.handle(), GateByte, 2, platform::LockKind::Shared, timeoutMs)) {
        return false;
    }
    platform::unlockRange(m_file.handle(), GateByte, 1);
    m_state = State::Shared;
    return true;
}

bool CommitLock::lockExclusive(int timeoutMs, QString* error)
{
    if (m_state == State::Exclusive) {
        return true;
    }
    unlock();
    const int fd = openFile(true) ? m_file.handle() : -1;
    if (fd < 0) {
        if (error) {
            *error = QStringLiteral("%1: nu se poate deschide (%2)")
                         .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        }
        return false;
    }
    const QDeadlineTimer deadline(timeoutMs);
    if (!platform::lockRange(fd, GateByte, 1, platform::LockKind::Exclusive, timeoutMs)) {
        if (error) {
            *error = QStringLiteral("%1: datele sunt scrise acum de alt utilizator; incercati din nou")
                         .arg(QDir::toNativeSeparators(m_folder));
        }
        return false;
    }
    if (!platform::lockRange(fd, DataByte, 1, platform::LockKind::Exclusive, remaining(deadline))) {
        platform::unlockRange(fd, GateByte, 1);
        if (error) {
            *error = QStringLiteral("%1: datele sunt citite acum de alt utilizator; incercati din nou")
                         .arg(QDir::toNativeSeparators(m_folder));
        }
        return false;
    }
    m_state = State::Exclusive;
    return true;
}

void CommitLock::unlock()
{
    if (m_state != State::Unlocked) {
        platform::unlockRange(m_file.handle(), GateByte, 2);
        m_state = State::Unlocked;
    }
}

} // namespace dbase
