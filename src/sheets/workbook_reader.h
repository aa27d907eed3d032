#pragma once

#include "sheets/cell_ref.h"
#include "sheets/cell_value.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace sheets {

// Read access to a workbook, whatever its format (.xlsx or BIFF8 .xls):
// what imports and checks need. Rows and columns count from 1.
class WorkbookReader
{
public:
    virtual ~WorkbookReader() = default;

    virtual int sheetCount() const = 0;
    virtual QStringList sheetNames() const = 0;
    // The sheet shown when the workbook was saved, 1-based.
    virtual int activeSheet() const = 0;
    // Highest row and column holding a value on the sheet (0 when empty).
    virtual int lastRow(int sheet) const = 0;
    virtual int lastColumn(int sheet) const = 0;
    virtual CellValue cell(int sheet, int row, int column) const = 0;
    // The cells holding a value, by row then column. Walking them is bounded
    // by what the file holds, not by the highest row and column it names: a
    // small file with one cell in its far corner is no large walk.
    virtual std::vector<CellPos> valueCells(int sheet) const = 0;
};

// Opens a workbook for reading by its content (.xlsx package or OLE2
// container), not its extension. Null with error when it cannot be read:
// damaged, encrypted, not a workbook, or bigger than a register's workbook
// can be.
std::unique_ptr<WorkbookReader> openWorkbook(const QString& path, QString* error);

} // namespace sheets
