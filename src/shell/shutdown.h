#pragma once

#include "transfer/archive.h"

#include <QDate>
#include <QString>

namespace store {
struct Folders;
struct ProcessState;
} // namespace store

namespace shell {

using store::ProcessState;

// "<folder>/DDMMYYYY_<n>.zvk" for the smallest n from 0 whose file does not
// exist yet.
QString ExitBackupName(const QString& folder, const QDate& day);

enum class ExitBackupStatus
{
    Done,
    NoTempFile, // "Nu pot scrie in <temp> !"
    NoStaging,  // "Nu pot scrie pe harddisk!!"
    Failed      // "Eroare la salvare!"
};

// Saves the data folder into target: the archive is built in a temporary
// file first and moved onto target only once complete, so a failure leaves
// target as it was (an opened archive is never lost to a failed save).
ExitBackupStatus MakeExitBackup(const store::Folders& folders, const QString& target,
                                const transfer::Progress& progress, QString* error = nullptr);

// Whether the program folder is the temporary DIR<n> folder an opened archive
// was unpacked into, and so may be removed.
bool IsSaveFolder(const store::Folders& folders);
// Removes that folder; does nothing for any other program folder.
bool RemoveSaveFolder(const store::Folders& folders);

// The clean-up at exit: the documents this run wrote out, and the
// program's own folders under the machine's temporary folder (TmpZavok,
// PLM0 ... PLM100). Nothing else is touched.
void CleanUpAtExit(ProcessState& state);

} // namespace shell
