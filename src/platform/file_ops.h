#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Advisory byte-range locks that other processes and other machines sharing
// the folder see. Locks belong to the open file, not to the process, so two
// handles of one process exclude each other as two processes do.
enum class LockKind
{
    Shared,
    Exclusive
};

// Tries to take the lock for at most timeoutMs milliseconds (0: one try).
bool lockRange(int fd, qint64 offset, qint64 length, LockKind kind, int timeoutMs);
void unlockRange(int fd, qint64 offset, qint64 length);

// What tells whether a file changed or was replaced since it was last seen.
struct FileStamp
{
    bool exists = false;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const QString& path);
FileStamp stampOf(int fd);

// Reads or writes at an offset without moving the file position: one call
// per record instead of a seek and a read.
bool readAt(int fd, qint64 offset, char* into, qint64 length);
bool writeAt(int fd, qint64 offset, const char* from, qint64 length);

// The names of the files in the folder that start with prefix, compared
// without regard to case: one read of the folder's list, without the
// details of each file a directory iterator gathers. Empty when the folder
// cannot be read.
QStringList fileNamesStartingWith(const QString& folder, const QString& prefix);

// Cuts the file to size bytes, or lengthens it with zeros.
bool resizeFile(int fd, qint64 size);

// Flushes the file's data to the disk.
bool syncFile(int fd);
// Flushes the folder's list of names, so that a file just created, renamed
// or removed stays so after a power loss. File systems that cannot flush a
// folder count as done.
bool syncFolder(const QString& folder);
// Flushes everything written to the file system holding fd: one call in
// place of a flush per file when a command wrote many tables.
bool syncFileSystem(int fd);
// Starts writing the file's changed pages to disk without waiting for them:
// a flush that follows then waits for less.
void startWriteback(int fd);
// Flushes the file's data and the folder's list of names (a name the file
// was just given): where the system allows, with one flush for both.
bool syncFileAndFolder(int fd, const QString& folder);

} // namespace platform
