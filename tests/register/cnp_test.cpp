/*
 * Table-driven tests of the personal code helpers. GetCorect validates a whole code, GetNascutLa
 * reads a birth date from a partial or whole code against a given today, and GetSex reads only the
 * first character. Each data function feeds its rows through QFETCH to the test function of the
 * same name.
 */
#include "register/cnp.h"
#include "test_registry.h"

#include <QTest>

class CnpTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void getCorect_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<bool>("correct");
        // In each valid row the last digit is the control digit; the "wrong control digit" row
        // differs from this one only in that digit.
        QTest::newRow("man born 1980") << "1800101221144" << true;
        QTest::newRow("woman born 1970, county 70") << "2701231700120" << true;
        QTest::newRow("man, county 70") << "1900101700016" << true;
        QTest::newRow("girl born 2010") << "6101231400011" << true;
        QTest::newRow("remainder 10 gives 1") << "1991231400051" << true;
        QTest::newRow("foreign resident 7") << "7000229700016" << true;
        QTest::newRow("foreign resident 8") << "8001014700012" << true;
        QTest::newRow("foreign citizen 9") << "9700101400014" << true;
        QTest::newRow("29 February 2000") << "5000229400019" << true;
        QTest::newRow("wrong control digit") << "1800101221145" << false;
        // Any length other than thirteen is refused, even when the first twelve digits are those
        // of a valid code.
        QTest::newRow("twelve digits") << "180010122114" << false;
        QTest::newRow("fourteen digits") << "18001012211440" << false;
        QTest::newRow("first digit 3") << "3800101221148" << false;
        QTest::newRow("first digit 4") << "4800101221141" << false;
        QTest::newRow("first digit 0") << "0800101221142" << false;
        QTest::newRow("month 13") << "1801301221142" << false;
        // 1900 is not a leap year, so 29 February is refused here, while the 2000 row above is
        // accepted.
        QTest::newRow("29 February 1900") << "1000229400011" << false;
        QTest::newRow("not digits") << "18001012211x4" << false;
        // An empty code is refused by default; the second argument of GetCorect changes only this
        // case, as emptyIsCorrectOnlyWhenAccepted shows.
        QTest::newRow("empty") << "" << false;
    }
    void getCorect()
    {
        QFETCH(QString, cnp);
        QFETCH(bool, correct);
        QCOMPARE(reg::GetCorect(cnp), correct);
    }

    void emptyIsCorrectOnlyWhenAccepted()
    {
        // The flag lets only an empty code pass; a non-empty code that is too short stays wrong.
        QVERIFY(reg::GetCorect(QString(), true));
        QVERIFY(!reg::GetCorect(QStringLiteral("1"), true));
    }

    void getNascutLa_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("expected");
        // A fixed today keeps the expected dates the same whatever day the tests run.
        const QDate today(2024, 6, 1);
        QTest::newRow("first digit 5") << "5100101400019" << today << QDate(2010, 1, 1);
        // Seven characters are enough for a date: "1100101" gives 1910-01-01.
        QTest::newRow("first digit 1") << "1100101" << today << QDate(1910, 1, 1);
        QTest::newRow("first digit 2") << "2701231700120" << today << QDate(1970, 12, 31);
        // born 1800-1899: refused by GetCorect, yet the date shown while the
        // code is typed is the code's own, not a likely-looking one
        QTest::newRow("first digit 3") << "3800101" << today << QDate(1880, 1, 1);
        QTest::newRow("first digit 4") << "4991231" << today << QDate(1899, 12, 31);
        QTest::newRow("foreign resident born 2000") << "7000229700016" << today << QDate(2000, 2, 29);
        QTest::newRow("foreign resident born 1970") << "9700101400014" << today << QDate(1970, 1, 1);
        // For foreign residents the century depends on today. With today 2024-06-01, "8250101"
        // gives 1925 because 2025 would lie after today; the next row, with today 2026-01-01,
        // gives 2025.
        QTest::newRow("foreign resident, next year still 1900s") << "8250101" << today << QDate(1925, 1, 1);
        QTest::newRow("foreign resident born 2025") << "8250101" << QDate(2026, 1, 1) << QDate(2025, 1, 1);
        // Fewer than seven characters, an impossible day or a non-digit all give an invalid QDate
        // instead of a guess.
        QTest::newRow("six characters") << "510010" << today << QDate();
        QTest::newRow("impossible date") << "1990231400051" << today << QDate();
        QTest::newRow("not digits") << "15101x1" << today << QDate();
    }
    void getNascutLa()
    {
        QFETCH(QString, cnp);
        QFETCH(QDate, today);
        QFETCH(QDate, expected);
        QCOMPARE(reg::GetNascutLa(cnp, today), expected);
    }

    void getSex_data()
    {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("expected");
        // Only the first character counts. In these rows odd digits give "masculin" and even
        // digits, 0 included, give "feminin".
        QTest::newRow("1") << "1800101221144"
                           << "masculin";
        QTest::newRow("2") << "2701231700120"
                           << "feminin";
        QTest::newRow("3") << "3"
                           << "masculin";
        QTest::newRow("5") << "5"
                           << "masculin";
        QTest::newRow("6") << "6"
                           << "feminin";
        QTest::newRow("7") << "7"
                           << "masculin";
        QTest::newRow("8") << "8"
                           << "feminin";
        QTest::newRow("9") << "9"
                           << "masculin";
        QTest::newRow("0") << "0"
                           << "feminin";
        // An empty code gives an empty string, not either sex.
        QTest::newRow("empty") << ""
                               << "";
    }
    void getSex()
    {
        QFETCH(QString, cnp);
        QFETCH(QString, expected);
        QCOMPARE(reg::GetSex(cnp), expected);
    }
};

ZAVOK_TEST(CnpTest)
#include "cnp_test.moc"
