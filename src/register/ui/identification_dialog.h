#pragma once

#include "common/ui/coalescing.h"
#include "common/ui/form_kit.h"
#include "register/identification.h"
#include "register/ui/identification_fields.h"
#include "register/ui/identification_form.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace reg::ui {

// "Date de identificare" of a household (register types 1 and 2): the head
// of household, the address in the register's locality and the permanent
// domicile, written into the position's identification row and into row 1
// of Cap1 for the reference year.
class TModiIdentif : public IdentificationForm
{
    Q_OBJECT
public:
    explicit TModiIdentif(RegisterServices& services, QWidget* parent = nullptr);

private:
    void build();
    bool prepare() override;
    bool checkFields() override;
    std::function<CommandResult(const Answers&)> saving() override;
    void showData(const PersonIdentification& data);
    PersonIdentification readData() const;
    void lookupSiruta();

    common::ui::Coalescing m_lookup;

    common::ui::AddressFields m_address1;
    QLineEdit* m_codExpl1 = nullptr;
    QLineEdit* m_nui1 = nullptr;
    PersonFields m_head;

    QLabel* m_nume2 = nullptr;
    QComboBox* m_jud2 = nullptr;
    QComboBox* m_loc2 = nullptr;
    common::ui::AddressFields m_address2;
    QLineEdit* m_siruta2 = nullptr;
};

} // namespace reg::ui
