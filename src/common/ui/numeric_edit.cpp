/*
 * Filters numeric line edits one key at a time. NumericKey is a pure function: it takes the text,
 * caret and selection with the digit limits, and returns whether the key is accepted, whether to
 * beep and the new state. NumericEditBase turns typing, Backspace, paste and cut into typeKey
 * calls, so user input changes the text only through NumericKey. Subclasses only supply limits:
 * TNumericF derives them from MaskInt and MaskZec, TNumeric from setMask. The separator is always
 * '.', and NumericValue and setValue both use the C locale.
 */
#include "common/ui/numeric_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

namespace common::ui {

namespace {

constexpr QChar Separator = u'.';
constexpr QChar Minus = u'-';

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString withoutMinus(QString text)
{
    return text.remove(Minus);
}

} // namespace

bool NumericSizeOk(const QString& candidate, const NumericLimits& limits)
{
    if (candidate.isEmpty()) {
        return true;
    }
    // The "00" prefix is refused before the limited test, so even an unlimited field refuses it.
    if (candidate.startsWith(QLatin1String("00"))) {
        return false;
    }
    if (!limits.limited) {
        return true;
    }
    const qsizetype separator = candidate.indexOf(Separator);
    if (separator >= 0) {
        const qsizetype position = separator + 1;
        // position counts the digits before the separator plus one. With before 3 and after 2,
        // "123.45" gives 4 <= 4 and 2 <= 2, so it passes. "1234.5" gives 5 > 4, so it is refused.
        return position <= limits.before + 1 && candidate.size() - position <= limits.after;
    }
    return candidate.size() <= limits.before;
}

NumericKeyOutcome NumericKey(const NumericText& state, QChar key, const NumericLimits& limits, int maxLength)
{
    // A refused key beeps and returns the state it was given unchanged.
    const NumericKeyOutcome refused{false, true, state};
    const bool digit = isDigit(key);
    if (key != NumericBackspace && key != Minus && key != Separator && !digit) {
        return refused;
    }

    // A selection goes first; a refused key keeps it all the same.
    QString text = state.text;
    int cursor = state.cursor;
    const bool selection = state.selectionLength > 0;
    if (selection) {
        text.remove(state.selectionStart, state.selectionLength);
        cursor = state.selectionStart;
    }

    if (key == NumericBackspace) {
        if (!selection) {
            // Backspace at the start with nothing selected is ignored silently: not accepted and
            // no beep.
            if (cursor == 0) {
                return {false, false, state};
            }
            text.remove(cursor - 1, 1);
            --cursor;
        }
        // When the text empties, it becomes "0" with the caret after it. This counts as accepted,
        // but it still beeps.
        if (text.isEmpty()) {
            // The field never stands empty.
            return {true, true, {QStringLiteral("0"), 1, 1, 0}};
        }
        // Backspace can be refused. With before 2, deleting the separator of "12.5" leaves "125",
        // which has too many whole digits.
        if (!NumericSizeOk(withoutMinus(text), limits)) {
            return refused;
        }
        return {true, false, {text, cursor, cursor, 0}};
    }

    if (key == Separator && (!limits.separatorAllowed || text.contains(Separator))) {
        return refused;
    }
    // A minus sign only goes at the start. The one exception is a text starting with '0' with the
    // caret right after that zero: the whole text is then dropped, so "0" followed by '-' becomes
    // "-".
    if (key == Minus) {
        if (!limits.minusAllowed || text.contains(Minus)) {
            return refused;
        }
        if (cursor > 0) {
            if (!(cursor == 1 && text.startsWith(u'0'))) {
                return refused;
            }
            text.clear();
            cursor = 0;
        }
    }
    // A digit or a minus replaces a lone "0": "0" followed by '7' gives "7", not "07".
    if ((digit || key == Minus) && text == QLatin1String("0")) {
        text.clear();
        cursor = 0;
    }
    // Nothing may be inserted in front of an existing minus sign.
    if (cursor == 0 && text.startsWith(Minus)) {
        return refused;
    }
    if (key == u'0') {
        // No leading zeros before the first digit of the number.
        const int first = text.startsWith(Minus) ? 1 : 0;
        // With text "-5" and the caret at 1, a '0' is refused because it would give "-05".
        if (cursor == first && cursor < text.size() && text.at(cursor) >= u'1' && text.at(cursor) <= u'9') {
            return refused;
        }
    }

    text.insert(cursor, key);
    ++cursor;
    // maxLength counts the minus sign. The digit limits do not, so withoutMinus strips it first.
    if (text.size() > maxLength || !NumericSizeOk(withoutMinus(text), limits)) {
        return refused;
    }
    return {true, false, {text, cursor, cursor, 0}};
}

double NumericValue(const QString& text)
{
    QString number = text.trimmed();
    if (number.startsWith(Separator)) {
        number.prepend(u'0');
    } else if (number.startsWith(QLatin1String("-."))) {
        number.insert(1, u'0');
    }
    bool ok = false;
    // The C locale reads '.' as the separator whatever the system locale is.
    const double value = QLocale::c().toDouble(number, &ok);
    return ok ? value : 0.0;
}

NumericEditBase::NumericEditBase(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The field starts as "0", matching the rule that it never stands empty.
    setText(QStringLiteral("0"));
    // Text reaches the field only through the key filter.
    setDragEnabled(false);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void NumericEditBase::setValue(double value)
{
    // setValue writes the text directly, so it does not go through NumericKey or the digit limits.
    setText(QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest));
}

void NumericEditBase::keyPressEvent(QKeyEvent* event)
{
    // Delete and the delete-to-end shortcuts are swallowed, so Backspace is the only key that
    // deletes.
    if (event->key() == Qt::Key_Delete || event->matches(QKeySequence::DeleteEndOfLine) ||
        event->matches(QKeySequence::DeleteEndOfWord) || event->matches(QKeySequence::DeleteCompleteLine)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        typeKey(NumericBackspace);
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteTyped();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        if (hasSelectedText()) {
            copy();
            typeKey(NumericBackspace);
        }
        event->accept();
        return;
    }
    // A single printable character typed without Ctrl, Alt or Meta goes to typeKey. Arrows, Home,
    // select-all and copy fall through to QLineEdit.
    const QString typed = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (typed.size() == 1 && typed.at(0) >= u' ' && !command) {
        typeKey(typed.at(0));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumericEditBase::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // After the click that brought the focus has placed the caret.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) {
            selectAll();
        }
    });
}

