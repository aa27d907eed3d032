/*
 * Checks what XlsxWorkbook, and the reader that sheets::openXlsx returns, give back for a fixture
 * file and for MiniBook packages written with unusual markup, and that edited values survive a
 * save and reopen. Cells are addressed as sheet, row and column, all 1-based. The returned values
 * expose a kind, text, number and flags such as isDate and isFormula. cellDump covers
 * sheets::dumpCells, which turns one sheet, chosen by name, by number or as the active sheet, into
 * tab-separated lines.
 */
#include "mini_book.h"
#include "sheets/cell_dump.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using sheets::CellValue;
using sheets::XlsxWorkbook;

namespace {

QString fixturePath(const QString& name)
{
    return QStringLiteral(ZAVOK_FIXTURES "/sheets/") + name;
}

} // namespace

// What imports and the sheet command read from a workbook.
class WorkbookReadTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Both the save error and the open error are logged before null is returned.
    std::unique_ptr<XlsxWorkbook> openMini(const fixture::MiniBook& mini)
    {
        const QString path = m_dir.filePath("mini.xlsx");
        QString error;
        if (!mini.save(path, &error)) {
            qWarning() << error;
            return nullptr;
        }
        auto book = std::make_unique<XlsxWorkbook>();
        if (!book->open(path, &error)) {
            qWarning() << error;
            return nullptr;
        }
        return book;
    }

