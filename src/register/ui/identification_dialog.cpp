#include "register/ui/identification_dialog.h"

#include "register/ui/cnp_edit.h"
#include "register/ui/notices.h"
#include "register/ui/register_host.h"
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

TModiIdentif::TModiIdentif(RegisterServices& services, const store::ui::TForm4& admin, QWidget* parent)
    : FieldDialog(parent), m_services(services), m_head(this, QStringLiteral("1"), QStringLiteral("Decedat"))
{
    setWindowTitle(QStringLiteral("Date de identificare"));
    build(admin.counties());
}

void TModiIdentif::build(const QStringList& counties)
{
    m_strada1 = NewSuggestionCombo(this, QStringLiteral("Strada1"), 32, false);
    m_nr1 = NewTextEdit(this, QStringLiteral("Nr1"), 32);
    m_bloc1 = NewTextEdit(this, QStringLiteral("Bloc1"), 16);
    m_scara1 = NewTextEdit(this, QStringLiteral("Scara1"), 10);
    m_etaj1 = NewSuggestionCombo(this, QStringLiteral("Etaj1"), 8);
    m_apart1 = NewTextEdit(this, QStringLiteral("Apart1"), 8);
    m_codExpl1 = NewTextEdit(this, QStringLiteral("CodExpl1"), 6);
    m_nui1 = NewTextEdit(this, QStringLiteral("NUI1"), 12);

    m_nume2 = new QLabel(this);
    m_nume2->setObjectName(QStringLiteral("Nume2"));
    QFont bold = m_nume2->font();
    bold.setBold(true);
    m_nume2->setFont(bold);
    m_jud2 = NewSuggestionCombo(this, QStringLiteral("Jud2"), 24);
    m_jud2->addItems(counties);
    m_jud2->setMaxVisibleItems(20);
    m_loc2 = NewSuggestionCombo(this, QStringLiteral("Loc2"), 40);
    m_strada2 = NewSuggestionCombo(this, QStringLiteral("Strada2"), 32, false);
    m_nr2 = NewTextEdit(this, QStringLiteral("Nr2"), 32);
    m_bloc2 = NewTextEdit(this, QStringLiteral("Bloc2"), 16);
    m_scara2 = NewTextEdit(this, QStringLiteral("Scara2"), 10);
    m_etaj2 = NewSuggestionCombo(this, QStringLiteral("Etaj2"), 8);
    m_apart2 = NewTextEdit(this, QStringLiteral("Apart2"), 8);
    m_siruta2 = NewDigitsEdit(this, QStringLiteral("Siruta2"), 8);

    m_memoreaza = NewDialogButton(this, QStringLiteral("&Memoreaza"));
    m_inchide = NewDialogButton(this, QStringLiteral("&Inchide"));

    for (QLineEdit* narrow : {m_nr1, m_bloc1, m_scara1, m_apart1, m_nr2, m_bloc2, m_scara2, m_apart2}) {
        SetWidthChars(narrow, 7);
    }
    SetWidthChars(m_etaj1, 6);
    SetWidthChars(m_etaj2, 6);
    SetWidthChars(m_codExpl1, 8);
    SetWidthChars(m_nui1, 14);
    SetWidthChars(m_siruta2, 10);
    SetWidthChars(m_head.initial, 2);
    SetWidthChars(m_head.sex, 3);
    SetWidthChars(m_head.deceased, 4);
    SetWidthChars(m_head.birthDate, 11);
    SetWidthChars(m_jud2, 18);

    auto* part1 = new QGroupBox(this);
    auto* part1Layout = new QVBoxLayout(part1);
    part1Layout->addLayout(
        FieldLine(part1, {{QStringLiteral("Str."), m_strada1, 1}, {QStringLiteral("Nr."), m_nr1}}));
    part1Layout->addLayout(FieldLine(part1, {{QStringLiteral("Bloc"), m_bloc1},
                                             {QStringLiteral("Scara"), m_scara1},
                                             {QStringLiteral("Etaj"), m_etaj1},
                                             {QStringLiteral("Apart."), m_apart1}}));
    part1Layout->addLayout(FieldLine(part1, {{QStringLiteral("Codul exploatatiei"), m_codExpl1},
                                             {QStringLiteral("Nr.unic de identificare ID: RO"), m_nui1}}));
    auto* headTitle = new QLabel(QStringLiteral("Cap de gospodarie"), part1);
    headTitle->setFont(bold);
    part1Layout->addSpacing(6);
    part1Layout->addWidget(headTitle);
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
    part2Layout->addLayout(
        FieldLine(part2, {{QStringLiteral("Str."), m_strada2, 1}, {QStringLiteral("Nr."), m_nr2}}));
    part2Layout->addLayout(FieldLine(part2, {{QStringLiteral("Bloc"), m_bloc2},
                                             {QStringLiteral("Scara"), m_scara2},
                                             {QStringLiteral("Etaj"), m_etaj2},
                                             {QStringLiteral("Apart."), m_apart2},
                                             {QStringLiteral("COD SIRUTA"), m_siruta2}}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_memoreaza);
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewHeader(this, QStringLiteral("Modificare Date de identificare")));
    layout->addWidget(part1);
    layout->addWidget(part2);
    layout->addLayout(buttons);
    AlignFirstLabels(part1Layout);
    AlignFirstLabels(part2Layout);

    // Address first, where the dialog opens; the head's birth date ends the
    // form of a type 1 household, the domicile's SIRUTA code that of type 2.
    SetTabChain({m_strada1,
                 m_nr1,
                 m_bloc1,
                 m_scara1,
                 m_etaj1,
                 m_apart1,
                 m_codExpl1,
                 m_nui1,
                 m_head.surname,
                 m_head.initial,
                 m_head.givenNames,
                 m_head.cnp,
                 m_head.sex,
                 m_head.deceased,
                 m_head.birthDate,
                 m_jud2,
                 m_loc2,
                 m_strada2,
                 m_nr2,
                 m_bloc2,
                 m_scara2,
                 m_etaj2,
                 m_apart2,
                 m_siruta2,
                 m_memoreaza,
                 m_inchide});

    m_head.onNameChanged([this](const QString& name) { m_nume2->setText(name); });
    connect(m_loc2, &QComboBox::editTextChanged, this, [this] {
        if (!m_loading) {
            m_lookup.run([this] { lookupSiruta(); });
        }
    });
    connect(m_memoreaza, &QPushButton::clicked, this, &TModiIdentif::Memoreaza);
    connect(m_inchide, &QPushButton::clicked, this, &TModiIdentif::reject);
}

