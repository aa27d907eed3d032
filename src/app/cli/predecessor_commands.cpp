// import-predecessor: the register of the program used before, taken into a
// data folder.

#include "app/cli/command_table.h"
#include "dbase/database.h"
#include "platform/identity.h"
#include "shell/startup.h"
#include "store/schema_setup.h"
#include "transfer/predecessor_import.h"

#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

// Used when --volume-size is absent. The help text states the same default, so the two must change
// together.
constexpr int kDefaultVolumeSize = 100;
// This is the upper bound of --volume-size. The lower bound comes from
// transfer::MinimumVolumeSize.
constexpr int kLargestVolumeSize = 999;

// Every volume gets the size given on the command line.
class FixedSizes : public transfer::ImportDriver
{
public:
    explicit FixedSizes(int size) : m_size(size) {}
    // The NewVolume argument is ignored, so every volume of every locality and register type gets
    // the same m_size positions.
    int volumeSize(const transfer::NewVolume&) override { return m_size; }

private:
    int m_size;
};

// Returns 2 for a bad argument before anything is opened, 1 when opening, creating or importing
// fails, and 0 only when the import reports Done.
int importPredecessor(const Command::Arguments& args)
{
    int size = kDefaultVolumeSize;
    // toInt with the ok flag refuses text that is not a number. For example, "20x" fails ok, and
    // "1000" passes ok but fails the upper bound; both exit with 2 before the folder is looked at.
    if (args.options.contains(QStringLiteral("volume-size"))) {
        bool ok = false;
        size = args.option(QStringLiteral("volume-size")).toInt(&ok);
        if (!ok || size < transfer::MinimumVolumeSize || size > kLargestVolumeSize) {
            err() << "--volume-size takes a number of positions from " << transfer::MinimumVolumeSize
                  << " to " << kLargestVolumeSize << "\n";
            return 2;
        }
    }
    const QString folder = args.value(0);
    if (!QFileInfo(folder).isDir()) {
        err() << "no data folder " << folder << "\n";
        return 2;
    }
    // OldDataFolderIn returns an empty string when SOURCE_FOLDER holds no old tables. The help
    // text says it also looks in a Data subfolder.
    const QString oldData = transfer::OldDataFolderIn(args.value(1));
    if (oldData.isEmpty()) {
        err() << "no tables of the old register in " << args.value(1) << "\n";
        return 2;
    }
    dbase::Database db;
    QStringList damaged;
    QString error;
    // The two calls short-circuit. When open fails, CreateDatabase never runs and error stays
    // empty, so the database's own lastError is printed instead.
    if (!db.open(folder) || !store::CreateDatabase(db, &damaged, &error)) {
        err() << (error.isEmpty() ? db.lastError() : error) << "\n";
        return 1;
    }
    // The settings are located by the folder's absolute path, with no machine directory, so the
    // import state read below is the one kept with this data folder.
    const store::SettingsLocation where{QFileInfo(folder).absoluteFilePath(), {}};
    transfer::ImportOptions options;
    options.oldDataFolder = oldData;
    // A stored import state turns resume on. A rerun after an interrupted import then goes on from
    // its last whole volume instead of starting again.
    options.resume = transfer::ReadImportState(where).present;
    options.userTag = shell::MakeUserTag(platform::hostName(), platform::loginName());
    FixedSizes driver(size);
    // The import reads the volume size from the driver for each new volume, so FixedSizes must
    // outlive this call, as it does here.
    const transfer::ImportOutcome outcome = transfer::ImportOldRegister(db, where, options, driver);
    if (outcome.status != transfer::ImportStatus::Done) {
        err() << outcome.error << "\n";
        // Only a Failed import that had already taken positions prints the partial count. Any
        // other status other than Done prints just the error.
        if (outcome.status == transfer::ImportStatus::Failed && outcome.taken > 0) {
            err() << "taken " << outcome.taken << "/" << outcome.total << " positions before it\n";
        }
        return 1;
    }
    out() << "imported " << outcome.taken << "/" << outcome.total << " positions in " << outcome.volumes
          << " volumes\n";
    return 0;
}

} // namespace

void addPredecessorCommands(CommandTable& table)
{
    table.add({QStringLiteral("import-predecessor"),
               {QStringLiteral("FOLDER"), QStringLiteral("SOURCE_FOLDER")},
               {{QStringLiteral("volume-size"), QStringLiteral("positions of each new volume (default 100)"),
                 QStringLiteral("N")}},
               QStringLiteral("takes the register of the program used before into an empty data folder"),
               QStringLiteral(
                   "Takes the latest year of the old register whose tables are in SOURCE_FOLDER (or its\n"
                   "subfolder Data) into the empty register of FOLDER: every old position becomes a\n"
                   "position of a new volume of N positions (25 to 999, default 100), each locality and\n"
                   "register type starting at volume 1. Each volume is written whole or not at all; an\n"
                   "import cut short goes on from its last whole volume when run again.\n"
                   "Prints \"imported T/TOTAL positions in V volumes\". Exit code 0 when every position\n"
                   "was taken, 1 when the import failed or the register is not empty, 2 for wrong\n"
                   "arguments."),
               importPredecessor});
}

} // namespace cli
