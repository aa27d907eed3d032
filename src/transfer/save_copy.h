#pragma once

#include "store/folders.h"
#include "transfer/backup.h"

#include <QString>

namespace transfer {

// A save is never written into the data folder (nor, in server mode, into
// the local data folder): it would archive itself and a restore would
// replace it.
bool SaveFolderAllowed(const store::Folders& folders, const QString& target);

// Whether an existing save at target can be replaced (its folder can be
// written).
bool CanReplaceSave(const QString& target);

enum class SaveStatus
{
    Done,
    NoStaging,     // "Nu pot scrie pe harddisk!!"
    ArchiveFailed, // nothing written at target, a previous save there is kept
    CannotReplace  // the archive is complete but the file at target could not be replaced
};

// BuildArchive into a new file beside target, put in place of target only
// once complete, so that a save that fails leaves the previous one whole.
SaveStatus SaveCopy(const store::Folders& folders, const QString& target, const Progress& progress,
                    QString* error);

} // namespace transfer
