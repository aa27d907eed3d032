#include "common/ui/field_input.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <utility>

namespace common::ui {

namespace {

// Turns what is typed into capitals as it is typed.
class CapitalsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Enter pressed, or about to be: a list open over a field takes its choice
// when the key is announced, before the key itself arrives.
bool isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A field whose typing is completed from its list: an editable list, or a
// line with a completer. Enter there takes the completion and stops.
bool completesTyping(QObject* field)
{
    auto* line = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        line = combo->lineEdit();
    }
    return line && line->completer();
}

// The field whose suggestions an open popup shows: a drop-down list's own
// list, or a completer's. Null for any other popup (a calendar, a menu).
QWidget* suggestionsOwner(QWidget* popup)
{
    if (!popup) {
        return nullptr;
    }
    if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget())) {
        return combo;
    }
    return qobject_cast<QAbstractItemView*>(popup) ? popup->focusProxy() : nullptr;
}

// Gives an Enter that a field took for its suggestion to the dialog as
// well. It watches the program's keys (popups are windows of their own)
// while its dialog shows.
class SuggestionEnter : public QObject
{
public:
    explicit SuggestionEnter(QDialog* dialog) : QObject(dialog), m_dialog(dialog)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            qApp->installEventFilter(this);
        } else if (watched == m_dialog && event->type() == QEvent::Hide) {
            qApp->removeEventFilter(this);
        }
        if (m_passing || !isEnter(event)) {
            return false;
        }
        QWidget* popup = QApplication::activePopupWidget();
        const bool listOpen = within(suggestionsOwner(popup));
        if (event->type() == QEvent::ShortcutOverride) {
            m_listChoosing = m_listChoosing || (listOpen && !m_delivering);
            return false;
        }
        if (m_delivering) {
            // The field let the Enter through to its parents: it stops here,
            // the dialog gets it below.
            if (watched != m_field) {
                event->accept();
                return true;
            }
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (std::exchange(m_listChoosing, false) && !popup) {
            // The list closed on its choice when the key was announced.
            moveOn(key);
            return true;
        }
        if (!listOpen && !(within(qobject_cast<QWidget*>(watched)) && completesTyping(watched))) {
            return false;
        }
        // The field takes its suggestion ...
        m_field = watched;
        m_delivering = true;
        QCoreApplication::sendEvent(watched, key);
        m_delivering = false;
        m_field = nullptr;
        // ... and, its list closed, Enter goes on as from any other field.
        if (!QApplication::activePopupWidget()) {
            moveOn(key);
        }
        key->accept();
        return true;
    }

private:
    bool within(const QWidget* widget) const { return widget && m_dialog->isAncestorOf(widget); }

    void moveOn(QKeyEvent* key)
    {
        if (QWidget* field = m_dialog->focusWidget()) {
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            m_passing = true;
            QCoreApplication::sendEvent(field, &again);
            m_passing = false;
        }
        key->accept();
    }

    QDialog* m_dialog;
    QObject* m_field = nullptr;
    bool m_delivering = false;
    bool m_passing = false;
    bool m_listChoosing = false;
};

} // namespace

void ForceUpperCase(QLineEdit* edit)
{
    edit->setValidator(new CapitalsValidator(edit));
}

void ForceUpperCase(QComboBox* combo)
{
    if (combo->lineEdit()) {
        ForceUpperCase(combo->lineEdit());
    }
}

void MakeWholeNumber(QLineEdit* edit, int digits)
{
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), edit));
    edit->setMaxLength(digits);
    edit->setAlignment(Qt::AlignRight);
}

bool HandleEnter(QDialog* dialog, QKeyEvent* event, QWidget* acceptField, QWidget* acceptButton)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        return false;
    }
    QWidget* focus = dialog->focusWidget();
    auto* button = qobject_cast<QAbstractButton*>(focus);
    if (acceptField && focus && (focus == acceptField || acceptField->isAncestorOf(focus))) {
        if (auto* accept = qobject_cast<QAbstractButton*>(acceptButton)) {
            accept->click();
        }
    } else if (button && !qobject_cast<QCheckBox*>(focus)) {
        button->click();
    } else {
        // What Tab does: focusNextChild() is protected.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(dialog, &tab);
    }
    event->accept();
    return true;
}

void EnterTakesSuggestions(QDialog* dialog)
{
    new SuggestionEnter(dialog);
}

} // namespace common::ui
