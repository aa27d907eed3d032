#pragma once

#include "sheets/workbook_reader.h"

#include <QByteArrayView>
#include <QString>
#include <memory>

namespace sheets {

// Opens a BIFF8 (Excel 97-2003) or BIFF5 (Excel 5/95) .xls workbook and reads
// it whole. Null with error when it is not one, is damaged, is protected
// with a password, or is too big.
std::unique_ptr<WorkbookReader> openXls(const QString& path, QString* error);

// The same from the workbook stream already out of its OLE2 file.
std::unique_ptr<WorkbookReader> openXlsStream(QByteArrayView stream, QString* error);

} // namespace sheets
