#pragma once

#include "documents/income_tariffs.h"

#include <QDialog>
#include <QList>

class QLineEdit;

namespace common::ui {
class Feedback;
}

namespace documents::ui {

// "Nivelul Veniturilor Anuale": the council's income tariffs, section VENIT.
class TVenituriF : public QDialog
{
    Q_OBJECT

public:
    TVenituriF(common::ui::Feedback& feedback, QWidget* parent = nullptr);

    void setPlace(const store::SettingsLocation& where) { m_where = where; }
    // The stored values into the boxes (empty when absent).
    void LoadTariffs();
    // Shows the dialog; the boxes show the stored values afterwards, so a
    // cancelled edit is dropped.
    void EditTariffs();

    IncomeTariffs shown() const;

private:
    void MemoButClick();

    common::ui::Feedback& m_feedback;
    store::SettingsLocation m_where;
    QLineEdit* m_hcl = nullptr;
    QList<QLineEdit*> m_numbers; // TI1..TI5, TE1..TE5, A1..A6
};

} // namespace documents::ui
