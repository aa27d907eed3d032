#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace transfer {

// The backup archive (.zvk): a 32-bit little-endian count of entries, then
// for each file its name length, its name (Windows-1250, no folder), its
// size before compression and one whole zlib stream of its bytes,
// compressed at level 9. No compressed length is stored: the next entry
// starts right after the previous stream's end.

// Called after each file, with the number done and the total.
using Progress = std::function<void(int done, int total)>;

struct ArchiveEntry
{
    QString name;
    qint64 size = 0;
};

// Writes the files into a new archive at target (replacing it). The files
// are compressed on every core at once, each through a scratch file in
// scratchDir, so memory does not grow with the tables; the archive's bytes
// are those of compressing them one after the other.
bool writeArchive(const QStringList& files, const QString& target, const QString& scratchDir,
                  const Progress& progress, QString* error);

// Unpacks every entry into folder. Refuses, before writing anything, an
// archive whose entries are not plain file names or whose count cannot fit
// in the file; stops at an entry whose stream is damaged, cut short or of
// another size than declared. Nothing is ever written outside folder.
bool unpackArchive(const QString& archive, const QString& folder, const Progress& progress, QString* error);

// The names and sizes of the entries, checking every stream.
bool listArchive(const QString& archive, QList<ArchiveEntry>* entries, QString* error);

} // namespace transfer
