// zavok2010-cli: the headless tool for a data folder.

#include "app/cli/command_table.h"

#include <QCoreApplication>

// Fills the command table, then runs the command named by the arguments. The order of the add
// calls is the order the help lists the commands in, and `mid(1)` drops the program's name before
// Run parses the rest.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    cli::CommandTable table;
    cli::addSqlCommands(table);
    cli::addTableCommands(table);
    cli::addRegisterCommands(table);
    cli::addArchiveCommands(table);
    cli::addSheetCommands(table);
    cli::addChapterCommands(table);
    cli::addReportCommands(table);
    cli::addParcelCommands(table);
    cli::addRecalcCommands(table);
    cli::addDocumentCommands(table);
    cli::addOutreachCommands(table);
    cli::addMergeCommands(table);
    cli::addPredecessorCommands(table);
    cli::addImportCommands(table);
    cli::addVerifyCommands(table);
    cli::addHouseholdCommands(table);
    return cli::Run(table, app.arguments().mid(1));
}
