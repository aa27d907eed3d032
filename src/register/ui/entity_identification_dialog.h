#pragma once

#include "common/ui/coalescing.h"
#include "common/ui/form_kit.h"
#include "register/identification.h"
#include "register/ui/identification_fields.h"
#include "register/ui/identification_form.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace reg::ui {

// "Date de identificare" of a legal entity (register types 3 and 4): the
// unit and its seat, its legal representative (row 1 of Cap1 for the
// reference year) and, for type 4, the subunit. A type 4 subunit without a
// name first takes the unit's, and the dialog stays open.
class TModiIdentif2 : public IdentificationForm
{
    Q_OBJECT
public:
    // Each run gives the council's county, as the settings hold it, to the
    // unit (type 3) or subunit (type 4).
    explicit TModiIdentif2(RegisterServices& services, QWidget* parent = nullptr);

private:
    void build();
    bool prepare() override;
    bool checkFields() override;
    std::function<CommandResult(const Answers&)> saving() override;
    void showData(const EntityIdentification& data);
    EntityIdentification readData() const;
    void lookupUnitSiruta();
    void lookupRepresentativeSiruta();

    common::ui::Coalescing m_unitLookup;
    common::ui::Coalescing m_representativeLookup;

    QLineEdit* m_nume3 = nullptr;
    QComboBox* m_jud3 = nullptr;
    QComboBox* m_loc3 = nullptr;
    QLineEdit* m_siruta3 = nullptr;
    common::ui::AddressFields m_address3;

    PersonFields m_representative;
    QLineEdit* m_locR = nullptr;
    QLineEdit* m_sirutaR = nullptr;
    common::ui::AddressFields m_addressR;
    QLineEdit* m_nuiR = nullptr;
    TCNPEdit* m_cuiR = nullptr;

    QGroupBox* m_part4 = nullptr;
    QLineEdit* m_nume4 = nullptr;
    QLineEdit* m_loc4 = nullptr;
    QComboBox* m_jud4 = nullptr;
    common::ui::AddressFields m_address4;
    QLineEdit* m_codExpl4 = nullptr;
};

} // namespace reg::ui
