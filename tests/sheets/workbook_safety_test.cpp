/*
 * Feeds XlsxWorkbook damaged or malformed packages and checks that opening fails with a message
 * containing an expected phrase, plus two inputs that must open. openError writes raw bytes to a
 * fixed file and returns the open error, or an empty string when opening succeeds. Its MiniBook
 * overload saves the book first and reads the bytes back. patchEntry forges damage by overwriting
 * one field in both zip headers of a named entry of a good fixture. The last tests check that an
 * undeclared entity is kept as literal text, and that a sheet declaring the full grid is bounded
 * by its real cells.
 */
#include "../dbase/fixture.h"
#include "mini_book.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using sheets::XlsxWorkbook;

namespace {

QString fixturePath(const QString& name)
{
    return QStringLiteral(ZAVOK_FIXTURES "/sheets/") + name;
}

// Rewrites a field of the local and central headers of one zip entry: what a
// forged or damaged file does.
QByteArray patchEntry(QByteArray zip, const QByteArray& name, int localOffset, int centralOffset,
                      quint32 value, int width = 4)
{
    // A width of 4 writes a 32-bit field and any other width a 16-bit one, both little-endian as
    // zip stores them.
    auto put = [&](qsizetype at) {
        if (width == 4) {
            qToLittleEndian<quint32>(value, zip.data() + at);
        } else {
            qToLittleEndian<quint16>(quint16(value), zip.data() + at);
        }
    };
    // Every matching local header is patched. The name length sits 26 bytes into a local header
    // and the name starts at 30; in a central header they sit at 28 and 46. The ++i moves the
    // search past each signature found.
    for (qsizetype i = 0; (i = zip.indexOf("PK\x03\x04", i)) >= 0; ++i) {
        const int nameLength = qFromLittleEndian<quint16>(zip.constData() + i + 26);
        if (zip.mid(i + 30, nameLength) == name) {
            put(i + localOffset);
        }
    }
    for (qsizetype i = 0; (i = zip.indexOf("PK\x01\x02", i)) >= 0; ++i) {
        const int nameLength = qFromLittleEndian<quint16>(zip.constData() + i + 28);
        if (zip.mid(i + 46, nameLength) == name) {
            put(i + centralOffset);
        }
    }
    return zip;
}

} // namespace

// Files from outside are data: damaged, hostile or absurd ones give a clear
// error or a bounded read, never a crash or a hang.
class WorkbookSafetyTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The path is fixed, so each call overwrites the previous input.
    QString openError(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath("input.xlsx");
        if (!fixture::writeFile(path, bytes)) {
            return QStringLiteral("cannot write");
        }
        XlsxWorkbook book;
        QString error;
        return book.open(path, &error) ? QString() : error;
    }

    QString openError(const fixture::MiniBook& mini)
    {
        const QString path = m_dir.filePath("input.xlsx");
        mini.save(path);
        // The bytes are read back so that both overloads open input through the same path.
        return openError(fixture::readFile(path));
    }

