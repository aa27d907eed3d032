#pragma once

#include "common/ui/coalescing.h"
#include "common/ui/field_dialog.h"
#include "register/identification.h"
#include "register/ui/identification_fields.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace reg::ui {

struct RegisterServices;

// "Date de identificare" of a legal entity (register types 3 and 4): the
// unit and its seat, its legal representative (row 1 of Cap1 for the
// reference year) and, for type 4, the subunit. Created once; each run loads
// afresh.
class TModiIdentif2 : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    // Each run gives the council's county, as the settings hold it, to the
    // unit (type 3) or subunit (type 4).
    explicit TModiIdentif2(RegisterServices& services, QWidget* parent = nullptr);

    // Fills the suggestion lists, loads the position and shows the dialog
    // modally; true once the clerk saved. A type other than 3 or 4 returns
    // false without showing anything.
    bool Run(qint64 idid, int type);

public Q_SLOTS:
    // "&Memoreaza": checks and saves; the dialog closes only when saved. A
    // type 4 subunit without a name first takes the unit's and the dialog
    // stays open.
    void Memoreaza();

private:
    void build();
    bool prepare(qint64 idid, int type);
    void showData(const EntityIdentification& data);
    EntityIdentification readData() const;
    void lookupUnitSiruta();
    void lookupRepresentativeSiruta();

    RegisterServices& m_services;
    qint64 m_idid = 0;
    int m_type = 0;
    // Set while the fields are filled from the data, so that no lookup runs.
    bool m_loading = false;
    common::ui::Coalescing m_unitLookup;
    common::ui::Coalescing m_representativeLookup;

    QLineEdit* m_nume3 = nullptr;
    QComboBox* m_jud3 = nullptr;
    QComboBox* m_loc3 = nullptr;
    QLineEdit* m_siruta3 = nullptr;
    QComboBox* m_strada3 = nullptr;
    QLineEdit* m_nr3 = nullptr;
    QLineEdit* m_bloc3 = nullptr;
    QLineEdit* m_scara3 = nullptr;
    QComboBox* m_etaj3 = nullptr;
    QLineEdit* m_apart3 = nullptr;

    PersonFields m_representative;
    QLineEdit* m_locR = nullptr;
    QLineEdit* m_sirutaR = nullptr;
    QLineEdit* m_stradaR = nullptr;
    QLineEdit* m_nrR = nullptr;
    QLineEdit* m_blocR = nullptr;
    QLineEdit* m_scaraR = nullptr;
    QComboBox* m_etajR = nullptr;
    QLineEdit* m_apartR = nullptr;
    QLineEdit* m_nuiR = nullptr;
    TCNPEdit* m_cuiR = nullptr;

    QGroupBox* m_part4 = nullptr;
    QLineEdit* m_nume4 = nullptr;
    QLineEdit* m_loc4 = nullptr;
    QComboBox* m_jud4 = nullptr;
    QLineEdit* m_strada4 = nullptr;
    QLineEdit* m_nr4 = nullptr;
    QLineEdit* m_bloc4 = nullptr;
    QLineEdit* m_scara4 = nullptr;
    QComboBox* m_etaj4 = nullptr;
    QLineEdit* m_apart4 = nullptr;
    QLineEdit* m_codExpl4 = nullptr;

    QPushButton* m_memoreaza = nullptr;
    QPushButton* m_inchide = nullptr;
};

} // namespace reg::ui
