#include "common/ui/field_input.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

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

} // namespace common::ui
