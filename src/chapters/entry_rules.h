#pragma once

#include "chapters/catalogue.h"

#include <QString>

namespace chapters {

// The rules of typing into a chapter grid, the same for the grid and for
// the command line. Cells are named by grid column and row, both from 0.

// A refusal that the message bar explains carries its message; a silent one
// has none.
struct Verdict
{
    bool accepted = true;
    QString message;

    static Verdict accept() { return {}; }
    static Verdict refuse(const QString& message = {}) { return {false, message}; }
};

// Each printable character typed into a cell (the grid's character filter):
// text cells take anything but a double quote; the others digits and, where
// the cell allows it, the "." separator; computed rows and columns and the
// hectares of the gardens refuse with a message.
Verdict FiltrareValoare(const Chapter& chapter, int column, int row, QChar c);

// Whether the text of a cell may change at all. First needed by Cap.3, whose
// row 01 is not recomputed at save, it holds for every grid: never in
// read-only columns and computed cells (they are recalculated at every
// save); the leased areas of Cap.3 not while `autoArenda` has them computed
// from the parcels.
Verdict Cap3SCellChanging(const Chapter& chapter, int column, int row, bool autoArenda);

// The end of an entry: the text the cell keeps, and a message when the
// entry was corrected. `currentYear` bounds the construction years.
struct Normalised
{
    QString text;
    QString message;
};
Normalised ValoarePreluata(const Chapter& chapter, int column, int row, const QString& text, int currentYear);

// The brush of a cell as the grid paints it: the computed colour on the
// computed rows of the painted grids, else 0 for the grid's own colours (the
// computed columns carry the computed colour as a column).
int DesenareCelule(const Chapter& chapter, int column, int row);

// Whether the decimal separator may be typed into the cell.
bool SeparatorAllowed(const Chapter& chapter, int column, int row);

// The messages of the rules.
QString ComputedCellMessage();
QString GardenHectaresMessage();
QString GardenLimitMessage();
QString LeasedAreaMessage();
QString WrongYearMessage(int code);

} // namespace chapters
