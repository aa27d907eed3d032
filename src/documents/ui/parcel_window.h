#pragma once

#include "common/ui/field_dialog.h"
#include "documents/parcel_lists.h"

#include <QString>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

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

class ParcelRowsModel;

// "Liste Parcele / Acte de proprietate": every parcel of the main window's
// year in one read-only grid, narrowed by fourteen drop-down criteria, with
// the rows and the total area shown, sorted by a click on a column's title,
// and listed to a workbook.
class TParcele : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    TParcele(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
             std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent = nullptr);
    ~TParcele() override;

    // Builds the working table, shows the window modally, then drops it.
    void ShowParcelLists();
    // "Borderou Acte de proprietate - Total": writes and opens the
    // property-title workbook of the main window's year; the path, empty
    // when it was not written.
    QString MakePropertyTitleList();

    // The criteria as the controls stand.
    ParcelCriteria criteria() const;

private:
    void Filtru();
    void SMDBGrid3TitleClick(int column);
    void ListButClick();
    void fillChoices();
    bool reload(QString* error);
    common::ReportPlaces places() const;

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    std::function<int()> m_year;
    std::function<void(const QString&)> m_open;
    std::unique_ptr<ParcelSearch> m_search;
    QString m_sort;
    int m_busy = 0;

    QComboBox* m_Localit = nullptr;
    QComboBox* m_TipRA = nullptr;
    QComboBox* m_Nume1 = nullptr;
    QComboBox* m_ActData = nullptr;
    QComboBox* m_ActNr = nullptr;
    QComboBox* m_Categ = nullptr;
    QComboBox* m_Incadrare = nullptr;
    QComboBox* m_Tarla = nullptr;
    QComboBox* m_NrTarla = nullptr;
    QComboBox* m_Parc = nullptr;
    QComboBox* m_NrCad = nullptr;
    QComboBox* m_BlocF = nullptr;
    QComboBox* m_Arendas = nullptr;
    QComboBox* m_CineL = nullptr;
    QLabel* m_TotalSup = nullptr;
    QLabel* m_LiniiAfis = nullptr;
    QTableView* m_grid = nullptr;
    ParcelRowsModel* m_rows = nullptr;
    QPushButton* m_ListBut = nullptr;
};

} // namespace documents::ui
