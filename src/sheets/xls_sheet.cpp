/*
 * Keeps a sheet's cells in a vector of (key, value) pairs, where the key packs the row into the
 * high 32 bits and the column into the low 32. add only appends; finish sorts and removes
 * duplicates, and cell's binary search depends on that order.
 */
#include "sheets/xls_sheet.h"

#include <algorithm>

namespace sheets {

void XlsSheet::add(int row, int column, const CellValue& value)
{
    m_cells.emplace_back(key(row, column), value);
    m_lastRow = std::max(m_lastRow, row);
    m_lastColumn = std::max(m_lastColumn, column);
}

void XlsSheet::finish()
{
    const auto byPlace = [](const auto& a, const auto& b) { return a.first < b.first; };
    // A stable sort keeps cells at one place in the order they were added. Example: (1,1)=A then
    // (1,1)=B sort to A,B, reverse to B,A, unique keeps B, and the last reverse restores ascending
    // order.
    std::stable_sort(m_cells.begin(), m_cells.end(), byPlace);
    // Keep the last of the cells at one place: reverse, keep the first, restore.
    std::reverse(m_cells.begin(), m_cells.end());
    const auto samePlace = [](const auto& a, const auto& b) { return a.first == b.first; };
    m_cells.erase(std::unique(m_cells.begin(), m_cells.end(), samePlace), m_cells.end());
    std::reverse(m_cells.begin(), m_cells.end());
    m_cells.shrink_to_fit();
}

CellValue XlsSheet::cell(int row, int column) const
{
    const quint64 wanted = key(row, column);
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), wanted,
                                     [](const auto& cell, quint64 k) { return cell.first < k; });
    return it != m_cells.end() && it->first == wanted ? it->second : CellValue();
}

std::vector<CellPos> XlsSheet::valueCells() const
{
    std::vector<CellPos> places;
    places.reserve(m_cells.size());
    for (const auto& [key, value] : m_cells) {
        if (!value.isEmpty()) {
            // Undoes key: row 3, column 2 is stored as 3 << 32 | 2, so the high half gives 3 and
            // the low half gives 2.
            places.push_back({int(key >> 32), int(key & 0xFFFFFFFF)});
        }
    }
    return places;
}

} // namespace sheets