bool TModiIdentif::Run(qint64 idid, int type)
{
    if (type != 1 && type != 2) {
        return false;
    }
    if (!prepare(idid, type)) {
        return false;
    }
    return exec() == QDialog::Accepted;
}

bool TModiIdentif::prepare(qint64 idid, int type)
{
    m_idid = idid;
    m_type = type;
    m_loading = true;
    FillSuggestions(m_services.db, type, {m_strada1, m_etaj1, m_loc2, m_strada2, m_etaj2});
    m_loading = false;
    QString error;
    PersonIdentification data;
    if (!LoadPersonIdentification(m_services.db, idid, m_services.year(), &data, &error)) {
        ReportUnreadable(m_services.feedback, error);
        return false;
    }
    showData(data);
    setSaveOnEnter(type == 1 ? static_cast<QWidget*>(m_head.birthDate) : m_siruta2, m_memoreaza);
    m_strada1->setFocus();
    return true;
}

void TModiIdentif::showData(const PersonIdentification& data)
{
    m_loading = true;
    m_head.write(data.head);
    m_strada1->setEditText(data.strada1);
    m_nr1->setText(data.nr1);
    m_bloc1->setText(data.bloc1);
    m_scara1->setText(data.scara1);
    m_etaj1->setEditText(data.etaj1);
    m_apart1->setText(data.apart1);
    m_codExpl1->setText(data.codExpl1);
    m_nui1->setText(data.nui1);
    m_jud2->setEditText(data.jud2);
    m_loc2->setEditText(data.loc2);
    m_strada2->setEditText(data.strada2);
    m_nr2->setText(data.nr2);
    m_bloc2->setText(data.bloc2);
    m_scara2->setText(data.scara2);
    m_etaj2->setEditText(data.etaj2);
    m_apart2->setText(data.apart2);
    m_siruta2->setText(data.siruta2);
    m_loading = false;
}

PersonIdentification TModiIdentif::readData() const
{
    PersonIdentification data;
    data.head = m_head.read();
    data.strada1 = m_strada1->currentText();
    data.nr1 = m_nr1->text();
    data.bloc1 = m_bloc1->text();
    data.scara1 = m_scara1->text();
    data.etaj1 = m_etaj1->currentText();
    data.apart1 = m_apart1->text();
    data.codExpl1 = m_codExpl1->text();
    data.nui1 = m_nui1->text();
    data.jud2 = m_jud2->currentText();
    data.loc2 = m_loc2->currentText();
    data.strada2 = m_strada2->currentText();
    data.nr2 = m_nr2->text();
    data.bloc2 = m_bloc2->text();
    data.scara2 = m_scara2->text();
    data.etaj2 = m_etaj2->currentText();
    data.apart2 = m_apart2->text();
    data.siruta2 = m_siruta2->text();
    return data;
}

void TModiIdentif::lookupSiruta()
{
    m_siruta2->setText(LookupSiruta(m_services.db, SirutaField::Domicile, m_loc2->currentText()));
}

void TModiIdentif::Memoreaza()
{
    if (!CheckBirthDate(m_services.feedback, m_head, this)) {
        return;
    }
    PersonIdentification data = readData();
    const CommandResult result = RunCommand(m_services.feedback, this, [&](const Answers& answers) {
        const CommandResult checked =
            SavePersonIdentification(m_services.db, m_idid, m_services.year(), &data, answers);
        // The clerk sees the texts as they are stored.
        showData(data);
        return checked;
    });
    if (result.done()) {
        accept();
    }
}

} // namespace reg::ui
