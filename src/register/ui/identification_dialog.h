#pragma once

#include "common/ui/coalescing.h"
#include "common/ui/field_dialog.h"
#include "register/identification.h"
#include "register/ui/identification_fields.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reg::ui {

struct RegisterServices;

// "Date de identificare" of a household (register types 1 and 2): the head
// of household, the address in the register's locality and the permanent
// domicile, written into the position's identification row and into row 1
// of Cap1 for the reference year. Created once; each run loads afresh.
class TModiIdentif : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    explicit TModiIdentif(RegisterServices& services, QWidget* parent = nullptr);

    // Fills the suggestion lists, loads the position and shows the dialog
    // modally; true once the clerk saved. A type other than 1 or 2 returns
    // false without showing anything.
    bool Run(qint64 idid, int type);

public Q_SLOTS:
    // "&Memoreaza": checks and saves; the dialog closes only when saved.
    void Memoreaza();

private:
    void build();
    bool prepare(qint64 idid, int type);
    void showData(const PersonIdentification& data);
    PersonIdentification readData() const;
    void lookupSiruta();

    RegisterServices& m_services;
    qint64 m_idid = 0;
    int m_type = 0;
    // Set while the fields are filled from the data, so that no lookup runs.
    bool m_loading = false;
    common::ui::Coalescing m_lookup;

    PersonFields m_head;
    QComboBox* m_strada1 = nullptr;
    QLineEdit* m_nr1 = nullptr;
    QLineEdit* m_bloc1 = nullptr;
    QLineEdit* m_scara1 = nullptr;
    QComboBox* m_etaj1 = nullptr;
    QLineEdit* m_apart1 = nullptr;
    QLineEdit* m_codExpl1 = nullptr;
    QLineEdit* m_nui1 = nullptr;

    QLabel* m_nume2 = nullptr;
    QComboBox* m_jud2 = nullptr;
    QComboBox* m_loc2 = nullptr;
    QComboBox* m_strada2 = nullptr;
    QLineEdit* m_nr2 = nullptr;
    QLineEdit* m_bloc2 = nullptr;
    QLineEdit* m_scara2 = nullptr;
    QComboBox* m_etaj2 = nullptr;
    QLineEdit* m_apart2 = nullptr;
    QLineEdit* m_siruta2 = nullptr;

    QPushButton* m_memoreaza = nullptr;
    QPushButton* m_inchide = nullptr;
};

} // namespace reg::ui
