#pragma once

#include "store/settings.h"

#include <QString>

namespace store {

enum class WorkMode
{
    Local,
    Server,
    Save
};

// Where the program works: its own writable home, the data folder and the
// machine's folders. Fixed at start.
struct Folders
{
    QString programDir;   // Data/, Temp/, DataBAK/, Log.txt, reports
    QString dataDir;      // the 26 tables and Zavok2010.set
    QString localDataDir; // <programDir>/Data, also in server mode
    QString windowsDir;   // the machine folder holding PLM.dII
    QString machineTemp;  // the machine's temporary folder ("TEMP")
    WorkMode mode = WorkMode::Local;
    QString openedArchive;

    SettingsLocation settings() const { return {dataDir, windowsDir}; }
};

// The program's home: $ZAVOK_HOME, else the executable's folder when it is
// writable and not a system folder, else ~/.local/share/Zavok2010.
QString DefaultProgramDir(const QString& executableDir);
// Whether a folder belongs to the system's installed programs (/usr, /opt ...).
bool IsSystemFolder(const QString& folder);
// The machine folder: $ZAVOK_MACHINE_DIR, else ~/.config/Zavok2010.
QString DefaultWindowsDir();
// The machine's temporary folder: $ZAVOK_TEMP, else a folder of this user
// under the system's temporary folder (two users of one machine must not
// share it).
QString DefaultMachineTemp();

// The file of a table in a folder, found without regard to case (a folder
// copied from Windows may hold VOLUME.DBF or Cap2B.dbf); empty when missing.
QString FindTableFile(const QString& folder, const QString& table);
// Whether the folder holds all 26 register tables: the test of a server folder.
bool HasAllTables(const QString& folder);

struct ModeDecision
{
    Folders folders;
    // SERVER names a folder that lacks tables: local work, after the message.
    bool serverRefused = false;
    QString refusedServer;
    // An archive was given but no DIR<n> folder could be had.
    bool saveFolderUnavailable = false;
};

// Chooses local work, server work or work in a save from the archive named
// on the command line (empty when none) and the machine setting SERVER.
// Creates the data folder of the mode; unpacking an archive is the caller's.
ModeDecision DecideWorkMode(const QString& programDir, const QString& windowsDir, const QString& machineTemp,
                            const QString& archive);

// The first <machineTemp>/DIR<n>, n in 1..99, that is missing or can be
// removed whole; empty when none.
QString FreeSaveFolder(const QString& machineTemp);

// CALESALVARI, chosen on first use: the folder "Salvari_Zavok2010" in the
// user's home is created and stored; "-" when it cannot be created (the
// next start tries again).
QString BackupFolder(const SettingsLocation& where, const QString& homeDir);

} // namespace store
