/*
 * The base of both identification dialogs. It keeps the services, the register types it serves and
 * the position and type of the current run, and owns the two buttons. Run checks the type, stores
 * the position and type, calls prepare and then runs the dialog modally. Memoreaza calls
 * checkFields, runs saving() through RunCommand and accepts once the command is done. The
 * subclasses set m_loading while filling fields so that followLocality starts no look-ups.
 */
#include "register/ui/identification_form.h"

#include "common/ui/form_kit.h"
#include "common/ui/run_command.h"
#include "register/ui/identification_fields.h"
#include "register/ui/register_host.h"
#include "store/admin_settings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reg::ui {

using namespace common::ui;

IdentificationForm::IdentificationForm(RegisterServices& services, std::initializer_list<int> types,
                                       QWidget* parent)
    : FieldDialog(parent), m_services(services), m_types(types)
{
    setWindowTitle(QStringLiteral("Date de identificare"));
    m_memoreaza = NewDialogButton(this, QStringLiteral("&Memoreaza"));
    m_inchide = NewDialogButton(this, QStringLiteral("&Inchide"));
    connect(m_memoreaza, &QPushButton::clicked, this, &IdentificationForm::Memoreaza);
    connect(m_inchide, &QPushButton::clicked, this, &IdentificationForm::reject);
}

bool IdentificationForm::Run(qint64 idid, int type)
{
    // m_idid and m_type are set before prepare, because prepare loads from them.
    if (!m_types.contains(type)) {
        return false;
    }
    m_idid = idid;
    m_type = type;
    if (!prepare()) {
        return false;
    }
    // Only Memoreaza calls accept; Inchide rejects, so true means a completed save.
    return exec() == QDialog::Accepted;
}

void IdentificationForm::Memoreaza()
{
    if (!checkFields()) {
        return;
    }
    // saving() is called again on each click, so the snapshot always holds the fields as they are
    // at that click.
    const CommandResult result = RunCommand(m_services.feedback, this, saving());
    if (result.done()) {
        accept();
    }
}

void IdentificationForm::layOut(const QList<QWidget*>& groups)
{
    auto* buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right.
    buttons->addStretch();
    buttons->addWidget(m_memoreaza);
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewHeader(this, QStringLiteral("Modificare Date de identificare")));
    for (QWidget* group : groups) {
        layout->addWidget(group);
    }
    layout->addLayout(buttons);
}

QComboBox* IdentificationForm::newCountyCombo(const QString& name)
{
    QComboBox* county = NewSuggestionCombo(this, name, 24);
    // Preloads the county names; the combo also takes typed text.
    county->addItems(store::CountyNames());
    county->setMaxVisibleItems(20);
    SetWidthChars(county, 18);
    return county;
}

void IdentificationForm::fillSuggestions(std::initializer_list<QComboBox*> combos)
{
    // m_loading stays set while the lists change, so any edit-text change this causes runs no
    // look-up.
    m_loading = true;
    FillSuggestions(m_services.db, m_type, combos);
    m_loading = false;
}

void IdentificationForm::followLocality(QComboBox* locality, Coalescing& guard, std::function<void()> lookup)
{
    // The guard is captured by reference, so it must live as long as the connection; both dialogs
    // pass their own Coalescing members.
    connect(locality, &QComboBox::editTextChanged, this, [this, &guard, lookup] {
        if (!m_loading) {
            guard.run(lookup);
        }
    });
}

void IdentificationForm::followLocality(QLineEdit* locality, Coalescing& guard, std::function<void()> lookup)
{
    connect(locality, &QLineEdit::textChanged, this, [this, &guard, lookup] {
        if (!m_loading) {
            guard.run(lookup);
        }
    });
}

} // namespace reg::ui
