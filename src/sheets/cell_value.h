#pragma once

#include <QString>
#include <QVariant>

namespace sheets {

// The value of one cell as a workbook stores it. A formula cell gives the
// result the spreadsheet program saved with it; a date is a serial number
// (days since 30 December 1899) with the cell's number format telling it is
// a date.
struct CellValue
{
    enum Kind
    {
        Empty,
        Text,
        Number,
        Boolean,
        Error
    };
    Kind kind = Empty;
    QString text;      // Text, and the error text ("#DIV/0!") of Error
    double number = 0; // Number; 1/0 for Boolean
    bool isDate = false;
    bool isFormula = false;

    bool isEmpty() const { return kind == Empty || (kind == Text && text.isEmpty()); }
    // The value as a clerk reads it in the cell: numbers without needless
    // decimals ("12", "12.5"), dates as dd.MM.yyyy, booleans as TRUE/FALSE.
    QString toText() const;
};

} // namespace sheets
