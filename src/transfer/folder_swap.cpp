#include "transfer/folder_swap.h"

#include "platform/file_ops.h"
#include "transfer/backup.h"

#include <QDir>
#include <QFileInfo>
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

QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString stagingOf(const QString& dataDir)
{
    return absolute(dataDir) + QStringLiteral(".import");
}

// Where the data folder waits while the two folders change names by two
// renames, on file systems that cannot exchange them in one.
QString parkedOf(const QString& dataDir)
{
    return absolute(dataDir) + QStringLiteral(".old");
}

bool exchangeFolders(const QString& staging, const QString& data)
{
    if (!QFileInfo::exists(data)) {
        return QDir().rename(staging, data);
    }
    const QByteArray first = QFile::encodeName(staging);
    const QByteArray second = QFile::encodeName(data);
#ifdef RENAME_EXCHANGE
    if (renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(), RENAME_EXCHANGE) == 0) {
        return true;
    }
#endif
    const QString parked = parkedOf(data);
    DelDir(parked);
    if (!QDir().rename(data, parked)) {
        return false;
    }
    if (!QDir().rename(staging, data)) {
        QDir().rename(parked, data);
        return false;
    }
    return QDir().rename(parked, staging);
}

enum class Marker
{
    Absent,
    Held,     // its swap is at work
    Abandoned // its owner died
};

Marker markerIn(const QString& folder)
{
    QFile file(QDir(folder).filePath(FolderSwapMarker()));
    if (!file.exists()) {
        return Marker::Absent;
    }
    // One that cannot be looked at is left alone, as if held.
    if (!file.open(QIODevice::ReadWrite) ||
        !platform::lockRange(file.handle(), 0, 1, platform::LockKind::Exclusive, 0)) {
        return Marker::Held;
    }
    platform::unlockRange(file.handle(), 0, 1);
    return Marker::Abandoned;
}

// The previous data folder becomes DataBAK.
bool keepAsBackup(const QString& old, const QString& programDir)
{
    const QString kept = QDir(programDir).filePath(QStringLiteral("DataBAK"));
    DelDir(kept);
    if (QDir().rename(old, kept)) {
        platform::syncFolder(programDir);
        return true;
    }
    // Another file system: a copy of its files.
    if (!QDir().mkpath(kept)) {
        return false;
    }
    const QDir from(old);
    for (const QString& name : from.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString target = QDir(kept).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(from.filePath(name), target)) {
            return false;
        }
    }
    return DelDir(old);
}

void note(QStringList* notes, const QString& text)
{
    if (notes) {
        notes->append(text);
    }
}

} // namespace

QString FolderSwapMarker()
{
    return QStringLiteral("zavok-swap.lck");
}

void RecoverFolderSwap(const QString& dataDir, const QString& programDir, QStringList* notes)
{
    const QString data = absolute(dataDir);
    const QString staging = stagingOf(data);
    const QString parked = parkedOf(data);
    if (markerIn(staging) == Marker::Held || markerIn(data) == Marker::Held) {
        return;
    }
    // Cut between the two renames of an exchange: the data folder is put back.
    if (!QFileInfo::exists(data) && QFileInfo::exists(parked) && QDir().rename(parked, data)) {
        note(notes, QStringLiteral("%1 pus inapoi").arg(data));
    }
    if (markerIn(data) == Marker::Abandoned) {
        // The new data is in place: what sits beside it is the previous data.
        for (const QString& old : {staging, parked}) {
            if (QFileInfo::exists(old) && markerIn(old) == Marker::Absent && keepAsBackup(old, programDir)) {
                note(notes, QStringLiteral("%1 pastrat in DataBAK").arg(old));
            }
        }
        if (!QFileInfo::exists(staging) && !QFileInfo::exists(parked)) {
            QFile::remove(QDir(data).filePath(FolderSwapMarker()));
            platform::syncFolder(data);
        }
        return;
    }
    if (markerIn(staging) == Marker::Abandoned) {
        // Never put in place.
        DelDir(staging);
        note(notes, QStringLiteral("%1 sters").arg(staging));
    } else if (QFileInfo::exists(staging)) {
        // Made, and its owner died before its marker: only when empty.
        QDir().rmdir(staging);
    }
}

FolderSwap::FolderSwap(const QString& dataDir, const QString& programDir)
    : m_dataDir(absolute(dataDir)), m_programDir(programDir), m_staging(stagingOf(dataDir))
{
}

FolderSwap::~FolderSwap()
{
    if (m_begun && !m_swapped) {
        DelDir(m_staging);
    }
    m_marker.close();
}

bool FolderSwap::begin(QString* error)
{
    RecoverFolderSwap(m_dataDir, m_programDir);
    // One without a marker is what an earlier version's swap left: never
    // the data in place, and the next swap always made it anew.
    if (QFileInfo::exists(m_staging) && markerIn(m_staging) == Marker::Absent) {
        DelDir(m_staging);
    }
    // mkdir, not mkpath: of two swaps at once, one has the folder.
    if (!QDir().mkpath(QFileInfo(m_staging).absolutePath()) || !QDir().mkdir(m_staging)) {
        return fail(error, QStringLiteral("Nu pot scrie pe harddisk!"));
    }
    m_marker.setFileName(QDir(m_staging).filePath(FolderSwapMarker()));
    if (!m_marker.open(QIODevice::ReadWrite) ||
        !platform::lockRange(m_marker.handle(), 0, 1, platform::LockKind::Exclusive, 0)) {
        m_marker.close();
        DelDir(m_staging);
        return fail(error, QStringLiteral("Nu pot scrie pe harddisk!"));
    }
    m_begun = true;
    return true;
}

bool FolderSwap::commit(QString* error)
{
    if (!m_begun || m_swapped) {
        return fail(error, QStringLiteral("%1 nu poate fi inlocuit").arg(m_dataDir));
    }
    // Every file of the new data on the disk before its name changes.
    platform::syncFileSystem(m_marker.handle());
    platform::syncFolder(m_staging);
    if (!exchangeFolders(m_staging, m_dataDir)) {
        return fail(error, QStringLiteral("%1 nu poate fi inlocuit").arg(m_dataDir));
    }
    m_swapped = true;
    platform::syncFolder(QFileInfo(m_dataDir).absolutePath());
    // Until the previous data is DataBAK the marker stays in the data
    // folder, where a recovery finds that this part is left.
    if (QFileInfo::exists(m_staging)) {
        keepAsBackup(m_staging, m_programDir);
    }
    if (!QFileInfo::exists(m_staging)) {
        QFile::remove(QDir(m_dataDir).filePath(FolderSwapMarker()));
        platform::syncFolder(m_dataDir);
    }
    m_marker.close();
    return true;
}

} // namespace transfer
