// The .xls reader: an OLE2 file (input starting with its signature) or, to
// reach the records sooner, the workbook stream itself. Every used cell of
// every sheet is read, as the "sheet" command and the imports read them.

#include "scratch.h"
#include "sheets/cell_dump.h"
#include "sheets/xls_reader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::Scratch scratch;
    const QByteArrayView input = fuzz::bytesOf(data, size);
    QString error;
    std::unique_ptr<sheets::WorkbookReader> book;
    if (input.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        if (!scratch.write(QStringLiteral("book.xls"), input)) {
            return 0;
        }
        book = sheets::openXls(scratch.path(QStringLiteral("book.xls")), &error);
    } else {
        book = sheets::openXlsStream(input, &error);
    }
    if (!book) {
        return 0;
    }
    book->sheetNames();
    for (int sheet = 1; sheet <= book->sheetCount(); ++sheet) {
        QStringList lines;
        sheets::dumpCells(*book, QString::number(sheet), &lines, &error);
    }
    return 0;
}
