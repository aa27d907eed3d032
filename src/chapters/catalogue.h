#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace chapters {

// The chapters of a household's register, in the order of their pages P4 to
// P23.
enum class ChapterId
{
    Cap2a,
    Cap2b,
    Cap2c,
    Cap3,
    Cap4a,
    Cap4b,
    Cap4c,
    Cap5a,
    Cap5b,
    Cap5c,
    Cap5d,
    Cap6,
    Cap7,
    Cap8,
    Cap9,
    Cap10a,
    Cap10b,
    Cap11,
    Cap12,
    Cap13,
};

// How a chapter keeps its records.
enum class RecordLayout
{
    Wide,       // one record per household and year, one field per cell
    ForestRows, // Cap.2c: twenty records per household (RAND 1..20), one year field per year
    Mentions,   // Cap.12, Cap.13: text records (IDID, RAND, OBS), no year
    Parcels,    // Cap.2b: the parcel list, a page of its own without a grid
};

// What a cell shows and how its value is stored.
enum class CellKind
{
    Label,           // the row's label, indented
    RowCode,         // "cod": the row code with two digits
    Hectares,        // whole hectares, first cell of an area pair stored as whole m2
    Ari,             // ari with two decimals, second cell of the pair
    SquareMetres100, // m2 with two decimals, stored x 100
    Hectares100,     // hectares with two decimals, stored x 100
    Kilograms1000,   // kilograms with three decimals, stored as grams
    Count,           // a whole number
    MaterialCode,    // a construction material code 1..5
    Year,            // a year of construction
    Text,
    Unit, // the unit of the row ("m.p." or "x"), not stored
};

// What the end of an entry makes of the typed text.
enum class EntryRule
{
    Unchanged,
    Clean,     // trimmed, double blanks collapsed, double quotes made apostrophes
    Whole,     // the whole part, blank if 0
    Shortest,  // the value in its shortest decimal form, blank if 0
    Ari,       // cut to two decimals, at most 99.99, "0.00", blank if 0
    Truncate2, // cut to two decimals, shortest form, blank if 0
    Fixed2,    // "0.00", blank if 0
    Fixed3,    // "0.000", blank if 0
    Material,  // 1..5, blank otherwise
    Year,      // from 1000 to the current year, blank with a message otherwise
};

struct Column
{
    // Header levels separated by "|"; equal neighbours merge.
    QString title;
    CellKind kind = CellKind::Count;
    // Field prefix; both cells of an area pair carry it. Empty when the
    // column is not stored.
    QString prefix;
    EntryRule entry = EntryRule::Unchanged;
    bool readOnly = false;  // the grid never edits the column
    bool computed = false;  // totals of other columns: refuses typing, computed colour
    bool separator = false; // the decimal separator may be typed
    // A computed column is the sum of these columns of its row (for area
    // pairs, the first columns of the pairs).
    QList<int> sumOf;
    // Cap.2c: one field per year of the cycle, the prefix and the year index.
    bool perYear = false;
};

struct Row
{
    int code = 0;
    QString label;
    int indent = 0;
    // "02+...+17", "(01+...+04)-(05+...+08)": recalculated at every save.
    QString formula;
    // "TABLE.FIELD" of another chapter this row repeats (Cap.3 row 01).
    QString copiedFrom;
    // Formulas this row is raised to when smaller (its "din care" rows).
    QStringList atLeast;
    // Shown when the computed value is below zero (it is still stored).
    QString negativeMessage;
    // The kind of the row's value cells when it differs from their column's
    // (the codes and years of Cap.11); Label when it does not.
    CellKind kind = CellKind::Label;
    // Computed from the parcels while AUTOARENDA is on (Cap.3 rows 03, 10).
    bool leasedFromParcels = false;
    // Family gardens of Cap.2a: at most 15 ari, hectares refused.
    bool garden = false;

    bool isComputed() const { return !formula.isEmpty() || !copiedFrom.isEmpty(); }
};

struct Chapter
{
    ChapterId id = ChapterId::Cap2a;
    int page = 0;
    QString key;         // "2a", "10b", as the command line names it
    QString button;      // caption of the chapter button
    QStringList caption; // the page's caption, one text per line
    QString grid;        // object name of the grid or memo
    QString table;       // table name ("CAP2A")
    QString fileName;    // table file as the catalogue names it ("Cap2A.dbf")
    RecordLayout layout = RecordLayout::Wide;
    QString logTag; // " CAP.2A, randul "
    // Colour of the selected cell (Windows BGR value), 0 for the grid's own.
    int selectedColour = 0;
    bool painted = true; // computed rows painted in the computed colour
    // A row below its "din care" rows (compared by the total column) takes
    // their sums in every column (Cap.2a); elsewhere each column is raised
    // on its own.
    bool raiseWholeRows = false;
    // Each row holds an area and a quantity: one without the other is
    // reported (Cap.10a).
    bool areaWithQuantity = false;
    QList<Column> columns;
    QList<Row> rows;
    QStringList notes; // texts under the grid

    bool isText() const { return layout == RecordLayout::Mentions; }
    // Whether the page is a chapter grid or memo loaded and saved here.
    bool isEditedHere() const { return layout != RecordLayout::Parcels; }
    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return int(columns.size()); }
    // Index of the row with that code, -1 when there is none.
    int rowIndex(int code) const;
    // The kind of a cell: the row's own kind on the value columns of rows
    // that have one (Cap.11), else the column's.
    CellKind cellKind(int column, int row) const;
    // Whether the column holds the first cell of a stored field.
    bool isValueColumn(int column) const;
    // The field of a cell: prefix + row code (LOC14); for Cap.2c the prefix
    // alone, or with the year index (S3 for 2012). Empty when the cell is not
    // stored.
    QString fieldName(int column, int row, int year = 0) const;
};

// Background colours (Windows BGR values, as the grids are configured).
inline constexpr int ComputedColour = 9889764;   // 96E7E4
inline constexpr int CellColour = 15985634;      // F3EBE2
inline constexpr int HighlightColour = 14548991; // DDFFFF, selected cell of Cap.5a, Cap.7, Cap.8
inline constexpr int Cap2cRows = 20;
inline constexpr int FirstYear = 2010;
inline constexpr int LastYear = 2014;
// Separates the lines of a mention text.
inline constexpr QChar MemoLineSeparator = u'~';

// Every chapter, in page order.
const QList<Chapter>& ChapterCatalogue();
const Chapter& chapter(ChapterId id);
// By its key ("2a", "Cap.10B", "cap12"), without regard to case; null when
// unknown.
const Chapter* findChapter(const QString& key);
// The chapter shown on a page (4, 6 ... 23); null for other pages.
const Chapter* chapterOfPage(int page);

// One term of a formula: a row code and its sign.
struct FormulaTerm
{
    int code = 0;
    int sign = 1;

    bool operator==(const FormulaTerm& other) const = default;
};

// Reads "02+...+17", "01+02-09", "(01+...+04)-(05+...+08)": a range
// "a+...+b" takes every code from a to b. False with the position of the
// fault when the text is not such a formula.
bool ParseFormula(const QString& formula, QList<FormulaTerm>* terms, QString* error = nullptr);

// The label as the grid shows it: the indent in blanks, then the text.
QString IndentedLabel(const Row& row);
// "01" ... "166".
QString RowCodeText(int code);
// The year index of Cap.2c: 1 for 2010 ... 5 for 2014.
int YearIndex(int year);

} // namespace chapters
