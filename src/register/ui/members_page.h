#pragma once

#include "register/ui/register_host.h"

class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace reg::ui {

class MembersModel;
class TOmAdd;

// Page 3 of the register window, "Cap.1 - Componenta gospodariei...": the
// members of the household under the cursor in the reference year, with
// their remarks, and the commands that add, change, delete and print them.
class MembersPage : public RegisterPage
{
    Q_OBJECT
public:
    MembersPage(RegisterHost& host, TOmAdd& dialog, QWidget* parent = nullptr);

    void loadPosition(const PositionRecord* position) override;
    void closePage() override;
    void applyReadOnly(bool readOnly) override;

    // The row number (RAND) of the selected member; 0 when none.
    int currentRand() const;
    QTableView* grid() const { return m_grid; }

public Q_SLOTS:
    void AddPersonClick();
    void ModifyPersonClick();
    void DeletePersonClick();
    void TiparesteClick();

private:
    // Reads the members again and selects row number `rand` (the nearest
    // one when it is gone).
    void reopen(int rand);
    void selectIndex(int index);
    void showRemarks();
    // After a member was stored: the list on its row, the header's memo,
    // and the positions list when the head's name went into it.
    void afterStore(int rand, bool headChanged);

    RegisterHost& m_host;
    TOmAdd& m_dialog;
    qint64 m_idid = 0;
    int m_year = 0;
    bool m_readOnly = false;

    MembersModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QPlainTextEdit* m_remarks = nullptr;
    QWidget* m_personPanel = nullptr;
    QPushButton* m_print = nullptr;
};

} // namespace reg::ui
