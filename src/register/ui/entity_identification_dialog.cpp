#include "register/ui/entity_identification_dialog.h"

#include "register/ui/cnp_edit.h"
#include "register/ui/notices.h"
#include "register/ui/register_host.h"
#include "shell/text.h"
#include "shell/ui/feedback.h"
#include "store/ui/admin_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reg::ui {

TModiIdentif2::TModiIdentif2(RegisterServices& services, const store::ui::TForm4& admin, QWidget* parent)
    : FieldDialog(parent), m_services(services), m_admin(admin),
      m_representative(this, QStringLiteral("R"), QStringLiteral("DecedatR"))
{
    setWindowTitle(QStringLiteral("Date de identificare"));
    build(admin.counties());
}

void TModiIdentif2::build(const QStringList& counties)
{
    m_nume3 = NewTextEdit(this, QStringLiteral("Nume3"), 68);
    m_jud3 = NewSuggestionCombo(this, QStringLiteral("Jud3"), 24);
    m_jud3->addItems(counties);
    m_jud3->setMaxVisibleItems(20);
    m_loc3 = NewSuggestionCombo(this, QStringLiteral("Loc3"), 40);
    m_siruta3 = NewDigitsEdit(this, QStringLiteral("Siruta3"), 8);
    m_strada3 = NewSuggestionCombo(this, QStringLiteral("Strada3"), 32, false);
    m_nr3 = NewTextEdit(this, QStringLiteral("Nr3"), 32);
    m_bloc3 = NewTextEdit(this, QStringLiteral("Bloc3"), 16);
    m_scara3 = NewTextEdit(this, QStringLiteral("Scara3"), 10);
    m_etaj3 = NewSuggestionCombo(this, QStringLiteral("Etaj3"), 8);
    m_apart3 = NewTextEdit(this, QStringLiteral("Apart3"), 8);

    m_locR = NewTextEdit(this, QStringLiteral("LocR"), 40);
    m_sirutaR = NewDigitsEdit(this, QStringLiteral("SirutaR"), 8);
    m_stradaR = NewTextEdit(this, QStringLiteral("StradaR"), 32, false);
    m_nrR = NewTextEdit(this, QStringLiteral("NrR"), 32);
    m_blocR = NewTextEdit(this, QStringLiteral("BlocR"), 16);
    m_scaraR = NewTextEdit(this, QStringLiteral("ScaraR"), 10);
    m_etajR = NewSuggestionCombo(this, QStringLiteral("EtajR"), 8);
    m_apartR = NewTextEdit(this, QStringLiteral("ApartR"), 8);
    m_nuiR = NewTextEdit(this, QStringLiteral("NUIR"), 12);
    m_cuiR = new TCNPEdit(this);
    m_cuiR->setObjectName(QStringLiteral("CUIR"));

    m_nume4 = NewTextEdit(this, QStringLiteral("Nume4"), 68);
    m_loc4 = NewTextEdit(this, QStringLiteral("Loc4"), 40);
    m_jud4 = NewSuggestionCombo(this, QStringLiteral("Jud4"), 24);
    m_jud4->addItems(counties);
    m_jud4->setMaxVisibleItems(20);
    m_strada4 = NewTextEdit(this, QStringLiteral("Strada4"), 32, false);
    m_nr4 = NewTextEdit(this, QStringLiteral("Nr4"), 32);
    m_bloc4 = NewTextEdit(this, QStringLiteral("Bloc4"), 16);
    m_scara4 = NewTextEdit(this, QStringLiteral("Scara4"), 10);
    m_etaj4 = NewSuggestionCombo(this, QStringLiteral("Etaj4"), 8);
    m_apart4 = NewTextEdit(this, QStringLiteral("Apart4"), 8);
    m_codExpl4 = NewTextEdit(this, QStringLiteral("CodExpl4"), 6);

    m_memoreaza = NewDialogButton(this, QStringLiteral("&Memoreaza"));
    m_inchide = NewDialogButton(this, QStringLiteral("&Inchide"));

    for (QLineEdit* narrow : {m_nr3, m_bloc3, m_scara3, m_apart3, m_nrR, m_blocR, m_scaraR, m_apartR, m_nr4,
                              m_bloc4, m_scara4, m_apart4}) {
        SetWidthChars(narrow, 7);
    }
    for (QWidget* floor : {m_etaj3, m_etajR, m_etaj4}) {
        SetWidthChars(floor, 6);
    }
    for (QWidget* code : {m_siruta3, m_sirutaR}) {
        SetWidthChars(code, 10);
    }
    SetWidthChars(m_jud3, 18);
    SetWidthChars(m_jud4, 18);
    SetWidthChars(m_nuiR, 14);
    SetWidthChars(m_codExpl4, 8);
    SetWidthChars(m_representative.initial, 2);
    SetWidthChars(m_representative.sex, 3);
    SetWidthChars(m_representative.deceased, 4);
    SetWidthChars(m_representative.birthDate, 11);

    QFont bold = font();
    bold.setBold(true);

    auto* part3 = new QGroupBox(QStringLiteral("UNITATI CU PERSONALITATE JURIDICA"), this);
    auto* part3Layout = new QVBoxLayout(part3);
    part3Layout->addLayout(FieldLine(part3, {{QStringLiteral("Denumirea unitatii"), m_nume3, 1}}));
    part3Layout->addLayout(FieldLine(part3, {{QStringLiteral("Judetul"), m_jud3},
                                             {QStringLiteral("Localitatea"), m_loc3, 1},
                                             {QStringLiteral("Cod SIRUTA"), m_siruta3}}));
    part3Layout->addLayout(
        FieldLine(part3, {{QStringLiteral("Strada"), m_strada3, 1}, {QStringLiteral("Nr."), m_nr3}}));
    part3Layout->addLayout(FieldLine(part3, {{QStringLiteral("Bloc"), m_bloc3},
                                             {QStringLiteral("Scara"), m_scara3},
                                             {QStringLiteral("Etaj"), m_etaj3},
                                             {QStringLiteral("Apart."), m_apart3}}));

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
    auto* domicile = new QLabel(QStringLiteral("Domiciliul stabil:"), partR);
    domicile->setFont(bold);
    partRLayout->addWidget(domicile);
    partRLayout->addLayout(FieldLine(
        partR, {{QStringLiteral("Localitatea"), m_locR, 1}, {QStringLiteral("Cod SIRUTA"), m_sirutaR}}));
    partRLayout->addLayout(
        FieldLine(partR, {{QStringLiteral("Str."), m_stradaR, 1}, {QStringLiteral("Nr."), m_nrR}}));
    partRLayout->addLayout(FieldLine(partR, {{QStringLiteral("Bloc"), m_blocR},
                                             {QStringLiteral("Scara"), m_scaraR},
                                             {QStringLiteral("Etaj"), m_etajR},
                                             {QStringLiteral("Apart."), m_apartR}}));
    partRLayout->addLayout(
        FieldLine(partR, {{QStringLiteral("Nr.unic de identificare ID: RO"), m_nuiR},
                          {QStringLiteral("Cod unic de identificare. (CNP-CUI-CF)"), m_cuiR}}));

    m_part4 = new QGroupBox(this);
    m_part4->setObjectName(QStringLiteral("Part4"));
    auto* part4Layout = new QVBoxLayout(m_part4);
    part4Layout->addLayout(FieldLine(m_part4, {{QStringLiteral("Denumirea subunitatii"), m_nume4, 1}}));
    part4Layout->addLayout(FieldLine(
        m_part4, {{QStringLiteral("Sediul/Localitatea"), m_loc4, 1}, {QStringLiteral("Judetul"), m_jud4}}));
    part4Layout->addLayout(
        FieldLine(m_part4, {{QStringLiteral("Str."), m_strada4, 1}, {QStringLiteral("Nr."), m_nr4}}));
    part4Layout->addLayout(FieldLine(m_part4, {{QStringLiteral("Bloc"), m_bloc4},
                                               {QStringLiteral("Scara"), m_scara4},
                                               {QStringLiteral("Etaj"), m_etaj4},
                                               {QStringLiteral("Apart."), m_apart4},
                                               {QStringLiteral("Codul exploatatiei"), m_codExpl4}}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_memoreaza);
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewHeader(this, QStringLiteral("Modificare Date de identificare")));
    layout->addWidget(part3);
    layout->addWidget(partR);
    layout->addWidget(m_part4);
    layout->addLayout(buttons);
    AlignFirstLabels(part3Layout);
    AlignFirstLabels(part4Layout);

    // The representative's fiscal code ends the form of type 3, the
    // subunit's farm code that of type 4.
    SetTabChain({m_nume3,
                 m_jud3,
                 m_loc3,
                 m_siruta3,
                 m_strada3,
                 m_nr3,
                 m_bloc3,
                 m_scara3,
                 m_etaj3,
                 m_apart3,
                 m_representative.surname,
                 m_representative.initial,
                 m_representative.givenNames,
                 m_representative.cnp,
                 m_representative.sex,
                 m_representative.deceased,
                 m_representative.birthDate,
                 m_locR,
                 m_sirutaR,
                 m_stradaR,
                 m_nrR,
                 m_blocR,
                 m_scaraR,
                 m_etajR,
                 m_apartR,
                 m_nuiR,
                 m_cuiR,
                 m_nume4,
                 m_loc4,
                 m_jud4,
                 m_strada4,
                 m_nr4,
                 m_bloc4,
                 m_scara4,
                 m_etaj4,
                 m_apart4,
                 m_codExpl4,
                 m_memoreaza,
                 m_inchide});

    connect(m_loc3, &QComboBox::editTextChanged, this, [this] {
        if (!m_loading) {
            m_unitLookup.run([this] { lookupUnitSiruta(); });
        }
    });
    // The unit's locality is kept cleaned; done when the clerk leaves it, so
    // that a blank between two words can still be typed.
    connect(m_loc3->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString cleaned = shell::CleanText(m_loc3->currentText());
        if (cleaned != m_loc3->currentText()) {
            m_loc3->setEditText(cleaned);
        }
    });
    connect(m_locR, &QLineEdit::textChanged, this, [this] {
        if (!m_loading) {
            m_representativeLookup.run([this] { lookupRepresentativeSiruta(); });
        }
    });
    connect(m_memoreaza, &QPushButton::clicked, this, &TModiIdentif2::Memoreaza);
    connect(m_inchide, &QPushButton::clicked, this, &TModiIdentif2::reject);
}

