/*
 * Drives the TNumericF and TNumeric line edits with simulated keys, clipboard pastes and focus
 * changes, then checks the text or value that results. In keysGiveText, each row of
 * keysGiveText_data names a field kind, a starting text, a caret position, the keys to type and
 * the text expected. makeField turns the kind into a configured widget, and typeKeys turns the key
 * string into key clicks. The other slots check how text reads as a number, the state of a new
 * field, the selection made on entering a field, and that a paste passes the same per-key filter.
 */
#include "common/ui/numeric_edit.h"
#include "test_registry.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <memory>

using namespace common::ui;

namespace {

// "F i z" is a TNumericF with MaskInt i and MaskZec z; "N b a" a TNumeric
// whose mask has b whole and a decimal digits, "N- b a" a negative one.
std::unique_ptr<NumericEditBase> makeField(const QString& kind)
{
    // The kind must have three space-separated parts. For example, "N- 6 2" splits into "N-", "6"
    // and "2", and a shorter kind makes at() go out of range.
    const QStringList parts = kind.split(u' ');
    if (parts.at(0) == QLatin1String("F")) {
        // A negative first number is passed as it stands. The rows built on "F -6 2" show that it
        // lets a leading minus in.
        return std::make_unique<TNumericF>(parts.at(1).toInt(), parts.at(2).toInt());
    }
    auto field = std::make_unique<TNumeric>();
    // Only the "N-" kind sets the third argument to true. "N 6 0" becomes setMask(6, 0, false), so
    // its field refuses a typed minus.
    field->setMask(parts.at(1).toInt(), parts.at(2).toInt(), parts.at(0) == QLatin1String("N-"));
    return field;
}

// Keys: "<" is Backspace, "#" is Delete, every other character is typed.
void typeKeys(QWidget* field, const QString& keys)
{
    for (QChar c : keys) {
        if (c == u'<') {
            QTest::keyClick(field, Qt::Key_Backspace);
        } else if (c == u'#') {
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            // The key is sent as a Latin-1 char, so key strings stay within Latin-1.
            QTest::keyClick(field, c.toLatin1());
        }
    }
}

} // namespace

class NumericEditTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysGiveText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        // Caret position; -1 selects the whole text, as entering the field does.
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");

        // Two decimals are already there and the caret is at the end, so the digit has no room and
        // the text stays "12.34".
        QTest::newRow("ari field full refuses a digit") << "F 8 2"
                                                        << "12.34" << 5 << "5"
                                                        << "12.34";
        QTest::newRow("ari field takes separator then two") << "F 8 2"
                                                            << "12" << 2 << ".345"
                                                            << "12.34";
        // The first "1" replaces the zero. Digits are taken up to the eighth whole digit, and the
        // "9" is refused.
        QTest::newRow("ari field 8 whole digits") << "F 8 2"
                                                  << "0" << 1 << "123456789"
                                                  << "12345678";
        QTest::newRow("cod rand refuses separator and minus") << "F 6 0"
                                                              << "5" << 1 << ".-"
                                                              << "5";
        QTest::newRow("cod rand six digits") << "F 6 0"
                                             << "0" << 1 << "1234567"
                                             << "123456";
        QTest::newRow("digit replaces lone zero") << "F 6 0"
                                                  << "0" << 1 << "5"
                                                  << "5";
        QTest::newRow("digit replaces zero at its start") << "F 6 0"
                                                          << "0" << 0 << "5"
                                                          << "5";
        QTest::newRow("backspace on last digit leaves zero") << "F 6 0"
                                                             << "5" << 1 << "<"
                                                             << "0";
        QTest::newRow("backspace on selected text leaves zero") << "F 8 2"
                                                                << "12.5" << -1 << "<"
                                                                << "0";
        QTest::newRow("zero before seven refused") << "F 6 0"
                                                   << "7" << 0 << "0"
                                                   << "7";
        QTest::newRow("zero after seven") << "F 6 0"
                                          << "7" << 1 << "0"
                                          << "70";
        QTest::newRow("zero before decimal part") << "F 8 2"
                                                  << ".5" << 0 << "0"
                                                  << "0.5";
        QTest::newRow("no double zero") << "F 8 2"
                                        << "0.5" << 0 << "0"
                                        << "0.5";
        QTest::newRow("typing replaces selection") << "F 8 2"
                                                   << "12.34" << -1 << "7"
                                                   << "7";
        QTest::newRow("letters and comma refused") << "F 8 2"
                                                   << "12" << 2 << "a,x +e"
                                                   << "12";
        QTest::newRow("second separator refused") << "F 8 2"
                                                  << "1.5" << 3 << "."
                                                  << "1.5";
        QTest::newRow("delete key ignored") << "F 8 2"
                                            << "12" << 0 << "##"
                                            << "12";
        QTest::newRow("backspace that oversizes refused") << "F 2 2"
                                                          << "12.34" << 3 << "<"
                                                          << "12.34";
        QTest::newRow("backspace in the middle") << "F 8 2"
                                                 << "123" << 2 << "<"
                                                 << "13";
        QTest::newRow("backspace at start does nothing") << "F 8 2"
                                                         << "123" << 0 << "<"
                                                         << "123";
        // A 6.4 field could hold eleven characters, but the cap is ten. "123456." plus "123" fills
        // it, and the "4" is refused.
        QTest::newRow("ten characters at most") << "F 6 4"
                                                << "0" << 1 << "123456.1234"
                                                << "123456.123";
        // With no whole or decimal limit, the cap of ten still applies. After "1234567890", both
        // "12" and "." are refused.
        QTest::newRow("no limits still ten characters") << "F 0 0"
                                                        << "0" << 1 << "123456789012."
                                                        << "1234567890";
        QTest::newRow("minus at start when negative allowed") << "F -6 2"
                                                              << "12" << 0 << "-"
                                                              << "-12";
        QTest::newRow("minus after first character refused") << "F -6 2"
                                                             << "12" << 2 << "-"
                                                             << "12";
        // The minus replaces the lone zero, leaving just "-". The "5" then follows it.
        QTest::newRow("minus right after zero empties it") << "F -6 2"
                                                           << "0" << 1 << "-5"
                                                           << "-5";
        QTest::newRow("key before minus refused") << "F -6 2"
                                                  << "-12" << 0 << "3"
                                                  << "-12";
        QTest::newRow("zero after minus before digit refused") << "F -6 2"
                                                               << "-7" << 1 << "0"
                                                               << "-7";
        // The minus is not one of the two whole digits, so "12" fits after it and the "3" is
        // refused.
        QTest::newRow("minus sign not counted as digit") << "F -2 0"
                                                         << "-" << 1 << "123"
                                                         << "-12";
        QTest::newRow("siruta code six digits no minus") << "N 6 0"
                                                         << "0" << 1 << "-1234567"
                                                         << "123456";
        // With no decimals in the mask, the separator is dropped and the "5" becomes a third whole
        // digit.
        QTest::newRow("whole mask refuses separator") << "N 8 0" << "12" << 2 << ".5" << "125";
        QTest::newRow("mask 6.4 decimals") << "N 6 4"
                                           << "0" << 1 << "12.34567"
                                           << "12.3456";
        QTest::newRow("negative mask takes minus") << "N- 6 2"
                                                   << "0" << 0 << "-1.5"
                                                   << "-1.5";
        // The field keeps sixteen characters: the minus plus fifteen digits. This matches the
        // maxLength of 16 checked for TNumeric in startsAtZeroRightAligned.
        QTest::newRow("no mask sixteen characters") << "N 0 0"
                                                    << "0" << 1 << "-12345678901234567"
                                                    << "-123456789012345";
    }
    void keysGiveText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        // Each row gets a fresh field, so no state carries over from one row to the next.
        auto field = makeField(kind);
        field->setText(start);
        // A cursor of -1 selects all the text, as entering the field does, so the first key acts
        // on the selection.
        if (cursor < 0) {
            field->selectAll();
        } else {
            field->setCursorPosition(cursor);
        }
        typeKeys(field.get(), keys);
        QCOMPARE(field->text(), expected);
    }

    void valueReadsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "12.34" << 12.34;
        QTest::newRow("leading separator") << ".5" << 0.5;
        QTest::newRow("minus and separator") << "-.5" << -0.5;
        QTest::newRow("trailing separator") << "5." << 5.0;
        // A text with no digits, a lone minus or an empty string, reads as 0.
        QTest::newRow("lone minus") << "-" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void valueReadsText()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // All rows share the 8.2 field. The texts are set directly, so the per-key filter does not
        // apply to them.
        TNumericF field(8, 2);
        field.setText(text);
        QCOMPARE(field.value(), value);
    }

    void startsAtZeroRightAligned()
    {
        TNumericF f;
        TNumeric n;
        QCOMPARE(f.text(), QStringLiteral("0"));
        QCOMPARE(n.text(), QStringLiteral("0"));
        QVERIFY(f.alignment() & Qt::AlignRight);
        // The two types have different caps: ten characters for TNumericF and sixteen for
        // TNumeric.
        QCOMPARE(f.maxLength(), 10);
        QCOMPARE(n.maxLength(), 16);
        // setValue writes the number without trailing zeros, so 12.5 appears as "12.5".
        f.setValue(12.5);
        QCOMPARE(f.text(), QStringLiteral("12.5"));
    }

    // Entering the field selects it whole, so the first digit replaces it.
    void enteringSelectsAll()
    {
        // Focus only moves inside a shown window, so both edits are children of a window that must
        // be exposed before focus is set.
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* field = new TNumericF(6, 0, &window);
        // Both children would start at the same origin, so the field is moved below the other
        // edit.
        field->move(0, 40);
        field->setText(QStringLiteral("123"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Focus goes to the other edit first, so that the next call is a real focus change into
        // the field.
        other->setFocus();
        field->setFocus(Qt::MouseFocusReason);
        // The selection can appear only once events have been processed, so QTRY_VERIFY polls
        // until it is set.
        QTRY_VERIFY(field->hasSelectedText());
        QTest::keyClick(field, '9');
        QCOMPARE(field->text(), QStringLiteral("9"));
    }

    // Pasted text goes through the same filter, key by key.
    void pasteIsFiltered()
    {
        TNumericF field(8, 2);
        field.selectAll();
        // The system clipboard is used, and Ctrl+V replaces the selection. "12.345" ends as
        // "12.34" because the third decimal is refused, as it would be when typed.
        QApplication::clipboard()->setText(QStringLiteral("12.345"));
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.text(), QStringLiteral("12.34"));
    }
};

ZAVOK_TEST(NumericEditTest)
#include "numeric_edit_test.moc"