private Q_SLOTS:
    void damagedPackages_data()
    {
        const QByteArray good = fixture::readFile(fixturePath("values.xlsx"));
        const QByteArray sheet = "xl/worksheets/sheet2.xml";
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // An empty file gets its own message rather than the generic invalid one.
        QTest::newRow("empty file") << QByteArray() << "este gol";
        QTest::newRow("not a zip") << QByteArray(5000, 'x') << "nu este un registru .xlsx valid";
        // Half a zip loses the central directory at its end, so it is refused like random bytes.
        QTest::newRow("cut in half") << good.left(good.size() / 2) << "nu este un registru .xlsx valid";
        QTest::newRow("an .xls or a protected .xlsx")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + QByteArray(600, 0) << "criptat";
        QTest::newRow("encrypted entry") << patchEntry(good, sheet, 6, 8, 1, 2) << "criptat";
        // a zip bomb announces a size no workbook has
        QTest::newRow("enormous declared size")
            << patchEntry(good, sheet, 22, 24, 0xFFFFFF00u) << "prea mare";
        // and a forged small size must not let more through than it says
        QTest::newRow("more data than declared") << patchEntry(good, sheet, 22, 24, 10) << "mai multe date";
        QTest::newRow("damaged data") << patchEntry(good, sheet, 14, 16, 0x12345678u) << "deteriorata";
        // "_rels/.xxxx" has the same length as "_rels/.rels", and replace renames every copy of
        // the name. The zip stays consistent, but the package relationships can no longer be
        // found.
        QTest::newRow("zip without a workbook")
            << fixture::readFile(fixturePath("values.xlsx")).replace("_rels/.rels", "_rels/.xxxx")
            << "nu este un registru .xlsx";
    }

    void damagedPackages()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString error = openError(bytes);
        QVERIFY2(!error.isEmpty(), "opened");
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void hostileXml_data()
    {
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("reason");
        const QByteArray cell = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&xxe;</t></is></c></row>";
        // The DOCTYPE must come before the root element, so sheetXml's output is cut to start at
        // <worksheet, dropping its own prolog.
        QTest::newRow("external entity")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY xxe SYSTEM "
                          "\"file:///etc/passwd\">]>") +
                   fixture::sheetXml(cell).mid(fixture::sheetXml(cell).indexOf("<worksheet"))
            << "DOCTYPE";
        // Both entity cases expect the same DOCTYPE refusal, so no entity is ever expanded.
        QTest::newRow("billion laughs")
            << QByteArray(
                   "<!DOCTYPE w [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                   "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;</t></is></c></row>"
                   "</sheetData></worksheet>")
            << "DOCTYPE";
        QTest::newRow("not well formed") << QByteArray("<worksheet><sheetData><row></sheetData>") << "XML";
        QTest::newRow("no cells") << QByteArray("<worksheet/>") << "sheetData";
        // Rows and columns are checked against the grid's limits, and the message names the
        // offending row number or cell.
        QTest::newRow("row past the grid")
            << fixture::sheetXml("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>") << "1048577";
        // Rows must ascend, and the cells within a row must ascend and belong to that row.
        QTest::newRow("rows out of order") << fixture::sheetXml("<row r=\"5\"/><row r=\"3\"/>") << "ordinii";
        QTest::newRow("cell of another row")
            << fixture::sheetXml("<row r=\"2\"><c r=\"A3\"><v>1</v></c></row>") << "A3";
        QTest::newRow("cells out of order")
            << fixture::sheetXml("<row r=\"2\"><c r=\"C2\"><v>1</v></c><c r=\"B2\"><v>1</v></c></row>")
            << "ordinii";
        QTest::newRow("column past the grid")
            << fixture::sheetXml("<row r=\"2\"><c r=\"XFE2\"><v>1</v></c></row>") << "XFE2";
    }

    void hostileXml()
    {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, reason);
        fixture::MiniBook mini;
        mini.sheets << qMakePair(QString("F"), sheet);
        const QString error = openError(mini);
        QVERIFY2(!error.isEmpty(), "opened");
        QVERIFY2(error.contains(reason), qPrintable(error));
    }

    void undeclaredEntityStaysText()
    {
        fixture::MiniBook mini;
        mini.sheets << qMakePair(QString("F"),
                                 fixture::sheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>"
                                                   "<t>&xxe;</t></is></c></row>"));
        const QString path = m_dir.filePath("entity.xlsx");
        QVERIFY(mini.save(path));
        XlsxWorkbook book;
        QVERIFY(book.open(path, nullptr));
        // Without a DOCTYPE, the undeclared reference is not refused but read back as the literal
        // text.
        QCOMPARE(book.cell(1, 1, 1).text, QString("&xxe;"));
    }

    void sheetClaimingTheWholeGrid()
    {
        // the last row and column are real, the cells between them are not
        fixture::MiniBook mini;
        mini.sheets << qMakePair(
            QString("F"), fixture::sheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                            "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>")
                              .replace("<sheetData>", "<dimension ref=\"A1:XFD1048576\"/><sheetData>"));
        const QString path = m_dir.filePath("grid.xlsx");
        QVERIFY(mini.save(path));
        XlsxWorkbook book;
        QVERIFY(book.open(path, nullptr));
        QCOMPARE(book.lastRow(1), 1048576);
        QCOMPARE(book.lastColumn(1), 16384);
        // Only the two written cells are stored, despite the declared dimension.
        QCOMPARE(book.valueCells(1).size(), size_t(2));
        QString error;
        // Row 1048576 is filled, so inserting even one row would push it off the grid. Deleting
        // row 1 is allowed and moves the last row up to 1048575.
        QVERIFY(!book.insertRowCopies(1, 1, 1, 1, 1, &error));
        QVERIFY(book.deleteRows(1, 1, 1, &error));
        QCOMPARE(book.lastRow(1), 1048575);
    }
};

ZAVOK_TEST(WorkbookSafetyTest)
#include "workbook_safety_test.moc"
