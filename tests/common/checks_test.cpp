/*
 * Table-driven checks of the phone, e-mail and fiscal code validators in common: each _data slot
 * lists inputs with their expected verdict, and the matching slot feeds every row to the function.
 */
#include "common/checks.h"
#include "test_registry.h"

#include <QTest>

class ChecksTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The accepted rows are ten digits starting 07 or 02, with a dash and dots allowed between
    // digits. Nine digits, the +40 prefix and an 08 start are rejected.
    void isValidPhone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("mobile") << "0722123456" << true;
        QTest::newRow("mobile with dash and dots") << "0722-123.456" << true;
        QTest::newRow("fixed line") << "0212345678" << true;
        QTest::newRow("nine digits") << "072212345" << false;
        QTest::newRow("country prefix") << "+40722123456" << false;
        QTest::newRow("other prefix") << "0822123456" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isValidPhone()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(common::IsValidPhone(text), valid);
    }

    // These rows accept three characters before the @ and reject two. They accept domains like
    // gmail or primaria with a two- or three-letter ending, and reject a one-letter domain, a
    // second dot, a four-letter ending, blanks and a second @.
    void isValidEmail_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "ion@gmail.com" << true;
        QTest::newRow("dots and underscores") << "ion.pop_1@primaria.ro" << true;
        QTest::newRow("two characters before @") << "io@gmail.com" << false;
        QTest::newRow("short domain") << "ion@x.ro" << false;
        QTest::newRow("three labels") << "ion@mail.yahoo.com" << false;
        QTest::newRow("four after the dot") << "ion@gmail.info" << false;
        QTest::newRow("no dot") << "ion@gmailcom" << false;
        QTest::newRow("blank") << "i on@gmail.com" << false;
        QTest::newRow("second @") << "ion@gm@il.com" << false;
        QTest::newRow("no @") << "iongmail.com" << false;
    }
    void isValidEmail()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(common::IsValidEmail(text), valid);
    }

    // An RO or R prefix and blanks are accepted. Lengths of 3 to 10 digits pass, while 2 or 11
    // fail, and changing only the last digit makes a valid code invalid.
    void isValidFiscalCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "14399840" << true;
        QTest::newRow("with RO") << "RO14399840" << true;
        QTest::newRow("with RO and blanks") << "RO 14 399 840" << true;
        QTest::newRow("with R") << "R18547290" << true;
        QTest::newRow("three digits") << "124" << true;
        QTest::newRow("ten digits") << "9876543216" << true;
        QTest::newRow("wrong control digit") << "14399841" << false;
        QTest::newRow("two digits") << "43" << false;
        QTest::newRow("eleven digits") << "12345678901" << false;
        QTest::newRow("letters") << "14A99840" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isValidFiscalCode()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(common::IsValidFiscalCode(text), valid);
    }
};

// Registers the class with the test registry; the moc include serves the in-file Q_OBJECT.
ZAVOK_TEST(ChecksTest)
#include "checks_test.moc"
