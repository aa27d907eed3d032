/*
 * A CNP line edit that takes over typing: keyPressEvent builds each new text from the current
 * text, caret and selection and writes it with setText, so only digits enter by keys. Input
 * methods and the context menu are switched off. fitDigits sizes the box to 13 of its widest
 * digits and runs again whenever the font or style changes. The date, sex and correctness getters
 * pass the text to the reg functions of the same names.
 */
#include "register/ui/cnp_edit.h"

#include "register/cnp.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace reg::ui {

namespace {

constexpr int kLength = 13;

} // namespace

TCNPEdit::TCNPEdit(QWidget* parent) : QLineEdit(parent)
{
    // This also caps text set from code at 13 characters.
    setMaxLength(kLength);
    // Text enters only through keyPressEvent: no paste of letters, no input
    // method composing.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    fitDigits();
}

void TCNPEdit::fitDigits()
{
    // The widest digit is used so that any 13-digit code fits.
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) {
        digit = qMax(digit, fontMetrics().horizontalAdvance(QLatin1Char(c)));
    }
    // The line keeps 2 pixels each side of the text and 1 for the caret.
    const QMargins margins = textMargins();
    const int text = digit * kLength + 2 * 2 + 1 + margins.left() + margins.right();
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The style adds the frame around the text width.
    setFixedWidth(style()
                      ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(text, sizeHint().height()), this)
                      .width());
}

void TCNPEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        fitDigits();
    }
}

QDate TCNPEdit::GetNascutLa() const
{
    return reg::GetNascutLa(text());
}

QString TCNPEdit::GetSex() const
{
    return reg::GetSex(text());
}

bool TCNPEdit::GetCorect() const
{
    return reg::GetCorect(text(), m_acceptGol);
}

void TCNPEdit::replaceText(const QString& text, int cursor)
{
    // setText() keeps textChanged, which the dialogs follow.
    setText(text);
    setCursorPosition(cursor);
}

void TCNPEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // The keypad modifier is dropped so that digits from the numeric pad pass the same test as
    // those of the main row.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    QString value = text();
    int caret = cursorPosition();

    // Removes the selected text and puts the caret at its start; returns whether there was a
    // selection.
    auto dropSelection = [&] {
        if (hasSelectedText()) {
            const int start = selectionStart();
            value.remove(start, selectedText().size());
            caret = start;
            return true;
        }
        return false;
    };

    if (key == Qt::Key_Backspace) {
        if (!dropSelection() && caret > 0) {
            value.remove(caret - 1, 1);
            --caret;
        }
        replaceText(value, caret);
        return;
    }
    if (key == Qt::Key_Delete) {
        if (!dropSelection() && caret < value.size()) {
            value.remove(caret, 1);
        }
        replaceText(value, caret);
        return;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        dropSelection();
        // A lone 0 gives way to the first digit typed: with the text 0, pressing 7 leaves 7.
        if (value == QLatin1String("0")) {
            value.clear();
            caret = 0;
        }
        // A full code, or a hyphen right after the caret, takes no digit; the text is written back
        // unchanged, apart from any selection already dropped.
        if (value.size() >= kLength || (caret < value.size() && value.at(caret) == QLatin1Char('-'))) {
            replaceText(value, caret);
            return;
        }
        // Example: with 19 and the caret at the end, pressing 5 gives 195 with the caret after the
        // 5.
        value.insert(caret, QChar(u'0' + (key - Qt::Key_0)));
        replaceText(value, caret + 1);
        return;
    }
    // Moving the caret, selecting, copying, Tab, Enter and Esc keep their
    // usual meaning; anything that would type is dropped.
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Up:
    case Qt::Key_Down:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepting the event swallows it, so no other key types.
    event->accept();
}

void TCNPEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->accept();
}

} // namespace reg::ui
