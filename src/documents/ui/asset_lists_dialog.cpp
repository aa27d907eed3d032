/*
 * Two dialogs for listing households by asset conditions. TFiltruAdd asks for one condition: a
 * chapter, row and column plus a minimum and maximum bound. It keeps the row and column combos and
 * the unit labels in step with the chosen chapter, and accepts only a condition CheckCondition
 * passes. TListe holds the conditions in m_conditions and shows them in a read-only grid. Through
 * one reused TFiltruAdd it adds and removes conditions, and it loads, saves and deletes named
 * filters in the process settings. It hands the conditions, locality, type and all/any choice to
 * WriteAssetList.
 */
#include "documents/ui/asset_lists_dialog.h"

#include "chapters/fixed_point.h"
#include "common/text.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "common/ui/numeric_edit.h"
#include "common/ui/run_command.h"
#include "documents/repertory.h"
#include "documents/saved_filters.h"
#include "documents/ui/report_feedback.h"
#include "store/process_state.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace documents::ui {

using namespace common;
using namespace common::ui;

namespace {

// Button1Click refuses a new condition once the list holds this many, and its message states the
// same number.
constexpr int MostConditions = 1000;

// Up to 12 whole digits and 4 decimals, no sign.
QLineEdit* newBound(QWidget* parent, const QString& name)
{
    auto* edit = new TNumeric(parent);
    edit->setMask(12, 4);
    edit->setObjectName(name);
    SetWidthChars(edit, 18);
    return edit;
}

// Bounds travel as fixed-point units with four decimals: boundText reads them back at that scale,
// and MemoButClick tests wholeness with % 10000.
qint64 boundOf(const QLineEdit* edit)
{
    return chapters::Fixed::fromText(edit->text()).units();
}

QString boundText(qint64 units)
{
    return chapters::Fixed::fromScaled(units, 4).toText(4);
}

} // namespace

