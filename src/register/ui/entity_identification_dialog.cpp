/*
 * Edits the identification of a legal entity for register types 3 and 4. It covers the unit with
 * its seat, its legal representative and, for type 4 only, a subunit. build creates and groups the
 * controls, sets the tab order and ties both locality fields to SIRUTA look-ups. The base Run
 * calls prepare, which fills the suggestion lists, loads the position's EntityIdentification for
 * the year and shows it. Saving takes a readData snapshot, stores it and writes the stored values
 * back through showData. While showData runs, m_loading keeps the locality watchers from starting
 * look-ups.
 */
#include "register/ui/entity_identification_dialog.h"

#include "common/text.h"
#include "register/ui/cnp_edit.h"
#include "register/ui/register_controls.h"
#include "register/ui/register_host.h"
#include "store/admin_settings.h"
#include "store/process_state.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reg::ui {

using namespace common::ui;

// Passing {3, 4} makes Run refuse every other register type. Only the unit's address uses
// Street::Suggested, which matches prepare: it fills m_address3.streetList but only the floor
// lists of the other two addresses.
TModiIdentif2::TModiIdentif2(RegisterServices& services, QWidget* parent)
    : IdentificationForm(services, {3, 4}, parent),
      m_address3(this, QStringLiteral("3"), AddressFields::Street::Suggested),
      m_representative(this, QStringLiteral("R"), QStringLiteral("DecedatR")),
      m_addressR(this, QStringLiteral("R"), AddressFields::Street::Typed),
      m_address4(this, QStringLiteral("4"), AddressFields::Street::Typed)
{
    // build runs in the body, after the member initializers, because it lays out the address and
    // person controls that those members created.
    build();
}

