/*
 * Edits the identification of a household for register types 1 and 2. It covers the address in the
 * register's locality, the codes, the head of household and the permanent domicile. build creates
 * the two groups and mirrors the head's full name into the domicile's title label. It also ties
 * the domicile locality to a SIRUTA look-up. prepare loads a PersonIdentification and shows it.
 * saving passes a readData snapshot, together with the clerk's answers, to
 * SavePersonIdentification and then shows what was stored.
 */
#include "register/ui/identification_dialog.h"

#include "register/ui/cnp_edit.h"
#include "register/ui/register_controls.h"
#include "register/ui/register_host.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reg::ui {

using namespace common::ui;

// Both addresses use Street::Suggested, and prepare fills both street lists. The head's "Decedat"
// box keeps the plain name "Decedat".
TModiIdentif::TModiIdentif(RegisterServices& services, QWidget* parent)
    : IdentificationForm(services, {1, 2}, parent),
      m_address1(this, QStringLiteral("1"), AddressFields::Street::Suggested),
      m_head(this, QStringLiteral("1"), QStringLiteral("Decedat")),
      m_address2(this, QStringLiteral("2"), AddressFields::Street::Suggested)
{
    build();
}

void TModiIdentif::build()
{
    m_codExpl1 = NewTextEdit(this, QStringLiteral("CodExpl1"), 6);
    m_nui1 = NewTextEdit(this, QStringLiteral("NUI1"), 12);
    // The domicile shows the head's name in a bold label rather than an edit; readData never reads
    // it, so it is display only.
    m_nume2 = NewBoldLabel(this);
    m_nume2->setObjectName(QStringLiteral("Nume2"));
    m_jud2 = newCountyCombo(QStringLiteral("Jud2"));
    m_loc2 = NewSuggestionCombo(this, QStringLiteral("Loc2"), 40);
    m_siruta2 = NewSirutaEdit(this, QStringLiteral("Siruta2"));

    SetWidthChars(m_codExpl1, 8);
    SetWidthChars(m_nui1, 14);
    SetWidthChars(m_siruta2, 10);
    SetWidthChars(m_head.initial, 2);
    SetWidthChars(m_head.sex, 3);
    SetWidthChars(m_head.deceased, 4);
    SetWidthChars(m_head.birthDate, 11);

    // The first group has no title, and its address lines come before the codes and the head.
    auto* part1 = new QGroupBox(this);
    auto* part1Layout = new QVBoxLayout(part1);
    m_address1.addLines(part1Layout, QStringLiteral("Str."));
    part1Layout->addLayout(FieldLine(part1, {{QStringLiteral("Codul exploatatiei"), m_codExpl1},
                                             {QStringLiteral("Nr.unic de identificare ID: RO"), m_nui1}}));
    part1Layout->addSpacing(6);
    part1Layout->addWidget(NewBoldLabel(part1, QStringLiteral("Cap de gospodarie")));
    part1Layout->addLayout(FieldLine(part1, {{QStringLiteral("Nume"), m_head.surname, 3},
                                             {QStringLiteral("Initiala"), m_head.initial},
                                             {QStringLiteral("Prenume"), m_head.givenNames, 3}}));
    part1Layout->addLayout(FieldLine(part1, {{QStringLiteral("CNP-CUI-CF"), m_head.cnp},
                                             {QStringLiteral("Sex"), m_head.sex},
                                             {QStringLiteral("Decedat"), m_head.deceased},
                                             {QStringLiteral("Data nasterii"), m_head.birthDate}}));

    auto* part2 = new QGroupBox(QStringLiteral("Domiciliul stabil:"), this);
    auto* part2Layout = new QVBoxLayout(part2);
    part2Layout->addWidget(m_nume2);
    part2Layout->addLayout(
        FieldLine(part2, {{QStringLiteral("Judetul"), m_jud2}, {QStringLiteral("Localitatea"), m_loc2, 1}}));
    // The domicile's SIRUTA code is placed on the last address line.
    m_address2.addLines(part2Layout, QStringLiteral("Str."), {{QStringLiteral("COD SIRUTA"), m_siruta2}});

    layOut({part1, part2});
    AlignFirstLabels(part1Layout);
    AlignFirstLabels(part2Layout);

    // Address first, where the dialog opens; the head's birth date ends the
    // form of a type 1 household, the domicile's SIRUTA code that of type 2.
    SetTabChain(m_address1.controls() +
                QList<QWidget*>{m_codExpl1, m_nui1, m_head.surname, m_head.initial, m_head.givenNames,
                                m_head.cnp, m_head.sex, m_head.deceased, m_head.birthDate, m_jud2, m_loc2} +
                m_address2.controls() + QList<QWidget*>{m_siruta2, m_memoreaza, m_inchide});

    // Fires on every change of surname, initial or given names, whether typed or written by
    // showData. No m_loading check applies, so loading fills the label as well.
    m_head.onNameChanged([this](const QString& name) { m_nume2->setText(name); });
    // Domicile locality edits run lookupSiruta through m_lookup, except while m_loading is set.
    followLocality(m_loc2, m_lookup, [this] { lookupSiruta(); });
}

