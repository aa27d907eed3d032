#pragma once

#include <QDate>
#include <QDialog>

class QDateEdit;
class QPushButton;

namespace common::ui {
class Feedback;
}

namespace shell::ui {

using common::ui::Feedback;

// "Lista nr.persoane dupa varsta": a range of birth dates. The dates chosen
// are kept from one use to the next.
class TDataNSel : public QDialog
{
    Q_OBJECT
public:
    explicit TDataNSel(Feedback& feedback, QWidget* parent = nullptr);

    // True, with the two dates, when "&Listeaza" closed the dialog.
    bool SelectRange(QDate* first, QDate* second);

private:
    void ListeazaClick();

    Feedback& m_feedback;
    QDateEdit* m_Data0 = nullptr;
    QDateEdit* m_Data1 = nullptr;
    QPushButton* m_list = nullptr;
};

} // namespace shell::ui
