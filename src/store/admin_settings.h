#pragma once

#include "store/folders.h"
#include "store/settings.h"

#include <QString>
#include <QStringList>

namespace store {

// The kinds of locality and the counties, in the order their indexes are
// stored in CONST.TIPLOC and CONST.JUDET (the county order is not strictly
// alphabetical and must not change).
const QStringList& LocalityKinds();
const QStringList& CountyNames();

// The council's county as the settings hold it (CONST.JUDET), by name.
QString CouncilCounty(const SettingsLocation& where);

// The council's identity and this machine's paths, as the administration
// dialog shows them.
struct AdminFields
{
    int tipLoc = 0;
    int judet = 0;
    QString comuna;
    QString cfe;
    QString primar;
    QString secretar;
    bool autoArenda = true;
    QString serverPath; // "-" when working locally
    QString backupPath; // "-" when the automatic backup is off
};

// Reads the identity from the settings file and the paths from the machine
// settings, choosing the automatic-backup folder on first use. In server mode
// the server path shown is the data folder in use.
AdminFields LoadAdminFields(const Folders& folders, const QString& homeDir);

// Writes the identity (not the paths) into section CONST, the texts through
// CleanText. The texts of fields are left as stored.
bool StoreAdminFields(const SettingsLocation& where, AdminFields* fields, QString* error = nullptr);

// Whether the name of the council must still be filled in before the
// register opens: never in read-only mode.
bool CouncilNameMissing(bool readOnlyMode, const QString& councilName);

// The folder of a folder dialog without a trailing separator.
QString WithoutTrailingSeparator(const QString& folder);
// Whether two paths name the same folder, compared in capitals (the data
// folder may have been reached by another spelling or a link).
bool SameFolder(const QString& a, const QString& b);

enum class ServerFolderCheck
{
    Accepted,
    DataFolder, // "Nu puteti salva aici!"
    Incomplete  // "NU este corecta!"
};
ServerFolderCheck CheckServerFolder(const Folders& folders, const QString& folder);
// SERVER := folder; empty to work locally. Takes effect at the next start.
bool SetServerPath(const SettingsLocation& where, const QString& folder, QString* error = nullptr);

// In server mode only the server saves automatically.
bool BackupFolderChangeAllowed(const Folders& folders);
// Tries to create and delete <folder>/test.txt.
bool CanWriteIn(const QString& folder);
// CALESALVARI := folder, "-" to switch the automatic backup off.
bool SetBackupPath(const SettingsLocation& where, const QString& folder, QString* error = nullptr);

// Whether a shown path means "none": shorter than 2 characters once trimmed
// ("-", "  -").
bool NoPathShown(const QString& shown);

} // namespace store
