#pragma once

#include "chapters/catalogue.h"

#include <QList>
#include <QString>

namespace documents {

// One summed field of a chapter sheet of ModelTotal.xlsx: the sum of
// <prefix><row> is written into the cell marked "#<alias><row>".
struct TotalsField
{
    QString prefix; // "LOC"
    QString alias;  // "LOCT"
    // The column heading, its levels separated by "|", and the unit the
    // cell shows ("ha", "m.p.", "kg", "" for counts).
    QString heading;
    QString unit;
    // What one shown unit is in stored units (10000 m2 make one hectare),
    // and the decimals the cell shows.
    qint64 divisor = 1;
    int decimals = 0;
};

// A chapter sheet of the totals workbook.
struct TotalsSheet
{
    int sheet = 0; // 2 .. 16
    QString name;  // "Cap.2a)"
    chapters::ChapterId chapter = chapters::ChapterId::Cap2a;
    QList<TotalsField> fields;

    const chapters::Chapter& catalogue() const { return chapters::chapter(chapter); }
    // "#LOCT14"
    static QString marker(const TotalsField& field, int code)
    {
        return u'#' + field.alias + QString::number(code);
    }
};

// The building rows of the Cap.11 sheet: dwellings by wall material 1..5,
// then the other buildings, each with a number ("#T"w) and an area ("#S"w).
inline constexpr int SummarySheet = 1;
inline constexpr int BuildingsSheet = 17;
inline constexpr int BuildingRows = 12;
inline constexpr int WallMaterials = 5;
// The four dwellings of Cap.11: their area rows; the row after each holds
// its wall material.
inline constexpr int DwellingAreaRows[] = {1, 4, 7, 10};
// The other buildings: Cap.11 rows 13..19 are building rows 6..12.
inline constexpr int FirstOtherBuildingRow = 13;
inline constexpr int LastOtherBuildingRow = 19;

// Sheets 2 .. 16, in order.
const QList<TotalsSheet>& TotalsSheets();
// Sheet names 1 .. 17.
QStringList TotalsSheetNames();
// The label of building row w (1 .. 12) of the Cap.11 sheet.
QString BuildingRowLabel(int w);
// The sums of a chapter sheet, one per row and field in that order, of the
// records of the year bound as the one parameter; `householdFilter` adds a
// condition on IDID (" AND IDID IN (...)") or is empty.
QString ChapterSumsSql(const TotalsSheet& sheet, const QString& householdFilter);
// The Cap.11 sums in one pass over the year's records: for each building
// row 1 .. 12, its number and its area. A building counts only when its area
// is above 0; a dwelling goes to the row of its wall material, an unknown
// material to code 4.
QString BuildingSumsSql(const QString& householdFilter);
// The number the workbook engine writes for a sum in stored units: the
// shown value with four implied decimals.
qint64 ShownValue(const TotalsField& field, qint64 storedSum);

} // namespace documents
