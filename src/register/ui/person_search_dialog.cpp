/*
 * Builds the "Cautare" dialog: filter fields and check boxes above a grid of found persons.
 * FindPerson loads the reference year's members once into m_all and fills the domicile combo from
 * them. After that, every change of a field or box, and every click on a column title, reruns
 * applyFilter, which asks FilterPersons for a new list from m_all and keeps the previous selection
 * by person key. A choice (button, double click, or Enter in the grid or locality combo) goes
 * through ChoosePerson into m_choice. FindPerson copies it out after exec and empties both lists.
 */
#include "register/ui/person_search_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/field_input.h"
#include "common/ui/record_grid.h"
#include "common/ui/run_command.h"
#include "register/ui/cnp_edit.h"
#include "register/ui/persons_model.h"
#include "register/ui/register_host.h"
#include "store/process_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace reg::ui {

namespace {

// Every search starts with this order, the field of the first column in PersonsModel.
const QString kFirstOrder = QStringLiteral("NUMEP");
// Length given to the progress counter; FindPerson advances it three times before hiding it.
constexpr int kLoadSteps = 4;

// Each box gets an object name, so a notice can point its balloon at it by that name.
QLineEdit* filterField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    common::ui::ForceUpperCase(field);
    field->setClearButtonEnabled(true);
    return field;
}

} // namespace

