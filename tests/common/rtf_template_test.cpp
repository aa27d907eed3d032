/*
 * Checks splitRtfTemplate, which cuts an RTF template into header lines and body lines and returns
 * false when it finds no paragraph. Each row gives the expected lines joined with '|', so one
 * string comparison covers the line count, the order and the trimming. The header runs up to the
 * first real \pard control word inside the document group, and the body runs from there to just
 * before the group's closing brace.
 */
#include "common/rtf_template.h"
#include "test_registry.h"

#include <QTest>

class RtfTemplateTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitsHeaderAndBody_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("body");

        // Line ends split the text, and the lone closing brace with the final newline leaves no
        // body line.
        QTest::newRow("lines") << QByteArray(
                                      "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\n\\pard Hello [X]\\par\n}\n")
                               << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}")
                               << QByteArray("\\pard Hello [X]\\par");
        // A \pard in mid-line splits that line: the part before it goes to the header with its
        // inner blanks kept.
        QTest::newRow("pard inside a line")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}  \\f0\\pard\\plain A\\par\nB\\par}\n")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}  \\f0") << QByteArray("\\pard\\plain A\\par|B\\par");
        QTest::newRow("one line") << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}\\pard A\\par}")
                                  << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}") << QByteArray("\\pard A\\par");
        QTest::newRow("nested groups")
            << QByteArray("{\\rtf1\n\\pard {\\b bold {\\i x}}\\par\n{\\i y}\n}") << QByteArray("{\\rtf1")
            << QByteArray("\\pard {\\b bold {\\i x}}\\par|{\\i y}");
        // Anything after the brace that closes the document is dropped, even a placeholder line.
        QTest::newRow("text after the closing brace") << QByteArray("{\\rtf1\n\\pard A\\par}\n[X] more\n}\n")
                                                      << QByteArray("{\\rtf1") << QByteArray("\\pard A\\par");
        // The closing brace is cut off its line and the rest is trimmed of blanks, leaving B.
        QTest::newRow("closing brace on the last text line")
            << QByteArray("{\\rtf1\n\\pard A\\par\n  B }  \n") << QByteArray("{\\rtf1")
            << QByteArray("\\pard A\\par|B");
        QTest::newRow("escaped braces are text")
            << QByteArray("{\\rtf1\n\\pard a \\} b\\par\n\\{c\\\\\\par\n}") << QByteArray("{\\rtf1")
            << QByteArray("\\pard a \\} b\\par|\\{c\\\\\\par");
        // An escaped backslash followed by pard is text, and \pardeftab is a longer control word,
        // so both stay in the header.
        QTest::newRow("escaped backslash before pard")
            << QByteArray("{\\rtf1\n\\\\pard\n\\pardeftab \\pard X\\par}")
            << QByteArray("{\\rtf1|\\\\pard|\\pardeftab") << QByteArray("\\pard X\\par");
        // The first paragraph is in a page header: the body takes the whole
        // group, which would otherwise be cut in two.
        QTest::newRow("paragraph inside a group")
            << QByteArray(
                   "{\\rtf1{\\fonttbl{\\f0 A;}}\n\\sectd {\\header \\pard [H]\\par}\n\\pard Body\\par\n}")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}|\\sectd")
            << QByteArray("{\\header \\pard [H]\\par}|\\pard Body\\par");
        // The empty line after the document start is kept as an empty header entry, while the
        // empty line inside the body is not.
        QTest::newRow("crlf and empty lines") << QByteArray("{\\rtf1\r\n\r\n\\pard A\r\n\r\n\\par}\r\n")
                                              << QByteArray("{\\rtf1|") << QByteArray("\\pard A|\\par");
    }

    void splitsHeaderAndBody()
    {
        QFETCH(QByteArray, text);
        common::RtfTemplate parts;
        QVERIFY(common::splitRtfTemplate(text, &parts));
        QTEST(parts.headerLines.join('|'), "header");
        QTEST(parts.bodyLines.join('|'), "body");
    }

    void refusesTextWithoutParagraph_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no pard") << QByteArray("{\\rtf1 Hello [X]\\par}");
        QTest::newRow("pard as text") << QByteArray("{\\rtf1 \\\\pard}");
        // A \pard before the document's opening brace is outside every group and does not count.
        QTest::newRow("outside the document") << QByteArray("\\pard {\\rtf1 A}");
    }

    void refusesTextWithoutParagraph()
    {
        QFETCH(QByteArray, text);
        common::RtfTemplate parts;
        QVERIFY(!common::splitRtfTemplate(text, &parts));
    }
};

ZAVOK_TEST(RtfTemplateTest)
#include "rtf_template_test.moc"
