#pragma once

#include <QString>

namespace transfer {

// An import builds the new register in the staging folder of a FolderSwap
// and puts it in place of the data folder only once it is complete, so that
// a failure or a crash on the way leaves the data folder as it was.

// Copies into the empty folder work the data folder's files that are not
// tables (the settings, the council's templates), with the identifier
// counters of the settings erased: the new register numbers its rows from 1.
bool PrepareImportFolder(const QString& dataDir, const QString& work, QString* error);

} // namespace transfer
