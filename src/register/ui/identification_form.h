#pragma once

#include "common/ui/coalescing.h"
#include "common/ui/field_dialog.h"
#include "register/command_result.h"

#include <QList>
#include <functional>
#include <initializer_list>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace reg::ui {

struct RegisterServices;

// What the two "Date de identificare" dialogs share: the position and
// register type a run works on, the header and the "&Memoreaza" and
// "&Inchide" buttons, the run and the save, the county lists and the
// SIRUTA look-ups. Created once; each run loads afresh.
class IdentificationForm : public common::ui::FieldDialog
{
    Q_OBJECT
public:
    // Fills the suggestion lists, loads the position and shows the dialog
    // modally; true once the clerk saved. A register type the dialog does
    // not serve returns false without showing anything.
    bool Run(qint64 idid, int type);

public Q_SLOTS:
    // "&Memoreaza": checks and saves; the dialog closes only when saved.
    void Memoreaza();

protected:
    IdentificationForm(RegisterServices& services, std::initializer_list<int> types, QWidget* parent);

    // Fills the lists and the fields for m_idid and m_type; false, the clerk
    // told why, when the data cannot be read.
    virtual bool prepare() = 0;
    // The checks of the fields before any save; false, the clerk told on the
    // field, when one cannot be saved as typed.
    virtual bool checkFields() { return true; }
    // The save of the fields as they are now, run once for each answer the
    // clerk gives; it shows the texts as they are stored.
    virtual std::function<CommandResult(const Answers&)> saving() = 0;

    // The header, the groups of fields and the buttons, one under the other.
    void layOut(const QList<QWidget*>& groups);
    // A county, picked from the list of counties or typed.
    QComboBox* newCountyCombo(const QString& name);
    // Fills each suggestion combo with the values already used in its
    // column, without look-ups.
    void fillSuggestions(std::initializer_list<QComboBox*> combos);
    // Runs `lookup` whenever the clerk changes the locality, not while the
    // fields are filled from the data.
    void followLocality(QComboBox* locality, common::ui::Coalescing& guard, std::function<void()> lookup);
    void followLocality(QLineEdit* locality, common::ui::Coalescing& guard, std::function<void()> lookup);

    RegisterServices& m_services;
    qint64 m_idid = 0;
    int m_type = 0;
    // Set while the fields are filled from the data, so that no lookup runs.
    bool m_loading = false;
    QPushButton* m_memoreaza = nullptr;
    QPushButton* m_inchide = nullptr;

private:
    QList<int> m_types;
};

} // namespace reg::ui