bool TModiIdentif2::Run(qint64 idid, int type)
{
    if (type != 3 && type != 4) {
        return false;
    }
    if (!prepare(idid, type)) {
        return false;
    }
    return exec() == QDialog::Accepted;
}

bool TModiIdentif2::prepare(qint64 idid, int type)
{
    m_idid = idid;
    m_type = type;
    m_loading = true;
    FillSuggestions(m_services.db, type, {m_loc3, m_strada3, m_etaj3, m_etajR, m_etaj4});
    m_loading = false;
    QString error;
    EntityIdentification data;
    if (!LoadEntityIdentification(m_services.db, idid, m_services.year(), m_admin.county(), &data, &error)) {
        ReportUnreadable(m_services.feedback, error);
        return false;
    }
    showData(data);
    m_part4->setVisible(type == 4);
    setSaveOnEnter(type == 3 ? static_cast<QWidget*>(m_cuiR) : m_codExpl4, m_memoreaza);
    adjustSize();
    m_nume3->setFocus();
    return true;
}

void TModiIdentif2::showData(const EntityIdentification& data)
{
    m_loading = true;
    m_nume3->setText(data.nume3);
    m_jud3->setEditText(data.jud3);
    m_loc3->setEditText(data.loc3);
    m_siruta3->setText(data.siruta3);
    m_strada3->setEditText(data.strada3);
    m_nr3->setText(data.nr3);
    m_bloc3->setText(data.bloc3);
    m_scara3->setText(data.scara3);
    m_etaj3->setEditText(data.etaj3);
    m_apart3->setText(data.apart3);
    m_representative.write(data.representative);
    m_locR->setText(data.locR);
    m_sirutaR->setText(data.sirutaR);
    m_stradaR->setText(data.stradaR);
    m_nrR->setText(data.nrR);
    m_blocR->setText(data.blocR);
    m_scaraR->setText(data.scaraR);
    m_etajR->setEditText(data.etajR);
    m_apartR->setText(data.apartR);
    m_nuiR->setText(data.nuiR);
    m_cuiR->setText(data.cuiR);
    m_nume4->setText(data.nume4);
    m_loc4->setText(data.loc4);
    m_jud4->setEditText(data.jud4);
    m_strada4->setText(data.strada4);
    m_nr4->setText(data.nr4);
    m_bloc4->setText(data.bloc4);
    m_scara4->setText(data.scara4);
    m_etaj4->setEditText(data.etaj4);
    m_apart4->setText(data.apart4);
    m_codExpl4->setText(data.codExpl4);
    m_loading = false;
}

