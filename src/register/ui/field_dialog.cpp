#include "register/ui/field_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>

namespace reg::ui {

void FieldDialog::setSaveOnEnter(QWidget* field, QAbstractButton* save)
{
    m_saveField = field;
    m_save = save;
}

void FieldDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    QWidget* focus = focusWidget();
    if (focus && m_saveField && m_save && (focus == m_saveField || m_saveField->isAncestorOf(focus))) {
        m_save->click();
    } else if (auto* button = qobject_cast<QAbstractButton*>(focus);
               button && !qobject_cast<QCheckBox*>(focus)) {
        button->click();
    } else {
        focusNextChild();
    }
    event->accept();
}

} // namespace reg::ui
