/*
 * A read-only page showing the current position's identification columns, with a button that opens
 * the person or entity dialog. build makes one read-only box per column through shown and
 * registers it in m_fields under that column name. The boxes are arranged in panels for types 1–2
 * and for types 3–4. loadPosition fills every registered box from PositionRecord::text and shows
 * the panels matching the type. ModiDateIP runs the dialog for the current position's type. After
 * a save it requeries the positions, refreshes the members memo and reloads the page.
 */
#include "register/ui/identification_page.h"

#include "common/ui/form_kit.h"
#include "register/ui/entity_identification_dialog.h"
#include "register/ui/identification_dialog.h"
#include "register/ui/identification_fields.h"
#include "register/ui/position_record.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace reg::ui {

using namespace common::ui;

namespace {

// Gives a group box a title and an object name; an empty title leaves the box untitled.
QGroupBox* panel(const QString& title, const QString& name, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Starts with no position: every box blank, every panel hidden and the button disabled.
IdentificationPage::IdentificationPage(RegisterHost& host, TModiIdentif& persons, TModiIdentif2& entities,
                                       QWidget* parent)
    : RegisterPage(parent), m_host(host), m_persons(persons), m_entities(entities)
{
    build();
    loadPosition(nullptr);
}

// The column name is both the object name and the m_fields key that loadPosition passes to
// PositionRecord::text. Click-only focus keeps these boxes out of Tab navigation.
QLineEdit* IdentificationPage::shown(QWidget* panel, const QString& column)
{
    auto* box = new QLineEdit(panel);
    box->setObjectName(column);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    m_fields.insert(column, box);
    // The short fields of an address and the codes get a fitting width.
    static const QHash<QString, int> widths{
        {QStringLiteral("NR"), 7},      {QStringLiteral("BLOC"), 7},  {QStringLiteral("SCARA"), 7},
        {QStringLiteral("ETAJ"), 6},    {QStringLiteral("APART"), 6}, {QStringLiteral("CODEXPL"), 8},
        {QStringLiteral("NUI"), 14},    {QStringLiteral("CNP"), 15},  {QStringLiteral("CUI"), 15},
        {QStringLiteral("SIRUTA"), 10}, {QStringLiteral("JUD"), 18}};
    // The column without the suffix of its block ("NR1", "NRR").
    QString stem = column;
    // Drops one trailing digit or "R". For example, "NR1" becomes "NR" (7 characters) and
    // "SIRUTAR" becomes "SIRUTA" (10), while "SIRUTA" itself ends in "A" and stays whole.
    if (stem.back().isDigit() || stem.back() == u'R') {
        stem.chop(1);
    }
    // value() gives 0 for a stem not in the table, such as "NUME" or "LOC", so those boxes keep
    // their default width.
    if (const int chars = widths.value(stem); chars > 0) {
        SetWidthChars(box, chars);
    }
    return box;
}

void IdentificationPage::build()
{
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->addWidget(NewHeader(content, QStringLiteral("Date de identificare")));

    // An address block: street, number, block, staircase, floor, flat.
    auto addressLines = [this](QWidget* box, QVBoxLayout* layout, const QString& suffix,
                               const QString& streetLabel) {
        layout->addLayout(
            FieldLine(box, {{streetLabel, shown(box, QStringLiteral("STRADA") + suffix), 1},
                            {QStringLiteral("Nr."), shown(box, QStringLiteral("NR") + suffix)}}));
        layout->addLayout(
            FieldLine(box, {{QStringLiteral("Bloc"), shown(box, QStringLiteral("BLOC") + suffix)},
                            {QStringLiteral("Scara"), shown(box, QStringLiteral("SCARA") + suffix)},
                            {QStringLiteral("Etaj"), shown(box, QStringLiteral("ETAJ") + suffix)},
                            {QStringLiteral("Apart."), shown(box, QStringLiteral("APART") + suffix)}}));
    };

    m_panel1 = panel(QString(), QStringLiteral("Panel1"), content);
    auto* layout1 = new QVBoxLayout(m_panel1);
    layout1->addLayout(FieldLine(
        m_panel1, {{QStringLiteral("Cap de gospodarie"), shown(m_panel1, QStringLiteral("NUME1")), 1}}));
    addressLines(m_panel1, layout1, QStringLiteral("1"), QStringLiteral("Str."));
    layout1->addLayout(FieldLine(
        m_panel1,
        {{QStringLiteral("Codul exploatatiei"), shown(m_panel1, QStringLiteral("CODEXPL1"))},
         {QStringLiteral("Nr.unic de identificare ID: RO"), shown(m_panel1, QStringLiteral("NUI1"))}}));
    layout1->addLayout(FieldLine(
        m_panel1,
        {{QStringLiteral("Cod unic de identificare. (CNP-CUI-CF)"), shown(m_panel1, QStringLiteral("CNP1"))},
         {QStringLiteral("COD SIRUTA"), shown(m_panel1, QStringLiteral("SIRUTA"))}}));

    m_panel2 = panel(QStringLiteral("Domiciliul stabil:"), QStringLiteral("Panel2"), content);
    auto* layout2 = new QVBoxLayout(m_panel2);
    // The head's name label is not registered in m_fields; loadPosition fills it separately from
    // "NUME1".
    m_headName = new QLabel(m_panel2);
    m_headName->setObjectName(QStringLiteral("Nume2"));
    QFont bold = m_headName->font();
    bold.setBold(true);
    m_headName->setFont(bold);
    layout2->addWidget(m_headName);
    layout2->addLayout(
        FieldLine(m_panel2, {{QStringLiteral("Judetul"), shown(m_panel2, QStringLiteral("JUD2"))},
                             {QStringLiteral("Localitatea"), shown(m_panel2, QStringLiteral("LOC2")), 1}}));
    addressLines(m_panel2, layout2, QStringLiteral("2"), QStringLiteral("Str."));
    layout2->addLayout(
        FieldLine(m_panel2, {{QStringLiteral("COD SIRUTA"), shown(m_panel2, QStringLiteral("SIRUTA2"))}}));

    // The representative group and panel 4 are children of panel 3, so hiding panel 3 hides them
    // as well.
    m_panel3 = panel(QStringLiteral("UNITATI CU PERSONALITATE JURIDICA"), QStringLiteral("Panel3"), content);
    auto* layout3 = new QVBoxLayout(m_panel3);
    layout3->addLayout(FieldLine(
        m_panel3, {{QStringLiteral("Denumirea unitatii"), shown(m_panel3, QStringLiteral("NUME3")), 1}}));
    layout3->addLayout(
        FieldLine(m_panel3, {{QStringLiteral("Judetul"), shown(m_panel3, QStringLiteral("JUD3"))},
                             {QStringLiteral("Localitatea"), shown(m_panel3, QStringLiteral("LOC3")), 1},
                             {QStringLiteral("Cod SIRUTA"), shown(m_panel3, QStringLiteral("SIRUTA3"))}}));
    addressLines(m_panel3, layout3, QStringLiteral("3"), QStringLiteral("Strada"));

    auto* representative = new QGroupBox(
        QStringLiteral("Reprezentantul legal al unitatii cu pers.juridica care are teren in proprietate"),
        m_panel3);
    auto* layoutR = new QVBoxLayout(representative);
    layoutR->addLayout(FieldLine(
        representative, {{QStringLiteral("Nume"), shown(representative, QStringLiteral("NUMER")), 1}}));
    auto* domicile = new QLabel(QStringLiteral("Domiciliul stabil:"), representative);
    domicile->setFont(bold);
    layoutR->addWidget(domicile);
    layoutR->addLayout(FieldLine(
        representative, {{QStringLiteral("Localitatea"), shown(representative, QStringLiteral("LOCR")), 1},
                         {QStringLiteral("Cod SIRUTA"), shown(representative, QStringLiteral("SIRUTAR"))}}));
    addressLines(representative, layoutR, QStringLiteral("R"), QStringLiteral("Str."));
    layoutR->addLayout(FieldLine(representative, {{QStringLiteral("Nr.unic de identificare ID: RO"),
                                                   shown(representative, QStringLiteral("NUIR"))},
                                                  {QStringLiteral("Cod unic de identificare. (CNP-CUI-CF)"),
                                                   shown(representative, QStringLiteral("CUIR"))}}));
    layout3->addWidget(representative);

    // Panel 4 sits inside panel 3, which makes it visible only for type 4, when panel 3 is also
    // shown.
    m_panel4 = panel(QString(), QStringLiteral("Panel4"), m_panel3);
    auto* layout4 = new QVBoxLayout(m_panel4);
    layout4->addLayout(FieldLine(
        m_panel4, {{QStringLiteral("Denumirea subunitatii"), shown(m_panel4, QStringLiteral("NUME4")), 1}}));
    layout4->addLayout(FieldLine(
        m_panel4, {{QStringLiteral("Sediul/Localitatea"), shown(m_panel4, QStringLiteral("LOC4")), 1},
                   {QStringLiteral("Judetul"), shown(m_panel4, QStringLiteral("JUD4"))}}));
    addressLines(m_panel4, layout4, QStringLiteral("4"), QStringLiteral("Str."));
    layout4->addLayout(FieldLine(
        m_panel4, {{QStringLiteral("Codul exploatatiei"), shown(m_panel4, QStringLiteral("CODEXPL4"))}}));
    layout3->addWidget(m_panel4);

    for (QVBoxLayout* group : {layout1, layout2, layout3, layout4}) {
        // Aligns the first labels of each group's lines.
        AlignFirstLabels(group);
    }
    contentLayout->addWidget(m_panel1);
    contentLayout->addWidget(m_panel2);
    contentLayout->addWidget(m_panel3);
    contentLayout->addStretch();

    auto* scroll = new QScrollArea(this);
    // Fits the content to the viewport width and scrolls the height when all panels do not fit.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);

    // The button sits in its own row widget so that applyReadOnly can hide it as a whole.
    m_modiPanel = new QWidget(this);
    m_modiPanel->setObjectName(QStringLiteral("ModiPanel"));
    m_modiDateB = new QPushButton(QStringLiteral("M&odifica Datele"), m_modiPanel);
    m_modiDateB->setObjectName(QStringLiteral("ModiDateB"));
    m_modiDateB->setToolTip(QStringLiteral("Modifica Datele de identificare."));
    auto* buttonLine = new QHBoxLayout(m_modiPanel);
    buttonLine->addWidget(m_modiDateB);
    buttonLine->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll, 1);
    layout->addWidget(m_modiPanel);

    connect(m_modiDateB, &QPushButton::clicked, this, &IdentificationPage::ModiDateIP);
}

void IdentificationPage::loadPosition(const PositionRecord* position)
{
    const int type = position ? position->type() : 0;
    // Every registered box is rewritten, blank when there is no position. The cursor is moved to 0
    // so that long texts show from their start.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        it.value()->setText(position ? position->text(it.key()) : QString());
        it.value()->setCursorPosition(0);
    }
    m_headName->setText(position ? position->text(QStringLiteral("NUME1")) : QString());
    m_panel1->setVisible(type == 1 || type == 2);
    m_panel2->setVisible(type == 1 || type == 2);
    m_panel3->setVisible(type == 3 || type == 4);
    m_panel4->setVisible(type == 4);
    // Only types 1 to 4 have a dialog, so the button is disabled for any other type or with no
    // position.
    m_modiDateB->setEnabled(type >= 1 && type <= 4);
}

void IdentificationPage::applyReadOnly(bool readOnly)
{
    m_modiPanel->setVisible(!readOnly);
}

void IdentificationPage::ModiDateIP()
{
    const PositionRecord* position = m_host.currentPosition();
    // Without a current position the button does nothing.
    if (!position) {
        return;
    }
    const qint64 idid = position->idid();
    const int type = position->type();
    // Types 1–2 go to the person dialog and 3–4 to the entity dialog; any other type counts as not
    // saved.
    const bool saved = (type == 1 || type == 2)   ? m_persons.Run(idid, type)
                       : (type == 3 || type == 4) ? m_entities.Run(idid, type)
                                                  : false;
    // A closed dialog or a refused type leaves the page as it was.
    if (!saved) {
        return;
    }
    m_host.requeryPositions(idid);
    m_host.refreshMembersMemo();
    // The page reloads from currentPosition() read again after the requery, not from the pointer
    // taken before it.
    loadPosition(m_host.currentPosition());
}

} // namespace reg::ui
