/*
 * Checks rtfValue, which turns a field value into RTF text that can be put into a template without
 * changing its structure. It also checks upperCase1250, which uppercases bytes already in the
 * template's single-byte code page.
 */
#include "common/rtf_value.h"
#include "test_registry.h"

#include <QTest>

class RtfValueTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void valuesAreSafeText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("rtf");

        // Braces become parentheses, so a value can never open or close a group.
        QTest::newRow("braces") << QStringLiteral("Ion {Popescu}") << QByteArray("Ion (Popescu)");
        QTest::newRow("paragraph") << QStringLiteral("a \\par b") << QByteArray("a \\par b");
        QTest::newRow("tab") << QStringLiteral(" BF   12\\tab 1.50 ha")
                             << QByteArray(" BF   12\\tab 1.50 ha");
        QTest::newRow("marks one after another")
            << QStringLiteral("\\par\\tab z") << QByteArray("\\par\\tab z");
        // A mark at the very end gets a blank, so it stays a complete control word before the
        // template text that follows.
        QTest::newRow("mark at the end") << QStringLiteral("capat\\line") << QByteArray("capat\\line ");
        QTest::newRow("backslash") << QStringLiteral("Str. Unirii 3\\A") << QByteArray("Str. Unirii 3\\\\A");
        // Left as it is, it would escape the template's next brace.
        QTest::newRow("trailing backslash") << QStringLiteral("nr. 5\\") << QByteArray("nr. 5\\\\");
        // Only the marks \par, \tab and \line pass through; every other backslash is doubled,
        // \pard included.
        QTest::newRow("other control words")
            << QStringLiteral("\\pard\\bin4 x\\'41") << QByteArray("\\\\pard\\\\bin4 x\\\\'41");
        // A typed CR LF and a lone LF each give one \line, a tab gives \tab, and the control
        // character is dropped.
        QTest::newRow("typed line breaks")
            << QStringLiteral("a\r\nb\nc\td\x01") << QByteArray("a\\line b\\line c\\tab d");
        QTest::newRow("romanian letters")
            << QStringLiteral("ŞŢşţăâîĂÂÎ") << QByteArray("\\'aa\\'de\xba\xfe\xe3\xe2\xee\xc3\xc2\xce");
        // Comma-below letters give the same output as the cedilla letters in the row above.
        QTest::newRow("comma below") << QStringLiteral("Șiș Țiț") << QByteArray("\\'aai\xba \\'dei\xfe");
        QTest::newRow("outside the code page")
            << QStringLiteral("Ω中！") << QByteArray("\\u937?\\u20013?\\u-255?");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void valuesAreSafeText()
    {
        QFETCH(QString, value);
        QTEST(common::rtfValue(value), "rtf");
    }

    void upperCaseKeepsTheCodePage()
    {
        // aăşţz ß -> AĂŞŢZ ß (ß has no single capital)
        QCOMPARE(common::upperCase1250("[jude\xfe] a\xe3\xba\xfez \xdf"),
                 QByteArray("[JUDE\xde] A\xc3\xaa\xdeZ \xdf"));
    }
};

ZAVOK_TEST(RtfValueTest)
#include "rtf_value_test.moc"
