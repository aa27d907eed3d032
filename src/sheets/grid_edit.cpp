/*
 * Moves indices, spans and ranges through one insertion or deletion of rows or columns. shiftIndex
 * moves a single position and shiftSpan a first..last pair. shiftRange applies shiftSpan to the
 * edit's axis of a range, and shiftRangeList applies shiftRange to each range of a blank-separated
 * list.
 */
#include "sheets/grid_edit.h"

#include <QStringList>

namespace sheets {

std::optional<int> shiftIndex(int index, const GridEdit& edit)
{
    if (index < edit.at) {
        return index;
    }
    if (edit.count >= 0) {
        const int moved = index + edit.count;
        return moved <= edit.limit() ? std::optional<int>(moved) : std::nullopt;
    }
    const int deleted = -edit.count;
    // Deleting 2 at row 5 removes rows 5 and 6: row 6 gives nothing, and row 7 becomes 5.
    if (index < edit.at + deleted) {
        return std::nullopt;
    }
    return index - deleted;
}

std::optional<std::pair<int, int>> shiftSpan(int first, int last, const GridEdit& edit, bool mayGrow)
{
    if (last < edit.at) {
        return std::pair{first, last};
    }
    if (edit.count >= 0) {
        // A span starting before `at` grows instead of moving. A span on the copied block's top
        // row that covers the block also grows when mayGrow is set: growFirst = growLast = at = 4
        // keeps 4..4 starting at 4 and ends it at 4 + count.
        const bool grows = first < edit.at || (mayGrow && edit.growFirst > 0 && first == edit.at &&
                                               edit.at == edit.growFirst && last >= edit.growLast);
        if (!grows) {
            first += edit.count;
        }
        if (first > edit.limit()) {
            return std::nullopt;
        }
        // The far end is clipped to the grid, so only a span whose start is pushed off is lost.
        return std::pair{first, std::min(last + edit.count, edit.limit())};
    }
    const int deletedFirst = edit.at;
    const int deletedLast = edit.at - edit.count - 1;
    if (first > deletedLast) {
        return std::pair{first + edit.count, last + edit.count};
    }
    // A span lying wholly inside the deleted rows is lost. Otherwise it is trimmed: 3..9 with rows
    // 5..6 deleted becomes 3..7, and 5..9 becomes 5..7.
    if (first >= deletedFirst && last <= deletedLast) {
        return std::nullopt;
    }
    const int newFirst = first < deletedFirst ? first : deletedFirst;
    const int newLast = last > deletedLast ? last + edit.count : deletedFirst - 1;
    return std::pair{newFirst, newLast};
}

std::optional<CellRange> shiftRange(const CellRange& range, const GridEdit& edit, bool mayGrow)
{
    CellRange out = range;
    const bool rows = edit.axis == Axis::Rows;
    const auto span = rows ? shiftSpan(range.firstRow, range.lastRow, edit, mayGrow)
                           : shiftSpan(range.firstColumn, range.lastColumn, edit, mayGrow);
    if (!span) {
        return std::nullopt;
    }
    (rows ? out.firstRow : out.firstColumn) = span->first;
    (rows ? out.lastRow : out.lastColumn) = span->second;
    return out;
}

QString shiftRangeList(const QString& list, const GridEdit& edit)
{
    QStringList out;
    for (const QString& part : list.split(u' ', Qt::SkipEmptyParts)) {
        const auto range = parseRange(part);
        if (!range) {
            out << part; // not ours to judge
            continue;
        }
        // A range that is lost is dropped from the list.
        if (const auto moved = shiftRange(*range, edit)) {
            out << moved->toString();
        }
    }
    return out.join(u' ');
}

} // namespace sheets
