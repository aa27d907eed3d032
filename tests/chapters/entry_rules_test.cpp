/*
 * Drives three entry rules of the chapters library through data-driven Qt tests: the keystroke
 * filter FiltrareValoare, the edit permission check Cap3SCellChanging and the value rewriter
 * ValoarePreluata. Each data row names a chapter by key, a column, a row code and an input. The
 * row code is turned into a row index through the chapter itself. Each test then compares both the
 * accepted flag or rewritten text and the exact message. An empty expected message means the rule
 * refuses or rewrites without telling the user anything.
 */
#include "chapters/entry_rules.h"
#include "test_registry.h"

#include <QTest>

using namespace chapters;

namespace {

// Dereferences whatever findChapter returns with no check, so every key used in a data row must
// name a chapter that findChapter finds.
const Chapter& byKey(const QString& key)
{
    return *findChapter(key);
}

// Rows are written by the code shown in the chapter, and this maps that code to the index the
// rules take through the chapter's own rowIndex. For example, 4a code 164 is passed on as whatever
// index rowIndex gives for it.
int rowOf(const QString& key, int code)
{
    return byKey(key).rowIndex(code);
}

// Year handed to ValoarePreluata in place of the current date. The rows built from it give the
// same result on any run: this year is accepted, and the next one is refused with
// WrongYearMessage(12).
constexpr int ThisYear = 2024;

} // namespace

class EntryRulesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Rows for FiltrareValoare, one typed character per row. In 2a, hectare column 4 refuses '.'
    // while ari column 5 takes it, and letters and '-' are refused with no message. Codes 10 and
    // 18 of 2a, like the other computed rows and totals, are refused with ComputedCellMessage. The
    // label and total columns, 0 and 2, are refused silently.
    void filter_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        QTest::addColumn<QChar>("c");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        // Fetched once because many rows expect this same text for cells the program fills in
        // itself.
        const QString computed = ComputedCellMessage();
        QTest::newRow("2a hectares refuse the separator") << "2a" << 4 << 1 << QChar('.') << false << "";
        QTest::newRow("2a hectares take digits") << "2a" << 4 << 1 << QChar('7') << true << "";
        QTest::newRow("2a ari take the separator") << "2a" << 5 << 1 << QChar('.') << true << "";
        QTest::newRow("2a letters refused silently") << "2a" << 5 << 1 << QChar('a') << false << "";
        QTest::newRow("2a minus refused") << "2a" << 5 << 1 << QChar('-') << false << "";
        // In 2a at code 9, a digit in column 8 is refused with GardenHectaresMessage, while column
        // 9 of the same row takes it.
        QTest::newRow("2a garden hectares")
            << "2a" << 8 << 9 << QChar('1') << false << GardenHectaresMessage();
        QTest::newRow("2a garden ari") << "2a" << 9 << 9 << QChar('1') << true << "";
        QTest::newRow("2a total row") << "2a" << 5 << 10 << QChar('1') << false << computed;
        QTest::newRow("2a last total row") << "2a" << 11 << 18 << QChar('.') << false << computed;
        QTest::newRow("2a total column is read-only") << "2a" << 2 << 1 << QChar('1') << false << "";
        QTest::newRow("2a label column") << "2a" << 0 << 1 << QChar('1') << false << "";
        // Column 0 of 2c holds free text: letters and an apostrophe pass, but a double quote is
        // refused silently. Column 2 of 2c even takes a semicolon.
        QTest::newRow("2c owner takes letters") << "2c" << 0 << 1 << QChar('a') << true << "";
        QTest::newRow("2c owner refuses a double quote") << "2c" << 0 << 1 << QChar('"') << false << "";
        QTest::newRow("2c owner takes an apostrophe") << "2c" << 0 << 1 << QChar('\'') << true << "";
        QTest::newRow("2c unit takes a semicolon") << "2c" << 2 << 1 << QChar(';') << true << "";
        QTest::newRow("2c total hectares") << "2c" << 4 << 1 << QChar('.') << false << "";
        QTest::newRow("2c group II ari") << "2c" << 7 << 20 << QChar('.') << true << "";
        QTest::newRow("3 copied row") << "3" << 2 << 1 << QChar('1') << false << computed;
        QTest::newRow("3 received total") << "3" << 3 << 2 << QChar('1') << false << computed;
        QTest::newRow("3 leased row types") << "3" << 2 << 3 << QChar('1') << true << "";
        QTest::newRow("4a computed row 164") << "4a" << 2 << 164 << QChar('1') << false << computed;
        QTest::newRow("4a row 165") << "4a" << 2 << 165 << QChar('1') << true << "";
        QTest::newRow("4b decimals") << "4b" << 2 << 2 << QChar('.') << true << "";
        QTest::newRow("4c total") << "4c" << 2 << 1 << QChar('5') << false << computed;
        QTest::newRow("5a separator allowed") << "5a" << 2 << 3 << QChar('.') << true << "";
        QTest::newRow("5a apples total") << "5a" << 3 << 2 << QChar('1') << false << computed;
        QTest::newRow("5b trees refuse the separator") << "5b" << 4 << 3 << QChar('.') << false << "";
        QTest::newRow("6 row 25") << "6" << 3 << 25 << QChar('1') << false << computed;
        QTest::newRow("7 counts refuse the separator") << "7" << 2 << 3 << QChar('.') << false << "";
        QTest::newRow("7 bovine total") << "7" << 3 << 1 << QChar('1') << false << computed;
        QTest::newRow("8 end of semester") << "8" << 2 << 9 << QChar('1') << false << computed;
        // Chapter 9 refuses '.' in column 2 at code 61 without any message.
        QTest::newRow("9 machines") << "9" << 2 << 61 << QChar('.') << false << "";
        QTest::newRow("10a hectares") << "10a" << 2 << 6 << QChar('.') << true << "";
        QTest::newRow("10a kilograms") << "10a" << 3 << 6 << QChar('.') << true << "";
        QTest::newRow("10b total column") << "10b" << 2 << 3 << QChar('1') << false << computed;
        QTest::newRow("10b quantity total column") << "10b" << 3 << 3 << QChar('1') << false << computed;
        QTest::newRow("10b nitrogen") << "10b" << 4 << 3 << QChar('.') << true << "";
        QTest::newRow("10b arable total row") << "10b" << 4 << 2 << QChar('1') << false << computed;
        QTest::newRow("11 area") << "11" << 3 << 1 << QChar('.') << true << "";
        // Column 3 of chapter 11 takes '.' at code 1 but not at codes 2 and 12. The separator rule
        // therefore depends on the row as well as the column.
        QTest::newRow("11 material code") << "11" << 3 << 2 << QChar('.') << false << "";
        QTest::newRow("11 year") << "11" << 3 << 12 << QChar('.') << false << "";
        QTest::newRow("11 remarks take letters") << "11" << 4 << 2 << QChar('x') << true << "";
        QTest::newRow("11 remarks refuse a double quote") << "11" << 4 << 2 << QChar('"') << false << "";
        QTest::newRow("11 unit column") << "11" << 2 << 1 << QChar('1') << false << "";
    }
    // Resolves the chapter and row index from the key and code, then runs FiltrareValoare on the
    // single character. Both flag and message are compared, so a refusal carrying the wrong
    // message also fails.
    void filter()
    {
        QFETCH(QString, key);
        QFETCH(int, column);
        QFETCH(int, code);
        QFETCH(QChar, c);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        const Verdict verdict = FiltrareValoare(byKey(key), column, rowOf(key, code), c);
        QCOMPARE(verdict.accepted, accepted);
        QCOMPARE(verdict.message, message);
    }

    // Rows for Cap3SCellChanging, whose last argument autoArenda changes what chapter 3 allows.
    // With the flag on, codes 3 and 10 are refused with LeasedAreaMessage. With it off, the same
    // cell at code 3 is accepted. Code 4 is accepted with the flag on. Codes 1 and 17, 4a code
    // 150, the 10b total column and the 2c code column are refused silently in the rows given.
    void changePermission_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("autoArenda");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::newRow("3 received in lease, from parcels")
            << "3" << 2 << 3 << true << false << LeasedAreaMessage();
        QTest::newRow("3 given in lease, from parcels")
            << "3" << 3 << 10 << true << false << LeasedAreaMessage();
        QTest::newRow("3 lease typed when off") << "3" << 2 << 3 << false << true << "";
        QTest::newRow("3 row 04 always") << "3" << 2 << 4 << true << true << "";
        QTest::newRow("3 row 01 silently") << "3" << 2 << 1 << false << false << "";
        QTest::newRow("3 row 17 silently") << "3" << 3 << 17 << true << false << "";
        QTest::newRow("4a computed row silently") << "4a" << 2 << 150 << true << false << "";
        QTest::newRow("10b total column silently") << "10b" << 3 << 4 << true << false << "";
        QTest::newRow("2c code column") << "2c" << 1 << 4 << true << false << "";
        QTest::newRow("2c owner") << "2c" << 0 << 4 << true << true << "";
    }
    // Same shape as filter, except the rule receives the autoArenda flag instead of a typed
    // character.
    void changePermission()
    {
        QFETCH(QString, key);
        QFETCH(int, column);
        QFETCH(int, code);
        QFETCH(bool, autoArenda);
        QFETCH(bool, accepted);
        QFETCH(QString, message);
        const Verdict verdict = Cap3SCellChanging(byKey(key), column, rowOf(key, code), autoArenda);
        QCOMPARE(verdict.accepted, accepted);
        QCOMPARE(verdict.message, message);
    }

    // Rows for ValoarePreluata, which rewrites a finished cell text. Ari columns are clamped to
    // 99.99 and cut, not rounded, to two decimals: 12.345 gives 12.34 and 100 gives 99.99.
    // Hectares go to their shortest form, so 007 gives 7, and zero values are blanked. In 2a at
    // code 9, column 5 is capped at 15.00 with GardenLimitMessage, but 15 itself passes unchanged
    // and column 11 keeps what was typed.
    void normalise_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("ari above 99.99") << "2a" << 5 << 1 << "123.456"
                                         << "99.99"
                                         << "";
        QTest::newRow("ari cut to two decimals") << "2a" << 5 << 1 << "12.345"
                                                 << "12.34"
                                                 << "";
        QTest::newRow("ari of exactly 100") << "2a" << 7 << 1 << "100"
                                            << "99.99"
                                            << "";
        QTest::newRow("ari 0.29 stays") << "3" << 3 << 4 << "0.29"
                                        << "0.29"
                                        << "";
        QTest::newRow("ari zero blank") << "2a" << 5 << 1 << "0.00"
                                        << ""
                                        << "";
        QTest::newRow("hectares shortest") << "2a" << 4 << 1 << "007"
                                           << "7"
                                           << "";
        QTest::newRow("hectares zero blank") << "4a" << 2 << 2 << "0"
                                             << ""
                                             << "";
        QTest::newRow("garden above 15 ari") << "2a" << 5 << 9 << "20"
                                             << "15.00" << GardenLimitMessage();
        QTest::newRow("garden keeps what was typed") << "2a" << 11 << 9 << "12.345"
                                                     << "12.345"
                                                     << "";
        QTest::newRow("garden of 15 ari") << "2a" << 5 << 9 << "15"
                                          << "15"
                                          << "";
        // Owner text in 2c has runs of blanks collapsed, its ends trimmed and double quotes turned
        // into apostrophes. The code column beside it is left as typed, leading zero included.
        QTest::newRow("2c owner cleaned") << "2c" << 0 << 3 << "  Pop   Ion \"Mic\" "
                                          << "Pop Ion 'Mic'"
                                          << "";
        QTest::newRow("2c code unchanged") << "2c" << 1 << 3 << "07"
                                           << "07"
                                           << "";
        QTest::newRow("2c total hectares whole") << "2c" << 4 << 3 << "12"
                                                 << "12"
                                                 << "";
        QTest::newRow("2c group II ari") << "2c" << 7 << 3 << "150"
                                         << "99.99"
                                         << "";
        QTest::newRow("4b shortest form") << "4b" << 2 << 2 << "12.50"
                                          << "12.5"
                                          << "";
        QTest::newRow("4b third decimal cut") << "4b" << 2 << 2 << "12.509"
                                              << "12.5"
                                              << "";
        QTest::newRow("4c below a hundredth") << "4c" << 2 << 3 << "0.001"
                                              << ""
                                              << "";
        // 5a keeps only the whole part, so 3.7 gives 3, not 4. Text that fails to parse, such as
        // 1.2.3, is blanked with no message.
        QTest::newRow("5a whole part") << "5a" << 2 << 3 << "3.7"
                                       << "3"
                                       << "";
        QTest::newRow("5a not a number") << "5a" << 3 << 3 << "1.2.3"
                                         << ""
                                         << "";
        QTest::newRow("5b trees") << "5b" << 4 << 3 << "12"
                                  << "12"
                                  << "";
        QTest::newRow("7 zero blank") << "7" << 2 << 3 << "0"
                                      << ""
                                      << "";
        // Chapter 10a formats by column: column 2 goes to two places (1.234 gives 1.23). Column 3
        // keeps or pads to three places, so 2 gives 2.000.
        QTest::newRow("10a hectares rounded") << "10a" << 2 << 4 << "1.234"
                                              << "1.23"
                                              << "";
        QTest::newRow("10a kilograms") << "10a" << 3 << 4 << "1.234"
                                       << "1.234"
                                       << "";
        QTest::newRow("10a whole kilograms") << "10a" << 3 << 4 << "2"
                                             << "2.000"
                                             << "";
        QTest::newRow("10b hectares") << "10b" << 8 << 4 << "3"
                                      << "3.00"
                                      << "";
        QTest::newRow("10b zero blank") << "10b" << 9 << 4 << "0.000"
                                        << ""
                                        << "";
        // At code 2 the value 6 is blanked silently, while at code 5 the value 3 is kept. At codes
        // 3 and 12, years 1850 and the passed year pass. Years 999 and the year after the passed
        // one are refused with WrongYearMessage carrying the row code.
        QTest::newRow("11 material 6") << "11" << 3 << 2 << "6"
                                       << ""
                                       << "";
        QTest::newRow("11 material 3") << "11" << 3 << 5 << "3"
                                       << "3"
                                       << "";
        QTest::newRow("11 year 1850") << "11" << 3 << 3 << "1850"
                                      << "1850"
                                      << "";
        QTest::newRow("11 year 999") << "11" << 3 << 3 << "999"
                                     << "" << WrongYearMessage(3);
        QTest::newRow("11 next year")
            << "11" << 3 << 12 << QString::number(ThisYear + 1) << "" << WrongYearMessage(12);
        QTest::newRow("11 this year")
            << "11" << 3 << 12 << QString::number(ThisYear) << QString::number(ThisYear) << "";
        QTest::newRow("11 area") << "11" << 3 << 13 << "12.5"
                                 << "12.50"
                                 << "";
        QTest::newRow("11 remarks as typed") << "11" << 4 << 13 << " a  b "
                                             << " a  b "
                                             << "";
    }
    // Checks both the rewritten text and the message. ThisYear is passed in, so the year rows do
    // not depend on the clock.
    void normalise()
    {
        QFETCH(QString, key);
        QFETCH(int, column);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(QString, message);
        const Normalised n = ValoarePreluata(byKey(key), column, rowOf(key, code), text, ThisYear);
        QCOMPARE(n.text, result);
        QCOMPARE(n.message, message);
    }
};

// Registers the class with the project's test registry. The moc include that follows is needed
// because a Q_OBJECT class is declared in this .cpp file.
ZAVOK_TEST(EntryRulesTest)
#include "entry_rules_test.moc"
