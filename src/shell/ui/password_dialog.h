#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace shell::ui {

// "Autentificare": asks for the administrator password.
class TForm5 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    // Shows the dialog with an empty field; true with the typed text when
    // "&Verifica" was pressed, false for "&Inchide" and Esc.
    bool InputQuery2(QString* typed);

private:
    QLineEdit* m_Edit1 = nullptr;
    QPushButton* m_verify = nullptr;
};

} // namespace shell::ui
