// check, pack: the dBase files of a data folder.

#include "app/cli/command_table.h"
#include "dbase/maintenance.h"
#include "store/ini_file.h"
#include "store/settings.h"
#include "transfer/folder_swap.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

int check(const Command::Arguments& args)
{
    QStringList notes;
    // A restore or an import cut short is undone or finished first; the
    // program folder holding DataBAK is the data folder's parent.
    const QString folder = QFileInfo(args.value(0)).absoluteFilePath();
    transfer::RecoverFolderSwap(folder, QFileInfo(folder).absolutePath(), &notes);
    // Abandoned copies of the settings file are cleared before the tables are checked.
    store::IniFile(QDir(folder).filePath(store::kSettingsFileName)).removeAbandonedCopies();
    // Notes from the swap recovery and from checkFolder share one list, and all of them are
    // printed before the table lines.
    const QList<dbase::TableReport> reports = dbase::checkFolder(args.value(0), &notes);
    for (const QString& note : notes) {
        out() << note << "\n";
    }
    bool damaged = false;
    for (const dbase::TableReport& report : reports) {
        // Each table gets one line: the file, a tab and the record count, followed by a tab and "N
        // deleted" only when N is above 0.
        out() << report.file << "\t" << report.records;
        if (report.deleted > 0) {
            out() << "\t" << report.deleted << " deleted";
        }
        out() << "\n";
        for (const QString& problem : report.problems) {
            out() << "  " << problem << "\n";
            // Any problem in any table sets exit code 1; notes alone never change the exit code.
            damaged = true;
        }
    }
    return damaged ? 1 : 0;
}

int pack(const Command::Arguments& args)
{
    QStringList packed;
    QString error;
    // Whatever packFolder put in packed is printed whether or not it succeeded, so on failure
    // those names still come out, ahead of the error.
    const bool ok = dbase::packFolder(args.value(0), &packed, &error);
    for (const QString& file : packed) {
        out() << file << "\n";
    }
    if (!ok) {
        // Flushing stdout first keeps the listed tables ahead of the error message when both
        // streams go to one terminal.
        out().flush();
        err() << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

void addTableCommands(CommandTable& table)
{
    table.add(
        {QStringLiteral("check"),
         {QStringLiteral("FOLDER")},
         {},
         QStringLiteral("every table, its record count and any damage"),
         QStringLiteral("Prints each dBase table of FOLDER with its record count (and deleted records),\n"
                        "and under it any damage found. Exit code 1 when a table is damaged."),
         check});
    table.add({QStringLiteral("pack"),
               {QStringLiteral("FOLDER")},
               {},
               QStringLiteral("removes deleted records from every table"),
               QStringLiteral("Packs every dBase table of FOLDER and prints each table packed."),
               pack});
}

} // namespace cli
