#pragma once

#include <QString>

namespace transfer {

// An import builds the new register in a work folder and puts it in place
// of the data folder only once it is complete, so that a failure or a crash
// on the way leaves the data folder as it was.

// A new work folder under <programDir>/Temp holding the data folder's files
// that are not tables (the settings, the council's templates), with the
// identifier counters of the settings erased: the new register numbers its
// rows from 1. Empty, with error, when it cannot be made.
QString PrepareImportFolder(const QString& dataDir, const QString& programDir, QString* error);

// Puts the files of work in place of those of the data folder in one step:
// they are copied into a folder beside it, which then takes the data
// folder's place at once (the two folders are exchanged). The previous data
// folder becomes <programDir>/DataBAK (an older DataBAK is deleted). False,
// with the data folder untouched, when the copy cannot be made. The work
// folder is left to the caller.
bool SwapInImportFolder(const QString& work, const QString& dataDir, const QString& programDir,
                        QString* error);

} // namespace transfer
