/*
 * Tests chapters::Fixed, a decimal value held as a whole count of units, together with the helpers
 * that convert between hectare and ari cell texts and square metres. The parse rows fix the scale:
 * one whole is 10000 units, so four decimals are kept and a fifth is cut. Text output is checked
 * in three forms: fixed places with halves rounded away from zero, shortest form and truncation.
 * The area rows also check that AreaToCells followed by CellArea gives back the same square
 * metres.
 */
#include "chapters/area_cells.h"
#include "chapters/fixed_point.h"
#include "test_registry.h"

#include <QTest>

using chapters::Fixed;

class FixedPointTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Parsing accepts an optional minus, a leading or trailing point and surrounding blanks, and
    // up to twelve whole digits. Thirteen digits, a comma, an exponent, a lone point or minus, and
    // a second point all fail. For example, 1.23456 gives 12345 units, the fifth decimal dropped
    // rather than rounded.
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("decimals") << "12.5" << true << qint64(125000);
        QTest::newRow("leading point") << ".5" << true << qint64(5000);
        QTest::newRow("trailing point") << "7." << true << qint64(70000);
        QTest::newRow("negative") << "-3.25" << true << qint64(-32500);
        QTest::newRow("blanks around") << " 4 " << true << qint64(40000);
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("fifth decimal cut") << "1.23456" << true << qint64(12345);
        QTest::newRow("leading zeros") << "007" << true << qint64(70000);
        QTest::newRow("twelve digits") << "999999999999" << true << qint64(9999999999990000);
        QTest::newRow("thirteen digits") << "1000000000000" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("point alone") << "." << false << qint64(0);
        QTest::newRow("minus alone") << "-" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("comma") << "1,5" << false << qint64(0);
        QTest::newRow("exponent") << "1e3" << false << qint64(0);
        QTest::newRow("letters") << "abc" << false << qint64(0);
    }
    // Checks parse's success flag and, separately, fromText's units, so fromText must yield 0
    // units for every failing text listed.
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        Fixed value;
        QCOMPARE(Fixed::parse(text, &value), ok);
        QCOMPARE(Fixed::fromText(text).units(), units);
    }

    // Sums of entered values carry no binary drift.
    void sumsAreExact()
    {
        const Fixed sum = Fixed::fromText("0.1") + Fixed::fromText("0.2");
        QCOMPARE(sum, Fixed::fromText("0.3"));
        QCOMPARE(sum.toText(2), QStringLiteral("0.30"));
        // 1.15 + 1.15 at two places gives exactly 230, and 1.005 at three places gives 1005. A
        // binary double can land just below such values and lose the last unit when scaled.
        QCOMPARE((Fixed::fromText("1.15") + Fixed::fromText("1.15")).scaledTo(2), qint64(230));
        QCOMPARE(Fixed::fromText("0.29").scaledTo(2), qint64(29));
        QCOMPARE(Fixed::fromText("1.005").scaledTo(3), qint64(1005));
    }

    // toText rounds halves away from zero: 1.235 gives 1.24 and -1.235 gives -1.24. toShortText
    // drops trailing zeros, and truncated cuts toward zero. -0.001 prints as 0.00 at two places
    // with no minus sign, and truncated to two places it reads 0.
    void text_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("fixed");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<QString>("truncated");
        QTest::newRow("two places") << "12.5" << 2 << "12.50"
                                    << "12.5"
                                    << "12.5";
        QTest::newRow("half rounds up") << "1.235" << 2 << "1.24"
                                        << "1.235"
                                        << "1.23";
        QTest::newRow("below half") << "1.2349" << 2 << "1.23"
                                    << "1.2349"
                                    << "1.23";
        QTest::newRow("negative half") << "-1.235" << 2 << "-1.24"
                                       << "-1.235"
                                       << "-1.23";
        QTest::newRow("three places") << "1.2345" << 3 << "1.235"
                                      << "1.2345"
                                      << "1.234";
        QTest::newRow("whole") << "3" << 0 << "3"
                               << "3"
                               << "3";
        QTest::newRow("tiny negative shows no sign") << "-0.001" << 2 << "0.00"
                                                     << "-0.001"
                                                     << "0";
    }
    void text()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, fixed);
        QFETCH(QString, shortest);
        QFETCH(QString, truncated);
        const Fixed v = Fixed::fromText(value);
        QCOMPARE(v.toText(decimals), fixed);
        QCOMPARE(v.toShortText(), shortest);
        QCOMPARE(v.truncated(decimals).toShortText(), truncated);
    }

    // CellArea adds the hectare and ari texts into square metres, a hectare being 10000 and an ari
    // 100, so 1 and 23.45 give 12345. A third ari decimal is cut (12.345 gives 1234), and
    // unreadable texts count as 0. The largest row, 99999999 hectares and 99.99 ari, gives
    // 999999999999.
    void cellArea_data()
    {
        QTest::addColumn<QString>("hectares");
        QTest::addColumn<QString>("ari");
        QTest::addColumn<qint64>("squareMetres");
        QTest::newRow("pair") << "1"
                              << "23.45" << qint64(12345);
        QTest::newRow("ari only") << ""
                                  << "99.99" << qint64(9999);
        QTest::newRow("third decimal cut") << ""
                                           << "12.345" << qint64(1234);
        QTest::newRow("0.1 + 0.2 ari") << ""
                                       << "0.3" << qint64(30);
        QTest::newRow("0.29 ari") << ""
                                  << "0.29" << qint64(29);
        QTest::newRow("decimal hectares") << "1.5"
                                          << "" << qint64(15000);
        QTest::newRow("unreadable cells") << "x"
                                          << "1.2.3" << qint64(0);
        QTest::newRow("negative pair") << "-1"
                                       << "-23.45" << qint64(-12345);
        QTest::newRow("largest") << "99999999"
                                 << "99.99" << qint64(999999999999);
    }
    void cellArea()
    {
        QFETCH(QString, hectares);
        QFETCH(QString, ari);
        QFETCH(qint64, squareMetres);
        QCOMPARE(chapters::CellArea(hectares, ari), squareMetres);
    }

    // AreaToCells splits square metres back into texts: a whole hectare part and a two-place ari
    // part, with a zero part left blank. So 10000 gives 1 and blank, while 500 gives blank and
    // 5.00. A negative area carries the sign on both parts.
    void areaToCells_data()
    {
        QTest::addColumn<qint64>("squareMetres");
        QTest::addColumn<QString>("hectares");
        QTest::addColumn<QString>("ari");
        QTest::newRow("pair") << qint64(12345) << "1"
                              << "23.45";
        QTest::newRow("below a hectare") << qint64(9999) << ""
                                         << "99.99";
        QTest::newRow("one hectare") << qint64(10000) << "1"
                                     << "";
        QTest::newRow("whole ari") << qint64(500) << ""
                                   << "5.00";
        QTest::newRow("zero") << qint64(0) << ""
                              << "";
        QTest::newRow("negative") << qint64(-12345) << "-1"
                                  << "-23.45";
    }
    void areaToCells()
    {
        QFETCH(qint64, squareMetres);
        QFETCH(QString, hectares);
        QFETCH(QString, ari);
        const chapters::AreaTexts texts = chapters::AreaToCells(squareMetres);
        QCOMPARE(texts.hectares, hectares);
        QCOMPARE(texts.ari, ari);
        // The texts produced must give back the original area through CellArea, including the
        // blank and negative cases.
        QCOMPARE(chapters::CellArea(texts.hectares, texts.ari), squareMetres);
    }
};

ZAVOK_TEST(FixedPointTest)
#include "fixed_point_test.moc"