bool NumericEditBase::typeKey(QChar key)
{
    // Without a selection, the selection start is set to the caret and the length to 0. NumericKey
    // only reads the start when the length is above 0.
    NumericText state{text(), cursorPosition(), cursorPosition(), 0};
    if (hasSelectedText()) {
        state.selectionStart = selectionStart();
        state.selectionLength = int(selectedText().size());
    }
    const NumericKeyOutcome outcome = NumericKey(state, key, limits(), maxLength());
    if (outcome.beep) {
        QApplication::beep();
    }
    if (outcome.accepted) {
        setText(outcome.result.text);
        setCursorPosition(outcome.result.cursor);
        // setText does not emit textEdited, so it is emitted here to look like user typing.
        Q_EMIT textEdited(text());
    }
    return outcome.accepted;
}

void NumericEditBase::pasteTyped()
{
    // The pasted text is typed one character at a time and stops at the first refused character.
    // The characters before it stay, so "12a3" pasted over a selected "0" leaves "12".
    const QString pasted = QApplication::clipboard()->text().trimmed();
    for (QChar c : pasted) {
        if (!typeKey(c)) {
            break;
        }
    }
}

TNumericF::TNumericF(QWidget* parent) : NumericEditBase(parent)
{
    setMaxLength(10);
}

TNumericF::TNumericF(int maskInt, int maskZec, QWidget* parent) : TNumericF(parent)
{
    m_maskInt = maskInt;
    m_maskZec = maskZec;
}

NumericLimits TNumericF::limits() const
{
    NumericLimits limits;
    // Take MaskInt -5 and MaskZec 2: before is 5, after is 2, and both the minus and the separator
    // are allowed. When both masks are 0, the field is unlimited, a minus is allowed and a
    // separator is not.
    limits.before = m_maskInt < 0 ? -m_maskInt : m_maskInt;
    limits.after = m_maskZec;
    limits.limited = m_maskInt != 0 || m_maskZec != 0;
    limits.minusAllowed = m_maskInt <= 0;
    limits.separatorAllowed = m_maskZec != 0;
    return limits;
}

TNumeric::TNumeric(QWidget* parent) : NumericEditBase(parent)
{
    setMaxLength(16);
}

void TNumeric::setMask(int before, int after, bool negative)
{
    m_before = before;
    m_after = after;
    m_negative = negative;
}

NumericLimits TNumeric::limits() const
{
    NumericLimits limits;
    limits.before = m_before;
    limits.after = m_after;
    limits.limited = m_before != 0 || m_after != 0;
    // setMask(6, 4) gives six whole digits, four decimals and no minus sign. A mask of 0 allows
    // everything.
    limits.minusAllowed = m_negative || !limits.limited;
    // A whole-number mask takes no separator: "123." is no code.
    limits.separatorAllowed = !limits.limited || m_after > 0;
    return limits;
}

} // namespace common::ui