EntityIdentification TModiIdentif2::readData() const
{
    EntityIdentification data;
    data.nume3 = m_nume3->text();
    data.jud3 = m_jud3->currentText();
    data.loc3 = m_loc3->currentText();
    data.siruta3 = m_siruta3->text();
    data.strada3 = m_strada3->currentText();
    data.nr3 = m_nr3->text();
    data.bloc3 = m_bloc3->text();
    data.scara3 = m_scara3->text();
    data.etaj3 = m_etaj3->currentText();
    data.apart3 = m_apart3->text();
    data.representative = m_representative.read();
    data.locR = m_locR->text();
    data.sirutaR = m_sirutaR->text();
    data.stradaR = m_stradaR->text();
    data.nrR = m_nrR->text();
    data.blocR = m_blocR->text();
    data.scaraR = m_scaraR->text();
    data.etajR = m_etajR->currentText();
    data.apartR = m_apartR->text();
    data.nuiR = m_nuiR->text();
    data.cuiR = m_cuiR->text();
    data.nume4 = m_nume4->text();
    data.loc4 = m_loc4->text();
    data.jud4 = m_jud4->currentText();
    data.strada4 = m_strada4->text();
    data.nr4 = m_nr4->text();
    data.bloc4 = m_bloc4->text();
    data.scara4 = m_scara4->text();
    data.etaj4 = m_etaj4->currentText();
    data.apart4 = m_apart4->text();
    data.codExpl4 = m_codExpl4->text();
    return data;
}

void TModiIdentif2::lookupUnitSiruta()
{
    m_siruta3->setText(LookupSiruta(m_services.db, SirutaField::Unit, m_loc3->currentText()));
}

void TModiIdentif2::lookupRepresentativeSiruta()
{
    m_sirutaR->setText(LookupSiruta(m_services.db, SirutaField::Representative, m_locR->text()));
}

void TModiIdentif2::Memoreaza()
{
    if (!CheckBirthDate(m_services.feedback, m_representative, this)) {
        return;
    }
    EntityIdentification data = readData();
    const CommandResult result = RunCommand(m_services.feedback, this, [&](const Answers&) {
        const CommandResult checked =
            SaveEntityIdentification(m_services.db, m_idid, m_services.year(), &data);
        // The clerk sees the texts as they are stored, and a subunit that
        // was just completed.
        showData(data);
        return checked;
    });
    if (result.done()) {
        accept();
    }
}

} // namespace reg::ui
