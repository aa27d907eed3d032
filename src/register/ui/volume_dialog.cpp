/*
 * Builds the volume form once, and at each RunAdd or RunModify refills the locality and SIRUTA
 * lists from the database, sets the header and the renumber box, then runs the dialog modally. On
 * "&Memoreaza" it hands the fields as typed, with the answers, to the caller's submit function.
 * The locality and SIRUTA lists are parallel: item i of one belongs with item i of the other. Both
 * are loaded from the same m_codes, and choosing a locality selects its SIRUTA code.
 */
#include "register/ui/volume_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/field_input.h"
#include "common/ui/form_kit.h"
#include "register/ui/register_controls.h"
#include "register/ui/register_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reg::ui {

using namespace common::ui;

TVolAdd::TVolAdd(RegisterServices& services, QWidget* parent)
    : CommandDialog(services.feedback, parent), m_services(services)
{
    setWindowTitle(QStringLiteral("Volume"));
    build();
}

void TVolAdd::build()
{
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("Header"));
    QFont bold = m_header->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_header->setFont(bold);

    m_localitC = new QComboBox(this);
    m_localitC->setObjectName(QStringLiteral("LocalitC"));
    m_localitC->setEditable(true);
    // With NoInsert, typed text is never added to the list, so the locality list keeps the same
    // length and order as the SIRUTA list.
    m_localitC->setInsertPolicy(QComboBox::NoInsert);
    m_localitC->lineEdit()->setMaxLength(40);
    m_localitC->setMinimumContentsLength(30);
    ForceUpperCase(m_localitC);

    m_tipRAC = NewTypeCombo(this);

    m_sirutaC = new QComboBox(this);
    m_sirutaC->setObjectName(QStringLiteral("SirutaC"));
    m_sirutaC->setEditable(true);
    m_sirutaC->setInsertPolicy(QComboBox::NoInsert);
    m_sirutaC->lineEdit()->setMaxLength(8);
    ForceUpperCase(m_sirutaC);

    m_volumE = NewCountEdit(this, QStringLiteral("VolumE"));
    m_nrFileE = NewCountEdit(this, QStringLiteral("NrFileE"));
    m_pozStartE = NewCountEdit(this, QStringLiteral("PozStartE"));

    m_renumC = new QCheckBox(QStringLiteral("Renumeroteaza Volumul"), this);
    m_renumC->setObjectName(QStringLiteral("RenumC"));

    // Choosing a locality chooses its SIRUTA code, which stands at the same
    // place in the parallel list.
    connect(m_localitC, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < m_sirutaC->count()) {
            m_sirutaC->setCurrentIndex(index);
        }
    });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Localitatea"), m_localitC);
    form->addRow(QStringLiteral("TIP"), m_tipRAC);
    form->addRow(QStringLiteral("Cod SIRUTA"), m_sirutaC);
    form->addRow(QStringLiteral("Volumul"), m_volumE);
    form->addRow(QStringLiteral("Numar pozitii fizice"), m_nrFileE);
    form->addRow(QStringLiteral("Numarul primei pozitii"), m_pozStartE);
    form->addRow(QString(), m_renumC);
    layOut(m_header, form);

    SetTabChain({m_localitC, m_tipRAC, m_sirutaC, m_volumE, m_nrFileE, m_pozStartE, m_renumC, m_memoreaza,
                 m_inchide});
}

void TVolAdd::prepare()
{
    // The numeric fields and the type keep what was typed last time.
    QString error;
    // m_codes is cleared first, so a failed read keeps no lists from the previous opening; the
    // error is shown and the dialog still opens.
    m_codes = {};
    if (!ReadLocalityCodes(m_services.db, &m_codes, &error)) {
        m_services.feedback.Mesaj(QStringLiteral("Volume"), error, ButtonOK, KindEroare);
    }
    m_localitC->clear();
    m_localitC->addItems(m_codes.localities);
    m_sirutaC->clear();
    m_sirutaC->addItems(m_codes.sirutas);
    // Index -1 leaves an empty list with no current item; otherwise the first locality and its
    // SIRUTA code are chosen.
    m_localitC->setCurrentIndex(m_codes.localities.isEmpty() ? -1 : 0);
    m_sirutaC->setCurrentIndex(m_codes.sirutas.isEmpty() ? -1 : 0);
}

CommandResult TVolAdd::RunAdd(const Submit& submit)
{
    prepare();
    m_header->setText(QStringLiteral("Adaugare volum nou"));
    m_renumC->setVisible(false);
    m_renumC->setChecked(false);
    return run(submit);
}

CommandResult TVolAdd::RunModify(const VolumeRow& volume, const Submit& submit)
{
    prepare();
    m_header->setText(QStringLiteral("Modificare Volum"));
    // A known locality selects the same index in both lists. A locality missing from the codes is
    // written into both edit fields as stored.
    const int at = m_codes.localities.indexOf(volume.locality);
    if (at >= 0) {
        m_localitC->setCurrentIndex(at);
        m_sirutaC->setCurrentIndex(at);
    } else {
        m_localitC->setEditText(volume.locality);
        m_sirutaC->setEditText(volume.siruta);
    }
    // Types 1 to 4 map to items 0 to 3, clamped: type 0 gives item 0 and type 7 gives item 3.
    m_tipRAC->setCurrentIndex(qBound(0, volume.type - 1, 3));
    m_volumE->setText(QString::number(volume.volume));
    m_nrFileE->setText(QString::number(volume.positions));
    m_pozStartE->setText(QString::number(volume.firstPosition));
    m_renumC->setVisible(true);
    m_renumC->setChecked(false);
    return run(submit);
}

CommandResult TVolAdd::run(const Submit& submit)
{
    m_localitC->setFocus();
    // The fields are read when "&Memoreaza" is pressed.
    return runModal([this, &submit](const Answers& answers) { return submit(fields(), answers); });
}

VolumeFields TVolAdd::fields() const
{
    VolumeFields fields;
    fields.locality = m_localitC->currentText();
    // The number fields convert with toInt and toLongLong, which give 0 for empty or non-numeric
    // text: an empty "Volumul" gives volume 0.
    fields.type = m_tipRAC->currentText().toInt();
    fields.siruta = m_sirutaC->currentText();
    fields.volume = m_volumE->text().toLongLong();
    fields.positions = m_nrFileE->text().toLongLong();
    fields.firstPosition = m_pozStartE->text().toLongLong();
    // The box is hidden in RunAdd, so renumber is false there even if it was left checked.
    // isVisible is also false once the dialog has closed, so fields read after closing give
    // renumber false.
    fields.renumber = m_renumC->isVisible() && m_renumC->isChecked();
    return fields;
}

} // namespace reg::ui
