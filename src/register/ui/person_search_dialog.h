#pragma once

#include "register/person_search.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace reg::ui {

class PersonsModel;
class TCNPEdit;
struct RegisterServices;

// "Cautare": finds a register position by the name, CNP or address of any
// of its members in the reference year. The filter texts and the check
// boxes stay as the clerk left them from one search to the next.
class TOmFind : public QDialog
{
    Q_OBJECT
public:
    // How the check boxes start a search.
    enum class Boxes
    {
        AsLeft,
        // Heads only, the deceased too: how the parcel dialogs look for an
        // owner.
        BothTicked,
    };

    explicit TOmFind(RegisterServices& services, QWidget* parent = nullptr);
    ~TOmFind() override;

    // Lists every member of the reference year and runs modally. True, with
    // *choice, when a person was chosen; otherwise *choice is reset (empty
    // texts, type 0, IDID -1).
    bool FindPerson(PersonChoice* choice, Boxes boxes = Boxes::AsLeft);

    QTableView* grid() const { return m_grid; }

public Q_SLOTS:
    void AmAlesClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PersonFilter filter() const;
    // Filters and orders the list again, keeping the person selected.
    void applyFilter();
    void sortBy(int column);

    RegisterServices& m_services;
    QList<FoundPerson> m_all;
    QString m_orderBy;
    PersonChoice m_choice;

    QLineEdit* m_NumeP = nullptr;
    QLineEdit* m_NumeG = nullptr;
    QLineEdit* m_Strada = nullptr;
    QLineEdit* m_Nr = nullptr;
    TCNPEdit* m_CNP = nullptr;
    QComboBox* m_LocDom = nullptr;
    QCheckBox* m_DoarCapi = nullptr;
    QCheckBox* m_SiDecedati = nullptr;
    QLabel* m_LiniiAfisate = nullptr;
    PersonsModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_amAles = nullptr;
    QPushButton* m_inchide = nullptr;
};

} // namespace reg::ui
