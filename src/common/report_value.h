#pragma once

#include <QString>
#include <QVariant>

namespace common {

// How one field value of a query goes into a report cell.
struct ReportValue
{
    enum Kind
    {
        Blank,
        Text,
        Number,
        Date
    };
    Kind kind = Blank;
    QString text;
    double number = 0; // also the date serial number (days since 30.12.1899)
};

// Texts stay texts, ISO dates ("yyyy-MM-dd", as the engine gives date
// fields) become date serial numbers, everything else a number; a 0, an
// empty value and a date before 1900 give an empty cell.
ReportValue reportValue(const QVariant& value);

} // namespace common
