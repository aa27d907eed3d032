// backup, restore, list: the .zvk archives of a data folder.

#include "app/cli/command_table.h"
#include "store/folders.h"
#include "transfer/archive.h"
#include "transfer/backup.h"

#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

int backup(const Command::Arguments& args)
{
    // Run has already checked the count, so value(0) is FOLDER and value(1) is FILE. Any status
    // other than Done prints the error and returns 1.
    QString error;
    const transfer::BackupStatus status =
        transfer::BuildArchive(args.value(0), store::DefaultMachineTemp(), args.value(1), {}, &error);
    if (status != transfer::BackupStatus::Done) {
        err() << error << "\n";
        return 1;
    }
    return 0;
}

int restore(const Command::Arguments& args)
{
    // The data folder is <program folder>/Data: DataBAK goes beside it.
    const QString dataDir = QFileInfo(args.value(1)).absoluteFilePath();
    const QString programDir = QFileInfo(dataDir).absolutePath();
    QString error;
    const transfer::RestoreStatus status =
        transfer::RestoreArchive(args.value(0), dataDir, programDir, {}, &error);
    if (status != transfer::RestoreStatus::Done) {
        err() << "Restaurare esuata! " << error << "\n";
        return 1;
    }
    return 0;
}

int list(const Command::Arguments& args)
{
    QList<transfer::ArchiveEntry> entries;
    QString error;
    // The entries read before a failure are still printed, and stdout is flushed before the error
    // so the partial list comes first.
    const bool ok = transfer::listArchive(args.value(0), &entries, &error);
    for (const transfer::ArchiveEntry& entry : entries) {
        out() << entry.name << "\t" << entry.size << "\n";
    }
    if (!ok) {
        out().flush();
        err() << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

// Each entry gives, in order: the name, its argument words, no switches, the summary shown in the
// tool's help, the details shown by the command's --help, and the handler. Run checks the argument
// counts against these words before calling a handler.
void addArchiveCommands(CommandTable& table)
{
    table.add({QStringLiteral("backup"),
               {QStringLiteral("FOLDER"), QStringLiteral("FILE")},
               {},
               QStringLiteral("saves the data folder into a .zvk archive"),
               QStringLiteral("Writes the files of the data folder FOLDER into the archive FILE."),
               backup});
    table.add({QStringLiteral("restore"),
               {QStringLiteral("FILE"), QStringLiteral("FOLDER")},
               {},
               QStringLiteral("replaces the data folder's files by the archive's"),
               QStringLiteral("Replaces the files of the data folder FOLDER by those of the archive FILE;\n"
                              "the old ones are kept in DataBAK beside FOLDER."),
               restore});
    table.add({QStringLiteral("list"),
               {QStringLiteral("FILE")},
               {},
               QStringLiteral("the files of an archive and their sizes"),
               QStringLiteral("Prints each file of the archive FILE with its size, tab-separated."),
               list});
}

} // namespace cli
