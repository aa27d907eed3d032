#pragma once

#include "store/settings.h"
#include "transfer/predecessor_source.h"

#include <QString>

namespace dbase {
class Database;
}

namespace transfer {

// Where an unfinished import stopped: section IMPORT of the settings file,
// present only while an import is unfinished. It is written after every
// volume, so an import cut short by a crash resumes after its last whole
// volume.
struct ImportState
{
    bool present = false;
    OldOrder order = OldOrder::ByVolume; // CRITERIU
    QString locality;                    // LOCALIT, of the last volume made
    int type = 0;                        // TIPRA
    qint64 volume = 0;                   // VOL, the number of the last volume made
    qint64 taken = 0;                    // POZPRELUATE, positions taken so far
};

ImportState ReadImportState(const store::SettingsLocation& where);
bool WriteImportState(const store::SettingsLocation& where, const ImportState& state,
                      QString* error = nullptr);
bool EraseImportState(const store::SettingsLocation& where, QString* error = nullptr);

// The smallest volume the import makes.
inline constexpr int MinimumVolumeSize = 25;

// A volume about to be made: its locality, register type and number.
struct NewVolume
{
    QString locality;
    int type = 0;
    qint64 volume = 0;
};

// What the import asks and tells while it runs; the window shows it, the
// command line answers from its arguments.
class ImportDriver
{
public:
    virtual ~ImportDriver() = default;
    // The load of the old tables, step `step` of OldRegister::LoadSteps.
    virtual void loading(int step) { Q_UNUSED(step); }
    // The number of positions of the volume about to be made (at least
    // MinimumVolumeSize), or 0 to stop before it.
    virtual int volumeSize(const NewVolume& volume) = 0;
    virtual void volumeStarted(const NewVolume& volume, int size)
    {
        Q_UNUSED(volume);
        Q_UNUSED(size);
    }
    // A position was converted, inside its volume's transaction. False
    // abandons the volume: it is rolled back and the import stops.
    virtual bool positionTaken(const NewVolume& volume, qint64 taken, qint64 total)
    {
        Q_UNUSED(volume);
        Q_UNUSED(taken);
        Q_UNUSED(total);
        return true;
    }
    // After each whole volume: true stops the import there.
    virtual bool stopRequested() { return false; }
};

struct ImportOptions
{
    QString oldDataFolder;
    OldOrder order = OldOrder::ByVolume; // of a new import; a resumed one keeps its own
    bool resume = false;
    int membersYear = 2010; // the year whose Cap.1 records get the members
    QString userTag;
};

enum class ImportStatus
{
    Done,     // every position taken
    Stopped,  // stopped after a whole volume; the state is stored
    NoData,   // the old register holds no year after 2006
    NotEmpty, // a new import into a register that holds volumes
    Failed    // the volume under way was rolled back; error says why
};

struct ImportOutcome
{
    ImportStatus status = ImportStatus::Failed;
    qint64 taken = 0;
    qint64 total = 0;
    int volumes = 0; // made by this run
    QString error;
};

// "Baza de date nu contine nimic concret!"
QString NoDataMessage();

// Takes the old register's latest year into the register, volume by
// volume: each volume with its positions and their data is one transaction,
// so a failure or a crash leaves only whole volumes, and the state of
// section IMPORT tells where to go on.
ImportOutcome ImportOldRegister(dbase::Database& db, const store::SettingsLocation& where,
                                const ImportOptions& options, ImportDriver& driver);

} // namespace transfer
