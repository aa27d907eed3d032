/*
 * Fills the program's xlsx templates from a query and checks the saved report cell by cell. People
 * builds a table with register-style field types; model() opens a TExportXLSModel that writes into
 * m_home and records every opened path. finish() saves the report without opening it, reads it
 * back with XlsxWorkbook and deletes the file. Tests cover the repeated #DBF row with its
 * formulas, merges and formats, marker replacement, sheet choice, column copies, and how
 * Rap<n>.xlsx names are chosen around lock files.
 */
#include "../dbase/fixture.h"
#include "common/export_xls_model.h"
#include "dbase/query.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

#include <QTemporaryDir>

using common::TExportXLSModel;
using dbase::FieldSpec;
using sheets::CellRange;

namespace {

// ZAVOK_FIXTURES is a compile-time path to the test data folder.
QString fixturePath(const QString& name)
{
    return QStringLiteral(ZAVOK_FIXTURES "/sheets/") + name;
}

// The text of a cell as a clerk reads it.
QString text(const sheets::XlsxWorkbook& book, const QString& cell, int sheet = 1)
{
    // An unparsable cell name yields "?", so a wrong name shows up in the failed comparison.
    const auto pos = sheets::parseCellName(cell);
    return pos ? book.cell(sheet, pos->row, pos->column).toText() : QStringLiteral("?");
}

QString formula(const sheets::XlsxWorkbook& book, const QString& cell, int sheet = 1)
{
    // Returns the formula text as stored, without a leading '='.
    const auto pos = sheets::parseCellName(cell);
    return book.formula(sheet, pos->row, pos->column);
}

// A people table with the field types a register query returns.
struct People : fixture::Folder
{
    explicit People(const QList<QVariantList>& rows)
    {
        // Numbers with width and decimals, text, and a date, matching what a register query
        // returns.
        QVERIFY(db.createTable("Oameni", {FieldSpec::number("RAND", 6), FieldSpec::text("NUME", 40),
                                          FieldSpec::number("SUPRAF", 12, 2), FieldSpec::date("DATAN"),
                                          FieldSpec::text("CNP", 13)}));
        for (const QVariantList& r : rows) {
            QVERIFY2(db.exec("INSERT INTO OAMENI (RAND, NUME, SUPRAF, DATAN, CNP) VALUES (?, ?, ?, ?, ?)", r),
                     qPrintable(db.lastError()));
        }
    }
    dbase::Query select()
    {
        // Ordered by RAND so records fill the template rows in that order.
        dbase::Query q = db.query("SELECT RAND, NUME, SUPRAF, DATAN, CNP FROM OAMENI ORDER BY RAND");
        q.exec();
        return q;
    }
};

} // namespace

// Filling the program's templates: markers, the repeated row, the report's
// file name and its opening.
class ExportXlsModelTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Paths the model hands to its opener.
    QStringList m_opened;

    std::unique_ptr<TExportXLSModel> model()
    {
        return std::make_unique<TExportXLSModel>(m_home.path(),
                                                 [this](const QString& path) { m_opened << path; });
    }

    // Saves the report and reads it back.
    std::unique_ptr<sheets::XlsxWorkbook> finish(TExportXLSModel& m)
    {
        QString error;
        // Passing false saves without opening, so m_opened is unchanged.
        if (!m.FinishReport(false, &error)) {
            qWarning() << error;
            return nullptr;
        }
        auto book = std::make_unique<sheets::XlsxWorkbook>();
        if (!book->open(m.lastReportPath(), &error)) {
            qWarning() << error;
            return nullptr;
        }
        // Deleted after reading so the next report can take the same Rap name.
        QFile::remove(m.lastReportPath());
        return book;
    }

