#pragma once

#include "common/ui/field_dialog.h"
#include "common/ui/household_choice.h"

#include <QString>
#include <functional>

class QComboBox;
class QPushButton;

namespace common::ui {
class Feedback;
}
namespace dbase {
class Database;
}
namespace store {
struct ProcessState;
}

namespace documents::ui {

// "Verificare registru": chooses the year and the positions (locality,
// register type, volume), checks them against the register's rules with
// the progress window showing, and opens the workbook of what it found.
class TVerificare : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    // `year` gives the main window's year, preselected; `open` shows a
    // written workbook.
    TVerificare(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
                std::function<int()> year, std::function<void(const QString&)> open,
                QWidget* parent = nullptr);

    // Fills the lists, shows the dialog modally and checks on "&Verifica".
    void ShowRegisterCheck();

private:
    void VerificaClick();

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    std::function<int()> m_year;
    std::function<void(const QString&)> m_open;
    QComboBox* m_Anul = nullptr;
    common::ui::HouseholdChoice m_households;
    QPushButton* m_verifica = nullptr;
};

} // namespace documents::ui
