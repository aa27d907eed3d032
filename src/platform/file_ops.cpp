/*
 * Wraps POSIX file calls for the store: byte-range locks retried until a deadline, reads and
 * writes at an offset that loop over partial transfers, file stamps from stat, a case-insensitive
 * prefix search of a folder, and the flushes that push data to disk. The functions take an open
 * descriptor or a path. Failures come back as false or an empty value, with errno left as the
 * failing call set it.
 */
#include "platform/file_ops.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool setLock(int fd, qint64 offset, qint64 length, short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = length;
    lock.l_pid = 0;
#ifdef F_OFD_SETLK
    // Open-file-description locks belong to the descriptor rather than the process, so two
    // descriptors in one process exclude each other; l_pid must be 0 for them. Without them,
    // classic per-process locks are used.
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
#else
    return ::fcntl(fd, F_SETLK, &lock) == 0;
#endif
}

} // namespace

bool lockRange(int fd, qint64 offset, qint64 length, LockKind kind, int timeoutMs)
{
    const short type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
    // A timeout of 0 tries once; -1 never expires and waits until the lock is free.
    QDeadlineTimer deadline(timeoutMs);
    int pause = 1;
    for (;;) {
        if (setLock(fd, offset, length, type)) {
            return true;
        }
        // A held lock shows as EAGAIN or EACCES, and these and interruptions are retried; any
        // other error fails at once.
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            return false;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(pause);
        // The pauses grow 1, 2, 4, 8 ms, then stay at 10 ms.
        pause = std::min(pause * 2, 10);
    }
}

void unlockRange(int fd, qint64 offset, qint64 length)
{
    setLock(fd, offset, length, F_UNLCK);
}

namespace {

FileStamp fromStat(const struct stat& st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    // Seconds and nanoseconds are joined into one count: 2 s and 500 ns give 2,000,000,500.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

FileStamp stampOf(const QString& path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // A failed stat returns a default FileStamp rather than one from fromStat, which marks the
        // file as existing.
        return {};
    }
    return fromStat(st);
}

FileStamp stampOf(int fd)
{
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        return {};
    }
    return fromStat(st);
}

bool readAt(int fd, qint64 offset, char* into, qint64 length)
{
    while (length > 0) {
        // pread may return fewer bytes than asked for, so the loop advances and asks for the rest;
        // reaching end of file early returns false.
        const ssize_t n = ::pread(fd, into, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        into += n;
        offset += n;
        length -= n;
    }
    return true;
}

bool writeAt(int fd, qint64 offset, const char* from, qint64 length)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, from, size_t(length), off_t(offset));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A transfer of zero bytes counts as failure, so the loop cannot spin without progress.
        if (n <= 0) {
            return false;
        }
        from += n;
        offset += n;
        length -= n;
    }
    return true;
}

QStringList fileNamesStartingWith(const QString& folder, const QString& prefix)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        return names;
    }
    const QByteArray start = QFile::encodeName(prefix);
    while (const struct dirent* entry = ::readdir(dir)) {
        // Only entries known to be folders are skipped; entries whose type is DT_UNKNOWN are kept.
        // The prefix is compared without regard to case.
        if (entry->d_type == DT_DIR ||
            ::strncasecmp(entry->d_name, start.constData(), size_t(start.size())) != 0) {
            continue;
        }
        names << QFile::decodeName(entry->d_name);
    }
    ::closedir(dir);
    return names;
}

bool resizeFile(int fd, qint64 size)
{
    int rc = 0;
    do {
        rc = ::ftruncate(fd, off_t(size));
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

bool syncFile(int fd)
{
    // This flushes the data and the metadata needed to read it back, but not the timestamps.
    return ::fdatasync(fd) == 0;
}

bool syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // Folders that cannot be synced (EINVAL, ENOTSUP) and read-only file systems count as success.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS;
    ::close(fd);
    return ok;
}

bool syncFileSystem(int fd)
{
#ifdef __linux__
    // This flushes the whole file system the descriptor lives on, not only this file.
    return ::syncfs(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// Starts writing the file's dirty pages back without waiting; offset and length of 0 cover the
// whole file.
void startWriteback(int fd)
{
#ifdef __linux__
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
#endif
}

bool syncFileAndFolder(int fd, const QString& folder)
{
#ifdef __linux__
    // Writes back every file and name of the file system and waits for
    // them: one wait for the disk where a flush of the file and then of the
    // folder cost two.
    (void)folder;
    return ::syncfs(fd) == 0;
#else
    // Data is flushed first, then the folder, so a new or renamed entry is recorded too.
    return ::fdatasync(fd) == 0 && syncFolder(folder);
#endif
}

} // namespace platform
