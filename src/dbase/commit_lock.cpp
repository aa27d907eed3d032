#include "dbase/commit_lock.h"

#include "dbase/journal.h"
#include "platform/file_ops.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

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
    const QDeadlineTimer deadline(timeoutMs);
    // The file is checked once it is locked: its size then tells whether a
    // commit left a name in it, and no writer can change that meanwhile.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_file.isOpen() && !openFile(false)) {
            return true;
        }
        // Through the gate and onto the data byte in one step, then the gate
        // is left open for a writer.
        if (!platform::lockRange(m_file.handle(), GateByte, 2, platform::LockKind::Shared,
                                 remaining(deadline))) {
            return false;
        }
        platform::unlockRange(m_file.handle(), GateByte, 1);
        const platform::FileStamp held = platform::stampOf(m_file.handle());
        // A folder whose files were all replaced (a restore) has a new lock
        // file: everyone must lock the one its name leads to.
        if (attempt == 1 || platform::stampOf(m_file.fileName()).inode == held.inode) {
            m_heldSize = held.size;
            m_state = State::Shared;
            return true;
        }
        platform::unlockRange(m_file.handle(), DataByte, 1);
        m_file.close();
    }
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

QStringList CommitLock::applying(qint64 size)
{
    QStringList names;
    if (!m_file.isOpen()) {
        return names;
    }
    // Empty but while a commit writes its tables, or after one died there.
    size = std::min<qint64>(size, 1 << 16);
    QByteArray bytes(std::max<qint64>(size, 0), '\0');
    if (size <= 0 || !platform::readAt(m_file.handle(), 0, bytes.data(), size)) {
        return names;
    }
    for (const QByteArray& line : bytes.split('\n')) {
        const QString name = QString::fromLatin1(line.trimmed());
        // Only a journal's own name in this folder counts.
        if (isJournalFile(name) && !name.contains(u'/') && !name.contains(u'\\') &&
            !name.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive)) {
            names << name;
        }
    }
    return names;
}

bool CommitLock::writeApplying(const QStringList& names)
{
    const QByteArray bytes = names.isEmpty() ? QByteArray() : names.join(u'\n').toLatin1() + '\n';
    return platform::writeAt(m_file.handle(), 0, bytes.constData(), bytes.size()) &&
           platform::resizeFile(m_file.handle(), bytes.size());
}

bool CommitLock::markApplying(const QString& journalName, QString* error)
{
    const QDir dir(m_folder);
    QStringList names;
    for (const QString& name : applying(platform::stampOf(m_file.handle()).size)) {
        if (name != journalName && QFileInfo::exists(dir.filePath(name))) {
            names << name;
        }
    }
    names << journalName;
    if (m_state != State::Exclusive || !writeApplying(names)) {
        if (error) {
            *error = QStringLiteral("%1: nu se poate scrie (%2)")
                         .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString());
        }
        return false;
    }
    return true;
}

void CommitLock::unmarkApplying(const QString& journalName)
{
    if (m_state != State::Exclusive) {
        return;
    }
    const QDir dir(m_folder);
    QStringList names;
    for (const QString& name : applying(platform::stampOf(m_file.handle()).size)) {
        if (name != journalName && QFileInfo::exists(dir.filePath(name))) {
            names << name;
        }
    }
    // Left as it is when it cannot be written: a name without its journal
    // means nothing.
    writeApplying(names);
}

bool CommitLock::interruptedCommit()
{
    if (m_state != State::Shared || m_heldSize <= 0) {
        return false;
    }
    const QDir dir(m_folder);
    for (const QString& name : applying(m_heldSize)) {
        if (QFileInfo::exists(dir.filePath(name))) {
            return true;
        }
    }
    return false;
}

} // namespace dbase
