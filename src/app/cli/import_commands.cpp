// model-excel, import-excel, import-vendor: a register brought in from a
// model workbook or from another program's tables.

#include "app/cli/command_table.h"
#include "platform/identity.h"
#include "shell/startup.h"
#include "store/folders.h"
#include "transfer/excel_model.h"
#include "transfer/import_excel.h"
#include "transfer/vendor_import.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

// Prints the problem and the hint to run --help on stderr, then returns 2.
int usageError(const QString& command, const QString& problem)
{
    err() << "zavok2010-cli: " << problem << "\n"
          << "Try 'zavok2010-cli " << command << " --help'.\n";
    return 2;
}

// Writes the model workbook at the given path. On failure the error goes to stderr with exit 1; no
// check of the path comes first.
int modelExcel(const Command::Arguments& args)
{
    QString error;
    if (!transfer::WriteEmptyModel(args.value(0), &error)) {
        err() << error << "\n";
        return 1;
    }
    return 0;
}

int importExcel(const Command::Arguments& args)
{
    // Resolving to an absolute path first makes the parent computed below real. For example,
    // "Data" run from /x becomes /x/Data, so programDir is /x.
    const QString folder = QFileInfo(args.value(0)).absoluteFilePath();
    if (!QFileInfo(folder).isDir()) {
        return usageError(QStringLiteral("import-excel"),
                          QStringLiteral("%1 is not a folder").arg(args.value(0)));
    }
    // FILE must be an existing regular file; a directory or a missing path gives exit 2.
    if (!QFileInfo(args.value(1)).isFile()) {
        return usageError(QStringLiteral("import-excel"),
                          QStringLiteral("%1 is not a file").arg(args.value(1)));
    }
    transfer::ModelImportOptions options;
    options.workbook = args.value(1);
    options.dataDir = folder;
    // The data folder is <program folder>/Data: Temp/ and DataBAK go beside it.
    options.programDir = QFileInfo(folder).absolutePath();
    options.machineDir = store::DefaultWindowsDir();
    options.userTag = shell::MakeUserTag(platform::hostName(), platform::loginName());
    // options.year is set only when --year is given; otherwise ModelImportOptions keeps its own
    // default.
    if (args.options.contains(QStringLiteral("year"))) {
        bool ok = false;
        options.year = args.option(QStringLiteral("year")).toInt(&ok);
        // A year that does not parse, or lies outside 2010..2014, gives exit 2 before any import
        // is tried.
        if (!ok || options.year < 2010 || options.year > 2014) {
            return usageError(QStringLiteral("import-excel"),
                              QStringLiteral("--year is a year 2010 to 2014"));
        }
    }
    const transfer::ModelImportResult result = transfer::ImportFromModel(options);
    // Observations are printed before the result is looked at, so they reach stderr whether or not
    // the import succeeds.
    for (const QString& observation : result.observations) {
        err() << "Observatie: " << observation << "\n";
    }
    // On failure the message goes to stderr, with carriage returns turned into line breaks.
    if (!result.done) {
        err() << QString(result.message).replace(u'\r', u'\n') << "\n";
        return 1;
    }
    // Three tab-separated lines of name and count.
    out() << "volumes\t" << result.volumes << "\n"
          << "positions\t" << result.positions << "\n"
          << "members\t" << result.members << "\n";
    return 0;
}

int importVendor(const Command::Arguments& args)
{
    // Both FOLDER and SOURCE_FOLDER must be directories; the first one that is not gives exit 2.
    for (const QString& folder : {args.value(0), args.value(1)}) {
        if (!QFileInfo(folder).isDir()) {
            return usageError(QStringLiteral("import-vendor"),
                              QStringLiteral("%1 is not a folder").arg(folder));
        }
    }
    transfer::VendorImportOptions options;
    options.dataDir = QFileInfo(args.value(0)).absoluteFilePath();
    options.sourceDir = QFileInfo(args.value(1)).absoluteFilePath();
    options.machineDir = store::DefaultWindowsDir();
    options.userTag = shell::MakeUserTag(platform::hostName(), platform::loginName());
    const transfer::VendorImportResult result = transfer::ImportVendorTables(options);
    // Rows that could not be placed are listed on stderr even when the import succeeds.
    for (const QString& problem : result.problems) {
        err() << problem << "\n";
    }
    if (!result.done) {
        err() << QString(result.message).replace(u'\r', u'\n') << "\n";
        return 1;
    }
    // Four tab-separated lines; parcels are included here, unlike in import-excel.
    out() << "volumes\t" << result.volumes << "\n"
          << "positions\t" << result.positions << "\n"
          << "members\t" << result.members << "\n"
          << "parcels\t" << result.parcels << "\n";
    return 0;
}

} // namespace

// Registers model-excel, import-excel and import-vendor in that order. Of these, only import-excel
// has a switch.
void addImportCommands(CommandTable& table)
{
    table.add({QStringLiteral("model-excel"),
               {QStringLiteral("FILE.xlsx")},
               {},
               QStringLiteral("writes the empty model workbook of the import"),
               QStringLiteral("Writes the empty model workbook (23 sheets) at FILE.xlsx."),
               modelExcel});
    table.add(
        {QStringLiteral("import-excel"),
         {QStringLiteral("FOLDER"), QStringLiteral("FILE")},
         {{QStringLiteral("year"), QStringLiteral("the year the members of CAP1 go into (2010)"),
           QStringLiteral("N")}},
         QStringLiteral("replaces the register by a filled model workbook"),
         QStringLiteral("Builds a new register from the model workbook FILE (.xlsx or .xls) and puts it\n"
                        "in place of the data folder FOLDER; the old one is kept in DataBAK beside FOLDER.\n"
                        "Prints the volumes, positions and members taken, tab-separated. The first error\n"
                        "(its sheet, row and column) goes to stderr with exit code 1: FOLDER is then\n"
                        "untouched."),
         importExcel});
    table.add(
        {QStringLiteral("import-vendor"),
         {QStringLiteral("FOLDER"), QStringLiteral("SOURCE_FOLDER")},
         {},
         QStringLiteral("converts another vendor's register tables into an empty register"),
         QStringLiteral("Converts the tables of the other vendor's program in SOURCE_FOLDER (idg2.dbf,\n"
                        "cap2b.dbf) into the register of the data folder FOLDER, which must have no\n"
                        "volume or position yet. Prints the volumes, positions, members and parcels\n"
                        "taken, tab-separated; rows that could not be placed go to stderr. On a\n"
                        "failure (exit code 1) FOLDER is left as it was."),
         importVendor});
}

} // namespace cli