void TModiIdentif2::build()
{
    m_nume3 = NewTextEdit(this, QStringLiteral("Nume3"), 68);
    // "Jud3" is both the object name and the suggestion key; newCountyCombo also preloads the list
    // of counties.
    m_jud3 = newCountyCombo(QStringLiteral("Jud3"));
    // FillSuggestions finds this combo's list by its object name "Loc3", so renaming the control
    // loses the locality suggestions.
    m_loc3 = NewSuggestionCombo(this, QStringLiteral("Loc3"), 40);
    m_siruta3 = NewSirutaEdit(this, QStringLiteral("Siruta3"));

    m_locR = NewTextEdit(this, QStringLiteral("LocR"), 40);
    m_sirutaR = NewSirutaEdit(this, QStringLiteral("SirutaR"));
    m_nuiR = NewTextEdit(this, QStringLiteral("NUIR"), 12);
    // The fiscal code box is built directly rather than through the form kit, so its object name
    // is set by hand.
    m_cuiR = new TCNPEdit(this);
    m_cuiR->setObjectName(QStringLiteral("CUIR"));

    m_nume4 = NewTextEdit(this, QStringLiteral("Nume4"), 68);
    m_loc4 = NewTextEdit(this, QStringLiteral("Loc4"), 40);
    m_jud4 = newCountyCombo(QStringLiteral("Jud4"));
    m_codExpl4 = NewTextEdit(this, QStringLiteral("CodExpl4"), 6);

    // Both SIRUTA boxes get the same 10-character width.
    for (QWidget* code : {m_siruta3, m_sirutaR}) {
        SetWidthChars(code, 10);
    }
    SetWidthChars(m_nuiR, 14);
    SetWidthChars(m_codExpl4, 8);
    SetWidthChars(m_representative.initial, 2);
    SetWidthChars(m_representative.sex, 3);
    SetWidthChars(m_representative.deceased, 4);
    SetWidthChars(m_representative.birthDate, 11);

    auto* part3 = new QGroupBox(QStringLiteral("UNITATI CU PERSONALITATE JURIDICA"), this);
    auto* part3Layout = new QVBoxLayout(part3);
    part3Layout->addLayout(FieldLine(part3, {{QStringLiteral("Denumirea unitatii"), m_nume3, 1}}));
    part3Layout->addLayout(FieldLine(part3, {{QStringLiteral("Judetul"), m_jud3},
                                             {QStringLiteral("Localitatea"), m_loc3, 1},
                                             {QStringLiteral("Cod SIRUTA"), m_siruta3}}));
    // Adds the street, number, block, staircase, floor and flat lines of the unit's seat under the
    // label "Strada".
    m_address3.addLines(part3Layout, QStringLiteral("Strada"));

    auto* partR = new QGroupBox(
        QStringLiteral("Reprezentantul legal al unitatii cu pers.juridica care are teren in proprietate"),
        this);
    auto* partRLayout = new QVBoxLayout(partR);
    partRLayout->addLayout(FieldLine(partR, {{QStringLiteral("Nume"), m_representative.surname, 3},
                                             {QStringLiteral("Initiala"), m_representative.initial},
                                             {QStringLiteral("Prenume"), m_representative.givenNames, 3}}));
    partRLayout->addLayout(FieldLine(partR, {{QStringLiteral("CNP"), m_representative.cnp},
                                             {QStringLiteral("Sex"), m_representative.sex},
                                             {QStringLiteral("Decedat"), m_representative.deceased},
                                             {QStringLiteral("Data n."), m_representative.birthDate}}));
    partRLayout->addWidget(NewBoldLabel(partR, QStringLiteral("Domiciliul stabil:")));
    partRLayout->addLayout(FieldLine(
        partR, {{QStringLiteral("Localitatea"), m_locR, 1}, {QStringLiteral("Cod SIRUTA"), m_sirutaR}}));
    m_addressR.addLines(partRLayout, QStringLiteral("Str."));
    partRLayout->addLayout(
        FieldLine(partR, {{QStringLiteral("Nr.unic de identificare ID: RO"), m_nuiR},
                          {QStringLiteral("Cod unic de identificare. (CNP-CUI-CF)"), m_cuiR}}));

    // Kept as a member and left without a title so that prepare can hide the whole subunit group
    // for type 3.
    m_part4 = new QGroupBox(this);
    m_part4->setObjectName(QStringLiteral("Part4"));
    auto* part4Layout = new QVBoxLayout(m_part4);
    part4Layout->addLayout(FieldLine(m_part4, {{QStringLiteral("Denumirea subunitatii"), m_nume4, 1}}));
    part4Layout->addLayout(FieldLine(
        m_part4, {{QStringLiteral("Sediul/Localitatea"), m_loc4, 1}, {QStringLiteral("Judetul"), m_jud4}}));
    // The farm code is placed on the subunit's last address line.
    m_address4.addLines(part4Layout, QStringLiteral("Str."),
                        {{QStringLiteral("Codul exploatatiei"), m_codExpl4}});

    // Stacks the header, the three groups and the Memoreaza/Inchide buttons, one under the other.
    layOut({part3, partR, m_part4});
    AlignFirstLabels(part3Layout);
    AlignFirstLabels(part4Layout);

    // The representative's fiscal code ends the form of type 3, the
    // subunit's farm code that of type 4.
    SetTabChain(QList<QWidget*>{m_nume3, m_jud3, m_loc3, m_siruta3} + m_address3.controls() +
                QList<QWidget*>{m_representative.surname, m_representative.initial,
                                m_representative.givenNames, m_representative.cnp, m_representative.sex,
                                m_representative.deceased, m_representative.birthDate, m_locR, m_sirutaR} +
                m_addressR.controls() + QList<QWidget*>{m_nuiR, m_cuiR, m_nume4, m_loc4, m_jud4} +
                m_address4.controls() + QList<QWidget*>{m_codExpl4, m_memoreaza, m_inchide});

    // Each edit of the unit's locality runs lookupUnitSiruta through m_unitLookup, except while
    // m_loading is set.
    followLocality(m_loc3, m_unitLookup, [this] { lookupUnitSiruta(); });
    // The unit's locality is kept cleaned; done when the clerk leaves it, so
    // that a blank between two words can still be typed.
    connect(m_loc3->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString cleaned = common::CleanText(m_loc3->currentText());
        // Text is written back only when cleaning changed it. The rewrite changes the edit text,
        // which reaches the locality watcher and can run the look-up again.
        if (cleaned != m_loc3->currentText()) {
            m_loc3->setEditText(cleaned);
        }
    });
    // The representative's locality is a plain QLineEdit, so the QLineEdit overload is used, with
    // its own guard.
    followLocality(m_locR, m_representativeLookup, [this] { lookupRepresentativeSiruta(); });
}

bool TModiIdentif2::prepare()
{
    // fillSuggestions sets m_loading itself, so refilling these lists starts no look-up.
    fillSuggestions({m_loc3, m_address3.streetList, m_address3.floor, m_addressR.floor, m_address4.floor});
    QString error;
    EntityIdentification data;
    // On a read failure the clerk sees the error, and Run returns false without ever showing the
    // dialog.
    if (!LoadEntityIdentification(m_services.db, m_idid, m_services.year(),
                                  store::CouncilCounty(m_services.state.settings()), &data, &error)) {
        ReportUnreadable(m_services.feedback, error);
        return false;
    }
    showData(data);
    // For type 3 the subunit group is hidden, although readData still reads its empty controls.
    m_part4->setVisible(m_type == 4);
    // Enter saves from the last field before the buttons in the tab chain: m_cuiR for type 3,
    // m_codExpl4 for type 4. The cast gives both branches of the conditional the common type
    // QWidget*.
    setSaveOnEnter(m_type == 3 ? static_cast<QWidget*>(m_cuiR) : m_codExpl4, m_memoreaza);
    // Resizes after part 4 is shown or hidden, so the dialog fits the groups now visible.
    adjustSize();
    m_nume3->setFocus();
    return true;
}

