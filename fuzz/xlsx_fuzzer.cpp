// The .xlsx reader: a workbook package opened, every cell, formula, merged
// range and defined name read, then saved again after a change, as a report
// template is.

#include "scratch.h"
#include "sheets/cell_dump.h"
#include "sheets/xlsx_workbook.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Scratch scratch;
    if (!scratch.write(QStringLiteral("book.xlsx"), fuzz::bytesOf(data, size))) {
        return 0;
    }
    sheets::XlsxWorkbook book;
    QString error;
    if (!book.open(scratch.path(QStringLiteral("book.xlsx")), &error)) {
        return 0;
    }
    book.definedNames();
    for (int sheet = 1; sheet <= book.sheetCount(); ++sheet) {
        QStringList lines;
        sheets::dumpCells(book, QString::number(sheet), &lines, &error);
        for (const sheets::CellPos& pos : book.valueCells(sheet)) {
            book.formula(sheet, pos.row, pos.column);
            book.styleIndex(sheet, pos.row, pos.column);
        }
        book.mergedRanges(sheet);
        book.rowHeight(sheet, 1);
        book.columnWidth(sheet, 1);
    }
    if (book.sheetCount() > 0) {
        book.setText(1, 1, 1, QStringLiteral("Ştefan"));
        book.save(scratch.path(QStringLiteral("saved.xlsx")), &error);
    }
    return 0;
}