// The constructor only builds the widgets; AskCondition reloads the combos each time the dialog is
// shown.
TFiltruAdd::TFiltruAdd(Feedback& feedback, QWidget* parent) : FieldDialog(parent), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TFiltruAdd"));
    setWindowTitle(QStringLiteral("Adaugare Conditie"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    QStringList chapters;
    for (const QString& code : AssetChapters()) {
        chapters << AssetChapterItem(code);
    }
    m_Capitol = NewChoiceCombo(this, QStringLiteral("Capitol"), chapters);
    m_Rand = NewChoiceCombo(this, QStringLiteral("Rand"), {});
    m_Coloana = NewChoiceCombo(this, QStringLiteral("Coloana"), {});
    SetWidthChars(m_Capitol, 60);
    m_Minim = newBound(this, QStringLiteral("Minim"));
    m_Maxim = newBound(this, QStringLiteral("Maxim"));
    m_UM1 = new QLabel(this);
    m_UM1->setObjectName(QStringLiteral("UM1"));
    m_UM2 = new QLabel(this);
    m_UM2->setObjectName(QStringLiteral("UM2"));
    auto* fields = new QVBoxLayout;
    fields->addLayout(FieldLine(this, {{QStringLiteral("Capitol"), m_Capitol, 1}}));
    fields->addLayout(FieldLine(this, {{QStringLiteral("Rand"), m_Rand, 1}}));
    fields->addLayout(FieldLine(this, {{QStringLiteral("Coloana"), m_Coloana, 1}}));
    fields->addLayout(FieldLine(this, {{QStringLiteral("Minim"), m_Minim, 0}, {{}, m_UM1, 1}}));
    fields->addLayout(FieldLine(this, {{QStringLiteral("Maxim"), m_Maxim, 0}, {{}, m_UM2, 1}}));
    AlignFirstLabels(fields);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_chosen = NewDialogButton(this, QStringLiteral("&Am ales"));
    auto* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    buttons->addWidget(m_chosen);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    SetTabChain({m_Capitol, m_Rand, m_Coloana, m_Minim, m_Maxim, m_chosen, cancel});
    setSaveOnEnter(m_Maxim, m_chosen);
    // Changes of both the row and the column reach RandChange, which tells them apart with
    // sender().
    connect(m_Capitol, &QComboBox::currentIndexChanged, this, &TFiltruAdd::CapitolChange);
    connect(m_Rand, &QComboBox::currentIndexChanged, this, &TFiltruAdd::RandChange);
    connect(m_Coloana, &QComboBox::currentIndexChanged, this, &TFiltruAdd::RandChange);
    connect(m_chosen, &QPushButton::clicked, this, &TFiltruAdd::MemoButClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFiltruAdd::AskCondition(AssetCondition* condition)
{
    // setCurrentIndex(0) emits no signal when the index is already 0, so CapitolChange is called
    // directly to reload rows, columns and bounds on every showing. On cancel the condition is
    // left untouched and false is returned.
    m_Capitol->setCurrentIndex(0);
    CapitolChange();
    m_Capitol->setFocus();
    if (exec() != QDialog::Accepted) {
        return false;
    }
    *condition = current();
    return true;
}

void TFiltruAdd::CapitolChange()
{
    const QString code = AssetChapters().value(m_Capitol->currentIndex());
    // Signals stay blocked while the rows are replaced, so clear and addItems do not run
    // RandChange on a half-filled combo; it runs once afterwards. Both bounds go back to 0 for the
    // new chapter.
    m_Rand->blockSignals(true);
    m_Rand->clear();
    m_Rand->addItems(AssetRowLabels(code));
    m_Rand->blockSignals(false);
    m_Minim->setText(QStringLiteral("0"));
    m_Maxim->setText(QStringLiteral("0"));
    RandChange();
}

// The columns and the unit follow the row (Cap.11 keeps codes and years in
// some rows).
void TFiltruAdd::RandChange()
{
    const QString code = AssetChapters().value(m_Capitol->currentIndex());
    const QList<AssetColumn> columns = AssetColumns(code, m_Rand->currentIndex() + 1);
    // The column index is kept across row changes and clamped to the new row's columns. Index 3
    // becomes 1 when the new row has two columns, and -1 (nothing chosen) becomes 0.
    const int chosen = qMax(0, m_Coloana->currentIndex());
    QStringList titles;
    for (const AssetColumn& column : columns) {
        titles << column.title;
    }
    // Only a change of the column combo itself skips the refill; a row change or a direct call
    // from CapitolChange rebuilds the list. If the row has no columns, the index becomes -1 and
    // value() yields an empty unit.
    if (sender() != m_Coloana) {
        m_Coloana->blockSignals(true);
        m_Coloana->clear();
        m_Coloana->addItems(titles);
        m_Coloana->setCurrentIndex(qMin(chosen, int(titles.size()) - 1));
        m_Coloana->blockSignals(false);
    }
    const QString unit = columns.value(m_Coloana->currentIndex()).unit;
    m_UM1->setText(unit);
    m_UM2->setText(unit);
}

AssetCondition TFiltruAdd::current() const
{
    // Combo indexes start at 0, while conditions number rows and columns from 1.
    return {AssetChapters().value(m_Capitol->currentIndex()), m_Rand->currentIndex() + 1,
            m_Coloana->currentIndex() + 1, boundOf(m_Minim), boundOf(m_Maxim)};
}

void TFiltruAdd::MemoButClick()
{
    const AssetCondition condition = current();
    const QString problem = CheckCondition(condition);
    if (problem.isEmpty()) {
        // Only a condition that CheckCondition passes closes the dialog. Otherwise the dialog
        // stays open and a balloon shows the problem.
        accept();
        return;
    }
    // the whole-number problem points at the bound that has decimals
    QWidget* at = m_Minim;
    if (condition.minimum % 10000 == 0 && condition.maximum % 10000 != 0 &&
        problem == QLatin1String("Aici trebuie o valoare intreaga!")) {
        at = m_Maxim;
    }
    m_feedback.ShowProblemBalloon(problem, at);
}

TListe::TListe(dbase::Database& db, Feedback& feedback, const store::ProcessState& state,
               std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent)
    : FieldDialog(parent), m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_open(std::move(open)), m_households(this, HouseholdChoice::Locality | HouseholdChoice::Type)
{
    setObjectName(QStringLiteral("TListe"));
    setWindowTitle(QStringLiteral("Liste Diverse"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    // One condition dialog, parented to this one, is created here and reused for every addition.
    m_filtru = new TFiltruAdd(feedback, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewHeader(this, QStringLiteral("Alegeti criteriile de selectare")));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Localitatea"), m_households.locality(), 1},
                                       {QStringLiteral("Tip registru"), m_households.type(), 0}}));
    m_grid = new QTableWidget(0, 6, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Capitol"), QStringLiteral("Cod rand"),
                                       QStringLiteral("Coloana"), QStringLiteral("Descriere rand"),
                                       QStringLiteral("Minim"), QStringLiteral("Maxim")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The description column stretches, and the others fit their content.
    for (const int column : {0, 1, 2, 4, 5}) {
        m_grid->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    m_grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    m_grid->setMinimumSize(640, 200);
    layout->addWidget(m_grid);
    m_all = new QRadioButton(QStringLiteral("Toate conditiile trebuie sa fie indeplinite"), this);
    m_all->setObjectName(QStringLiteral("ConditiiObligatorii"));
    m_all->setChecked(true);
    m_any = new QRadioButton(QStringLiteral("Macar o conditie sa fie indeplinita"), this);
    m_any->setObjectName(QStringLiteral("ConditiiOptionale"));
    layout->addWidget(m_all);
    layout->addWidget(m_any);
    // the conditions kept under a name
    m_NumeFiltru = NewSuggestionCombo(this, QStringLiteral("NumeFiltru"), kSavedFilterNameLength, false);
    SetWidthChars(m_NumeFiltru, 30);
    auto* load = NewDialogButton(this, QStringLiteral("Inca&rca filtrul"));
    load->setObjectName(QStringLiteral("IncarcaFiltruB"));
    auto* save = NewDialogButton(this, QStringLiteral("Sa&lveaza filtrul"));
    save->setObjectName(QStringLiteral("SalveazaFiltruB"));
    auto* forget = NewDialogButton(this, QStringLiteral("Sterge f&iltrul"));
    forget->setObjectName(QStringLiteral("StergeFiltruB"));
    layout->addLayout(FieldLine(
        this,
        {{QStringLiteral("Filtru salvat"), m_NumeFiltru, 1}, {{}, load, 0}, {{}, save, 0}, {{}, forget, 0}}));
    connect(load, &QPushButton::clicked, this, &TListe::IncarcaFiltruClick);
    connect(save, &QPushButton::clicked, this, &TListe::SalveazaFiltruClick);
    connect(forget, &QPushButton::clicked, this, &TListe::StergeFiltruClick);
    auto* buttons = new QHBoxLayout;
    auto* add = NewDialogButton(this, QStringLiteral("A&dauga Conditie"));
    auto* remove = NewDialogButton(this, QStringLiteral("&Sterge Conditie"));
    auto* show = NewDialogButton(this, QStringLiteral("&Arata Lista"));
    auto* close = NewDialogButton(this, QStringLiteral("&Inchide"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(show);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &TListe::Button1Click);
    connect(remove, &QPushButton::clicked, this, &TListe::Button2Click);
    connect(show, &QPushButton::clicked, this, &TListe::MemoButClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TListe::ShowAssetLists()
{
    // Each opening starts afresh: the household choices are refilled, "all conditions" is chosen
    // and the list is emptied. Conditions therefore survive between openings only as saved
    // filters.
    m_households.fill(m_db);
    m_all->setChecked(true);
    m_conditions.clear();
    showConditions();
    fillSavedFilters();
    m_households.locality()->setFocus();
    exec();
}

void TListe::fillSavedFilters()
{
    // A load problem is not shown; the names of whatever filters loaded become the suggestions.
    QString problem;
    QStringList names;
    for (const SavedFilter& filter : LoadSavedFilters(m_state.settings(), &problem)) {
        names << filter.name;
    }
    SetSuggestions(m_NumeFiltru, names);
}

void TListe::IncarcaFiltruClick()
{
    SavedFilter filter;
    QString problem;
    // On success, the saved conditions and the all/any choice replace the current ones entirely.
    if (!FindSavedFilter(m_state.settings(), m_NumeFiltru->currentText(), &filter, &problem)) {
        m_feedback.ShowProblemBalloon(problem, m_NumeFiltru);
        return;
    }
    m_conditions = filter.conditions;
    (filter.anyCondition ? m_any : m_all)->setChecked(true);
    showConditions();
    m_grid->selectRow(int(m_conditions.size()) - 1);
}

void TListe::SalveazaFiltruClick()
{
    SavedFilter filter{m_NumeFiltru->currentText(), m_any->isChecked(), m_conditions};
    // RunCommand runs SaveFilter with the answers it gathers. Only a completed command refreshes
    // the suggestions and puts the name, as CleanText returns it, back in the combo.
    const common::CommandResult result =
        RunCommand(m_feedback, this, [this, &filter](const Answers& answers) {
            return SaveFilter(m_state.settings(), filter, answers);
        });
    if (result.done()) {
        fillSavedFilters();
        m_NumeFiltru->setEditText(common::CleanText(filter.name));
    }
}

void TListe::StergeFiltruClick()
{
    // Deletes the filter named by the combo's current text; the suggestions are refreshed only
    // when the command completes.
    const common::CommandResult result = RunCommand(m_feedback, this, [this](const Answers& answers) {
        return DeleteSavedFilter(m_state.settings(), m_NumeFiltru->currentText(), answers);
    });
    if (result.done()) {
        fillSavedFilters();
    }
}

void TListe::Button1Click()
{
    if (m_conditions.size() >= MostConditions) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Nu puteti adauga mai mult de 1000 conditii!"), m_grid);
        return;
    }
    AssetCondition condition;
    if (m_filtru->AskCondition(&condition)) {
        m_conditions << condition;
        showConditions();
        m_grid->selectRow(int(m_conditions.size()) - 1);
    }
}

void TListe::Button2Click()
{
    if (m_conditions.isEmpty()) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Nu aveti ce sterge!"), m_grid);
        return;
    }
    // With no grid row selected, the last condition is removed. Afterwards the selection moves to
    // the new last row.
    const int row = m_grid->currentRow() >= 0 ? m_grid->currentRow() : int(m_conditions.size()) - 1;
    m_conditions.removeAt(row);
    showConditions();
    if (!m_conditions.isEmpty()) {
        m_grid->selectRow(int(m_conditions.size()) - 1);
    }
}

void TListe::showConditions()
{
    // The grid is rebuilt from m_conditions each time, so grid row r shows condition r, which
    // Button2Click relies on.
    m_grid->setRowCount(int(m_conditions.size()));
    for (int r = 0; r < m_conditions.size(); ++r) {
        const AssetCondition& c = m_conditions.at(r);
        // The description is the row label without its first three characters; a row outside the
        // chapter's labels gives an empty text. Both bounds show four decimals.
        const QStringList texts{c.chapter,
                                QString::number(c.row),
                                QString::number(c.column),
                                AssetRowLabels(c.chapter).value(c.row - 1).mid(3),
                                boundText(c.minimum),
                                boundText(c.maximum)};
        for (int column = 0; column < texts.size(); ++column) {
            m_grid->setItem(r, column, new QTableWidgetItem(texts.at(column)));
        }
    }
}

common::ReportPlaces TListe::places() const
{
    return {m_state.folders.programDir, m_state.folders.dataDir, m_state.folders.machineTemp};
}

void TListe::finished(const ReportResult& result, const QString& title, const QString& what)
{
    ShowReportEnd(m_feedback, result, title, what + QStringLiteral(" a fost scrisa in\r"));
}

void TListe::MemoButClick()
{
    if (m_conditions.isEmpty()) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Nu ati pus nicio conditie!"), m_grid);
        return;
    }
    AssetSelection selection;
    // An unchosen locality or type arrives as an empty string and 0. The year is read from m_year
    // at the moment the list is made.
    selection.locality = m_households.chosenLocality().value_or(QString());
    selection.type = m_households.chosenType().value_or(0);
    selection.anyCondition = m_any->isChecked();
    ContorProgress progress(m_feedback);
    const ReportResult result =
        WriteAssetList(m_db, places(), m_year(), selection, m_conditions, &progress, m_open);
    finished(result, QStringLiteral("Liste Bunuri"), QStringLiteral("Lista"));
}

void TListe::ShowPositionRepertory()
{
    ContorProgress progress(m_feedback);
    // The repertory uses neither the conditions nor the household choice.
    finished(WritePositionRepertory(m_db, places(), &progress, m_open), QStringLiteral("Repertoar pozitii"),
             QStringLiteral("Lista"));
}

} // namespace documents::ui
