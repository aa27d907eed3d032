/*
 * Exercises XlsxWorkbook's editing calls (insertRowCopies, insertColumnCopies, deleteRows, setText
 * and setNumber) and checks both the book in memory and the file after save and reopen. Helpers in
 * the anonymous namespace read cells by A1 name through sheets::parseCellName. They also list
 * merged ranges in sorted order and unpack a saved file into a map from entry name to bytes for
 * byte-level checks. Each test starts from either a fixture file or a MiniBook saved to the
 * temporary directory. reopen saves to one fixed file and opens it again, so each call overwrites
 * the previous one.
 */
#include "../dbase/fixture.h"
#include "mini_book.h"
#include "sheets/xlsx_workbook.h"
#include "sheets/zip_package.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using sheets::CellRange;
using sheets::XlsxWorkbook;

namespace {

QString fixturePath(const QString& name)
{
    return QStringLiteral(ZAVOK_FIXTURES "/sheets/") + name;
}

// Sheets, rows and columns are 1-based: "B3" on the default sheet reads sheet 1, row 3, column 2.
QString text(const XlsxWorkbook& book, const QString& cell, int sheet = 1)
{
    const auto pos = sheets::parseCellName(cell);
    return book.cell(sheet, pos->row, pos->column).toText();
}

// Formulas come back without a leading '=', as the expected strings such as SUM(A2:A3) show.
QString formula(const XlsxWorkbook& book, const QString& cell, int sheet = 1)
{
    const auto pos = sheets::parseCellName(cell);
    return book.formula(sheet, pos->row, pos->column);
}

// Column A of rows 1..n as "a|b|c".
QString columnA(const XlsxWorkbook& book, int rows)
{
    QStringList cells;
    for (int row = 1; row <= rows; ++row) {
        cells << book.cell(1, row, 1).toText();
    }
    return cells.join(u'|');
}

// Sorting makes comparisons independent of the order in which mergedRanges returns ranges.
QStringList mergeList(const XlsxWorkbook& book, int sheet = 1)
{
    QStringList out;
    for (const CellRange& r : book.mergedRanges(sheet)) {
        out << r.toString();
    }
    out.sort();
    return out;
}

// A file that does not open gives an empty map, and an unreadable entry gives an empty value, so
// the caller's comparison fails instead of the helper.
QMap<QString, QByteArray> entries(const QString& path)
{
    QMap<QString, QByteArray> out;
    sheets::ZipPackage zip;
    if (!zip.open(path, nullptr)) {
        return out;
    }
    for (const QString& name : zip.entryNames()) {
        QByteArray bytes;
        zip.read(name, &bytes, nullptr);
        out[name] = bytes;
    }
    return out;
}

// Row 1 a title, rows 2-3 a block (a formula, a merged cell), row 4 a total.
fixture::MiniBook blockBook()
{
    // Row 2 has a custom height of 30 and B2 holds A2*10, so copies can be checked for both. A4's
    // SUM(A2:A3) spans the block and shows whether a range grows or moves.
    fixture::MiniBook mini;
    mini.sheets << qMakePair(
        QString("F"),
        fixture::sheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>titlu</t></is></c></row>"
                          "<row r=\"2\" ht=\"30\" customHeight=\"1\"><c r=\"A2\"><v>1</v></c>"
                          "<c r=\"B2\"><f>A2*10</f><v>10</v></c></row>"
                          "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"B3\"/></row>"
                          "<row r=\"4\"><c r=\"A4\"><f>SUM(A2:A3)</f><v>3</v></c></row>",
                          "<mergeCells count=\"1\"><mergeCell ref=\"A3:B3\"/></mergeCells>"));
    return mini;
}

} // namespace

// Changing a workbook: copies of rows and columns, deleted rows, and a saved
// file that keeps what was not changed.
class WorkbookEditTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // On failure the reader's error is logged and null is returned, so the caller's QVERIFY fails
    // with the reason in the log.
    std::unique_ptr<XlsxWorkbook> open(const QString& path)
    {
        auto book = std::make_unique<XlsxWorkbook>();
        QString error;
        if (!book->open(path, &error)) {
            qWarning() << error;
            return nullptr;
        }
        return book;
    }

    std::unique_ptr<XlsxWorkbook> openMini(const fixture::MiniBook& mini)
    {
        const QString path = m_dir.filePath("mini.xlsx");
        // Each call rewrites the same mini.xlsx.
        return mini.save(path) ? open(path) : nullptr;
    }

    // Saves and opens the saved file.
    std::unique_ptr<XlsxWorkbook> reopen(XlsxWorkbook& book)
    {
        const QString path = m_dir.filePath("saved.xlsx");
        QString error;
        if (!book.save(path, &error)) {
            qWarning() << error;
            return nullptr;
        }
        return open(path);
    }

