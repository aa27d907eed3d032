/*
 * Tests how sheets rewrites cell references inside formula text. shiftFormula handles rows or
 * columns inserted or deleted on sheet "Lista", copyFormula handles formulas in rows copied by an
 * insert, and moveFormula moves a formula by a fixed number of rows and columns. Each data-driven
 * test feeds one formula and one edit and compares the text that comes back. A negative count in
 * GridEdit deletes rows instead of inserting them.
 */
#include "sheets/formula_refs.h"
#include "test_registry.h"

#include <QTest>

using sheets::Axis;
using sheets::GridEdit;

// References inside formulas move as a spreadsheet program moves them when
// rows or columns are inserted, copied or deleted on sheet "Lista".
class FormulaRefsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With 2 rows inserted at row 5, references at or below row 5 move down by 2 whether absolute
    // or not, so A5 becomes A7 and $B$9 becomes $B$11. A range that only ends past the insert
    // grows: C4:C6 with 3 rows inserted at 5 becomes C4:C9.
    void shift_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("axis");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("growFirst");
        QTest::addColumn<QString>("expected");

        const int rows = int(Axis::Rows);
        const int columns = int(Axis::Columns);
        QTest::newRow("above the insert stays") << "A1+B4" << rows << 5 << 2 << 0 << "A1+B4";
        QTest::newRow("at and below move") << "A5*$B$9" << rows << 5 << 2 << 0 << "A7*$B$11";
        QTest::newRow("range across the insert grows") << "SUM(C4:C6)" << rows << 5 << 3 << 0 << "SUM(C4:C9)";
        QTest::newRow("range starting at the insert moves")
            << "SUM(C5:C6)" << rows << 5 << 3 << 0 << "SUM(C8:C9)";
        // When growFirst equals the insert row, a range whose start is that row grows over the
        // copies while a single cell there moves: C6:C6 becomes C6:C9 and C6 becomes C9.
        QTest::newRow("copies at the block's top grow a range over it")
            << "SUM(C6:C6)+C6" << rows << 6 << 3 << 6 << "SUM(C6:C9)+C9";
        QTest::newRow("whole rows") << "SUM(6:7)" << rows << 6 << 1 << 0 << "SUM(7:8)";
        QTest::newRow("whole columns ignore rows") << "SUM(C:C)" << rows << 1 << 4 << 0 << "SUM(C:C)";
        QTest::newRow("columns move right") << "SUM(B2:D2)*E1" << columns << 3 << 2 << 0 << "SUM(B2:F2)*G1";
        QTest::newRow("whole columns") << "COUNTA($C:$D)" << columns << 3 << 1 << 0 << "COUNTA($D:$E)";
        QTest::newRow("own sheet by name")
            << "'Lista'!A5+Lista!A5" << rows << 1 << 1 << 0 << "'Lista'!A6+Lista!A6";
        QTest::newRow("other sheets stay")
            << "Alta!A5+'Alta foaie'!A5" << rows << 1 << 1 << 0 << "Alta!A5+'Alta foaie'!A5";
        // Text inside quotes, including a doubled quote, is left as written.
        QTest::newRow("texts stay") << "\"A5\"&A5&\"x\"\"A5\"" << rows << 1 << 1 << 0
                                    << "\"A5\"&A6&\"x\"\"A5\"";
        QTest::newRow("names and functions that look like cells")
            << "LOG10(A5)+ATAN2(1,2)+Suma2010" << rows << 1 << 1 << 0 << "LOG10(A6)+ATAN2(1,2)+Suma2010";
        QTest::newRow("numbers") << "A5*1E+5+2.5" << rows << 1 << 1 << 0 << "A6*1E+5+2.5";
        QTest::newRow("other workbooks and 3D references stay")
            << "[1]Lista!A5+Lista:Alta!A5" << rows << 1 << 1 << 0 << "[1]Lista!A5+Lista:Alta!A5";
        // A reference pushed past the last row of the grid becomes #REF!.
        QTest::newRow("pushed off the grid") << "A1048576" << rows << 2 << 1 << 0 << "#REF!";
        // Deleting 2 rows at row 5 removes rows 5 and 6, so A5 becomes #REF! and A8 moves up to
        // A6.
        QTest::newRow("deleted cell") << "A5+A8" << rows << 5 << -2 << 0 << "#REF!+A6";
        // Deleting rows 3 and 4 cuts the top off A4:A9, so its start falls to row 3 and its end
        // moves from 9 to 7; A5:A9 moves whole to A3:A7.
        QTest::newRow("range losing its top")
            << "SUM(A4:A9)+SUM(A5:A9)" << rows << 3 << -2 << 0 << "SUM(A3:A7)+SUM(A3:A7)";
        // A range lying entirely inside the deleted rows becomes #REF! and keeps its sheet prefix.
        QTest::newRow("range deleted whole")
            << "SUM(Lista!A5:B6)" << rows << 5 << -2 << 0 << "SUM(Lista!#REF!)";
        QTest::newRow("error literals stay")
            << "IF(ISERROR(A5),#N/A,#REF!)" << rows << 1 << 1 << 0 << "IF(ISERROR(A6),#N/A,#REF!)";
    }

    void shift()
    {
        QFETCH(QString, formula);
        QFETCH(int, axis);
        QFETCH(int, at);
        QFETCH(int, count);
        QFETCH(int, growFirst);
        QFETCH(QString, expected);
        const GridEdit edit{Axis(axis), at, count, growFirst, growFirst};
        QCOMPARE(sheets::shiftFormula(formula, edit, "Lista", "Lista"), expected);
    }

    // Passing false stops a range at the block's first row from growing, so the template row's
    // SUM(A6:C6) moves with its row to A7:C7 even though growFirst is 6.
    void blockFormulasNeverGrow()
    {
        // the template row's own total moves with its row
        const GridEdit edit{Axis::Rows, 6, 1, 6, 6};
        QCOMPARE(sheets::shiftFormula("SUM(A6:C6)", edit, "Lista", "Lista", false), QString("SUM(A7:C7)"));
    }

    // The formula sits on "Rezumat" while rows are inserted into "Lista", so only the reference
    // naming Lista moves and the unqualified A3 stays.
    void referencesFromAnotherSheet()
    {
        const GridEdit edit{Axis::Rows, 2, 1, 0, 0};
        QCOMPARE(sheets::shiftFormula("Lista!A3+A3", edit, "Lista", "Rezumat"), QString("Lista!A4+A3"));
    }

    // The edit inserts 2 copies of row 6 at row 6, and offset is how far the copy lies below row
    // 6. Relative references move by the offset, so A1+C5 in the second copy becomes A2+C6. An
    // absolute reference below the block follows its cell down by the 2 inserted rows, and one
    // above it stays.
    void copy_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("expected");
        // row 6 copied to rows 6 and 7 by an insert of 2 copies at row 6
        QTest::newRow("own row") << "C6*2" << 0 << "C6*2";
        QTest::newRow("own row, second copy") << "C6*2" << 1 << "C7*2";
        QTest::newRow("relative above keeps its distance") << "A1+C5" << 1 << "A2+C6";
        QTest::newRow("absolute below follows its cell") << "C6/$C$20" << 0 << "C6/$C$22";
        QTest::newRow("absolute above stays") << "$A$1" << 1 << "$A$1";
        QTest::newRow("another sheet") << "Alta!$A$9+Alta!A9" << 1 << "Alta!$A$9+Alta!A10";
        QTest::newRow("pushed above the grid") << "A1" << -1 << "#REF!";
    }

    void copy()
    {
        QFETCH(QString, formula);
        QFETCH(int, offset);
        QFETCH(QString, expected);
        const GridEdit edit{Axis::Rows, 6, 2, 6, 6};
        QCOMPARE(sheets::copyFormula(formula, offset, edit, "Lista"), expected);
    }

    // Relative rows and columns move by the given counts and the parts marked with $ stay, so with
    // 2 rows and 1 column, A1 becomes B3 and $A1 becomes $A3.
    void move_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("expected");
        QTest::newRow("relative moves, absolute stays") << "A1+$A1+A$1+$A$1" << 2 << 1 << "B3+$A3+B$1+$A$1";
        QTest::newRow("ranges") << "SUM(B2:C3)" << 1 << 0 << "SUM(B3:C4)";
        QTest::newRow("off the grid") << "A1" << -1 << 0 << "#REF!";
        QTest::newRow("another sheet") << "'Alta foaie'!B2" << 0 << 1 << "'Alta foaie'!C2";
    }

    void move()
    {
        QFETCH(QString, formula);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QString, expected);
        QCOMPARE(sheets::moveFormula(formula, rows, columns), expected);
    }
};

ZAVOK_TEST(FormulaRefsTest)
#include "formula_refs_test.moc"
