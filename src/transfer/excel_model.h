#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace sheets {
class WorkbookReader;
}

namespace transfer {

// The model workbook of the import ("Model2010.xlsx"): 23 sheets, one per
// table, read by their place in the workbook, never by their name.
inline constexpr int ModelSheetCount = 23;
inline constexpr auto kModelFileName = "Model2010.xlsx";
QStringList ModelSheetNames();

// What a cell of a column must hold. The doubled kinds must not be empty.
enum class ColumnKind
{
    Text,           // C: the text, trimmed
    TextRequired,   // CO
    Year,           // A: one of the years of the register
    Date,           // D: a date, or nothing
    Number,         // N: a number; anything else counts as 0, one of 13 digits is refused
    NumberRequired, // NO: a number >= 0 of at most 12 digits before the point
    RegisterType    // T: a whole number 1 ... 4
};

// One sheet the import reads: its place (1-based), the row holding the
// column names its messages use, the first row of data and the kind of each
// column from A.
struct ModelSheet
{
    int sheet = 0;
    int headerRow = 1;
    int firstRow = 2;
    QList<ColumnKind> kinds;
};

ModelSheet VolumeSheet();         // VOLUME
ModelSheet IdentificationSheet(); // IDENTIFICARE
ModelSheet MembersSheet();        // CAP1
ModelSheet LandSheet();           // CAP2A
ModelSheet BuildingsSheet();      // CAP11

// The fields of Identificare filled from IDENTIFICARE's columns F ... BB.
QStringList IdentificationModelFields();

enum class RowRead
{
    Blank, // every cell empty: skipped
    Read,
    Refused
};

// One data row checked column by column. Values are the cells' texts:
// numbers written with "." ("12.5"), dates as dd.MM.yyyy (empty when there
// is none), an unreadable optional number as "0". On the first failing
// column: Refused, with the message naming sheet, row and column.
RowRead ReadModelRow(const sheets::WorkbookReader& book, const ModelSheet& layout, int row,
                     QStringList* values, QString* error);

// "Eroare la Foaia de lucru <sheet> Linia <row>": the start of every
// message about a row.
QString RowErrorPrefix(const sheets::WorkbookReader& book, int sheet, int row);

// Writes the program's empty model at path (replacing a file there).
bool WriteEmptyModel(const QString& path, QString* error);

} // namespace transfer
