/*
 * A dialog whose Enter key follows HandleEnter: it moves to the next field, presses a focused
 * button, or presses the save button from the save field; its constructor also adds suggestion
 * handling, and subclasses choose the save field and button.
 */
#include "common/ui/field_dialog.h"

#include "common/ui/field_input.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>

namespace common::ui {

FieldDialog::FieldDialog(QWidget* parent) : QDialog(parent)
{
    common::ui::EnterTakesSuggestions(this);
}

void FieldDialog::setSaveOnEnter(QWidget* field, QAbstractButton* save)
{
    m_saveField = field;
    m_save = save;
}

void FieldDialog::keyPressEvent(QKeyEvent* event)
{
    // Keys that are not Enter fall through to QDialog, which handles Esc.
    if (!HandleEnter(this, event, m_saveField, m_save)) {
        QDialog::keyPressEvent(event);
    }
}

} // namespace common::ui