private Q_SLOTS:
    // QtTest runs init before every test slot.
    void init() { m_opened.clear(); }

    void fillsOneRowPerRecord()
    {
        // The rows mix a zero area, a null date, the date 1899-12-30 and a null CNP.
        People people({{1, "Popa Ion", 12.5, "2001-02-03", "1800101123456"},
                       {2, "Popa Ana", 0, QVariant(), "0012"},
                       {3, "Popa Dan", 3, "1899-12-30", QVariant()}});
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("list_template.xlsx")));
        dbase::Query q = people.select();
        QString error;
        QVERIFY2(m->FillFromDataset(q, &error), qPrintable(error));
        auto book = finish(*m);
        QVERIFY(book);

        // The template row 6 is replaced by three record rows, 6 to 8.
        QCOMPARE(text(*book, "A6") + "|" + text(*book, "A7") + "|" + text(*book, "A8"), QString("1|2|3"));
        QCOMPARE(text(*book, "B7"), QString("Popa Ana"));
        // what stood below the template row follows the last record
        QCOMPARE(text(*book, "A9"), QString("Total"));
        QCOMPARE(text(*book, "A10"), QString("Intocmit"));
        // Rows after the template row move down by two: Total goes from 7 to 9 and Intocmit from 8
        // to 10.
        QCOMPARE(book->lastRow(1), 10);
        // the #DBF marker is gone with the template row
        QVERIFY(book->cell(1, 6, 6).isEmpty());
        QVERIFY(book->cell(1, 9, 6).isEmpty());

        // numbers as numbers, 0 as an empty cell
        QCOMPARE(book->cell(1, 6, 3).kind, sheets::CellValue::Number);
        QCOMPARE(book->cell(1, 6, 3).number, 12.5);
        // Row 7's area of 0 is written as an empty cell.
        QVERIFY(book->cell(1, 7, 3).isEmpty());
        // dates as serial numbers shown as dates; the empty date stays empty
        QCOMPARE(book->cell(1, 6, 4).number, 36925.0);
        QVERIFY(book->cell(1, 6, 4).isDate);
        QCOMPARE(text(*book, "D6"), QString("03.02.2001"));
        QVERIFY(book->cell(1, 7, 4).isEmpty());
        QVERIFY(book->cell(1, 8, 4).isEmpty());
        // the copies keep the template's formats and height
        QCOMPARE(book->styleIndex(1, 8, 3), book->styleIndex(1, 6, 3));
        QCOMPARE(book->rowHeight(1, 8), 21.0);
    }

    void textFieldsStayText()
    {
        // a code that looks like a number keeps its leading zeros
        People people({{1, "0012", 1, QVariant(), "0012"}});
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("list_template.xlsx")));
        dbase::Query q = people.select();
        QVERIFY(m->FillFromDataset(q));
        auto book = finish(*m);
        QVERIFY(book);
        QCOMPARE(book->cell(1, 6, 2).kind, sheets::CellValue::Text);
        QCOMPARE(text(*book, "B6"), QString("0012"));
    }

    void formulasFollowTheRows()
    {
        People people({{1, "A", 1, QVariant(), QVariant()},
                       {2, "B", 2, QVariant(), QVariant()},
                       {3, "C", 3, QVariant(), QVariant()}});
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("list_template.xlsx")));
        dbase::Query q = people.select();
        QVERIFY(m->FillFromDataset(q));
        auto book = finish(*m);
        QVERIFY(book);
        // the template row's own formula moves with each copy
        QCOMPARE(formula(*book, "E6") + "|" + formula(*book, "E8"), QString("C6*2|C8*2"));
        // totals over the template row grow over the filled rows
        QCOMPARE(formula(*book, "C9"), QString("SUM(C6:C8)"));
        QCOMPARE(formula(*book, "E9"), QString("SUM(E5:E8)"));
        QCOMPARE(formula(*book, "A1", 2), QString("SUM(Lista!C6:C8)"));
        QCOMPARE(formula(*book, "B1", 2), QString("Lista!A10"));
        QCOMPARE(formula(*book, "C1", 2), QString("SUM('Lista'!$A$1:$A$3)"));
        QVERIFY(book->definedNames().contains("_xlnm.Print_Area='Lista'!$A$1:$E$10"));
        QVERIFY(book->definedNames().contains("_xlnm.Print_Titles='Lista'!$4:$5"));
        // merged title and header cells stay where they were
        const QList<CellRange> merges = book->mergedRanges(1);
        // All five merges stay, at the same addresses above the filled rows.
        QCOMPARE(merges.size(), 5);
        QVERIFY(merges.contains(*sheets::parseRange(u"A4:A5")));
        QVERIFY(merges.contains(*sheets::parseRange(u"B4:C4")));
    }

    void emptyQueryRemovesTheTemplateRow()
    {
        // With no records the template row is removed, and Total and Intocmit move up one row.
        People people({});
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("list_template.xlsx")));
        dbase::Query q = people.select();
        QVERIFY(m->FillFromDataset(q));
        auto book = finish(*m);
        QVERIFY(book);
        QCOMPARE(text(*book, "A6"), QString("Total"));
        QCOMPARE(text(*book, "A7"), QString("Intocmit"));
    }

    void lastMarkedRowWins()
    {
        // two_marked.xlsx marks rows 1 and 2; the records fill from row 2.
        People people({{1, "Ion", 1, QVariant(), QVariant()}, {2, "Ana", 1, QVariant(), QVariant()}});
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("two_marked.xlsx")));
        dbase::Query q = people.select();
        QVERIFY(m->FillFromDataset(q));
        auto book = finish(*m);
        QVERIFY(book);
        // the first marked row loses its marker and keeps its field marker
        QCOMPARE(text(*book, "B1"), QString("#NUME"));
        // Column 3 of row 1 held the losing #DBF marker, which is cleared.
        QVERIFY(book->cell(1, 1, 3).isEmpty());
        QCOMPARE(text(*book, "B2") + "|" + text(*book, "B3"), QString("Ion|Ana"));
        // only the first "#DBF" of a row is the marker
        QCOMPARE(text(*book, "D2"), QString("#DBF"));
        QCOMPARE(text(*book, "A4"), QString("Sub"));
    }

    // Row names tell the rule under test; each case replaces one marker with "Vale" and reads one
    // cell.
    void replaceMarker_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("expected");
        QTest::newRow("any case") << "#LOCALIT"
                                  << "B2"
                                  << "Vale";
        QTest::newRow("marker must fill the cell") << "#LOCALIT"
                                                   << "C2"
                                                   << "Localitatea #LOCALIT";
        QTest::newRow("blanks around the cell's text") << "#suma"
                                                       << "D2"
                                                       << "Vale";
    }

    void replaceMarker()
    {
        QFETCH(QString, marker);
        QFETCH(QString, cell);
        QFETCH(QString, expected);
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("list_template.xlsx")));
        QVERIFY(m->ReplaceMarker(marker, "Vale"));
        auto book = finish(*m);
        QVERIFY(book);
        QCOMPARE(text(*book, cell), expected);
    }

    void replaceMarkerNumber()
    {
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("list_template.xlsx")));
        // The test expects 12345 to land as the number 1.2345, that is 12345 / 10000.
        QVERIFY(m->ReplaceMarkerNumber("#SUMA", 12345));
        auto book = finish(*m);
        QVERIFY(book);
        QCOMPARE(book->cell(1, 2, 4).kind, sheets::CellValue::Number);
        QCOMPARE(book->cell(1, 2, 4).number, 1.2345);
    }

    void selectSheet()
    {
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("values.xlsx")));
        // the template opens on sheet 1 whatever sheet it was saved on
        QCOMPARE(m->currentSheet(), 1);
        // After SelectSheet(3) the current sheet stays 2, and the marker below is replaced only on
        // that sheet.
        m->SelectSheet(2);
        m->SelectSheet(3);
        QCOMPARE(m->currentSheet(), 2);
        QVERIFY(m->ReplaceMarker("text", "scris"));
        auto book = finish(*m);
        QVERIFY(book);
        QCOMPARE(text(*book, "A1", 2), QString("scris"));
        QCOMPARE(text(*book, "A1", 1), QString("prima foaie"));
    }

    void columnCopies()
    {
        // one value column per condition, titles written into the copies
        People people({{1, "Ion", 4, QVariant(), QVariant()}});
        auto m = model();
        QVERIFY(m->OpenTemplate(fixturePath("columns.xlsx")));
        // Two copies of column 3 make C to E the value columns and push the Total column from D to
        // F.
        QVERIFY(m->InsertColumnCopy(3, 2));
        for (int i = 1; i <= 3; ++i) {
            // Written after the copies: row 6 gets titles, and row 7 gets #SUPRAF in C and #RAND
            // in D and E, so D7 reads the RAND of 1.
            QVERIFY(m->WriteCell(6, 2 + i, QStringLiteral("[TITLU%1]").arg(i)));
            QVERIFY(m->WriteCell(7, 2 + i, i == 1 ? QString("#SUPRAF") : QString("#RAND")));
        }
        QVERIFY(m->ReplaceMarker("[TITLU2]", "Rand"));
        dbase::Query q = people.select();
        QVERIFY(m->FillFromDataset(q));
        auto book = finish(*m);
        QVERIFY(book);
        QCOMPARE(text(*book, "C6") + "|" + text(*book, "D6") + "|" + text(*book, "F6"),
                 QString("[TITLU1]|Rand|Total"));
        QCOMPARE(text(*book, "C7") + "|" + text(*book, "D7"), QString("4|1"));
        QCOMPARE(formula(*book, "F7"), QString("SUM(C7:E7)"));
        // The copies take the width 14 of column 3, while the shifted Total column keeps 10.
        QCOMPARE(book->columnWidth(1, 4), 14.0);
        QCOMPARE(book->columnWidth(1, 5), 14.0);
        QCOMPARE(book->columnWidth(1, 6), 10.0);
    }

    void finishReport()
    {
        auto m = model();
        QString error;
        // With no template open, both calls fail with the same message.
        QVERIFY(!m->FinishReport(true, &error));
        QCOMPARE(error, QString("There is no open file"));
        QVERIFY(!m->ReplaceMarker("#X", "y", &error));
        QCOMPARE(error, QString("There is no open file"));

        // A missing template leaves the model closed.
        QVERIFY(!m->OpenTemplate(fixturePath("missing.xlsx")));
        QVERIFY(!m->isOpened());
        QVERIFY(m->OpenTemplate(fixturePath("list_template.xlsx")));
        QVERIFY(m->isOpened());
        // Passing true opens the report; saving closes the model and names the report Rap0 in the
        // home folder.
        QVERIFY(m->FinishReport(true, &error));
        QVERIFY(!m->isOpened());
        const QString first = m_home.filePath("Rap0.xlsx");
        QCOMPARE(m->lastReportPath(), first);
        QCOMPARE(m_opened, QStringList{first});

        // the report still open in the spreadsheet program keeps its name
        QVERIFY(fixture::writeFile(m_home.filePath(".~lock.Rap0.xlsx#"), "lock"));
        QVERIFY(m->OpenTemplate(fixturePath("list_template.xlsx")));
        QVERIFY(m->FinishReport(false, &error));
        QCOMPARE(m->lastReportPath(), m_home.filePath("Rap1.xlsx"));
        QCOMPARE(m_opened.size(), 1);

        // once closed, its name is taken again
        QFile::remove(m_home.filePath(".~lock.Rap0.xlsx#"));
        // With the lock gone, Rap0 is free again, and no Rap0.xlsx exists after the call.
        QCOMPARE(TExportXLSModel::FreeReportName(m_home.path()), first);
        QVERIFY(!QFile::exists(first));
        QFile::remove(m_home.filePath("Rap1.xlsx"));
    }

    void noFreeName()
    {
        QTemporaryDir dir;
        // Rap0 to Rap100 all exist with lock files, so no name is free.
        for (int n = 0; n <= 100; ++n) {
            QVERIFY(fixture::writeFile(dir.filePath(QStringLiteral("Rap%1.xlsx").arg(n)), "x"));
            QVERIFY(fixture::writeFile(dir.filePath(QStringLiteral(".~lock.Rap%1.xlsx#").arg(n)), "x"));
        }
        QCOMPARE(TExportXLSModel::FreeReportName(dir.path()), QString());
        TExportXLSModel m(dir.path(), [this](const QString& path) { m_opened << path; });
        QVERIFY(m.OpenTemplate(fixturePath("list_template.xlsx")));
        QString error;
        // The failure names Rap100.xlsx, closes the model and opens nothing.
        QVERIFY(!m.FinishReport(true, &error));
        QVERIFY(error.contains("Rap100.xlsx"));
        QVERIFY(!m.isOpened());
        QVERIFY(m_opened.isEmpty());
    }
};

// Registers the class with the test registry; the moc include serves the in-file Q_OBJECT.
ZAVOK_TEST(ExportXlsModelTest)
#include "export_xls_model_test.moc"