bool TModiIdentif::prepare()
{
    fillSuggestions(
        {m_address1.streetList, m_address1.floor, m_loc2, m_address2.streetList, m_address2.floor});
    QString error;
    PersonIdentification data;
    // Unlike the entity dialog, the load here takes no county from the settings.
    if (!LoadPersonIdentification(m_services.db, m_idid, m_services.year(), &data, &error)) {
        ReportUnreadable(m_services.feedback, error);
        return false;
    }
    showData(data);
    // Enter saves from the head's birth date for type 1 and from the domicile's SIRUTA code for
    // type 2.
    setSaveOnEnter(m_type == 1 ? static_cast<QWidget*>(m_head.birthDate) : m_siruta2, m_memoreaza);
    // Focus starts on the street, the first stop of the tab chain.
    m_address1.streetList->setFocus();
    return true;
}

void TModiIdentif::showData(const PersonIdentification& data)
{
    // m_loading keeps the domicile locality write from starting a look-up that would replace the
    // stored SIRUTA code.
    m_loading = true;
    m_head.write(data.head);
    m_address1.write({data.strada1, data.nr1, data.bloc1, data.scara1, data.etaj1, data.apart1});
    m_codExpl1->setText(data.codExpl1);
    m_nui1->setText(data.nui1);
    m_jud2->setEditText(data.jud2);
    m_loc2->setEditText(data.loc2);
    m_address2.write({data.strada2, data.nr2, data.bloc2, data.scara2, data.etaj2, data.apart2});
    m_siruta2->setText(data.siruta2);
    m_loading = false;
}

PersonIdentification TModiIdentif::readData() const
{
    PersonIdentification data;
    data.head = m_head.read();
    const Address address1 = m_address1.read();
    data.strada1 = address1.street;
    data.nr1 = address1.number;
    data.bloc1 = address1.block;
    data.scara1 = address1.staircase;
    data.etaj1 = address1.floor;
    data.apart1 = address1.flat;
    data.codExpl1 = m_codExpl1->text();
    data.nui1 = m_nui1->text();
    data.jud2 = m_jud2->currentText();
    data.loc2 = m_loc2->currentText();
    const Address address2 = m_address2.read();
    data.strada2 = address2.street;
    data.nr2 = address2.number;
    data.bloc2 = address2.block;
    data.scara2 = address2.staircase;
    data.etaj2 = address2.floor;
    data.apart2 = address2.flat;
    // The SIRUTA code goes through SirutaText rather than a plain text() call, like the entity
    // dialog's codes.
    data.siruta2 = SirutaText(m_siruta2);
    return data;
}

void TModiIdentif::lookupSiruta()
{
    m_siruta2->setText(LookupSiruta(m_services.db, SirutaField::Domicile, m_loc2->currentText()));
}

bool TModiIdentif::checkFields()
{
    // Only the head's birth date is checked before saving.
    return CheckBirthDate(m_services.feedback, m_head, this);
}

std::function<CommandResult(const Answers&)> TModiIdentif::saving()
{
    // Unlike the entity dialog, this save forwards the clerk's answers. readData runs once, so
    // repeated runs save the same snapshot.
    return [this, data = readData()](const Answers& answers) mutable {
        const CommandResult checked =
            SavePersonIdentification(m_services.db, m_idid, m_services.year(), &data, answers);
        // The clerk sees the texts as they are stored.
        showData(data);
        return checked;
    };
}

} // namespace reg::ui
