/*
 * Data-driven checks of the text helpers: blank and quote cleanup, sentence and word
 * capitalization, repeated replacement, flattening memo text, and joining parenthesized filter
 * conditions. Each _data slot lists inputs and expected outputs, and the matching slot compares
 * one helper call against them.
 */
#include "common/filters.h"
#include "common/text.h"
#include "test_registry.h"

#include <QTest>

class TextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Runs of blanks become one blank, and both ends are trimmed.
        QTest::newRow("blanks collapsed and trimmed") << "  ION   POP  "
                                                      << "ION POP";
        // Double quotes are turned into apostrophes.
        QTest::newRow("double quote to apostrophe") << "SC \"AGRO\" SRL"
                                                    << "SC 'AGRO' SRL";
        QTest::newRow("empty") << ""
                               << "";
    }
    void cleanText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(common::CleanText(text), expected);
    }

    void sentenceCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Outer blanks are trimmed, the first letter is raised and every other letter is lowered.
        QTest::newRow("mixed") << "  teren ARABIL "
                               << "Teren arabil";
        // Letters with diacritics are lowered and raised like plain ones.
        QTest::newRow("diacritics") << "ŞURA MARE"
                                    << "Şura mare";
        QTest::newRow("empty") << ""
                               << "";
    }
    void sentenceCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(common::SentenceCase(text), expected);
    }

    void capitalizeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A letter after a hyphen starts a new word.
        QTest::newRow("hyphenated") << "ion-vasile"
                                    << "Ion-Vasile";
        QTest::newRow("cleaned first") << "  MARIA   ELENA "
                                       << "Maria Elena";
        QTest::newRow("diacritics stay inside the word") << "bălan ştefan"
                                                         << "Bălan Ştefan";
        // A letter after a digit stays lower case, so digits do not end a word.
        QTest::newRow("digits belong to the word") << "ana2b"
                                                   << "Ana2b";
        // The quote is first made an apostrophe, and the letter after it is capitalized as a word
        // start.
        QTest::newRow("quote becomes apostrophe") << "o\"neil"
                                                  << "O'Neil";
    }
    void capitalizeWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(common::CapitalizeWords(text), expected);
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("expected");
        // Replacement repeats until what is gone, so five blanks shrink to one.
        QTest::newRow("runs collapse") << "a     b"
                                       << "  "
                                       << " "
                                       << "a b";
        // abab gives baba on one pass, which still holds ab at index 1, so a second pass gives
        // bbaa.
        QTest::newRow("looks again from the start") << "abab"
                                                    << "ab"
                                                    << "ba"
                                                    << "bbaa";
        QTest::newRow("removal") << "aXbXc"
                                 << "X"
                                 << ""
                                 << "abc";
        // An empty what leaves the text as it is.
        QTest::newRow("empty what") << "abc"
                                    << ""
                                    << "x"
                                    << "abc";
        // When with equals what, or contains it as in the next row, the expected text is that of a
        // single pass.
        QTest::newRow("same text") << "aa"
                                   << "a"
                                   << "a"
                                   << "aa";
        QTest::newRow("longer replacement containing what") << "a-a"
                                                            << "a"
                                                            << "aa"
                                                            << "aa-aa";
        QTest::newRow("tilde to blank") << "x~y~z"
                                        << "~"
                                        << " "
                                        << "x y z";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(QString, with);
        QFETCH(QString, expected);
        QCOMPARE(common::ReplaceAll(text, what, with), expected);
    }

    void memoText()
    {
        // Line break characters are removed with no blank in their place and the outer blanks are
        // trimmed, so the lines run together.
        QCOMPARE(common::MemoText(QStringLiteral(" teren\r\nla drum\nmic \r")),
                 QStringLiteral("terenla drummic"));
        QCOMPARE(common::MemoText(QString()), QString());
    }

    void joinFilterConditions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Adjacent parenthesized conditions get AND between them.
        QTest::newRow("two") << "(DECEDAT<>\"DA\")(COD=\"1\")"
                             << "(DECEDAT<>\"DA\") AND (COD=\"1\")";
        // Outer blanks are trimmed before joining.
        QTest::newRow("three, trimmed") << " (A)(B)(C) "
                                        << "(A) AND (B) AND (C)";
        QTest::newRow("one") << "(A)"
                             << "(A)";
        QTest::newRow("none") << ""
                              << "";
    }
    void joinFilterConditions()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(common::JoinFilterConditions(text), expected);
    }
};

ZAVOK_TEST(TextTest)
#include "text_test.moc"
