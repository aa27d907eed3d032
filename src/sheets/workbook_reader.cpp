#include "sheets/workbook_reader.h"

#include "sheets/xls_reader.h"
#include "sheets/xlsx_workbook.h"

#include <QFile>

namespace sheets {

std::unique_ptr<WorkbookReader> openWorkbook(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = QStringLiteral("Fisierul %1 nu se poate deschide: %2").arg(path, file.errorString());
        }
        return nullptr;
    }
    const QByteArray magic = file.read(8);
    file.close();
    // A zip package is an .xlsx; an OLE2 container an .xls (or an encrypted
    // .xlsx, which the .xls reader names as such).
    if (magic.startsWith("PK\x03\x04")) {
        return openXlsx(path, error);
    }
    if (magic.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        return openXls(path, error);
    }
    if (error) {
        *error = QStringLiteral("Fisierul %1 nu este un registru Excel.").arg(path);
    }
    return nullptr;
}

} // namespace sheets
