#pragma once

#include "common/template_file.h"
#include "common/ui/field_dialog.h"
#include "common/ui/household_choice.h"

#include <QDate>
#include <QString>
#include <functional>

class QComboBox;
class QDateEdit;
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

// "Evidenta Populatiei": its dialog chooses the persons of the population
// record; the window also makes the other lists of persons and streets, the
// PAID list and the accounting reports, which ask nothing. Each runs with
// the progress window, for the main window's year, and says which file it
// wrote or why it wrote none.
class TEviPop : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    // `year` gives the main window's year; `open` shows a written workbook.
    TEviPop(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
            std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent = nullptr);

    // Fills the localities, shows the dialog modally; "&Arata Lista" makes
    // the list and closes it (with nothing to list it stays open), "&Renunt"
    // or Esc makes nothing.
    void ShowPopulationRecord();
    // The households with their living members born from `first` to `last`.
    void ListPersonsByBirth(const QDate& first, const QDate& last);
    void ListFamilySizes();
    void ListStreetsByHousehold();
    void ListStreets();
    void MakePaidList();
    void AccountingLandAndBuildings();
    void AccountingLand();
    void AccountingBuildings();

private:
    void ArataListaClick();
    common::ReportPlaces places() const;

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    std::function<int()> m_year;
    std::function<void(const QString&)> m_open;
    common::ui::HouseholdChoice m_households;
    QComboBox* m_Sex = nullptr;
    QDateEdit* m_Data0 = nullptr;
    QDateEdit* m_Data1 = nullptr;
    QPushButton* m_show = nullptr;
};

} // namespace documents::ui
