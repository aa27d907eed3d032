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

// Each printable character typed into a cell: text cells take anything but
// a double quote; the others digits and, where the cell allows it, the "."
// separator; computed rows and columns and the hectares of the gardens
// refuse with a message.
Verdict FilterChar(const Chapter& chapter, int column, int row, QChar c);

// Whether the text of a cell may change at all: never in read-only columns
// and computed cells (they are recalculated at every save); the leased areas
// of Cap.3 not while `autoArenda` has them computed from the parcels.
Verdict MayChangeCell(const Chapter& chapter, int column, int row, bool autoArenda);

// The end of an entry: the text the cell keeps, and a message when the
// entry was corrected. `currentYear` bounds the construction years.
struct Normalised
{
    QString text;
    QString message;
};
Normalised NormaliseEntry(const Chapter& chapter, int column, int row, const QString& text, int currentYear);

// Whether the decimal separator may be typed into the cell.
bool SeparatorAllowed(const Chapter& chapter, int column, int row);

// The messages of the rules.
QString ComputedCellMessage();
QString GardenHectaresMessage();
QString GardenLimitMessage();
QString LeasedAreaMessage();
QString WrongYearMessage(int code);

} // namespace chapters
