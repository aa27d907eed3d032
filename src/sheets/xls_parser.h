#pragma once

#include "sheets/xls_sheet.h"

#include <QByteArrayView>
#include <QString>
#include <vector>

namespace sheets {

// What a workbook stream gives for reading.
struct XlsBook
{
    std::vector<XlsSheet> sheets;
    int activeSheet = 1; // 1-based
};

// More cells than any register's workbook has; a stream claiming more is
// refused before it takes the memory.
constexpr qsizetype MaxXlsCells = 5'000'000;
// The grid of Excel 97-2003: 65 536 rows (all a record can name) by 256
// columns. A cell past its last column is damage.
constexpr int MaxXlsColumns = 256;

// Reads the workbook stream of a BIFF8 (or BIFF5) .xls file: sheets, the
// active sheet and the cells that hold values. Every offset and length is
// checked against the stream, so a damaged or hostile stream gives an error
// and never a read outside it; the work done stays in proportion to the
// stream's size.
bool parseXlsStream(QByteArrayView stream, XlsBook* book, QString* error);

} // namespace sheets
