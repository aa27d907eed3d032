#pragma once

#include "sheets/cell_ref.h"

#include <optional>
#include <utility>

namespace sheets {

enum class Axis
{
    Rows,
    Columns
};

// Rows or columns inserted into or deleted from one sheet, and how the
// positions that point into the sheet move with them, as a spreadsheet
// program moves them: what lies at or after the change moves, a span that
// the change falls inside grows or shrinks, what is deleted is lost.
struct GridEdit
{
    Axis axis = Axis::Rows;
    int at = 1;    // the first index inserted or deleted
    int count = 0; // > 0: inserted before `at`; < 0: -count deleted from `at` on
    // Copies of the block growFirst..growLast inserted at the block's own top:
    // a span that starts at the block's top and covers the block takes the
    // copies in (a total over the template row grows with the filled rows)
    // instead of moving below them. 0 when not a copy.
    int growFirst = 0;
    int growLast = 0;

    int limit() const { return axis == Axis::Rows ? kMaxRows : kMaxColumns; }
};

// The new index, or nothing when it was deleted or pushed off the grid.
std::optional<int> shiftIndex(int index, const GridEdit& edit);

// The new span first..last, or nothing when all of it was deleted or pushed
// off. `mayGrow` is false for what must move with the copied block itself
// (formulas inside it, merged cells).
std::optional<std::pair<int, int>> shiftSpan(int first, int last, const GridEdit& edit, bool mayGrow = true);

std::optional<CellRange> shiftRange(const CellRange& range, const GridEdit& edit, bool mayGrow = true);

// A blank-separated list of ranges ("A1:B2 D4"), as conditional formats and
// data validations name their cells; ranges that are lost are left out.
QString shiftRangeList(const QString& list, const GridEdit& edit);

} // namespace sheets
