/*
 * Checks the text formatters with data-driven rows: each _data slot lists inputs and the expected
 * string, and the matching slot runs once per row through QFETCH. Areas in square metres and
 * weights in grams are split into a larger and a smaller unit, and zero or negative input gives
 * the caller's default. Numbers are turned into Romanian words. FormatScaled prints integers
 * holding four implied decimals through a pattern of 0 and # digits.
 */
#include "common/formatting.h"
#include "test_registry.h"

#include <QTest>

class FormattingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatArea_data()
    {
        QTest::addColumn<qint64>("squareMetres");
        QTest::addColumn<QString>("expected");
        // 12345 m² is 1 ha (10000 m²) plus 2345 m², shown as 23.45 ari because one ar is 100 m².
        QTest::newRow("hectares and ares") << qint64(12345) << "1 ha 23.45 ari";
        QTest::newRow("ares only") << qint64(2345) << "23.45 ari";
        QTest::newRow("whole hectare") << qint64(10000) << "1 ha 0.00 ari";
        QTest::newRow("one square metre over") << qint64(10001) << "1 ha 0.01 ari";
        // 5 m² is 0.05 ari; no hectare part appears below 10000.
        QTest::newRow("few square metres") << qint64(5) << "0.05 ari";
        // Zero and negative areas return the default text passed in.
        QTest::newRow("zero") << qint64(0) << "-";
        QTest::newRow("negative") << qint64(-300) << "-";
    }
    void formatArea()
    {
        QFETCH(qint64, squareMetres);
        QFETCH(QString, expected);
        QCOMPARE(common::FormatArea(squareMetres, QStringLiteral("-")), expected);
    }

    void formatWeight_data()
    {
        QTest::addColumn<qint64>("grams");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kilograms and grams") << qint64(1500) << "1 Kg 500 gr.";
        // An exact kilogram keeps the blank after Kg but leaves out the gram part entirely.
        QTest::newRow("whole kilogram keeps its blank") << qint64(1000) << "1 Kg ";
        QTest::newRow("grams only") << qint64(500) << "500 gr.";
        QTest::newRow("zero") << qint64(0) << "-";
    }
    void formatWeight()
    {
        QFETCH(qint64, grams);
        QFETCH(QString, expected);
        QCOMPARE(common::FormatWeight(grams, QStringLiteral("-")), expected);
    }

    void numberToWords_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << "zero";
        QTest::newRow("11") << 11 << "unsprezece";
        QTest::newRow("12") << 12 << "doisprezece";
        QTest::newRow("16") << 16 << "sasesprezece";
        QTest::newRow("20") << 20 << "douazeci";
        QTest::newRow("21") << 21 << "douazecisiunu";
        QTest::newRow("31") << 31 << "treizecisiunu";
        QTest::newRow("60") << 60 << "sasezeci";
        QTest::newRow("99") << 99 << "nouazecisinoua";
        // At the top end only 100 is checked; it gives a fixed phrase instead of a spelled-out
        // number.
        QTest::newRow("100") << 100 << "peste o suta";
        // A negative number gets the minus word prefixed, with no space.
        QTest::newRow("negative") << -3 << "minustrei";
    }
    void numberToWords()
    {
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(common::NumberToWords(n), expected);
    }

    void blankIfZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("zero with decimals") << "0.00"
                                            << "";
        // A non-zero number comes back unchanged, leading blank included; zero, empty and
        // non-numeric text all become empty.
        QTest::newRow("number kept as typed") << " 12.50"
                                              << " 12.50";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("not a number") << "abc"
                                      << "";
    }
    void blankIfZero()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(common::BlankIfZero(text), expected);
    }

    void formatScaled_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Values carry four implied decimals: 10138 is 1.0138, cut to 1.01 by a two-decimal
        // pattern.
        QTest::newRow("two decimals") << qint64(10138) << "0.00"
                                      << "1.01";
        QTest::newRow("padded decimals") << qint64(5000) << "0.00"
                                         << "0.50";
        // 125 is 0.0125; at three decimals the half rounds up to 0.013, and -125 rounds away from
        // zero to -0.013.
        QTest::newRow("half rounds up") << qint64(125) << "0.000"
                                        << "0.013";
        QTest::newRow("half rounds away from zero") << qint64(-125) << "0.000"
                                                    << "-0.013";
        QTest::newRow("all four decimals") << qint64(10138) << "0.0000"
                                           << "1.0138";
        // 15000 is 1.5, which rounds to 2 when the pattern has no decimals.
        QTest::newRow("whole number") << qint64(15000) << "0"
                                      << "2";
        // Decimal places beyond the four that are held are padded with zeros.
        QTest::newRow("more decimals than held") << qint64(12345) << "0.000000"
                                                 << "1.234500";
        QTest::newRow("optional decimals") << qint64(1234500) << "#.##"
                                           << "123.45";
        // # marks an optional digit: 0.5 printed with #.## has no leading zero, and 1.0000 printed
        // with 0.## drops the point altogether.
        QTest::newRow("optional integer") << qint64(5000) << "#.##"
                                          << ".5";
        QTest::newRow("optional decimals dropped") << qint64(10000) << "0.##"
                                                   << "1";
        // -1 is -0.0001, which rounds to 0.00 and is printed without a minus sign.
        QTest::newRow("rounded to zero has no sign") << qint64(-1) << "0.00"
                                                     << "0.00";
    }
    void formatScaled()
    {
        QFETCH(qint64, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(common::FormatScaled(value, pattern), expected);
    }

    void formatScaledOrDefault()
    {
        // A zero value gives the default text instead of a formatted zero; any other value is
        // formatted through the pattern, as FormatScaled would do.
        QCOMPARE(common::FormatScaledOrDefault(0, QStringLiteral("0.00"), QStringLiteral(" ")),
                 QStringLiteral(" "));
        QCOMPARE(common::FormatScaledOrDefault(1234500, QStringLiteral("0.00"), QStringLiteral(" ")),
                 QStringLiteral("123.45"));
    }
};

ZAVOK_TEST(FormattingTest)
#include "formatting_test.moc"
