#pragma once

#include <QByteArray>
#include <QString>

namespace sheets {

// Larger than any register's workbook; a bigger stream is refused unread.
constexpr qint64 MaxWorkbookStreamSize = 200 * 1024 * 1024;

// The workbook stream of a .xls file out of its OLE2 compound file:
// "Workbook" (Excel 97 and later) or "Book" (Excel 5/95).
bool readWorkbookStream(const QString& path, QByteArray* stream, QString* error,
                        qint64 maxSize = MaxWorkbookStreamSize);

} // namespace sheets
