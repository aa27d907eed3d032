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

// "Totaluri pe capitole": chooses the households to sum by locality and
// register type, then writes the totals workbook for the main window's year
// with the progress window showing, and says which file it wrote.
class TTotalCap : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    // `year` gives the main window's year; `open` shows a written workbook.
    TTotalCap(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
              std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent = nullptr);

    // Fills the locality list, shows the dialog modally and runs the totals
    // on "&Totalizeaza".
    void ShowTotals();

private:
    void TotalizeazaClick();

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    std::function<int()> m_year;
    std::function<void(const QString&)> m_open;
    common::ui::HouseholdChoice m_households;
    QPushButton* m_total = nullptr;
};

} // namespace documents::ui
