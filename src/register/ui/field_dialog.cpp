/*
 * A dialog base that routes key presses through shell::ui::HandleEnter, passing the field and
 * button set by setSaveOnEnter; keys not handled there get the normal QDialog handling.
 */
#include "register/ui/field_dialog.h"

#include "shell/ui/field_input.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>

namespace reg::ui {

FieldDialog::FieldDialog(QWidget* parent) : QDialog(parent)
{
    shell::ui::EnterTakesSuggestions(this);
}

void FieldDialog::setSaveOnEnter(QWidget* field, QAbstractButton* save)
{
    m_saveField = field;
    m_save = save;
}

void FieldDialog::keyPressEvent(QKeyEvent* event)
{
    if (!shell::ui::HandleEnter(this, event, m_saveField, m_save)) {
        QDialog::keyPressEvent(event);
    }
}

} // namespace reg::ui
