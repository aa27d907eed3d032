/*
 * Drives the CNP edit box with simulated keys and checks its text, caret and derived values. The
 * data-driven case sets a start text and caret, sends the typed characters, and compares the
 * result. The other cases cover keypad digits, typing over a selection, and the validity, sex and
 * birth date read from the text.
 */
#include "register/ui/cnp_edit.h"
#include "test_registry.h"

#include <QTest>

using reg::ui::TCNPEdit;

// The CNP box takes digits through its own keys only.
class CnpEditTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("typed"); // digits, "<" backspace, ">" delete, "a" a letter
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("expectedCaret");
        QTest::newRow("digits at the end") << "" << 0 << "1850"
                                           << "1850" << 4;
        // A digit is inserted at the caret, and the caret moves past it.
        QTest::newRow("digit in the middle") << "1850" << 2 << "7"
                                             << "18750" << 3;
        QTest::newRow("letters are dropped") << "18" << 2 << "a"
                                             << "18" << 2;
        QTest::newRow("backspace before caret") << "1850" << 2 << "<"
                                                << "150" << 1;
        QTest::newRow("backspace at start") << "1850" << 0 << "<"
                                            << "1850" << 0;
        QTest::newRow("delete after caret") << "1850" << 1 << ">"
                                            << "150" << 1;
        QTest::newRow("delete at end") << "1850" << 4 << ">"
                                       << "1850" << 4;
        // A text of just "0" is replaced by the typed digit instead of having it appended.
        QTest::newRow("a lone zero is replaced") << "0" << 1 << "2"
                                                 << "2" << 1;
        // Thirteen digits is the limit: a fourteenth is ignored and the caret stays.
        QTest::newRow("full at 13") << "1234567890123" << 13 << "4"
                                    << "1234567890123" << 13;
        // With the caret just before a dash, the digit is not inserted.
        QTest::newRow("not before a dash") << "12-3" << 2 << "9"
                                           << "12-3" << 2;
    }
    void keys()
    {
        QFETCH(QString, start);
        QFETCH(int, caret);
        QFETCH(QString, typed);
        TCNPEdit edit;
        edit.setText(start);
        edit.setCursorPosition(caret);
        for (const QChar c : typed) {
            if (c == u'<') {
                QTest::keyClick(&edit, Qt::Key_Backspace);
            } else if (c == u'>') {
                QTest::keyClick(&edit, Qt::Key_Delete);
            } else {
                // Any other character is sent as its Latin-1 key, so "a" arrives as a letter key.
                QTest::keyClick(&edit, c.toLatin1());
            }
        }
        QTEST(edit.text(), "expected");
        QTEST(edit.cursorPosition(), "expectedCaret");
    }

    void keypadDigitsAndSelection()
    {
        TCNPEdit edit;
        // Digits from the numeric keypad are taken like those from the main row.
        QTest::keyClick(&edit, Qt::Key_5, Qt::KeypadModifier);
        QTest::keyClick(&edit, Qt::Key_1, Qt::KeypadModifier);
        QCOMPARE(edit.text(), QStringLiteral("51"));
        edit.selectAll();
        // Typing over a full selection replaces it.
        QTest::keyClick(&edit, '2');
        QCOMPARE(edit.text(), QStringLiteral("2"));
    }

    void derivedValues()
    {
        TCNPEdit edit;
        // An empty box is invalid by default and becomes valid once setAcceptGol(true) allows an
        // empty value.
        QVERIFY(!edit.GetCorect());
        edit.setAcceptGol(true);
        QVERIFY(edit.GetCorect());
        QCOMPARE(edit.GetSex(), QString());
        edit.setText(QStringLiteral("1800101221144"));
        QVERIFY(edit.GetCorect());
        QCOMPARE(edit.GetSex(), QStringLiteral("masculin"));
        QCOMPARE(edit.GetNascutLa(), QDate(1980, 1, 1));
        // Only the last digit differs from the valid code above, and the box no longer reports it
        // as correct.
        edit.setText(QStringLiteral("1800101221145"));
        QVERIFY(!edit.GetCorect());
    }
};

ZAVOK_TEST(CnpEditTest)
#include "cnp_edit_test.moc"
