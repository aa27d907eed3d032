#pragma once

#include "sheets/cell_ref.h"
#include "sheets/cell_value.h"

#include <QString>
#include <utility>
#include <vector>

namespace sheets {

// The cells of one sheet that hold a value, however large the sheet claims
// to be. Rows and columns count from 1.
class XlsSheet
{
public:
    explicit XlsSheet(const QString& name = {}) : m_name(name) {}

    QString name() const { return m_name; }

    // A later cell at the same place replaces an earlier one.
    void add(int row, int column, const CellValue& value);
    // The cell added last, for the text of a formula that comes in the next
    // record.
    CellValue* last() { return m_cells.empty() ? nullptr : &m_cells.back().second; }
    // Call once every cell is in, before reading.
    void finish();

    qsizetype size() const { return qsizetype(m_cells.size()); }
    CellValue cell(int row, int column) const;
    // The places of the cells holding a value, by row then column.
    std::vector<CellPos> valueCells() const;
    int lastRow() const { return m_lastRow; }
    int lastColumn() const { return m_lastColumn; }

private:
    static quint64 key(int row, int column) { return quint64(quint32(row)) << 32 | quint32(column); }

    QString m_name;
    std::vector<std::pair<quint64, CellValue>> m_cells;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

} // namespace sheets
