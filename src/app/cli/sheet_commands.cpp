// sheet: the cells of a workbook.

#include "app/cli/command_table.h"
#include "sheets/cell_dump.h"
#include "sheets/workbook_reader.h"

#include <QTextStream>
#include <memory>

namespace cli {

namespace {

// Returns 0 after printing every dumped line, or 1 when the workbook cannot be opened or its cells
// cannot be dumped.
int sheet(const Command::Arguments& args)
{
    QString error;
    const std::unique_ptr<sheets::WorkbookReader> book = sheets::openWorkbook(args.value(0), &error);
    QStringList lines;
    // Either failure leaves its message in error. dumpCells runs only on an opened book, and
    // nothing reaches stdout on failure because lines are printed only afterwards.
    if (!book || !sheets::dumpCells(*book, args.value(1), &lines, &error)) {
        err() << error << "\n";
        return 1;
    }
    for (const QString& line : lines) {
        out() << line << "\n";
    }
    return 0;
}

} // namespace

void addSheetCommands(CommandTable& table)
{
    table.add({QStringLiteral("sheet"),
               {QStringLiteral("FILE"), QStringLiteral("[SHEET]")},
               {},
               QStringLiteral("the used cells of an .xlsx or .xls workbook"),
               QStringLiteral("Prints the used cells of the workbook FILE (.xlsx or .xls), one per line:\n"
                              "the cell, a tab, the value as the cell shows it. The cells of the active\n"
                              "sheet, or of SHEET: a sheet's name or its number, counting from 1."),
               sheet});
}

} // namespace cli