void TModiIdentif2::showData(const EntityIdentification& data)
{
    // Setting m_loading first means that writing the localities does not start look-ups. A look-up
    // would replace the loaded SIRUTA codes.
    m_loading = true;
    m_nume3->setText(data.nume3);
    m_jud3->setEditText(data.jud3);
    m_loc3->setEditText(data.loc3);
    m_siruta3->setText(data.siruta3);
    m_address3.write({data.strada3, data.nr3, data.bloc3, data.scara3, data.etaj3, data.apart3});
    // The representative's CNP handler also runs here, but PersonFields::write then puts the
    // stored sex and birth date back.
    m_representative.write(data.representative);
    m_locR->setText(data.locR);
    m_sirutaR->setText(data.sirutaR);
    m_addressR.write({data.stradaR, data.nrR, data.blocR, data.scaraR, data.etajR, data.apartR});
    m_nuiR->setText(data.nuiR);
    m_cuiR->setText(data.cuiR);
    m_nume4->setText(data.nume4);
    m_loc4->setText(data.loc4);
    m_jud4->setEditText(data.jud4);
    m_address4.write({data.strada4, data.nr4, data.bloc4, data.scara4, data.etaj4, data.apart4});
    m_codExpl4->setText(data.codExpl4);
    m_loading = false;
}

// Builds a new record from the controls' current texts. Each address is read as one Address and
// spread into the numbered fields of its block.
EntityIdentification TModiIdentif2::readData() const
{
    EntityIdentification data;
    data.nume3 = m_nume3->text();
    data.jud3 = m_jud3->currentText();
    data.loc3 = m_loc3->currentText();
    data.siruta3 = SirutaText(m_siruta3);
    const Address address3 = m_address3.read();
    data.strada3 = address3.street;
    data.nr3 = address3.number;
    data.bloc3 = address3.block;
    data.scara3 = address3.staircase;
    data.etaj3 = address3.floor;
    data.apart3 = address3.flat;
    data.representative = m_representative.read();
    data.locR = m_locR->text();
    data.sirutaR = SirutaText(m_sirutaR);
    const Address addressR = m_addressR.read();
    data.stradaR = addressR.street;
    data.nrR = addressR.number;
    data.blocR = addressR.block;
    data.scaraR = addressR.staircase;
    data.etajR = addressR.floor;
    data.apartR = addressR.flat;
    data.nuiR = m_nuiR->text();
    data.cuiR = m_cuiR->text();
    data.nume4 = m_nume4->text();
    data.loc4 = m_loc4->text();
    data.jud4 = m_jud4->currentText();
    const Address address4 = m_address4.read();
    data.strada4 = address4.street;
    data.nr4 = address4.number;
    data.bloc4 = address4.block;
    data.scara4 = address4.staircase;
    data.etaj4 = address4.floor;
    data.apart4 = address4.flat;
    data.codExpl4 = m_codExpl4->text();
    return data;
}

void TModiIdentif2::lookupUnitSiruta()
{
    // Replaces the unit's SIRUTA code with what LookupSiruta returns for the current locality
    // text, under SirutaField::Unit.
    m_siruta3->setText(LookupSiruta(m_services.db, SirutaField::Unit, m_loc3->currentText()));
}

void TModiIdentif2::lookupRepresentativeSiruta()
{
    // Same look-up for the representative's domicile, under SirutaField::Representative.
    m_sirutaR->setText(LookupSiruta(m_services.db, SirutaField::Representative, m_locR->text()));
}

bool TModiIdentif2::checkFields()
{
    // Only the representative's birth date is checked. A false result makes Memoreaza stop before
    // any save is attempted.
    return CheckBirthDate(m_services.feedback, m_representative, this);
}

std::function<CommandResult(const Answers&)> TModiIdentif2::saving()
{
    // readData runs once, when saving() is called, so every run of the closure saves the same
    // snapshot. The clerk's answers are not used here. The closure is mutable because the save
    // receives &data and may change it.
    return [this, data = readData()](const Answers&) mutable {
        // Its result is returned whatever it is; Memoreaza accepts the dialog only when that
        // result reports done.
        const CommandResult checked =
            SaveEntityIdentification(m_services.db, m_idid, m_services.year(), &data);
        // The clerk sees the texts as they are stored, and a subunit that
        // was just completed.
        showData(data);
        return checked;
    };
}

} // namespace reg::ui
