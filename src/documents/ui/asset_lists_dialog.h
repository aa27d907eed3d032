#pragma once

#include "common/ui/field_dialog.h"
#include "common/ui/household_choice.h"
#include "documents/asset_lists.h"

#include <QList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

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

// "Adaugare Conditie": a chapter, one of its rows and columns, and the range
// of values, in the unit shown beside each bound.
class TFiltruAdd : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    TFiltruAdd(common::ui::Feedback& feedback, QWidget* parent = nullptr);

    // True, with the condition, when "&Am ales" closed the dialog.
    bool AskCondition(AssetCondition* condition);

private:
    void CapitolChange();
    void RandChange();
    void MemoButClick();
    AssetCondition current() const;

    common::ui::Feedback& m_feedback;
    QComboBox* m_Capitol = nullptr;
    QComboBox* m_Rand = nullptr;
    QComboBox* m_Coloana = nullptr;
    QLineEdit* m_Minim = nullptr;
    QLineEdit* m_Maxim = nullptr;
    QLabel* m_UM1 = nullptr;
    QLabel* m_UM2 = nullptr;
    QPushButton* m_chosen = nullptr;
};

// "Liste Diverse": the conditions of a list by assets, joined with AND or OR,
// and the households of a locality and a type; "&Arata Lista" writes the
// list. The conditions stay while the dialog is open.
class TListe : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    TListe(dbase::Database& db, common::ui::Feedback& feedback, const store::ProcessState& state,
           std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent = nullptr);

    // Fills the locality list, empties the conditions and shows the dialog.
    void ShowAssetLists();
    // "Repertoar Pozitii": the list of every position, without the dialog.
    void ShowPositionRepertory();

    TFiltruAdd& conditionDialog() { return *m_filtru; }

private:
    void Button1Click();
    void Button2Click();
    void MemoButClick();
    void showConditions();
    // The saved filters: loaded into the conditions, saved from them, deleted.
    void IncarcaFiltruClick();
    void SalveazaFiltruClick();
    void StergeFiltruClick();
    void fillSavedFilters();
    common::ReportPlaces places() const;
    void finished(const ReportResult& result, const QString& title, const QString& what);

    dbase::Database& m_db;
    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    std::function<int()> m_year;
    std::function<void(const QString&)> m_open;
    QList<AssetCondition> m_conditions;
    TFiltruAdd* m_filtru = nullptr;
    // Created before the other controls: first in the tab order.
    common::ui::HouseholdChoice m_households;
    QTableWidget* m_grid = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_any = nullptr;
    QComboBox* m_NumeFiltru = nullptr;
};

} // namespace documents::ui
