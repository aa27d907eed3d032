#pragma once

#include "sheets/grid_edit.h"

#include <QString>
#include <functional>

namespace sheets {

// One cell reference inside a formula as the file stores it (A1 style, no
// leading "=").
struct FormulaRef
{
    enum Kind
    {
        Cell,    // B7
        Area,    // B7:D9
        Columns, // B:D
        Rows     // 7:9
    };
    Kind kind = Cell;
    int row1 = 0, column1 = 0, row2 = 0, column2 = 0; // Columns keep rows 0, Rows columns 0
    bool absRow1 = false, absColumn1 = false, absRow2 = false, absColumn2 = false;
    QString sheet; // the sheet it names, empty for the formula's own sheet
    // Names another workbook or several sheets: never moved.
    bool foreign = false;
};

// Calls `edit` for every reference of the formula and writes back what it
// leaves; a reference for which it returns false becomes #REF!. Texts,
// function names and defined names are kept as they are.
QString rewriteFormula(const QString& formula, const std::function<bool(FormulaRef&)>& edit);

void visitFormula(const QString& formula, const std::function<void(const FormulaRef&)>& visit);

// The formula after rows or columns changed on `editedSheet`. References
// without a sheet name count as pointing to `ownSheet`, the sheet holding
// the formula.
QString shiftFormula(const QString& formula, const GridEdit& edit, const QString& editedSheet,
                     const QString& ownSheet, bool mayGrow = true);

// The formula copied `rows` rows down and `columns` columns right: relative
// references move, $ ones stay; those pushed off the grid become #REF!.
QString moveFormula(const QString& formula, int rows, int columns);

// The formula of a cell copied `offset` rows or columns (along the edit's
// axis) away by an edit of its own sheet that inserts the copies: relative
// references keep their distance to the cell, $ ones keep pointing to the
// cells they named, wherever the edit moved those.
QString copyFormula(const QString& formula, int offset, const GridEdit& edit, const QString& ownSheet);

// How far a formula reaches on its own sheet, so that edits past it can
// skip reading it again.
struct FormulaReach
{
    int maxRow = 0;
    int maxColumn = 0;
    bool namesSheets = false; // holds references that name a sheet
};
FormulaReach formulaReach(const QString& formula);

} // namespace sheets