private Q_SLOTS:
    void sheetsAndValues()
    {
        auto reader = sheets::openXlsx(fixturePath("values.xlsx"), nullptr);
        QVERIFY(reader);
        QCOMPARE(reader->sheetNames(), QStringList({"Prima", "Valori"}));
        QCOMPARE(reader->activeSheet(), 2);
        QCOMPARE(reader->lastRow(2), 500);
        QCOMPARE(reader->lastColumn(2), 5);
        // A sheet number past the last one, here 3 of 2, reports 0 rows rather than failing.
        QCOMPARE(reader->lastRow(3), 0);

        QCOMPARE(reader->cell(2, 1, 1).text, QString("text"));
        QCOMPARE(reader->cell(2, 1, 3).number, 12.5);
        QCOMPARE(reader->cell(2, 1, 4).kind, CellValue::Boolean);
        QCOMPARE(reader->cell(2, 2, 1).text, QString::fromUtf8("Şerban Ţuţu"));
        QCOMPARE(reader->cell(2, 3, 1).text, QString("linia 1\nlinia 2"));
        // a date is its serial number with a date format; a percentage is not a date
        QVERIFY(reader->cell(2, 2, 2).isDate);
        // The date serial is shown as day.month.year.
        QCOMPARE(reader->cell(2, 2, 2).toText(), QString("02.05.2010"));
        QVERIFY(!reader->cell(2, 2, 3).isDate);
        QVERIFY(reader->cell(2, 1, 5).isFormula);
        // A cell outside the used area reads as empty.
        QVERIFY(reader->cell(2, 9, 9).isEmpty());
    }

    void storedForms()
    {
        // shared texts with runs, escaped characters, a namespace prefix,
        // cells without their reference, formula results of every type
        fixture::MiniBook mini;
        // The runs of the second item join into "doi", and its phonetic rPh text is left out. In
        // the third item, _x000D_ gives a carriage return, and _x005F_ stands for an underscore,
        // so the _x0041_ after it stays literal.
        mini.sharedStrings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<si><t>unu</t></si>"
                             "<si><r><t>do</t></r><r><rPr><b/></rPr><t>i</t></r><rPh><t>x</t></rPh></si>"
                             "<si><t>a_x000D_b_x005F_x0041_</t></si></sst>";
        // The first row has no r attributes, so its cells take A1, B1, C1 and D1 in order. The
        // next row is numbered 3, so row 2 is left empty.
        mini.sheets << qMakePair(
            QString("F"),
            QByteArray("<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<x:sheetData><x:row><x:c t=\"s\"><x:v>0</x:v></x:c><x:c t=\"s\"><x:v>1</x:v></x:c>"
                       "<x:c t=\"s\"><x:v>2</x:v></x:c><x:c t=\"s\"><x:v>9</x:v></x:c></x:row>"
                       "<x:row r=\"3\"><x:c r=\"B3\" t=\"str\"><x:f>A1&amp;\"!\"</x:f><x:v>unu!</x:v></x:c>"
                       "<x:c r=\"C3\"><x:f>1+1</x:f><x:v>2</x:v></x:c>"
                       "<x:c r=\"D3\" t=\"e\"><x:f>1/0</x:f><x:v>#DIV/0!</x:v></x:c>"
                       "<x:c r=\"E3\" t=\"b\"><x:v>1</x:v></x:c>"
                       "<x:c r=\"F3\" t=\"d\"><x:v>2010-05-02T12:00:00</x:v></x:c></x:row>"
                       "</x:sheetData></x:worksheet>"));
        auto book = openMini(mini);
        QVERIFY(book);
        QCOMPARE(book->cell(1, 1, 1).text, QString("unu"));
        QCOMPARE(book->cell(1, 1, 2).text, QString("doi"));
        QCOMPARE(book->cell(1, 1, 3).text, QString("a\rb_x0041_"));
        QVERIFY(book->cell(1, 1, 4).isEmpty()); // an index past the table
        QCOMPARE(book->cell(1, 3, 2).text, QString("unu!"));
        QCOMPARE(book->cell(1, 3, 3).number, 2.0);
        QCOMPARE(book->cell(1, 3, 4).kind, CellValue::Error);
        QCOMPARE(book->cell(1, 3, 4).toText(), QString("#DIV/0!"));
        QCOMPARE(book->cell(1, 3, 5).toText(), QString("TRUE"));
        // The t="d" ISO date becomes the serial 40300.5, with noon adding the half day, and is
        // flagged as a date.
        QCOMPARE(book->cell(1, 3, 6).number, 40300.5);
        QVERIFY(book->cell(1, 3, 6).isDate);

        // written back with the prefix the file uses
        QVERIFY(book->setText(1, 2, 1, "nou"));
        // Afterwards rows 3 and 4 both hold row 3. A1 lies above the insertion, so A1&"!" stays
        // unchanged in both.
        QVERIFY(book->insertRowCopies(1, 3, 1, 3, 1));
        const QString path = m_dir.filePath("prefixed.xlsx");
        QVERIFY(book->save(path, nullptr));
        XlsxWorkbook again;
        QVERIFY(again.open(path, nullptr));
        QCOMPARE(again.cell(1, 2, 1).text, QString("nou"));
        QCOMPARE(again.formula(1, 3, 2), QString("A1&\"!\""));
        QCOMPARE(again.formula(1, 4, 3), QString("1+1"));
    }

    void textsKeepWhatXmlCannotHold()
    {
        XlsxWorkbook book;
        QVERIFY(book.open(fixturePath("values.xlsx"), nullptr));
        // Leading and trailing spaces, a tab, a CR, a control character and a literal _x0041_ must
        // all be escaped or preserved by the writer to come back unchanged.
        const QString odd = QString(" tab\tCR\r") + QChar(0x01) + "_x0041_ ";
        QVERIFY(book.setText(1, 1, 1, odd));
        QVERIFY(book.setText(1, 2, 1, QString(40000, u'x')));
        const QString path = m_dir.filePath("odd.xlsx");
        QVERIFY(book.save(path, nullptr));
        XlsxWorkbook again;
        QVERIFY(again.open(path, nullptr));
        QCOMPARE(again.cell(1, 1, 1).text, odd);
        // The 40000 characters come back cut to 32767.
        QCOMPARE(again.cell(1, 2, 1).text.size(), 32767);
    }

    void cellDump()
    {
        auto reader = sheets::openXlsx(fixturePath("values.xlsx"), nullptr);
        QVERIFY(reader);
        QStringList lines;
        QString error;
        // "valori" selects the sheet listed as "Valori", so names match without regard to case.
        // Line breaks in a cell appear as the two characters \n, and the last line is the last
        // filled cell, C500.
        QVERIFY(sheets::dumpCells(*reader, "valori", &lines, &error));
        QCOMPARE(lines.first(), QString("A1\ttext"));
        QVERIFY(lines.contains("B2\t02.05.2010"));
        QVERIFY(lines.contains("A3\tlinia 1\\nlinia 2"));
        QCOMPARE(lines.last(), QString("C500\tdeparte"));
        lines.clear();
        QVERIFY(sheets::dumpCells(*reader, {}, &lines, &error)); // the active sheet
        QCOMPARE(lines.first(), QString("A1\ttext"));
        lines.clear();
        // A bare number picks the sheet by position.
        QVERIFY(sheets::dumpCells(*reader, "1", &lines, &error));
        QCOMPARE(lines, QStringList{"A1\tprima foaie"});
        // A sheet number that does not exist fails, and the error names it.
        QVERIFY(!sheets::dumpCells(*reader, "3", &lines, &error));
        QVERIFY(error.contains("3"));
    }
};

ZAVOK_TEST(WorkbookReadTest)
#include "workbook_read_test.moc"
