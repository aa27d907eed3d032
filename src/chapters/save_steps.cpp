/*
 * Copies a chapter page's numeric value cells into a table of stored integers, runs the chapter's
 * save rules over that table, collects warning texts and writes the resulting cells back to a
 * page. The constructor gives each non-text value column a slot, so value and at take grid
 * columns. run applies, in order, the chapter's own step for the edited row, column sums, raising
 * to "din care" rows, the Cap.4c garden limit, formula rows and the warnings. m_original and
 * m_copiedFrom let finalTexts keep the texts of untouched cells and show a copied row's texts, so
 * writeBack is meant to follow run.
 */
#include "chapters/save_steps.h"

#include <functional>

namespace chapters {

namespace {

// The limit of a family garden in Cap.4c, m2 x 100.
constexpr qint64 GardenLimit = 1500 * 100;

// An empty formula gives no terms without calling ParseFormula.
QList<FormulaTerm> termsOf(const QString& formula)
{
    QList<FormulaTerm> terms;
    if (!formula.isEmpty()) {
        ParseFormula(formula, &terms);
    }
    return terms;
}

} // namespace

SaveSteps::SaveSteps(const ChapterPage& page) : m_page(page), m_chapter(page.chapter())
{
    // -1 marks a column with no stored value; value and at are only meant for the columns listed
    // in m_columns.
    m_slotOfColumn.fill(-1, m_chapter.columnCount());
    for (int col = 0; col < m_chapter.columnCount(); ++col) {
        if (m_chapter.isValueColumn(col) && m_chapter.columns.at(col).kind != CellKind::Text) {
            // The slot is the column's position in m_columns: with value columns 4, 6 and 8,
            // column 6 has slot 1.
            m_slotOfColumn[col] = int(m_columns.size());
            m_columns << col;
        }
    }
    for (int row = 0; row < m_chapter.rowCount(); ++row) {
        QList<qint64> values;
        for (int col : std::as_const(m_columns)) {
            values << StoredValue(page, col, row);
        }
        m_values << values;
    }
    // Taken before any step runs; finalTexts compares against it to tell which cells the steps
    // changed.
    m_original = m_values;
    // -1 means the row shows no other row's texts.
    m_copiedFrom.fill(-1, m_chapter.rowCount());
}

qint64 SaveSteps::value(int row, int column) const
{
    return m_values.at(row).at(slot(column));
}

qint64 SaveSteps::sumOf(const QString& formula, int column) const
{
    qint64 sum = 0;
    for (const FormulaTerm& t : termsOf(formula)) {
        // Each term adds or subtracts its row's value in this column: terms +02 and -05 give
        // value(row 02) minus value(row 05).
        sum += t.sign * value(m_chapter.rowIndex(t.code), column);
    }
    return sum;
}

void SaveSteps::run(qint64 gardenArea)
{
    // The chapter's own step changes only the edited row and runs first, so the sums and raises
    // below see its result.
    switch (m_chapter.id) {
    case ChapterId::Cap2a:
        splitLocality();
        break;
    case ChapterId::Cap2c:
        raiseTotalToGroupTwo();
        break;
    default:
        break;
    }
    // Sums come before raising and raising before the formula rows, so computed totals include
    // every raised row; the warnings read the final values.
    sumColumns();
    raiseRows();
    if (m_chapter.id == ChapterId::Cap4c) {
        limitGarden(gardenArea);
    }
    computeRows();
    reportNegatives();
    if (m_chapter.areaWithQuantity) {
        reportMissingPairs();
    }
}

// Cap.2a: Intravilan and Extravilan split the Localitate area of the edited
// row; the one typed last is kept where it can be.
void SaveSteps::splitLocality()
{
    const int row = m_page.editedRow();
    const int edited = m_page.editedColumn();
    if (row < 0 || m_chapter.rows.at(row).isComputed()) {
        return;
    }
    // 8 and 10 are the first cells of the Intravilan and Extravilan pairs; an edit in either cell
    // of a pair counts as an edit of that pair.
    const int locality = Cap2aLocality, intra = 8, extra = 10;
    const qint64 l = value(row, locality);
    qint64& i = at(row, intra);
    qint64& e = at(row, extra);
    const int code = m_chapter.rows.at(row).code;
    // Example with Localitate 500, Intravilan 300, Extravilan 100 on a row other than 9 or 14:
    // Extravilan becomes 200; on row 9 Intravilan becomes 400 instead.
    if (edited == locality || edited == locality + 1) {
        // A part at least as large as the whole takes all of it and the other part becomes 0.
        if (i >= l) {
            i = l;
            e = 0;
        } else if (code == 9 || code == 14) {
            // Gardens and buildings lie inside the built-up area by default.
            i = l - e;
        } else {
            e = l - i;
        }
    } else if (edited == intra || edited == intra + 1) {
        if (i >= l) {
            i = l;
            e = 0;
        } else {
            e = l - i;
        }
    } else if (edited == extra || edited == extra + 1) {
        // The same rule with the two parts swapped: Extravilan is kept and Intravilan takes the
        // rest.
        if (e >= l) {
            e = l;
            i = 0;
        } else {
            i = l - e;
        }
    }
}

// Cap.2c: a lot's total is never below its group II area.
void SaveSteps::raiseTotalToGroupTwo()
{
    const int row = m_page.editedRow();
    if (row < 0) {
        return;
    }
    // 4 and 6 are the first cells of the total and group II fields; only the edited row changes,
    // e.g. total 300 and group II 450 give total 450.
    const int total = 4, groupTwo = 6;
    at(row, total) = qMax(value(row, total), value(row, groupTwo));
}

void SaveSteps::sumColumns()
{
    for (int col : std::as_const(m_columns)) {
        const Column& c = m_chapter.columns.at(col);
        // Only columns that list parts are summed; the parts are read as they stand, so a part
        // summed earlier in m_columns order already holds its sum.
        if (c.sumOf.isEmpty()) {
            continue;
        }
        for (int row = 0; row < m_chapter.rowCount(); ++row) {
            qint64 sum = 0;
            for (int part : c.sumOf) {
                sum += value(row, part);
            }
            at(row, col) = sum;
        }
    }
}

// A row holds at least the sum of its "din care" rows. Repeated until
// nothing changes, so a row raised here is final before it raises another.
void SaveSteps::raiseRows()
{
    // The first computed value column is the one compared when whole rows are raised; -1 when the
    // chapter has none.
    int totalColumn = -1;
    for (int col : std::as_const(m_columns)) {
        if (m_chapter.columns.at(col).computed) {
            totalColumn = col;
            break;
        }
    }
    // At most rowCount() + 1 passes, enough for a chain of raises through every row; a pass that
    // changes nothing ends the loop early.
    for (int pass = 0; pass <= m_chapter.rowCount(); ++pass) {
        bool changed = false;
        for (int row = 0; row < m_chapter.rowCount(); ++row) {
            for (const QString& formula : m_chapter.rows.at(row).atLeast) {
                const QList<FormulaTerm> terms = termsOf(formula);
                // Only a formula of one term names a row whose texts can be shown; any other
                // formula records -1.
                const int single = terms.size() == 1 ? m_chapter.rowIndex(terms.first().code) : -1;
                // Whole-row raising compares only the total column: total 100 against a "din care"
                // sum of 120 replaces every column with its sum, even columns that were larger.
                if (m_chapter.raiseWholeRows && totalColumn >= 0) {
                    if (value(row, totalColumn) >= sumOf(formula, totalColumn)) {
                        continue;
                    }
                    for (int col : std::as_const(m_columns)) {
                        at(row, col) = sumOf(formula, col);
                    }
                    m_copiedFrom[row] = single;
                    changed = true;
                    continue;
                }
                // Otherwise each column is raised on its own and columns already at least their
                // sum keep their values.
                for (int col : std::as_const(m_columns)) {
                    const qint64 least = sumOf(formula, col);
                    if (value(row, col) < least) {
                        at(row, col) = least;
                        m_copiedFrom[row] = single;
                        changed = true;
                    }
                }
            }
        }
        if (!changed) {
            return;
        }
    }
}

// Cap.4c: a family garden holds at most 1500 m2, and its total should be
// the garden area of Cap.2a.
void SaveSteps::limitGarden(qint64 gardenArea)
{
    // The garden figures sit in the first value column; the row with code 1 is the total.
    const int col = m_columns.value(0, -1);
    const int totalRow = m_chapter.rowIndex(1);
    if (col < 0 || totalRow < 0) {
        return;
    }
    const QString formula = m_chapter.rows.at(totalRow).formula;
    // The total is taken from row 1's formula rather than its cell, because computeRows has not
    // yet run.
    qint64 total = sumOf(formula, col);
    if (total > GardenLimit) {
        // The entry that went over the limit gives way; a "din care" row
        // gives way through the row that carries it into the total, and stays
        // within it.
        const int edited = m_page.editedRow();
        bool counted = false;
        for (const FormulaTerm& t : termsOf(formula)) {
            // The edited row counts directly when its code is a positive term of the total's
            // formula.
            counted = counted || (edited >= 0 && t.code == m_chapter.rows.at(edited).code && t.sign > 0);
        }
        // Otherwise the excess comes off the parent that lists the edited row among its "din care"
        // rows; with no edited row or no parent nothing is cut, but the message is still given.
        const int target = counted ? edited : parentOf(edited);
        if (target >= 0) {
            qint64& cell = at(target, col);
            // The cut is the excess but never below zero: total 160000 with the cell at 25000
            // leaves 15000; with the cell at 4000 only 4000 comes off.
            cell -= qMin(total - GardenLimit, qMax<qint64>(cell, 0));
            if (target != edited) {
                // The edited "din care" row may not stay above the parent that was cut.
                at(edited, col) = qMin(value(edited, col), cell);
            }
        }
        total = sumOf(formula, col);
        m_messages << QStringLiteral("Totalul gradinii familiale poate fi maxim 1500 mp!");
    }
    // gardenArea is in m2 and the cells hold m2 x 100, so 1200 m2 is compared as 120000.
    if (total != gardenArea * 100) {
        m_messages
            << QStringLiteral("Suprafata totala difera de cea de la Cap.2a), cod 9 = %1 mp!").arg(gardenArea);
    }
}

int SaveSteps::parentOf(int row) const
{
    if (row < 0) {
        return -1;
    }
    const int code = m_chapter.rows.at(row).code;
    // Returns the first row, in row order, whose "din care" formulas mention the code; formulas
    // are parsed again on each call.
    for (int parent = 0; parent < m_chapter.rowCount(); ++parent) {
        for (const QString& least : m_chapter.rows.at(parent).atLeast) {
            for (const FormulaTerm& t : termsOf(least)) {
                if (t.code == code) {
                    return parent;
                }
            }
        }
    }
    return -1;
}

void SaveSteps::computeRows()
{
    const int count = m_chapter.rowCount();
    // Each row's formula is parsed once and reused by the recursion.
    QList<QList<FormulaTerm>> terms(count);
    for (int row = 0; row < count; ++row) {
        terms[row] = termsOf(m_chapter.rows.at(row).formula);
    }
    QList<int> state(count, 0); // 0 waiting, 1 computing, 2 done
    const std::function<void(int)> compute = [&](int row) {
        // Rows without a formula are inputs and keep their values; a row met again while still
        // computing, as in a cycle, is skipped and contributes its current value.
        if (terms.at(row).isEmpty() || state.at(row) != 0) {
            return;
        }
        state[row] = 1;
        for (const FormulaTerm& t : terms.at(row)) {
            // Terms are computed first, depth first, so a formula row built on other formula rows
            // gets their results whatever the row order.
            compute(m_chapter.rowIndex(t.code));
        }
        for (int col : std::as_const(m_columns)) {
            qint64 sum = 0;
            for (const FormulaTerm& t : terms.at(row)) {
                sum += t.sign * value(m_chapter.rowIndex(t.code), col);
            }
            // Every value column of a formula row is overwritten.
            at(row, col) = sum;
        }
        state[row] = 2;
    };
    for (int row = 0; row < count; ++row) {
        compute(row);
    }
}

void SaveSteps::reportNegatives()
{
    // Columns are the outer loop, so a row negative in two columns adds its message twice.
    for (int col : std::as_const(m_columns)) {
        for (int row = 0; row < m_chapter.rowCount(); ++row) {
            const QString& message = m_chapter.rows.at(row).negativeMessage;
            if (!message.isEmpty() && value(row, col) < 0) {
                m_messages << message;
            }
        }
    }
}

// Cap.10a: every row gives both its area and its quantity, or neither.
void SaveSteps::reportMissingPairs()
{
    // The first two value columns are taken as area and quantity.
    if (m_columns.size() < 2) {
        return;
    }
    for (int row = 0; row < m_chapter.rowCount(); ++row) {
        // A warning when exactly one of the two is zero; both zero or both filled passes.
        if ((value(row, m_columns.at(0)) == 0) != (value(row, m_columns.at(1)) == 0)) {
            m_messages << QStringLiteral("La linia %1 lipseste Suprafata sau cantitatea!")
                              .arg(m_chapter.rows.at(row).code);
        }
    }
}

QStringList SaveSteps::finalTexts(int row, int column, int depth) const
{
    const qint64 now = value(row, column);
    // A cell is computed when either its row or its column is.
    const bool computed = m_chapter.rows.at(row).isComputed() || m_chapter.columns.at(column).computed;
    // An unchanged input cell keeps the page's own texts; a Hectares field spans two cells, the
    // second at column + 1.
    if (!computed && now == m_original.at(row).at(slot(column))) {
        QStringList texts{m_page.text(column, row)};
        if (m_chapter.columns.at(column).kind == CellKind::Hectares) {
            texts << m_page.text(column + 1, row);
        }
        return texts;
    }
    const int source = m_copiedFrom.at(row);
    // The copied row is followed only while its value still matches; the depth limit stops a cycle
    // of copies.
    if (source >= 0 && value(source, column) == now && depth < m_chapter.rowCount()) {
        // A row raised to a single row shows that row's texts.
        return finalTexts(source, column, depth + 1);
    }
    // Changed or computed cells get texts formatted from the stored value.
    return StoredValueTexts(m_chapter, column, row, now);
}

void SaveSteps::writeBack(ChapterPage* page) const
{
    // Every text is gathered before any is set, so all are read from the page as it was, even when
    // the page written to is the one the steps were built from.
    QList<QList<QStringList>> texts;
    for (int row = 0; row < m_chapter.rowCount(); ++row) {
        QList<QStringList> cells;
        for (int col : std::as_const(m_columns)) {
            cells << finalTexts(row, col, 0);
        }
        texts << cells;
    }
    for (int row = 0; row < m_chapter.rowCount(); ++row) {
        for (int i = 0; i < m_columns.size(); ++i) {
            const QStringList& cell = texts.at(row).at(i);
            for (int part = 0; part < cell.size(); ++part) {
                // part 1 of an area pair goes into the cell after the field's first column.
                page->setText(m_columns.at(i) + part, row, cell.at(part));
            }
        }
    }
}

} // namespace chapters
