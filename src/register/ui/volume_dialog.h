#pragma once

#include "common/ui/command_dialog.h"
#include "register/command.h"
#include "register/volume_fields.h"
#include "register/volumes.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace reg::ui {

struct RegisterServices;

// "Volume": the locality, type, SIRUTA code, number, size and first
// position of a volume, for "&Adauga Volum" and "&Modifica Volum".
class TVolAdd : public common::ui::CommandDialog
{
    Q_OBJECT
public:
    // Writes the volume once the clerk pressed "&Memoreaza"; the dialog
    // closes when the result is done and stays open on a refusal.
    using Submit = std::function<CommandResult(const VolumeFields& fields, const Answers& answers)>;

    explicit TVolAdd(RegisterServices& services, QWidget* parent = nullptr);

    // Shows the dialog for a new volume; the result of the accepted
    // submission, or Cancelled when closed.
    CommandResult RunAdd(const Submit& submit);
    // Shows the dialog over an existing volume, with "Renumeroteaza Volumul".
    CommandResult RunModify(const VolumeRow& volume, const Submit& submit);

    // The fields as typed.
    VolumeFields fields() const;

private:
    void build();
    void prepare();
    CommandResult run(const Submit& submit);

    RegisterServices& m_services;
    LocalityCodes m_codes;

    QLabel* m_header = nullptr;
    QComboBox* m_localitC = nullptr;
    QComboBox* m_tipRAC = nullptr;
    QComboBox* m_sirutaC = nullptr;
    QLineEdit* m_volumE = nullptr;
    QLineEdit* m_nrFileE = nullptr;
    QLineEdit* m_pozStartE = nullptr;
    QCheckBox* m_renumC = nullptr;
};

} // namespace reg::ui
