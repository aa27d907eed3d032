/*
 * Tests the XLS workbook reader against two fixture files written by different programs, and
 * against streams built record by record with the biff_builder helpers. Fixture tests get their
 * readers through book(), which opens each file once and keeps the reader in m_books. They compare
 * sheet shape and every cell listed by expectedCells(). Built streams cover shared strings split
 * over CONTINUE records, code pages, the 1904 date system and assorted sheet records, plus damaged
 * inputs that must fail with an error containing a given fragment. The last tests cut and corrupt
 * a real stream and require an error message instead of a crash.
 */
#include "biff_builder.h"
#include "sheets/cell_dump.h"
#include "sheets/ole_stream.h"
#include "sheets/xls_formats.h"
#include "sheets/xls_reader.h"
#include "test_registry.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <map>

using namespace biffbuild;
using sheets::CellValue;
using sheets::WorkbookReader;

namespace {

// Mirrors long_text() of tests/fixtures/make_xls_fixtures.py.
QString longText(int i)
{
    // The word is picked by the parity of i and repeated 5 + (7i mod 23) times after a zero-padded
    // three-digit index. For example, i = 3 gives "003 " followed by the second word 26 times.
    const QString word = i % 2 == 0 ? QStringLiteral("Câmpia îi â ") : QStringLiteral("Ştefăneşti ţară ");
    return QStringLiteral("%1 ").arg(i, 3, 10, QLatin1Char('0')) + word.repeated(5 + (i * 7) % 23);
}

QString fixture(const QString& name)
{
    // ZAVOK_FIXTURES is joined to "/" by literal concatenation, so it must expand to a string
    // literal.
    return QStringLiteral(ZAVOK_FIXTURES "/") + name;
}

// Reads the workbook stream out of the registru.xls container. On failure it only warns and
// returns an empty array, so the caller's size check is what fails.
QByteArray fixtureStream()
{
    QByteArray stream;
    QString error;
    if (!sheets::readWorkbookStream(fixture(QStringLiteral("registru.xls")), &stream, &error)) {
        qWarning() << error;
    }
    return stream;
}

// One expected cell. Sheet, row and column are 1-based as the reader takes them, so a record at
// row 0, column 0 is read at (1, 1).
struct Expected
{
    int sheet, row, column;
    CellValue::Kind kind;
    // For dates this is the formatted day, e.g. 40252 is shown as "15.03.2010".
    QString text; // as toText() gives it
    // Compared exactly. It is 0 for text, errors and empty cells, and 1 or 0 for booleans.
    double number;
    bool isDate;
    bool isFormula;
};

// What make_xls_fixtures.py writes, cell by cell.
QList<Expected> expectedCells()
{
    // The helpers fill the fields that follow from the kind, so each list entry gives only
    // coordinates, value and the flags that differ.
    const auto text = [](int sheet, int row, int column, const QString& t, bool formula = false) {
        return Expected{sheet, row, column, CellValue::Text, t, 0, false, formula};
    };
    const auto number = [](int sheet, int row, int column, double n, const QString& shown, bool date = false,
                           bool formula = false) {
        return Expected{sheet, row, column, CellValue::Number, shown, n, date, formula};
    };
    const auto empty = [](int sheet, int row, int column) {
        return Expected{sheet, row, column, CellValue::Empty, QString(), 0, false, false};
    };
    // The entries at sheet 0, sheet 7 (there are six sheets) and row 0 expect Empty. So do the
    // cells just past each sheet's last row or column, such as (4, 61, 1) after the 60 long texts.
    // Reading out of range must give an empty cell, not fail.
    QList<Expected> cells{
        text(1, 1, 1, QStringLiteral("UAT/Comuna")),
        text(1, 1, 3, QStringLiteral("Localitate componentă")),
        text(1, 1, 7, QStringLiteral("Nr.Poziţii")),
        text(1, 2, 1, QStringLiteral("Bârsăneşti")),
        text(1, 2, 2, QStringLiteral("4353540")),
        text(1, 2, 3, QStringLiteral("BÂRSĂNEŞTI")),
        number(1, 2, 4, 1, QStringLiteral("1")),
        text(1, 2, 5, QStringLiteral("20564")),
        number(1, 2, 7, 150, QStringLiteral("150")),
        number(1, 3, 1, -1, QStringLiteral("-1")),
        number(1, 3, 2, 0, QStringLiteral("0")),
        number(1, 3, 3, 536870911, QStringLiteral("536870911")),
        number(1, 3, 4, -536870912, QStringLiteral("-536870912")),
        number(1, 3, 5, 536870912, QStringLiteral("536870912")),
        number(1, 3, 6, 3000000000.0, QStringLiteral("3000000000")),
        number(1, 3, 7, 100, QStringLiteral("100")),

        number(2, 1, 1, 0.1, QStringLiteral("0.1")),
        number(2, 1, 2, 12.5, QStringLiteral("12.5")),
        number(2, 1, 3, 123.45, QStringLiteral("123.45")),
        number(2, 1, 4, -7, QStringLiteral("-7")),
        number(2, 1, 5, 1234567.891, QStringLiteral("1234567.891")),
        number(2, 1, 6, 1e-300, QStringLiteral("1e-300")),
        number(2, 2, 1, 40252, QStringLiteral("15.03.2010"), true),
        number(2, 2, 2, 40968, QStringLiteral("29.02.2012"), true),
        number(2, 2, 3, 40725.5, QStringLiteral("01.07.2011"), true),
        number(2, 2, 4, 42004, QStringLiteral("31.12.2014"), true),
        number(2, 3, 1, 1.5, QStringLiteral("1.5")),
        number(2, 3, 2, 2.25, QStringLiteral("2.25")),
        number(2, 3, 3, 3, QStringLiteral("3")),
        number(2, 3, 4, 0.5, QStringLiteral("0.5")),

        number(3, 1, 1, 21, QStringLiteral("21")),
        number(3, 1, 2, 42, QStringLiteral("42"), false, true),
        {3, 1, 3, CellValue::Boolean, QStringLiteral("TRUE"), 1, false, false},
        text(3, 2, 1, QStringLiteral("Bârlad")),
        text(3, 2, 2, QStringLiteral("Bârlad şi ţară"), true),
        {3, 2, 3, CellValue::Boolean, QStringLiteral("FALSE"), 0, false, false},
        {3, 3, 2, CellValue::Boolean, QStringLiteral("TRUE"), 1, false, true},
        {3, 3, 3, CellValue::Error, QStringLiteral("#N/A"), 0, false, false},
        {3, 4, 2, CellValue::Error, QStringLiteral("#DIV/0!"), 0, false, true},
        text(3, 5, 2, QString(), true),
        text(3, 6, 2, QString(5000, QChar(0x0163)), true),
        number(3, 7, 2, 40179, QStringLiteral("01.01.2010"), true, true),

        text(4, 1, 2, QStringLiteral("Roşu şi negru")),
        text(4, 2, 2, QString(20000, QChar(0x0103))),
        text(4, 3, 2, QString(9000, QChar(0x00EE))),
        empty(4, 61, 1),

        empty(5, 1, 1),

        text(6, 1, 1, QStringLiteral("început")),
        text(6, 1000, 30, QStringLiteral("capăt")),
        empty(6, 1501, 41),

        empty(0, 1, 1),
        empty(7, 1, 1),
        empty(1, 0, 1),
    };
    // Column A of sheet 4 holds longText(0) to longText(59) in rows 1 to 60, which is why shape()
    // expects lastRow 60 there.
    for (int i = 0; i < 60; ++i) {
        cells << text(4, i + 1, 1, longText(i));
    }
    return cells;
}

} // namespace

