/*
 * Builds the "Detalii Pozitie" form used to add or change a register position. RunAdd and
 * RunModify both refill the combos and reset the fields through prepare, then fill their own
 * values and enter the modal loop through run. Each press of "Memoreaza" hands the current field
 * values and the answers so far to the caller's Submit. Adding locks locality, type and volume to
 * the current volume; modifying lets them change, so the same dialog object can be reused for
 * either.
 */
#include "register/ui/position_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/field_input.h"
#include "common/ui/form_kit.h"
#include "dbase/collation.h"
#include "register/ui/position_record.h"
#include "register/ui/register_controls.h"
#include "register/ui/register_host.h"
#include "register/volumes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace reg::ui {

using namespace common::ui;

TModiROL::TModiROL(RegisterServices& services, QWidget* parent)
    : CommandDialog(services.feedback, parent), m_services(services)
{
    // RunAdd and RunModify replace this title with their own.
    setWindowTitle(QStringLiteral("Detalii Pozitie"));
    build();
}

void TModiROL::build()
{
    m_numeL = NewBoldLabel(this);
    m_numeL->setObjectName(QStringLiteral("NumeL"));
    m_numeL->setMinimumWidth(320);

    m_rolE = new QLineEdit(this);
    m_rolE->setObjectName(QStringLiteral("ROLE"));
    // ROL numbers are limited to nine characters.
    m_rolE->setMaxLength(9);
    m_rolE->setMaximumWidth(120);
    ForceUpperCase(m_rolE);

    m_localitC = new QComboBox(this);
    m_localitC->setObjectName(QStringLiteral("LocalitC"));
    m_localitC->setMinimumContentsLength(30);
    m_tipRAC = NewTypeCombo(this);
    m_volumC = new QComboBox(this);
    m_volumC->setObjectName(QStringLiteral("VolumC"));
    m_volumC->setMinimumContentsLength(8);

    m_pozitiaE = NewCountEdit(this, QStringLiteral("PozitiaE"));
    // NU comes first, so index 0, the default, means not cancelled.
    m_anulat = NewChoiceCombo(this, QStringLiteral("Anulat"), {QStringLiteral("NU"), QStringLiteral("DA")});
    m_pagE = NewCountEdit(this, QStringLiteral("PagE"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Numele omului"), m_numeL);
    form->addRow(QStringLiteral("Numar ROL"), m_rolE);
    form->addRow(QStringLiteral("Localitatea"), m_localitC);
    form->addRow(QStringLiteral("TIP"), m_tipRAC);
    form->addRow(QStringLiteral("Volumul"), m_volumC);
    form->addRow(QStringLiteral("Pozitia"), m_pozitiaE);
    form->addRow(QStringLiteral("Pozitie anulata"), m_anulat);
    form->addRow(QStringLiteral("Pagina"), m_pagE);
    layOut(nullptr, form);

    // Tab runs through the editable fields, then the store and close buttons.
    SetTabChain(
        {m_rolE, m_localitC, m_tipRAC, m_volumC, m_pozitiaE, m_anulat, m_pagE, m_memoreaza, m_inchide});
}

void TModiROL::prepare(const QStringList& localities, const VolumeKey& select)
{
    // Sorted on a copy, so the caller's list stays in its own order.
    QStringList sorted = localities;
    dbase::SortRomanian(&sorted);
    m_localitC->clear();
    m_localitC->addItems(sorted);
    m_volumC->clear();
    QString error;
    // Volume numbers come from the database; an error is reported after the loop, and the dialog
    // goes on with whatever volumes were listed.
    for (const qint64 volume : VolumeNumbers(m_services.db, &error)) {
        m_volumC->addItem(QString::number(volume));
    }
    if (!error.isEmpty()) {
        m_services.feedback.Mesaj(QStringLiteral("Detalii Pozitie"), error, ButtonOK, KindEroare);
    }
    // Every run starts from zeros and NU, so nothing carries over from the last position shown.
    m_pozitiaE->setText(QStringLiteral("0"));
    m_rolE->setText(QStringLiteral("0"));
    m_pagE->setText(QStringLiteral("0"));
    m_anulat->setCurrentIndex(0);
    m_numeL->clear();
    // findText gives -1 for a value not listed, leaving that combo empty; fields() then reads an
    // empty locality or volume 0.
    m_localitC->setCurrentIndex(m_localitC->findText(select.locality));
    m_tipRAC->setCurrentIndex(m_tipRAC->findText(QString::number(select.type)));
    m_volumC->setCurrentIndex(m_volumC->findText(QString::number(select.volume)));
}

CommandResult TModiROL::RunAdd(const QStringList& localities, const VolumeKey& current,
                               const QString& offered, const Submit& submit)
{
    setWindowTitle(QStringLiteral("Adaugare pozitie"));
    prepare(localities, current);
    // A new position always goes into the current volume, so its key fields are shown but locked.
    for (QWidget* fixed : {static_cast<QWidget*>(m_localitC), static_cast<QWidget*>(m_tipRAC),
                           static_cast<QWidget*>(m_volumC)}) {
        fixed->setEnabled(false);
    }
    m_pozitiaE->setText(offered);
    m_pozitiaE->setFocus();
    // Selected so that typing replaces the offered number.
    m_pozitiaE->selectAll();
    return run(submit);
}

CommandResult TModiROL::RunModify(const QStringList& localities, const PositionRecord& position,
                                  const Submit& submit)
{
    setWindowTitle(QStringLiteral("Modificare pozitie"));
    prepare(localities, {position.locality(), position.type(), position.volume()});
    for (QWidget* movable : {static_cast<QWidget*>(m_localitC), static_cast<QWidget*>(m_tipRAC),
                             static_cast<QWidget*>(m_volumC)}) {
        // Re-enabled because the same dialog may have been locked by an earlier add.
        movable->setEnabled(true);
    }
    m_numeL->setText(position.text(QStringLiteral("NUMEAF")));
    m_pozitiaE->setText(QString::number(position.position()));
    m_rolE->setText(position.text(QStringLiteral("ROL")));
    const int anulat = m_anulat->findText(position.text(QStringLiteral("ANULAT")));
    // An ANULAT value not in the list shows as NU.
    m_anulat->setCurrentIndex(anulat < 0 ? 0 : anulat);
    // A missing or non-numeric PAG reads as 0.
    m_pagE->setText(QString::number(position.value(QStringLiteral("PAG")).toLongLong()));
    m_localitC->setFocus();
    return run(submit);
}

CommandResult TModiROL::run(const Submit& submit)
{
    // The fields are read when "&Memoreaza" is pressed.
    return runModal([this, &submit](const Answers& answers) { return submit(fields(), answers); });
}

PositionFields TModiROL::fields() const
{
    PositionFields fields;
    fields.rol = m_rolE->text();
    // With no locality or volume selected, the fields carry an empty locality and volume 0.
    fields.locality = m_localitC->currentIndex() < 0 ? QString() : m_localitC->currentText();
    // toInt gives 0 when no type is selected or the text is not a number.
    fields.type = m_tipRAC->currentText().toInt();
    fields.volume = m_volumC->currentIndex() < 0 ? 0 : m_volumC->currentText().toLongLong();
    // Non-numeric text in Pozitia or Pagina reads as 0.
    fields.position = m_pozitiaE->text().toLongLong();
    fields.cancelled = m_anulat->currentText();
    fields.page = m_pagE->text().toLongLong();
    return fields;
}

} // namespace reg::ui
