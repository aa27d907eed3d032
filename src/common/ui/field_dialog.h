#pragma once

#include <QDialog>
#include <QPointer>

class QAbstractButton;

namespace common::ui {

// A data-entry dialog: Enter moves to the next field, presses a focused
// button, and on the last field of the form acts as the save button; Esc
// closes without saving.
class FieldDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FieldDialog(QWidget* parent = nullptr);

protected:
    // Enter on `field` (or inside it) presses `save`; null for none.
    void setSaveOnEnter(QWidget* field, QAbstractButton* save);
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_saveField;
    QPointer<QAbstractButton> m_save;
};

} // namespace common::ui