// Holds one reader per fixture file for the whole run, so each fixture is parsed once however many
// data rows use it.
class XlsReaderTest : public QObject
{
    Q_OBJECT

    std::map<QString, std::unique_ptr<WorkbookReader>> m_books;

    // operator[] inserts a null pointer on first use. A failed open leaves it null, so a later
    // call tries again, and the null return is caught by the caller's QVERIFY.
    const WorkbookReader* book(const QString& file)
    {
        auto& reader = m_books[file];
        if (!reader) {
            QString error;
            reader = sheets::openXls(fixture(file), &error);
            if (!reader) {
                qWarning() << file << error;
            }
        }
        return reader.get();
    }

private Q_SLOTS:
    // registru_lo.xls is registru.xls saved again by LibreOffice: the same
    // workbook in another writer's record layout.
    void shape_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlwt") << QStringLiteral("registru.xls");
        QTest::newRow("LibreOffice") << QStringLiteral("registru_lo.xls");
    }

    void shape()
    {
        QFETCH(QString, file);
        const WorkbookReader* wb = book(file);
        QVERIFY(wb);
        QCOMPARE(wb->sheetCount(), 6);
        QCOMPARE(wb->sheetNames(), QStringList({QStringLiteral("VOLUME"), QStringLiteral("Ţară şi câmp"),
                                                QStringLiteral("Formule"), QStringLiteral("Texte lungi"),
                                                QStringLiteral("Goală"), QStringLiteral("Margine")}));
        // 1-based, so 3 is the sheet "Formule".
        QCOMPARE(wb->activeSheet(), 3);
        // Extents in sheet order. The empty sheet 5 reports 0 rows and 0 columns.
        const QList<int> rows{3, 3, 7, 60, 0, 1000};
        const QList<int> columns{7, 6, 3, 2, 0, 30};
        for (int s = 1; s <= 6; ++s) {
            QCOMPARE(wb->lastRow(s), rows[s - 1]);
            QCOMPARE(wb->lastColumn(s), columns[s - 1]);
        }
        // A sheet number past the count gives 0 instead of an error.
        QCOMPARE(wb->lastRow(7), 0);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("isDate");
        QTest::addColumn<bool>("isFormula");
        for (const QString& file : {QStringLiteral("registru.xls"), QStringLiteral("registru_lo.xls")}) {
            for (const Expected& e : expectedCells()) {
                // LibreOffice keeps no results of formulas it has not computed
                // itself, and turns TRUE, FALSE and #N/A into formulas.
                if (e.sheet == 3 && file.endsWith(QLatin1String("_lo.xls"))) {
                    continue;
                }
                // The row name carries file and coordinates, so a failing row names the cell it
                // checked.
                const QByteArray name =
                    QStringLiteral("%1 %2:%3:%4").arg(file).arg(e.sheet).arg(e.row).arg(e.column).toUtf8();
                QTest::newRow(name.constData()) << file << e.sheet << e.row << e.column << int(e.kind)
                                                << e.text << e.number << e.isDate << e.isFormula;
            }
        }
    }

    void cells()
    {
        QFETCH(QString, file);
        QFETCH(int, sheet);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(bool, isDate);
        QFETCH(bool, isFormula);
        const WorkbookReader* wb = book(file);
        QVERIFY(wb);
        const CellValue cell = wb->cell(sheet, row, column);
        QCOMPARE(int(cell.kind), kind);
        // toText() gives the displayed text, so a date cell is checked both as its serial in
        // number and as its formatted day here.
        QCOMPARE(cell.toText(), text);
        // Exactly, not within QCOMPARE's tolerance for doubles.
        QVERIFY2(cell.number == number, qPrintable(QString::number(cell.number, 'g', 17)));
        QCOMPARE(cell.isDate, isDate);
        QCOMPARE(cell.isFormula, isFormula);
    }

    void dateCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("isDate");
        QTest::newRow("day month year") << QStringLiteral("dd.mm.yyyy") << true;
        // The rows check that a locale prefix in brackets, an uppercase code and a time code count
        // as dates. Letters inside quotes or colour brackets, after a backslash, or after _ and *
        // do not count.
        QTest::newRow("with locale") << QStringLiteral("[$-418]d mmmm yyyy") << true;
        QTest::newRow("time") << QStringLiteral("hh:mm") << true;
        QTest::newRow("year only") << QStringLiteral("YYYY") << true;
        QTest::newRow("general") << QStringLiteral("General") << false;
        QTest::newRow("decimals") << QStringLiteral("#,##0.00") << false;
        QTest::newRow("quoted unit") << QStringLiteral("0.0 \"mp\"") << false;
        QTest::newRow("colour") << QStringLiteral("[Red]0;[Blue]-0") << false;
        QTest::newRow("escaped letter") << QStringLiteral("0\\d") << false;
        QTest::newRow("padding and fill") << QStringLiteral("_m0*y") << false;
        QTest::newRow("scientific") << QStringLiteral("0.00E+00") << false;
    }

    void dateCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, isDate);
        QCOMPARE(sheets::XlsFormats::isDateCode(code), isDate);
    }

    // The ways Excel splits shared strings over CONTINUE records, and a
    // string count far beyond what the records hold.
    void sharedStringsAcrossRecords()
    {
        // Used for the pieces the comments describe as UTF-16.
        const auto wide = [](const QString& t) { return chars(t, true); };
        QList<QByteArray> parts;
        // Compressed characters that go on as UTF-16 after the flag byte.
        parts << u32(6) + u32(0xFFFFFFF0) + u16(6) + u8(0) + QByteArray("C\xE2m", 3);
        // UTF-16 that goes on compressed.
        parts << u8(1) + wide(QStringLiteral("pia")) + u16(9) + u8(1) + wide(QStringLiteral("ţară "));
        // Formatting runs split by the record end: no flag byte before them.
        parts << u8(0) + "mare" + u16(4) + u8(0x09) + u16(2) + wide(QStringLiteral("Roşu")) + u32(0) + u16(2);
        // A phonetic block split the same way.
        parts << u16(1) + u16(3) + u8(0x04) + u32(20) + "Ion" + QByteArray(10, 'x');
        // The characters start in the next record, after its flag byte.
        parts << QByteArray(10, 'y') + u16(6) + u8(0);
        // The sixth string has length 0, which completes the six.
        parts << u8(0) + "Vaslui" + u16(0) + u8(0);
        // Every part boundary is a record boundary: the first part is the shared string record and
        // each later part is its own CONTINUE record.
        QByteArray globals = record(0x00FC, parts[0]);
        for (int i = 1; i < parts.size(); ++i) {
            globals += record(0x003C, parts[i]);
        }
        QByteArray cells;
        // Five label cells in rows 0 to 4 of column 0 point at strings 0 to 4, read back at rows 1
        // to 5 of column 1.
        for (int i = 0; i < 5; ++i) {
            cells += labelSst(i, 0, quint32(i));
        }
        const Book b{globals, {{string8(QStringLiteral("S")), cells}}};
        QString error;
        const auto wb = sheets::openXlsStream(b.stream(), &error);
        QVERIFY2(wb, qPrintable(error));
        const QStringList texts{QStringLiteral("Câmpia"), QStringLiteral("ţară mare"), QStringLiteral("Roşu"),
                                QStringLiteral("Ion"), QStringLiteral("Vaslui")};
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(wb->cell(1, i + 1, 1).text, texts[i]);
        }
    }

    // Excel 5/95 byte strings are read in the workbook's code page.
    void biff5CodePage_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("central european") << 1250 << QStringLiteral("Ţară") << QStringLiteral("şi");
        QTest::newRow("none given") << 0 << QStringLiteral("Ţară") << QStringLiteral("şi");
        // The same bytes give other letters in the western code page. The "none given" row shows a
        // workbook without a code page record is read as central European.
        QTest::newRow("western") << 1252 << QStringLiteral("Þarã") << QStringLiteral("ºi");
    }

    void biff5CodePage()
    {
        QFETCH(int, codePage);
        QFETCH(QString, name);
        QFETCH(QString, label);
        Book b;
        // BIFF5, where labels and sheet names are byte strings rather than Unicode.
        b.version = 0x0500;
        // With code page 0 the record is left out, to test the default.
        if (codePage) {
            b.globals += record(0x0042, u16(codePage));
        }
        // Format code 164 is defined, and the second of the two XF records below points to it, so
        // only cells using that XF are dates.
        b.globals += record(0x041E, u16(164) + u8(10) + "dd.mm.yyyy");
        b.globals += record(0x00E0, u16(0) + u16(0) + QByteArray(12, '\0'));
        b.globals += record(0x00E0, u16(0) + u16(164) + QByteArray(12, '\0'));
        // A two-byte label at A1 and the serial 40179 at B1. B1 must read as a date, so it uses
        // the date XF.
        const QByteArray cells = cell(0x0204, 0, 0, 0, u16(2) + "\xBAi") + number(0, 1, 40179, 1);
        b.sheets << Sheet{u8(4) + "\xDE"
                                  "ar\xE3",
                          cells};
        QString error;
        const auto wb = sheets::openXlsStream(b.stream(), &error);
        QVERIFY2(wb, qPrintable(error));
        QCOMPARE(wb->sheetNames(), QStringList(name));
        QCOMPARE(wb->cell(1, 1, 1).text, label);
        QCOMPARE(wb->cell(1, 1, 2).toText(), QStringLiteral("01.01.2010"));
    }

    // Mac workbooks count dates from 1904; only date cells move.
    void dateSystem1904()
    {
        // Record 0x0022 with value 1 selects the 1904 system. Its format and XF setup matches
        // biff5CodePage: format 164 and XF 1 make a date.
        const QByteArray globals =
            record(0x0022, u16(1)) + format(164, QStringLiteral("dd.mm.yyyy")) + xf(0) + xf(164);
        const Book b{globals, {{string8(QStringLiteral("S")), number(0, 0, 0, 1) + number(0, 1, 5, 0)}}};
        QString error;
        const auto wb = sheets::openXlsStream(b.stream(), &error);
        QVERIFY2(wb, qPrintable(error));
        // Serial 0 in the date format shows as the first day of 1904.
        QCOMPARE(wb->cell(1, 1, 1).toText(), QStringLiteral("01.01.1904"));
        // The plain number 5 at B1 is not a date and keeps its value.
        QCOMPARE(wb->cell(1, 1, 2).number, 5.0);
    }

    void sheetRecords()
    {
        Book b;
        // window1(1) makes the second sheet (0-based index 1) active, which the test reads back as
        // activeSheet() 2.
        b.globals = window1(1) + xf(0);
        // A chart sheet is a sheet without cells.
        b.sheets << Sheet{string8(QStringLiteral("Grafic")), number(0, 0, 9), 0x0020};
        QByteArray cells;
        // Sizes the sheet claims are not what it holds.
        cells += record(0x0200, u32(0) + u32(1000000) + u16(0) + u16(200) + u16(0));
        cells += cell(0x0204, 0, 0, 0, string16(QStringLiteral("Început")));
        cells += number(1, 1, 1) + number(1, 1, 2); // the later one counts
        // A chart inside the sheet has records of its own.
        cells += bof(0x0020) + number(5, 5, 9) + eof();
        // A single RK cell at row 2. The value 7 shifted left by 2 with the integer bit set reads
        // as 7.
        cells += cell(0x027E, 2, 0, 0, u32(7 << 2 | 2));
        // Three RK values at row 3, columns 0 to 2. 1<<2|2 is the integer 1. 12345<<2|3 adds the
        // divide-by-100 bit, giving 123.45. 0x40240000 has neither bit and is the high word of a
        // double, giving 10.0.
        cells += record(0x00BD, u16(3) + u16(0) + u16(0) + u32(1 << 2 | 2) + u16(0) + u32(12345 << 2 | 3) +
                                    u16(0) + u32(0x40240000) + u16(2));
        // Flag byte 1 marks the value 0x17 as an error code rather than a boolean, and it shows as
        // "#REF!".
        cells += cell(0x0205, 3, 3, 0, u8(0x17) + u8(1));
        b.sheets << Sheet{string8(QStringLiteral("Date")), cells};
        QString error;
        const auto wb = sheets::openXlsStream(b.stream(), &error);
        QVERIFY2(wb, qPrintable(error));
        QCOMPARE(wb->sheetCount(), 2);
        QCOMPARE(wb->activeSheet(), 2);
        QCOMPARE(wb->lastRow(1), 0);
        QCOMPARE(wb->lastRow(2), 4);
        QCOMPARE(wb->lastColumn(2), 4);
        QCOMPARE(wb->cell(2, 1, 1).text, QStringLiteral("Început"));
        QCOMPARE(wb->cell(2, 2, 2).number, 2.0);
        QCOMPARE(wb->cell(2, 6, 6).kind, CellValue::Empty);
        QCOMPARE(wb->cell(2, 3, 1).number, 7.0);
        QCOMPARE(wb->cell(2, 4, 1).number, 1.0);
        QCOMPARE(wb->cell(2, 4, 2).number, 123.45);
        QCOMPARE(wb->cell(2, 4, 3).number, 10.0);
        QCOMPARE(wb->cell(2, 4, 4).toText(), QStringLiteral("#REF!"));
    }

    void damagedStreams_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("message");
        const QString damaged = QStringLiteral("deteriorat");
        const Sheet sheet{string8(QStringLiteral("S")), number(0, 0, 1)};
        // A minimal valid stream with one sheet and one number. The rows below trim or rewrite it.
        const QByteArray good = Book{{}, {sheet}}.stream();

        QTest::newRow("empty") << QByteArray() << QStringLiteral("nu este un fisier Excel");
        // A record ahead of the BOF makes the stream not start like a workbook.
        QTest::newRow("no BOF") << record(0x0001, u16(0)) + good << QStringLiteral("nu este un fisier Excel");
        QTest::newRow("Excel 4") << Book{{}, {sheet}, 0x0400}.stream() << QStringLiteral("versiune");
        // A workbook with a password record must be refused with the password message rather than
        // read.
        QTest::newRow("password") << Book{record(0x002F, u16(1) + QByteArray(52, '\0')), {sheet}}.stream()
                                  << QStringLiteral("Fisierul este protejat cu parola.");
        // The record header claims 500 bytes but only 2 follow.
        QTest::newRow("record past the end") << bof(5) + u16(0x0042) + u16(500) + u16(1250) << damaged;
        QTest::newRow("cut in globals") << good.left(30) << damaged;
        // Dropping 2 bytes leaves a partial EOF record. Dropping 4 bytes removes the zero-length
        // EOF record entirely. Both must end in the abrupt-end message.
        QTest::newRow("cut in the sheet") << good.left(good.size() - 2) << QStringLiteral("se termina brusc");
        QTest::newRow("no EOF in the sheet")
            << good.left(good.size() - 4) << QStringLiteral("se termina brusc");

        QByteArray outside = good;
        // Moves the first sheet's recorded offset far past the stream end. The next cases point it
        // at the globals and at another sheet's start.
        setSheetOffset(&outside, 0, 0x7FFFFFF0);
        QTest::newRow("sheet outside the stream") << outside << QStringLiteral("nu incepe unde");
        QByteArray intoGlobals = good;
        setSheetOffset(&intoGlobals, 0, 0);
        QTest::newRow("sheet at the globals") << intoGlobals << QStringLiteral("nu incepe unde");
        QByteArray twice = Book{{}, {sheet, sheet}}.stream();
        // indexOf finds the first sheet's BOF, so both sheets claim the same offset.
        setSheetOffset(&twice, 1, quint32(twice.indexOf(bof(0x10))));
        QTest::newRow("two sheets at one place") << twice << QStringLiteral("nu incepe unde");
        QTest::newRow("no sheets") << Book{}.stream() << QStringLiteral("nicio foaie");

        const auto withStrings = [&](const QByteArray& sst, const QByteArray& cells) {
            return Book{record(0x00FC, sst), {{string8(QStringLiteral("S")), cells}}}.stream();
        };
        // The string claims 50 characters but only 3 follow in the record.
        QTest::newRow("shared string past its record")
            << withStrings(u32(1) + u32(1) + u16(50) + u8(0) + "abc", {})
            << QStringLiteral("tabela de texte");
        // A phonetic size of 0xFFFFFFF0 must be rejected, not wrapped into a small or negative
        // offset.
        QTest::newRow("phonetic block of negative size")
            << withStrings(u32(1) + u32(1) + u16(1) + u8(0x04) + u32(0xFFFFFFF0) + "a", {})
            << QStringLiteral("tabela de texte");
        // The table holds one string, index 0, but the label asks for index 1.
        QTest::newRow("missing shared string")
            << withStrings(u32(1) + u32(1) + u16(1) + u8(0) + "a", labelSst(0, 0, 1))
            << QStringLiteral("lipseste");
        // After one XF and RK pair, a single stray byte leaves the record at an odd length.
        QTest::newRow("MULRK of odd length")
            << Book{{},
                    {{string8(QStringLiteral("S")),
                      record(0x00BD, u16(0) + u16(0) + u16(0) + u32(2) + u8(0))}}}
                   .stream()
            << QStringLiteral("incompleta");
        // Column 256 is past the 256-column grid. The message names it 1-based, as 257.
        QTest::newRow("cell past the last column")
            << Book{{}, {{string8(QStringLiteral("S")), number(0, 256, 1)}}}.stream()
            << QStringLiteral("dincolo de ultima coloana (257)");
        // Three values from column 254 run through columns 254, 255 and 256, and the last-column
        // field also says 256.
        QTest::newRow("MULRK running past the last column")
            << Book{{},
                    {{string8(QStringLiteral("S")),
                      record(0x00BD, u16(0) + u16(254) + u16(0) + u32(2) + u16(0) + u32(2) + u16(0) + u32(2) +
                                         u16(256))}}}
                   .stream()
            << QStringLiteral("dincolo de ultima coloana (257)");
        // A NUMBER cell needs an 8-byte double after its header, but only 2 bytes follow.
        QTest::newRow("short NUMBER")
            << Book{{}, {{string8(QStringLiteral("S")), cell(0x0203, 0, 0, 0, u16(1))}}}.stream()
            << QStringLiteral("incompleta");
    }

    void damagedStreams()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!sheets::openXlsStream(stream, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QFile file(fixture(QStringLiteral("registru.xls")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xls = file.readAll();
        QByteArray garbage(4096, '\0');
        // Fixed seed 7, so the garbage bytes are the same on every run.
        QRandomGenerator random(7);
        for (char& c : garbage) {
            c = char(random.bounded(256));
        }
        QTest::newRow("empty") << QByteArray() << QStringLiteral("nu este un fisier Excel");
        QTest::newRow("garbage") << garbage << QStringLiteral("nu este un fisier Excel");
        // A zip signature in front of random bytes must still be called not an Excel file.
        QTest::newRow("zip") << QByteArray("PK\x03\x04") + garbage
                             << QStringLiteral("nu este un fisier Excel");
        QTest::newRow("cut in half") << xls.left(xls.size() / 2) << QStringLiteral("deteriorat");
        // The first 512 bytes hold only the container header, with nothing it points to.
        QTest::newRow("header only") << xls.left(512) << QStringLiteral("deteriorat");
        // Found by fuzzing: a directory entry pointing past the directory's end.
        QFile pastEnd(fixture(QStringLiteral("readers/directory_past_end.xls")));
        QVERIFY(pastEnd.open(QIODevice::ReadOnly));
        QTest::newRow("directory entry past the end")
            << pastEnd.readAll() << QStringLiteral("nu este un fisier Excel");
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // The temporary folder and the file written into it are removed when the test function
        // returns.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("model.xls"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QString error;
        QVERIFY(!sheets::openXls(path, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    void missingFile()
    {
        QString error;
        QVERIFY(!sheets::openXls(QStringLiteral("/nonexistent/model.xls"), &error));
        QVERIFY2(error.contains(QStringLiteral("nu se poate deschide")), qPrintable(error));
    }

    // The cells of a sheet are walked by what the file holds: one value in the
    // far corner of the grid is two cells to read, not sixteen million.
    void valueCellsOfASparseSheet()
    {
        // The three numbers are written out of order, with one in the last cell of the grid, row
        // 65535 and column 255 0-based.
        const QByteArray stream =
            Book{{},
                 {{string8(QStringLiteral("S")), number(65535, 255, 2) + number(0, 0, 1) + number(9, 3, 0)}}}
                .stream();
        QString error;
        const auto wb = sheets::openXlsStream(stream, &error);
        QVERIFY2(wb, qPrintable(error));
        QCOMPARE(wb->lastRow(1), 65536);
        QCOMPARE(wb->lastColumn(1), 256);
        // Positions come back 1-based and sorted by row then column, whatever the record order.
        QCOMPARE(wb->valueCells(1), (std::vector<sheets::CellPos>{{1, 1}, {10, 4}, {65536, 256}}));
        QStringList lines;
        QVERIFY(sheets::dumpCells(*wb, QString(), &lines, &error));
        // dumpCells names cells in A1 style, so the far corner is IV65536.
        QCOMPARE(lines, QStringList({QStringLiteral("A1\t1"), QStringLiteral("D10\t0"),
                                     QStringLiteral("IV65536\t2")}));
        // Sheet 2 does not exist and yields no cells.
        QVERIFY(wb->valueCells(2).empty());
    }

    void streamSizeLimit()
    {
        QByteArray stream;
        QString error;
        // The last argument caps the stream at 1000 bytes, below the fixture's size.
        QVERIFY(!sheets::readWorkbookStream(fixture(QStringLiteral("registru.xls")), &stream, &error, 1000));
        QVERIFY2(error.contains(QStringLiteral("prea mare")), qPrintable(error));
    }

    // Every prefix of a real stream, and the stream with bytes changed at
    // random, reads or fails with a message; none may crash.
    void cutAndCorruptedStreams()
    {
        const QByteArray stream = fixtureStream();
        QVERIFY(stream.size() > 8192);
        // xlwt pads the stream to a multiple of 4096 with zeros after the end.
        const qsizetype content = stream.size() - 4096;
        // Every 37th prefix is tried, including the empty one.
        for (qsizetype cut = 0; cut < stream.size(); cut += 37) {
            QString error;
            const auto wb = sheets::openXlsStream(QByteArrayView(stream).first(cut), &error);
            // Only cuts inside the real records must fail. A cut inside the zero padding may still
            // read.
            if (cut < content) {
                QVERIFY2(!wb && !error.isEmpty(), qPrintable(QString::number(cut)));
            }
        }
        QRandomGenerator random(2010);
        // Fixed seed, 300 rounds, each changing 1 to 8 bytes at random positions inside the
        // content.
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = stream;
            for (int i = 0, n = 1 + random.bounded(8); i < n; ++i) {
                damaged[random.bounded(content)] = char(random.bounded(256));
            }
            QString error;
            const auto wb = sheets::openXlsStream(damaged, &error);
            QVERIFY(wb || !error.isEmpty());
            if (wb) {
                for (int s = 1; s <= wb->sheetCount(); ++s) {
                    // Touches the far corner of every sheet the reader accepted, to exercise cell
                    // lookup and text forming on damaged data.
                    wb->cell(s, wb->lastRow(s), wb->lastColumn(s)).toText();
                }
            }
        }
    }
};

// Registers the class with the project's test runner.
ZAVOK_TEST(XlsReaderTest)
#include "xls_reader_test.moc"
