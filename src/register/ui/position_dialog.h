#pragma once

#include "common/ui/command_dialog.h"
#include "register/command.h"
#include "register/position_fields.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace reg::ui {

class PositionRecord;
struct RegisterServices;

// "Detalii Pozitie": ROL, volume, number, page and the cancelled flag of a
// position, for "A&dauga pozitie" and "Modifica &pozitie".
class TModiROL : public common::ui::CommandDialog
{
    Q_OBJECT
public:
    // Writes the position once the clerk pressed "&Memoreaza"; the dialog
    // closes when the result is done and stays open on a refusal.
    using Submit = std::function<CommandResult(const PositionFields& fields, const Answers& answers)>;

    explicit TModiROL(RegisterServices& services, QWidget* parent = nullptr);

    // A new position in the current volume, which cannot be changed here;
    // `offered` is the number proposed. Localities are those of the register
    // window.
    CommandResult RunAdd(const QStringList& localities, const VolumeKey& current, const QString& offered,
                         const Submit& submit);
    // An existing position, which may move to another volume.
    CommandResult RunModify(const QStringList& localities, const PositionRecord& position,
                            const Submit& submit);

    PositionFields fields() const;

private:
    void build();
    void prepare(const QStringList& localities, const VolumeKey& select);
    CommandResult run(const Submit& submit);

    RegisterServices& m_services;

    QLabel* m_numeL = nullptr;
    QLineEdit* m_rolE = nullptr;
    QComboBox* m_localitC = nullptr;
    QComboBox* m_tipRAC = nullptr;
    QComboBox* m_volumC = nullptr;
    QLineEdit* m_pozitiaE = nullptr;
    QComboBox* m_anulat = nullptr;
    QLineEdit* m_pagE = nullptr;
};

} // namespace reg::ui
