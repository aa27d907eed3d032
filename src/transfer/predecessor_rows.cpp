/*
 * Maps old chapter row numbers to the register's row codes and completes a chapter record's
 * computed rows. The mapping functions use fixed tables; an unlisted row keeps its number unless
 * the table maps it to 0 or a range check drops it. ChapterRecord holds field values by name.
 * computeRows first copies the rows repeated from other chapters' records, then sums every formula
 * row for each numeric column, working out the rows it depends on first.
 */
#include "transfer/predecessor_rows.h"

#include <QHash>
#include <functional>

namespace transfer {

namespace {

int lookup(const QHash<int, int>& map, int row)
{
    // A row missing from the map keeps its own number.
    return map.value(row, row);
}

} // namespace

int Cap2aRowOfOld(int oldRow)
{
    static const QHash<int, int> map = {{6, 7}, {7, 8}, {8, 10}, {9, 11}, {10, 14}, {11, 15}, {12, 18}};
    return lookup(map, oldRow);
}

int Cap3RowOfOld(int oldRow)
{
    static const QHash<int, int> map = {{5, 7},   {6, 7},   {7, 8},   {8, 9},  {9, 10},
                                        {10, 11}, {11, 14}, {12, 14}, {13, 15}};
    const int row = lookup(map, oldRow);
    // Old 5 and 6 both land on 7. An unlisted old 16 stays 16, which falls outside 1 to 15 and
    // gives 0.
    return row >= 1 && row <= 15 ? row : 0;
}

int Cap4aRowOfOld(int oldRow)
{
    // Old rows 33 and 35 map to 0 and are dropped; rows above 35 keep their number.
    static const QHash<int, int> map = {
        {1, 2},   {2, 6},   {3, 8},    {4, 9},    {5, 11},   {6, 12},   {7, 17},  {8, 19},  {9, 20},
        {10, 21}, {11, 27}, {12, 31},  {13, 32},  {14, 33},  {15, 36},  {16, 23}, {17, 38}, {18, 37},
        {19, 40}, {20, 26}, {21, 45},  {22, 55},  {23, 47},  {24, 58},  {25, 68}, {26, 74}, {27, 76},
        {28, 80}, {29, 82}, {30, 145}, {31, 146}, {32, 152}, {34, 151}, {33, 0},  {35, 0},
    };
    return lookup(map, oldRow);
}

int Cap5aRowOfOld(int oldRow)
{
    static const QHash<int, int> map = {{3, 8},  {4, 22},  {5, 17},  {6, 14},  {7, 13}, {8, 15},
                                        {9, 16}, {10, 19}, {11, 22}, {12, 12}, {13, 23}};
    return lookup(map, oldRow);
}

int Cap7RowOfOld(int oldRowTenths)
{
    static const QHash<int, int> map = {
        {30, 18},  {40, 13},  {50, 16},  {60, 3},   {70, 4},   {80, 5},   {90, 6},   {100, 15},
        {110, 26}, {120, 27}, {130, 28}, {140, 29}, {141, 31}, {150, 32}, {160, 33}, {170, 37},
        {180, 47}, {190, 48}, {200, 40}, {201, 46}, {210, 50}, {220, 51}, {221, 52}, {230, 53},
        {240, 55}, {250, 58}, {260, 59}, {270, 60}, {280, 62}, {290, 69}, {300, 72},
    };
    // Worked cases: 141 maps to 31 and 120 to 27, while an unlisted 310 becomes 31 and 135 becomes
    // 0.
    if (map.contains(oldRowTenths)) {
        return map.value(oldRowTenths);
    }
    // Other whole rows keep their number; a fraction not listed is left out.
    return oldRowTenths % 10 == 0 ? oldRowTenths / 10 : 0;
}

int Cap9RowOfOld(int oldRow)
{
    // Old 2 and 3 merge into row 2. Inside each band the shift is fixed: old 10 becomes 15 and old
    // 25 becomes 35. Old 1 and anything above 42 keep their number.
    if (oldRow == 2 || oldRow == 3) {
        return 2;
    }
    if (oldRow == 4) {
        return 3;
    }
    if (oldRow >= 5 && oldRow <= 7) {
        return oldRow + 3;
    }
    if (oldRow >= 8 && oldRow <= 13) {
        return oldRow + 5;
    }
    if (oldRow == 14) {
        return 21;
    }
    if (oldRow >= 15 && oldRow <= 20) {
        return oldRow + 9;
    }
    if (oldRow >= 21 && oldRow <= 32) {
        return oldRow + 10;
    }
    if (oldRow >= 33 && oldRow <= 38) {
        return oldRow + 11;
    }
    if (oldRow >= 39 && oldRow <= 42) {
        return oldRow + 15;
    }
    return oldRow;
}

// Keeps a pointer to the catalogue's chapter, which is returned by reference.
ChapterRecord::ChapterRecord(chapters::ChapterId id) : m_chapter(&chapters::chapter(id)) {}

void ChapterRecord::set(const QString& field, qint64 value)
{
    m_values.insert(field, value);
}

void ChapterRecord::computeRows(const QMap<QString, const ChapterRecord*>& other)
{
    const chapters::Chapter& c = *m_chapter;
    QList<int> columns;
    for (int col = 0; col < c.columnCount(); ++col) {
        // Only numeric value columns are computed; text columns are left as entered.
        if (c.isValueColumn(col) && c.columns.at(col).kind != chapters::CellKind::Text) {
            columns << col;
        }
    }
    const int count = c.rowCount();
    QList<QList<chapters::FormulaTerm>> terms(count);
    for (int row = 0; row < count; ++row) {
        if (!c.rows.at(row).formula.isEmpty()) {
            chapters::ParseFormula(c.rows.at(row).formula, &terms[row]);
        }
    }
    // A row met again while still computing (state 1) returns at once, so a cycle ends with the
    // value the row already had.
    QList<int> state(count, 0); // 0 waiting, 1 computing, 2 done
    const std::function<void(int)> compute = [&](int row) {
        if (row < 0 || terms.at(row).isEmpty() || state.at(row) != 0) {
            return;
        }
        state[row] = 1;
        for (const chapters::FormulaTerm& t : terms.at(row)) {
            // Dependencies are computed first, so a total made of other totals sums their finished
            // values.
            compute(c.rowIndex(t.code));
        }
        for (int col : std::as_const(columns)) {
            qint64 sum = 0;
            for (const chapters::FormulaTerm& t : terms.at(row)) {
                const int source = c.rowIndex(t.code);
                if (source >= 0) {
                    // A missing field reads as 0. For terms +row A and −row B holding 10 and 4,
                    // the row gets 6.
                    sum += t.sign * value(c.fieldName(col, source));
                }
            }
            set(c.fieldName(col, row), sum);
        }
        state[row] = 2;
    };
    // Copies run before formulas, so a total that includes a copied row sees the copied value.
    // "CAP2A.LOC10" looks up other["CAP2A"] and reads field LOC10 into the row's first numeric
    // column only. A chapter absent from `other` leaves the row as it was.
    for (int row = 0; row < count; ++row) {
        const QString copied = c.rows.at(row).copiedFrom;
        if (!copied.isEmpty()) {
            const ChapterRecord* source = other.value(copied.section(u'.', 0, 0).toUpper());
            if (source && !columns.isEmpty()) {
                set(c.fieldName(columns.first(), row), source->value(copied.section(u'.', 1)));
            }
        }
    }
    for (int row = 0; row < count; ++row) {
        compute(row);
    }
}

} // namespace transfer
