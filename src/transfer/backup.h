#pragma once

#include "transfer/archive.h"

#include <QString>
#include <QStringList>

namespace transfer {

// The files of a folder that go into a save: every file with at least one
// byte (not the subfolders, not the engine's transaction journals). False
// when a file cannot be opened for reading (another program holds it) or
// none is left.
bool IncarcaFisiere(const QString& folder, QStringList* files);
// Deletes every file of the folder, not its subfolders.
void GolesteDir(const QString& folder);
// Deletes the folder with everything in it.
bool DelDir(const QString& folder);
// A copy of the data folder in <machineTemp>/PLM<n>, n in 0..99; empty when
// no folder could be had or the data folder cannot be listed.
QString CopyToStaging(const QString& dataDir, const QString& machineTemp);

enum class BackupStatus
{
    Done,
    NoStaging, // "Nu pot scrie pe harddisk!!"
    ArchiveFailed
};

// Saves the data folder into target: a staging copy whose tables have their
// production-index flag cleared and no .mdx files, then the archive.
BackupStatus BuildArchive(const QString& dataDir, const QString& machineTemp, const QString& target,
                          const Progress& progress, QString* error);

enum class RestoreStatus
{
    Done,
    NoWorkFolder, // "Nu pot scrie pe harddisk!"
    Failed        // "Restaurare esuata!": the data folder is untouched
};

// Replaces the files of the data folder by those of the archive. The archive
// is unpacked whole into a work folder under <programDir>/Temp first; only a
// complete unpack touches the data folder, whose files are moved into
// <programDir>/DataBAK (emptied first). When copying the new files fails,
// the old ones are put back.
RestoreStatus RestoreArchive(const QString& archive, const QString& dataDir, const QString& programDir,
                             const Progress& progress, QString* error);

} // namespace transfer