private Q_SLOTS:
    // insertRowCopies(1, 2, 2, at, 2) inserts two copies of rows 2-3, four rows in all, so the
    // total always ends in row 8. Take at = 2: the copies fill rows 2-5 and the original block
    // moves to 6-7. Because the insertion starts at the range's first row, SUM(A2:A3) grows to
    // A2:A7. With at = 1 the title lands in row 5, so the total only moves, to A6:A7. With at = 4
    // the range is untouched.
    void blockCopies_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("columnA");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("merges");
        QTest::newRow("at the block's top: the total grows")
            << 2 << "titlu|1|2|1|2|1|2"
            << "SUM(A2:A7)" << QStringList{"A3:B3", "A5:B5", "A7:B7"};
        QTest::newRow("below the block: the total stays")
            << 4 << "titlu|1|2|1|2|1|2"
            << "SUM(A2:A3)" << QStringList{"A3:B3", "A5:B5", "A7:B7"};
        QTest::newRow("above the block: it moves") << 1 << "1|2|1|2|titlu|1|2"
                                                   << "SUM(A6:A7)" << QStringList{"A2:B2", "A4:B4", "A7:B7"};
    }

    void blockCopies()
    {
        QFETCH(int, at);
        QFETCH(QString, columnA);
        QFETCH(QString, total);
        QFETCH(QStringList, merges);
        auto book = openMini(blockBook());
        QVERIFY(book);
        QVERIFY(book->insertRowCopies(1, 2, 2, at, 2));
        QCOMPARE(::columnA(*book, 7), columnA);
        QCOMPARE(formula(*book, "A8"), total);
        QCOMPARE(mergeList(*book), merges);
        // each copy's formula points into its own row; heights come along
        const int firstCopy = at == 1 ? 1 : at;
        // firstCopy + 2 is the first row of the second copy. For example, with at = 4 the copies
        // occupy rows 4-5 and 6-7, so B6 must read A6*10 and row 6 must keep the height of 30.
        QCOMPARE(formula(*book, QStringLiteral("B%1").arg(firstCopy + 2)),
                 QStringLiteral("A%1*10").arg(firstCopy + 2));
        QCOMPARE(book->rowHeight(1, firstCopy + 2), 30.0);

        // The moved total and the merges must survive a save and reopen, not just exist in memory.
        auto saved = reopen(*book);
        QVERIFY(saved);
        QCOMPARE(formula(*saved, "A8"), total);
        QCOMPARE(mergeList(*saved), merges);
    }

    void columnBlockCopies()
    {
        auto book = open(fixturePath("columns.xlsx"));
        QVERIFY(book);
        // Columns B-C are copied once in front of themselves, so the originals move to D-E and the
        // next column moves to F. The widths show each copy carries its source column's width: 25
        // for B and D, 14 for C.
        QVERIFY(book->insertColumnCopies(1, 2, 2, 2, 1));
        QCOMPARE(text(*book, "B6") + "|" + text(*book, "C6") + "|" + text(*book, "D6") + "|" +
                     text(*book, "E6") + "|" + text(*book, "F6"),
                 QString("Nume|[TITLU1]|Nume|[TITLU1]|Total"));
        QCOMPARE(formula(*book, "F7"), QString("SUM(E7:E7)"));
        QCOMPARE(book->columnWidth(1, 2), 25.0);
        QCOMPARE(book->columnWidth(1, 3), 14.0);
        QCOMPARE(book->columnWidth(1, 4), 25.0);
        QCOMPARE(book->columnWidth(1, 6), 10.0);
        QVERIFY(reopen(*book));
    }

    void deleteRows()
    {
        auto book = open(fixturePath("list_template.xlsx"));
        QVERIFY(book);
        // Removes rows 4 and 5 of sheet 1. The rows below move up by two, and the next checks
        // follow that shift into formulas on both sheets and into the defined names.
        QVERIFY(book->deleteRows(1, 4, 2));
        QCOMPARE(text(*book, "A4"), QString("%NRCRT"));
        QCOMPARE(text(*book, "A5"), QString("Total"));
        // merged cells of the deleted rows go, the others stay
        QCOMPARE(mergeList(*book), QStringList{"A1:E1"});
        QCOMPARE(formula(*book, "C5"), QString("SUM(C4:C4)"));
        QCOMPARE(formula(*book, "E5"), QString("SUM(E4:E4)"));
        QCOMPARE(formula(*book, "A1", 2), QString("SUM(Lista!C4:C4)"));
        QCOMPARE(formula(*book, "B1", 2), QString("Lista!A6"));
        // Defined names are adjusted like formulas, down to #REF! for the print titles.
        QVERIFY(book->definedNames().contains("_xlnm.Print_Titles='Lista'!#REF!"));
        QVERIFY(book->definedNames().contains("_xlnm.Print_Area='Lista'!$A$1:$E$6"));

        // Row 4 is now the whole of C4:C4, so deleting it collapses the total's reference to
        // #REF!, and the total itself moves up to row 4.
        QVERIFY(book->deleteRows(1, 4, 1));
        QCOMPARE(formula(*book, "C4"), QString("SUM(#REF!)"));
        QVERIFY(reopen(*book));
    }

    void formatsOfTheRowFollow()
    {
        // conditional formats and validations of the copied row cover the copies
        const QString path = m_dir.filePath("formats.xlsx");
        {
            auto book = open(fixturePath("list_template.xlsx"));
            QVERIFY(book);
            // Row 6 is copied twice at its own place, so rows 6-8 all hold it. The formatting and
            // validation ranges that covered row 6 therefore extend to row 8.
            QVERIFY(book->insertRowCopies(1, 6, 1, 6, 2));
            QVERIFY(book->save(path, nullptr));
        }
        // The raw worksheet XML is searched, so the expected strings must match the writer's exact
        // output, including escapes such as &gt;.
        const QByteArray sheet = entries(path).value("xl/worksheets/sheet1.xml");
        QVERIFY(sheet.contains("<conditionalFormatting sqref=\"A6:E8\">"));
        QVERIFY(sheet.contains("<formula>$C6&gt;100</formula>"));
        QVERIFY(sheet.contains("sqref=\"C6:C8\""));
        QVERIFY(sheet.contains("<dimension ref=\"A1:F10\"/>"));
    }

    void untouchedPartsKeepTheirBytes()
    {
        const QString source = fixturePath("list_template.xlsx");
        const QMap<QString, QByteArray> before = entries(source);
        QVERIFY(before.size() > 5);

        auto book = open(source);
        QVERIFY(book);
        const QString same = m_dir.filePath("same.xlsx");
        QVERIFY(book->save(same, nullptr));
        // Saving with no edits must reproduce every entry byte for byte.
        QCOMPARE(entries(same), before);

        QVERIFY(book->setText(1, 2, 2, "Vale"));
        const QString changed = m_dir.filePath("changed.xlsx");
        QVERIFY(book->save(changed, nullptr));
        const QMap<QString, QByteArray> after = entries(changed);
        QCOMPARE(after.keys(), before.keys());
        for (const QString& name : before.keys()) {
            // the changed sheet, the sheet whose formulas must be computed
            // again, and the workbook asking for that
            const bool rewritten = name == "xl/worksheets/sheet1.xml" || name == "xl/worksheets/sheet2.xml" ||
                                   name == "xl/workbook.xml";
            // The != makes the check fail both for a rewritten part that kept its bytes and for an
            // untouched part that changed.
            QVERIFY2((after[name] == before[name]) != rewritten, qPrintable(name));
        }
    }

    void staleResultsAreComputedAgain()
    {
        // a calculation chain lists formula cells by their old places
        fixture::MiniBook mini = blockBook();
        mini.extraParts << qMakePair(
            QString("xl/calcChain.xml"),
            QByteArray("<calcChain xmlns=\"http://schemas.openxmlformats.org/"
                       "spreadsheetml/2006/main\"><c r=\"B2\" i=\"1\"/></calcChain>"));
        mini.extraRelationships = "<Relationship Id=\"rIdC\" Type=\"http://schemas.openxmlformats.org/"
                                  "officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/>";
        // and a formula of another sheet depends on a cell that changes
        mini.sheets << qMakePair(QString("G"), fixture::sheetXml("<row r=\"1\"><c r=\"A1\"><f>F!A2*2</f>"
                                                                 "<v>2</v></c></row>"));
        auto book = openMini(mini);
        QVERIFY(book);
        // Before any edit, A4 holds the cached result 3 of SUM(A2:A3).
        QCOMPARE(book->cell(1, 4, 1).number, 3.0);
        QVERIFY(book->setNumber(1, 2, 1, 7));
        // After A2 is set to 7, row 2 is copied once at row 2. The old row 2 moves to row 3 and
        // the total to row 5.
        QVERIFY(book->insertRowCopies(1, 2, 1, 2, 1));
        const QString path = m_dir.filePath("recalc.xlsx");
        QVERIFY(book->save(path, nullptr));
        const QMap<QString, QByteArray> saved = entries(path);
        // A calculation chain would name cells by places they no longer occupy. Save therefore
        // drops both the part and its relationship and asks for a full recalculation on load
        // instead.
        QVERIFY(!saved.contains("xl/calcChain.xml"));
        QVERIFY(!saved.value("xl/_rels/workbook.xml.rels").contains("calcChain"));
        QVERIFY(saved.value("xl/workbook.xml").contains("fullCalcOnLoad=\"1\""));
        auto again = open(path);
        QVERIFY(again);
        // The moved total is still a formula, but its stored result has been dropped rather than
        // left stale.
        QVERIFY(again->cell(1, 5, 1).isFormula);
        QVERIFY(again->cell(1, 5, 1).isEmpty());
        // Sheet G's reference follows F's old row 2 to row 3. G's cached value is dropped too,
        // because it depended on a changed cell.
        QCOMPARE(again->formula(2, 1, 1), QString("F!A3*2"));
        QVERIFY(again->cell(2, 1, 1).isEmpty());
    }

    void sharedFormulas()
    {
        fixture::MiniBook mini;
        mini.sheets << qMakePair(
            QString("F"),
            fixture::sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\">"
                              "<f t=\"shared\" ref=\"B1:B3\" si=\"0\">A1*2</f><v>2</v></c></row>"
                              "<row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\">"
                              "<f t=\"shared\" si=\"0\"/><v>4</v></c></row>"
                              "<row r=\"3\"><c r=\"A3\"><v>3</v></c><c r=\"B3\">"
                              "<f t=\"shared\" si=\"0\"/><v>6</v></c></row>"));
        auto book = openMini(mini);
        QVERIFY(book);
        // B3 only shares the master formula, yet its cached 6 is still read.
        QCOMPARE(book->cell(1, 3, 2).number, 6.0);
        // Copying row 2 at row 2 moves the old row 3 to row 4. The expected A1*2 through A4*2 show
        // that each sharing cell's formula is worked out from the master A1*2 by its row offset,
        // and stays correct after the move.
        QVERIFY(book->insertRowCopies(1, 2, 1, 2, 1));
        QCOMPARE(formula(*book, "B1") + "|" + formula(*book, "B2") + "|" + formula(*book, "B3") + "|" +
                     formula(*book, "B4"),
                 QString("A1*2|A2*2|A3*2|A4*2"));
    }

    void refusedEdits_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("times");
        // The fixture has two sheets, as the deleteRows test's reads of sheet 2 show, and the grid
        // ends at row 1048576. The last case asks for 1048570 copies at row 1, which would push
        // row 8 and the rows after it past that limit.
        QTest::newRow("no such sheet") << 3 << 1 << 1 << 1;
        QTest::newRow("row 0") << 1 << 0 << 1 << 1;
        QTest::newRow("past the grid") << 1 << 1 << 1048577 << 1;
        QTest::newRow("pushes rows off the grid") << 1 << 1 << 1 << 1048570;
    }

    void refusedEdits()
    {
        QFETCH(int, sheet);
        QFETCH(int, first);
        QFETCH(int, at);
        QFETCH(int, times);
        auto book = open(fixturePath("list_template.xlsx"));
        QVERIFY(book);
        QString error;
        QVERIFY(!book->insertRowCopies(sheet, first, 1, at, times, &error));
        QVERIFY(!error.isEmpty());
        // A refused call must leave the sheet as it was, so A8 still holds its original text.
        QCOMPARE(text(*book, "A8"), QString("Intocmit"));
    }
};

ZAVOK_TEST(WorkbookEditTest)
#include "workbook_edit_test.moc"
