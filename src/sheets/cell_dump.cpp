/*
 * Lists every cell of one workbook sheet that holds a value, one line each, as the cell name, a
 * tab and the value's text with backslashes, tabs and line breaks escaped. The sheet is chosen by
 * number, by name or by default as the active sheet.
 */
#include "sheets/cell_dump.h"

#include "sheets/cell_ref.h"
#include "sheets/workbook_reader.h"

namespace sheets {

namespace {

// Tabs and line breaks inside a value would break the one-line format.
QString oneLine(QString text)
{
    // The backslash is escaped first, so a backslash added by the later escapes is not doubled. A
    // literal backslash followed by t becomes two backslashes and t, distinct from an escaped tab.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\t', QStringLiteral("\\t"));
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\n', QStringLiteral("\\n"));
    return text;
}

} // namespace

bool dumpCells(const WorkbookReader& book, const QString& sheet, QStringList* lines, QString* error)
{
    int index = book.activeSheet();
    if (!sheet.isEmpty()) {
        bool isNumber = false;
        // Sheets are numbered from 1. A number is taken as is. A name found exactly gives its
        // index plus 1, and a name not found gives 0.
        const int number = sheet.toInt(&isNumber);
        index = isNumber ? number : int(book.sheetNames().indexOf(sheet)) + 1;
        if (!isNumber && index == 0) {
            // When the exact name is missing, the last sheet whose name matches ignoring case is
            // taken.
            for (int i = 0; i < book.sheetCount(); ++i) {
                if (book.sheetNames().at(i).compare(sheet, Qt::CaseInsensitive) == 0) {
                    index = i + 1;
                }
            }
        }
        // The range check runs only for an explicit sheet; with an empty argument the active sheet
        // is used unchecked.
        if (index < 1 || index > book.sheetCount()) {
            if (error) {
                *error = QStringLiteral("Registrul nu are foaia %1").arg(sheet);
            }
            return false;
        }
    }
    auto add = [&](int row, int column) {
        const CellValue value = book.cell(index, row, column);
        // Cells whose value is empty add no line.
        if (!value.isEmpty()) {
            *lines << cellName(row, column) + u'\t' + oneLine(value.toText());
        }
    };
    for (const CellPos& pos : book.valueCells(index)) {
        add(pos.row, pos.column);
    }
    return true;
}

} // namespace sheets