TOmFind::TOmFind(RegisterServices& services, QWidget* parent)
    : QDialog(parent), m_services(services), m_orderBy(kFirstOrder)
{
    setObjectName(QStringLiteral("TOmFind"));
    setWindowTitle(QStringLiteral("Cautare"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    resize(1260, 640);

    auto* heading = new QLabel(QStringLiteral("Cautare pozitie dupa membri"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);

    m_NumeP = filterField(QStringLiteral("NumeP"), this);
    m_NumeG = filterField(QStringLiteral("NumeG"), this);
    m_Strada = filterField(QStringLiteral("Strada"), this);
    m_Nr = filterField(QStringLiteral("Nr"), this);
    m_CNP = new TCNPEdit(this);
    m_CNP->setObjectName(QStringLiteral("CNP"));
    m_LocDom = new QComboBox(this);
    m_LocDom->setObjectName(QStringLiteral("LocDom"));
    m_LocDom->setMinimumContentsLength(16);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(2);
    // Each label goes on row 0 with its field right under it on row 1, one column each in this
    // order; the stretches below are indexed by these columns.
    const std::pair<const char*, QWidget*> labelled[] = {
        {"Nume si prenume membru", m_NumeP},
        {"Cap gosp. / Societatea", m_NumeG},
        {"Strada", m_Strada},
        {"Numarul", m_Nr},
        {"C.N.P.", m_CNP},
        {"Localitatea de domiciliu", m_LocDom},
    };
    int column = 0;
    for (const auto& [text, field] : labelled) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setBuddy(field);
        fields->addWidget(label, 0, column);
        fields->addWidget(field, 1, column);
        ++column;
    }
    // Extra width is shared 3:3:2:1:2:2, so the two name fields grow most.
    fields->setColumnStretch(0, 3);
    fields->setColumnStretch(1, 3);
    fields->setColumnStretch(2, 2);
    fields->setColumnStretch(3, 1);
    fields->setColumnStretch(4, 2);
    fields->setColumnStretch(5, 2);

    m_DoarCapi = new QCheckBox(QStringLiteral("Afiseaza numai capii de gospodarie"), this);
    m_DoarCapi->setObjectName(QStringLiteral("DoarCapi"));
    m_SiDecedati = new QCheckBox(QStringLiteral("Afiseaza si persoanele decedate"), this);
    m_SiDecedati->setObjectName(QStringLiteral("SiDecedati"));
    m_LiniiAfisate = new QLabel(QStringLiteral("0"), this);
    m_LiniiAfisate->setObjectName(QStringLiteral("LiniiAfisate"));
    // Room for seven digits, so a growing count does not shift the boxes beside it.
    m_LiniiAfisate->setMinimumWidth(
        m_LiniiAfisate->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(m_DoarCapi);
    boxes->addSpacing(16);
    boxes->addWidget(m_SiDecedati);
    boxes->addStretch();
    boxes->addWidget(new QLabel(QStringLiteral("Total afisati :"), this));
    boxes->addWidget(m_LiniiAfisate);

    m_model = new PersonsModel(this);
    m_grid = common::ui::NewRecordGrid(this, QStringLiteral("SMDBGrid3"), m_model);
    QHeaderView* titles = m_grid->horizontalHeader();
    titles->setSectionsClickable(true);
    titles->setSortIndicatorShown(true);
    titles->setStretchLastSection(true);
    // Each column as wide as its title (with room for the order arrow) or
    // its usual content, whichever is wider.
    const int digit = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    QFont titleFont = titles->font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    // Widths are counted in digits: with a 7 px digit, NumeP gets 210 px unless its bold title
    // plus 28 px is wider. Adresa is left out because it is the stretched last section.
    const std::pair<int, int> widths[] = {
        {PersonsModel::NumeP, 30}, {PersonsModel::NumeG, 26}, {PersonsModel::Localit, 12},
        {PersonsModel::Tipra, 3},  {PersonsModel::Volum, 4},  {PersonsModel::Poz, 5},
        {PersonsModel::Rol, 9},    {PersonsModel::Cnp, 15},   {PersonsModel::LocDom, 14},
    };
    for (const auto& [section, digits] : widths) {
        const QString title = m_model->headerData(section, Qt::Horizontal).toString();
        m_grid->setColumnWidth(section, std::max(digit * digits, titleMetrics.horizontalAdvance(title) + 28));
    }
    // Clicking a title orders by that column's field; the indicator is always set ascending.
    connect(titles, &QHeaderView::sectionClicked, this, &TOmFind::sortBy);
    connect(m_grid, &QTableView::doubleClicked, this, &TOmFind::AmAlesClick);

    m_amAles = new QPushButton(QStringLiteral("&Am ales"), this);
    m_inchide = new QPushButton(QStringLiteral("&Inchide"), this);
    connect(m_amAles, &QPushButton::clicked, this, &TOmFind::AmAlesClick);
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_amAles);
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addLayout(boxes);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    // TCNPEdit is a QLineEdit, so its text changes filter like the other boxes.
    for (QLineEdit* field : {m_NumeP, m_NumeG, m_Strada, m_Nr, static_cast<QLineEdit*>(m_CNP)}) {
        connect(field, &QLineEdit::textChanged, this, &TOmFind::applyFilter);
    }
    connect(m_LocDom, &QComboBox::currentIndexChanged, this, &TOmFind::applyFilter);
    connect(m_DoarCapi, &QCheckBox::toggled, this, &TOmFind::applyFilter);
    connect(m_SiDecedati, &QCheckBox::toggled, this, &TOmFind::applyFilter);
    // Enter chooses from the list and the locality, moves on elsewhere.
    const QList<QWidget*> watched{m_NumeP,  m_NumeG,    m_Strada,     m_Nr,  m_CNP,
                                  m_LocDom, m_DoarCapi, m_SiDecedati, m_grid};
    // The Enter handling is in eventFilter below.
    for (QWidget* w : watched) {
        w->installEventFilter(this);
    }
}

TOmFind::~TOmFind() = default;

bool TOmFind::FindPerson(PersonChoice* choice, Boxes boxes)
{
    *choice = PersonChoice();
    // Both are cleared first, so every false return leaves *choice reset.
    m_choice = PersonChoice();
    // Only the order is reset between searches; texts and boxes keep their state.
    m_orderBy = kFirstOrder;
    if (boxes == Boxes::BothTicked) {
        // The blockers stop setChecked from running applyFilter before the new list is loaded
        // below.
        const QSignalBlocker heads(m_DoarCapi);
        const QSignalBlocker deceased(m_SiDecedati);
        m_DoarCapi->setChecked(true);
        m_SiDecedati->setChecked(true);
    }

    common::ui::Feedback& feedback = m_services.feedback;
    feedback.ContorShow(QStringLiteral("Creez lista..."), kLoadSteps);
    const QString errorFile =
        QDir(m_services.state.folders.programDir).filePath(QStringLiteral("ZavokError.txt"));
    const CommandResult loaded = LoadSearchList(m_services.db, m_services.year(), &m_all, errorFile);
    feedback.ContorStep();
    // The counter is hidden before the notice; the search ends with *choice still reset.
    if (!loaded.done()) {
        feedback.ContorHide();
        ShowNotice(feedback, loaded.notice, this);
        return false;
    }
    {
        // Blocked so that the refill does not filter the list once per change; index 0 is the
        // entry that filter() reads as no domicile restriction.
        const QSignalBlocker quiet(m_LocDom);
        m_LocDom->clear();
        m_LocDom->addItems(DomicileLocalities(m_all));
        m_LocDom->setCurrentIndex(0);
    }
    feedback.ContorStep();
    // Emptied first, so applyFilter finds no previous row to keep and selects the first one.
    m_model->clear();
    applyFilter();
    feedback.ContorStep();
    feedback.ContorHide();

    m_NumeP->setFocus();
    // exec blocks until AmAlesClick accepts or "Inchide" rejects.
    const bool chosen = exec() == QDialog::Accepted;
    m_model->clear();
    m_all.clear();
    if (feedback.contorVisible()) {
        feedback.ContorHide();
    }
    // An accepted dialog whose choice has an empty locality still counts as nothing chosen.
    if (!chosen || m_choice.locality.isEmpty()) {
        return false;
    }
    *choice = m_choice;
    return true;
}

PersonFilter TOmFind::filter() const
{
    PersonFilter f;
    f.memberName = m_NumeP->text();
    f.positionName = m_NumeG->text();
    f.street = m_Strada->text();
    f.number = m_Nr->text();
    f.cnp = m_CNP->text();
    // Index 0 means every locality, so it gives an empty domicile.
    f.domicile = m_LocDom->currentIndex() > 0 ? m_LocDom->currentText() : QString();
    f.onlyHeads = m_DoarCapi->isChecked();
    f.withDeceased = m_SiDecedati->isChecked();
    f.orderBy = m_orderBy;
    return f;
}

void TOmFind::applyFilter()
{
    // The selected person's key is taken before the model is reset; -1 when no valid row is
    // current.
    const int current = m_grid->currentIndex().row();
    const qint64 selected =
        current >= 0 && current < m_model->rowCount() ? m_model->persons().at(current).personKey() : -1;
    m_model->setPersons(FilterPersons(m_all, filter()));
    // If the person is filtered out, the first row is selected; on an empty list nothing is.
    int at = m_model->indexOfKey(selected);
    if (at < 0 && m_model->rowCount() > 0) {
        at = 0;
    }
    if (at >= 0) {
        m_grid->selectRow(at);
        m_grid->scrollTo(m_model->index(at, 0));
    }
    m_LiniiAfisate->setText(QString::number(m_model->rowCount()));
    int sorted = 0;
    // Finds the column whose field is the current order, so the arrow marks it.
    while (sorted < PersonsModel::ColumnCount && PersonsModel::field(sorted) != m_orderBy) {
        ++sorted;
    }
    m_grid->horizontalHeader()->setSortIndicator(sorted, Qt::AscendingOrder);
}

void TOmFind::sortBy(int column)
{
    // field() maps an out-of-range column to NUMEP.
    m_orderBy = PersonsModel::field(column);
    applyFilter();
}

void TOmFind::AmAlesClick()
{
    // ChoosePerson checks the row (-1 when none is current) and fills m_choice; on a refusal the
    // notice is shown and the dialog stays open.
    const CommandResult chosen = ChoosePerson(m_model->persons(), m_grid->currentIndex().row(), &m_choice);
    if (!chosen.done()) {
        ShowNotice(m_services.feedback, chosen.notice, this);
        return;
    }
    accept();
}

bool TOmFind::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_grid || watched == m_LocDom) {
                AmAlesClick();
            } else {
                focusNextChild();
            }
            // Returning true consumes the key, so QDialog does not also treat it as pressing a
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace reg::ui
