#pragma once

#include <QString>

namespace common {

// Work files live under a temporary folder the caller gives: the machine's
// temporary folder for temporary files, the program's for work folders.

// A free path "<tempFolder>/TmpZavok/<prefix><n><extension>" for the first n
// in 0..999 whose file is missing or can be deleted; empty when none.
QString NewTempFileName(const QString& tempFolder, const QString& prefix, const QString& extension);

// An empty folder "<tempFolder>/PLM<n>" for the first n in 0..49 that is
// missing or can be emptied; empty when none.
QString NewWorkFolder(const QString& tempFolder);

// Deletes the folders "<tempFolder>/PLM0" ... "PLM100" that exist. Give it the
// folder given to NewWorkFolder, so the folders made there are found.
void RemoveWorkFolders(const QString& tempFolder);

// Copies the source over the target, then deletes the source. The target is
// replaced only once the copy is complete and the source is kept when the
// copy fails, so nothing is lost. A source that cannot be deleted afterwards
// is left behind without failing the move.
bool MoveFileByCopy(const QString& source, const QString& target, QString* error = nullptr);

// Clears byte 28 of a dBase table's header (the flag of a production index)
// and deletes the table's .mdx, so the table opens without that index.
// Nothing is touched when the file cannot be opened or is too short to be a
// table.
bool DropProductionIndex(const QString& tableFile, QString* error = nullptr);

} // namespace common
