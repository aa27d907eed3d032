#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace sheets {

// The grid of an .xlsx sheet.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// "A" = 1 ... "XFD" = 16384; 0 for anything else.
int columnNumber(QStringView letters);
// 1 = "A"; empty outside the grid.
QString columnLetters(int column);

struct CellPos
{
    int row = 0;
    int column = 0;

    friend auto operator<=>(const CellPos&, const CellPos&) = default;
};

// "B7" without $ signs.
QString cellName(int row, int column);
// "B7" or "$B$7" inside the grid; nothing for anything else.
std::optional<CellPos> parseCellName(QStringView text);

// A rectangle of cells, first <= last on both axes.
struct CellRange
{
    int firstRow = 0;
    int firstColumn = 0;
    int lastRow = 0;
    int lastColumn = 0;

    bool contains(int row, int column) const
    {
        return row >= firstRow && row <= lastRow && column >= firstColumn && column <= lastColumn;
    }
    // "A1:C3", or "A1" for one cell.
    QString toString() const;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// "A1:C3", "C3:A1" (put in order) or "A1".
std::optional<CellRange> parseRange(QStringView text);

} // namespace sheets
