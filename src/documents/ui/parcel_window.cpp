/*
 * Shows the parcel lists window. Fourteen criterion combos feed a ParcelCriteria, and a
 * ParcelSearch answers the grid's query, the row and area counters and the workbook listing. The
 * search is built fresh for each showing, over the year m_year gives at that moment.
 * ShowParcelLists builds the search, fills the combos from its choices, runs Filtru once and then
 * exec()s. Every combo change runs Filtru again, and a title click re-sorts through the same
 * reload path. m_busy is the shared guard: a change that arrives while a run or the preparation
 * holds it is counted, and in Filtru it becomes one more pass.
 */
#include "documents/ui/parcel_window.h"

#include "chapters/parcel_record.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "common/ui/record_grid.h"
#include "dbase/query.h"
#include "documents/ui/report_feedback.h"
#include "store/process_state.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace documents::ui {

using namespace common;
using namespace common::ui;

namespace {

// First item of every criterion combo; choosing it drops that criterion from the search.
const QString kAny = QStringLiteral("* INDIFERENT *");

// One grid column: the query field read for it and its header title; a newline in the title splits
// the header onto two lines.
struct GridColumn
{
    const char* field;
    const char* title;
};

// The grid's columns; the bands of the titles ("Tarlaua", "Suprafata - ha -",
// "Act de proprietate", "Vecinatati") stand before their columns' titles.
const QList<GridColumn>& gridColumns()
{
    // Order matters: ParcelRowsModel fills cells by this index and right-aligns indices 10 and 11,
    // the two area columns, and a title click sorts by the field at the clicked index.
    static const QList<GridColumn> columns{
        {"LOCALIT", "Localitatea"},
        {"TIPRA", "TIP"},
        {"VOLUM", "Volum"},
        {"POZ", "Pozitia"},
        {"ROL", "ROL"},
        {"NUME1", "Cap de gospodarie"},
        {"TARLA", "Tarlaua\nDenumire"},
        {"NRTARLA", "Tarlaua\nNumar"},
        {"NRPARC", "Parcela"},
        {"CATEGS", "Categoria"},
        {"SUPINC", "Suprafata - ha -\nIntravilan"},
        {"SUPEXC", "Suprafata - ha -\nExtravilan"},
        {"ARENDAT", "Dat in arenda lui"},
        {"ACTDATA", "Act de proprietate\nDenumire / Data"},
        {"ACTNR", "Act de proprietate\nNumarul"},
        {"NRCAD", "Nr. cadastral"},
        {"BLOCF", "Bloc Fizic"},
        {"VECN", "Vecinatati\nNord"},
        {"VECS", "Vecinatati\nSud"},
        {"VECE", "Vecinatati\nEst"},
        {"VECV", "Vecinatati\nVest"},
    };
    return columns;
}

// Square metres as hectares with four decimals, exactly.
QString hectares(qint64 squareMetres)
{
    // Integer division keeps the value exact: 12345 m² gives "1" and "2345", so "1.2345"; 500 m²
    // gives "0" and "0500", so "0.0500".
    return QStringLiteral("%1.%2")
        .arg(squareMetres / 10000)
        .arg(squareMetres % 10000, 4, 10, QLatin1Char('0'));
}

QComboBox* criterion(QWidget* parent, const QString& name, bool editable)
{
    // Every criterion starts with only kAny; the constructor or fillChoices adds the rest.
    auto* combo = NewChoiceCombo(parent, name, {kAny});
    combo->setEditable(editable);
    if (editable) {
        // Typed text filters directly and is never added as an item, so the list keeps only the
        // choices read from the search.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    SetWidthChars(combo, 24);
    return combo;
}

// A criterion's value: none on "* INDIFERENT *"; an editable one gives the
// text typed, empty included.
std::optional<QString> valueOf(const QComboBox* combo)
{
    const QString text = combo->currentText();
    // A non-editable combo at index 0 (kAny) or -1 (empty) gives no value; an editable one is
    // judged only by its text, so clearing it yields an empty string, not nullopt.
    if (text == kAny || (!combo->isEditable() && combo->currentIndex() <= 0)) {
        return std::nullopt;
    }
    return text;
}

} // namespace

// The rows of the grid, read once per filter or sort.
class ParcelRowsModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads the query to its end, turning each record into one string per grid column plus its
    // NRCRT id at the same position in m_ids; the reset around the read makes the view drop its
    // old rows and selection.
    void load(dbase::Query& query)
    {
        beginResetModel();
        m_rows.clear();
        m_ids.clear();
        while (query.next()) {
            QStringList row;
            for (const GridColumn& c : gridColumns()) {
                const QVariant v = query.value(QLatin1String(c.field));
                const QString field = QLatin1String(c.field);
                // The area columns are shown from the numeric SUPIN / SUPEX fields converted to
                // hectares, not from the SUPINC / SUPEXC fields their columns name.
                if (field == QLatin1String("SUPINC") || field == QLatin1String("SUPEXC")) {
                    row << hectares(query
                                        .value(field == QLatin1String("SUPINC") ? QStringLiteral("SUPIN")
                                                                                : QStringLiteral("SUPEX"))
                                        .toLongLong());
                } else {
                    row << v.toString();
                }
            }
            m_rows << row;
            // Kept in step with m_rows so a row index maps to its record; used to find the same
            // parcel again after a sort.
            m_ids << query.value(QStringLiteral("NRCRT")).toLongLong();
        }
        endResetModel();
    }

    void clear()
    {
        beginResetModel();
        m_rows.clear();
        m_ids.clear();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(gridColumns().size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return m_rows.at(index.row()).at(index.column());
        }
        // Columns 10 and 11 are the intravilan and extravilan areas; right alignment lines up
        // their decimal points, since hectares always writes four decimals.
        if (role == Qt::TextAlignmentRole && index.column() >= 10 && index.column() <= 11) {
            return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < gridColumns().size()) {
            return QString::fromUtf8(gridColumns().at(section).title);
        }
        return {};
    }

    // -1 for a row outside the grid, such as the row -1 of an invalid current index when nothing
    // is current.
    qint64 idAt(int row) const { return row >= 0 && row < m_ids.size() ? m_ids.at(row) : -1; }
    // -1 when the id is not among the loaded rows.
    int rowOf(qint64 id) const { return int(m_ids.indexOf(id)); }

private:
    QList<QStringList> m_rows;
    QList<qint64> m_ids;
};

TParcele::TParcele(dbase::Database& db, Feedback& feedback, const store::ProcessState& state,
                   std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent)
    : FieldDialog(parent), m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_open(std::move(open))
{
    setObjectName(QStringLiteral("TParcele"));
    setWindowTitle(QStringLiteral("Liste Parcele / Acte de proprietate"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(true);
    resize(1100, 680);

    m_Localit = criterion(this, QStringLiteral("Localit"), false);
    m_TipRA = criterion(this, QStringLiteral("TipRA"), false);
    // TipRA, Incadrare and CineL keep these fixed items; fillChoices only resets them to kAny,
    // while the other combos are refilled from the search.
    m_TipRA->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    m_Nume1 = criterion(this, QStringLiteral("Nume1"), false);
    m_ActData = criterion(this, QStringLiteral("ActData"), false);
    // ActNr, NrTarla, Parc, NrCad and BlocF accept typed text as well as a chosen item.
    m_ActNr = criterion(this, QStringLiteral("ActNr"), true);
    m_Categ = criterion(this, QStringLiteral("Categ"), false);
    m_Incadrare = criterion(this, QStringLiteral("Incadrare"), false);
    m_Incadrare->addItems({QStringLiteral("INTRAVILAN"), QStringLiteral("EXTRAVILAN")});
    m_Tarla = criterion(this, QStringLiteral("Tarla"), false);
    m_NrTarla = criterion(this, QStringLiteral("NrTarla"), true);
    m_Parc = criterion(this, QStringLiteral("Parc"), true);
    m_NrCad = criterion(this, QStringLiteral("NrCad"), true);
    m_BlocF = criterion(this, QStringLiteral("BlocF"), true);
    m_Arendas = criterion(this, QStringLiteral("Arendas"), false);
    m_CineL = criterion(this, QStringLiteral("CineL"), false);
    m_CineL->addItems({QStringLiteral("DA"), QStringLiteral("NU")});

    auto* left = new QVBoxLayout;
    left->addLayout(FieldLine(this, {{QStringLiteral("Localitatea"), m_Localit, 1}}));
    left->addLayout(FieldLine(this, {{QStringLiteral("TIP"), m_TipRA, 1}}));
    left->addLayout(FieldLine(this, {{QStringLiteral("Cap de gospodarie"), m_Nume1, 1}}));
    left->addLayout(FieldLine(this, {{QStringLiteral("Act doveditor"), m_ActData, 1}}));
    left->addLayout(FieldLine(this, {{QStringLiteral("Numar act"), m_ActNr, 1}}));
    left->addLayout(FieldLine(this, {{QStringLiteral("Categoria"), m_Categ, 1}}));
    left->addLayout(FieldLine(this, {{QStringLiteral("Incadrarea"), m_Incadrare, 1}}));
    AlignFirstLabels(left);
    auto* right = new QVBoxLayout;
    right->addLayout(FieldLine(this, {{QStringLiteral("Tarlaua   - Denumire"), m_Tarla, 1}}));
    right->addLayout(FieldLine(this, {{QStringLiteral("- Numar"), m_NrTarla, 1}}));
    right->addLayout(FieldLine(this, {{QStringLiteral("Parcela    - Numar"), m_Parc, 1}}));
    right->addLayout(FieldLine(this, {{QStringLiteral("Numar cadastral"), m_NrCad, 1}}));
    right->addLayout(FieldLine(this, {{QStringLiteral("Bloc fizic"), m_BlocF, 1}}));
    right->addLayout(FieldLine(this, {{QStringLiteral("Luat in arenda de catre"), m_Arendas, 1}}));
    right->addLayout(FieldLine(this, {{QStringLiteral("Dat in Arenda"), m_CineL, 1}}));
    AlignFirstLabels(right);
    auto* criteriaLine = new QHBoxLayout;
    criteriaLine->addLayout(left, 1);
    criteriaLine->addSpacing(24);
    criteriaLine->addLayout(right, 1);

    m_TotalSup = new QLabel(QStringLiteral("0"), this);
    m_TotalSup->setObjectName(QStringLiteral("TotalSup"));
    m_LiniiAfis = new QLabel(QStringLiteral("0"), this);
    m_LiniiAfis->setObjectName(QStringLiteral("LiniiAfis"));
    auto* counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Total suprafata afisata (ha) :"), this));
    counters->addWidget(m_TotalSup);
    counters->addSpacing(30);
    counters->addWidget(new QLabel(QStringLiteral("Linii afisate"), this));
    counters->addWidget(m_LiniiAfis);
    counters->addStretch();

    m_rows = new ParcelRowsModel(this);
    m_grid = NewRecordGrid(this, QStringLiteral("SMDBGrid3"), m_rows);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    m_ListBut = NewDialogButton(this, QStringLiteral("&Listeaza"));
    m_ListBut->setObjectName(QStringLiteral("ListBut"));
    auto* close = NewDialogButton(this, QStringLiteral("&Inchide"));
    close->setObjectName(QStringLiteral("CloseBut"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ListBut);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteriaLine);
    layout->addLayout(counters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    SetTabChain({m_Localit, m_TipRA, m_Nume1, m_ActData, m_ActNr, m_Categ, m_Incadrare, m_Tarla, m_NrTarla,
                 m_Parc, m_NrCad, m_BlocF, m_Arendas, m_CineL, m_grid, m_ListBut, close});

    // Every criterion refilters on a new index; editable ones also refilter on each keystroke, so
    // typing "12" runs Filtru for "1" and then for "12".
    for (QComboBox* combo : {m_Localit, m_TipRA, m_Nume1, m_ActData, m_ActNr, m_Categ, m_Incadrare, m_Tarla,
                             m_NrTarla, m_Parc, m_NrCad, m_BlocF, m_Arendas, m_CineL}) {
        connect(combo, &QComboBox::currentIndexChanged, this, &TParcele::Filtru);
        if (combo->isEditable()) {
            connect(combo, &QComboBox::editTextChanged, this, &TParcele::Filtru);
        }
    }
    // A click on a column title sorts by that column's field.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TParcele::SMDBGrid3TitleClick);
    connect(m_ListBut, &QPushButton::clicked, this, &TParcele::ListButClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

TParcele::~TParcele() = default;

common::ReportPlaces TParcele::places() const
{
    return {m_state.folders.programDir, m_state.folders.dataDir, m_state.folders.machineTemp};
}

ParcelCriteria TParcele::criteria() const
{
    ParcelCriteria c;
    c.locality = valueOf(m_Localit);
    // The TIP items are the digits 1 to 4, so the text converts directly to the type number.
    if (const auto type = valueOf(m_TipRA)) {
        c.type = type->toInt();
    }
    c.holder = valueOf(m_Nume1);
    c.act = valueOf(m_ActData);
    c.actNumber = valueOf(m_ActNr);
    // Index 0 is kAny; items 1 to 11 were filled from CategoryText(1..11), so a Categ index of 3
    // asks for category 3.
    if (m_Categ->currentIndex() > 0) {
        c.category = m_Categ->currentIndex(); // the item's place is the code
    }
    // Index 0 (kAny) leaves placement unset; 1 is INTRAVILAN and 2 EXTRAVILAN, in the order the
    // constructor added them.
    if (m_Incadrare->currentIndex() == 1) {
        c.placement = ParcelCriteria::Placement::Intravilan;
    } else if (m_Incadrare->currentIndex() == 2) {
        c.placement = ParcelCriteria::Placement::Extravilan;
    }
    c.tarla = valueOf(m_Tarla);
    c.tarlaNumber = valueOf(m_NrTarla);
    c.parcel = valueOf(m_Parc);
    c.cadastral = valueOf(m_NrCad);
    c.block = valueOf(m_BlocF);
    c.tenant = valueOf(m_Arendas);
    // Likewise 1 is DA and 2 is NU; index 0 leaves the criterion unset.
    if (m_CineL->currentIndex() == 1) {
        c.leased = ParcelCriteria::Leased::Yes;
    } else if (m_CineL->currentIndex() == 2) {
        c.leased = ParcelCriteria::Leased::No;
    }
    return c;
}

void TParcele::ShowParcelLists()
{
    m_busy = 1; // the lists' change events during the preparation do nothing
    // A new search for each showing, so the working data follows the year current at this moment;
    // the sort also starts empty.
    m_search = std::make_unique<ParcelSearch>(m_db);
    m_sort.clear();
    ContorProgress progress(m_feedback);
    QString error;
    // Progress goes to the feedback window during the build; on failure `error` carries the
    // reason.
    const bool built = m_search->build(m_year(), &progress, &error);
    if (built) {
        fillChoices();
    }
    // The progress window is hidden on both paths before any message. m_busy is released before
    // Filtru runs, or Filtru would only count itself and return.
    m_feedback.ContorHide();
    m_busy = 0;
    if (!built) {
        // Without a built search the window is not shown at all.
        m_search.reset();
        m_feedback.Mesaj(QStringLiteral("Liste Parcele"), QStringLiteral("Nu pot pregati datele:\r") + error,
                         ButtonOK, KindEroare);
        return;
    }
    // First fill of the grid and the counters, with every criterion at kAny.
    Filtru();
    m_Localit->setFocus();
    exec();
    // Empties the grid before the search whose rows it shows is dropped.
    m_rows->clear();
    m_search.reset(); // drops the working table
}

void TParcele::fillChoices()
{
    // Twelve steps: one for each of the eleven refilled combos and one for the fixed combos at the
    // end.
    m_feedback.ContorShow(QStringLiteral("Afisez rezultatul..."), 12);
    const auto fill = [this](QComboBox* combo, const QStringList& values) {
        // Signals are blocked so clearing and refilling does not run Filtru once per combo.
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItem(kAny);
        combo->addItems(values);
        combo->setCurrentIndex(0);
        m_feedback.ContorStep();
    };
    fill(m_Localit, m_search->choices(QStringLiteral("LOCALIT")));
    fill(m_Nume1, m_search->choices(QStringLiteral("NUME1")));
    fill(m_ActData, m_search->choices(QStringLiteral("ACTDATA")));
    fill(m_ActNr, m_search->choices(QStringLiteral("ACTNR")));
    // Categories are not read from the search: the texts of codes 1 to 11 are listed in code
    // order, so an item's index equals its code (see criteria()).
    QStringList categories;
    for (int code = 1; code <= 11; ++code) {
        categories << chapters::CategoryText(code);
    }
    fill(m_Categ, categories);
    fill(m_Tarla, m_search->choices(QStringLiteral("TARLA")));
    fill(m_NrTarla, m_search->choices(QStringLiteral("NRTARLA")));
    fill(m_Parc, m_search->choices(QStringLiteral("NRPARC")));
    fill(m_NrCad, m_search->choices(QStringLiteral("NRCAD")));
    fill(m_BlocF, m_search->choices(QStringLiteral("BLOCF")));
    fill(m_Arendas, m_search->choices(QStringLiteral("ARENDAT")));
    for (QComboBox* fixed : {m_TipRA, m_Incadrare, m_CineL}) {
        const QSignalBlocker block(fixed);
        fixed->setCurrentIndex(0);
    }
    m_feedback.ContorStep();
}

bool TParcele::reload(QString* error)
{
    dbase::Query query;
    // On failure the model is not touched, so the grid keeps the rows it had.
    if (!m_search->select(criteria(), m_sort, &query, error)) {
        return false;
    }
    m_rows->load(query);
    return true;
}

void TParcele::Filtru()
{
    // m_busy counts calls: 0 means idle, and any other value means a run or the preparation holds
    // the window, so this call only raises the count for the running loop to notice.
    if (m_busy++ != 0) {
        return; // a run is in progress; it repeats itself
    }
    bool again = true;
    // While one pass runs, calls that arrive through an event loop inside it, such as an error
    // message, raise m_busy from 1 to 2, 3 and so on. However many came, the loop then runs once
    // more with the criteria as they stand.
    while (again) {
        // Reset to 1 at each pass, so only calls made during this pass cause another one.
        m_busy = 1;
        qint64 rows = 0;
        qint64 area = 0;
        QString error;
        // Without a built search the counters show 0.0000 and 0.
        if (m_search && m_search->isBuilt()) {
            // If reload fails, count is not tried and both counters show 0; the count uses the
            // same criteria as the grid and does not sum the loaded rows.
            if (!reload(&error) || !m_search->count(criteria(), &rows, &area, &error)) {
                m_feedback.Mesaj(QStringLiteral("Liste Parcele"), error, ButtonOK, KindEroare);
            }
            if (m_rows->rowCount() > 0) {
                // The first row becomes current, so the grid has a selection after each filter.
                m_grid->selectRow(0);
            }
        }
        m_TotalSup->setText(hectares(area));
        m_LiniiAfis->setText(QString::number(rows));
        again = m_busy > 1; // a criterion changed meanwhile
    }
    m_busy = 0;
}

void TParcele::SMDBGrid3TitleClick(int column)
{
    // Ignored on an empty grid, on a section out of range, or while Filtru or the preparation
    // holds m_busy; such a click is dropped, not queued.
    if (m_rows->rowCount() == 0 || column < 0 || column >= gridColumns().size() || m_busy != 0) {
        return;
    }
    m_busy = 1;
    // The NRCRT id of the current row, or -1 with no current row, kept to find the same parcel
    // after re-sorting.
    const qint64 current = m_rows->idAt(m_grid->currentIndex().row());
    // The sort field stays in force for later Filtru runs and for the listing until
    // ShowParcelLists clears it.
    m_sort = QLatin1String(gridColumns().at(column).field);
    QString error;
    if (!reload(&error)) {
        m_feedback.Mesaj(QStringLiteral("Liste Parcele"), error, ButtonOK, KindEroare);
    }
    const int row = m_rows->rowOf(current);
    // Falls back to the first row when the parcel is no longer shown or none was current.
    m_grid->selectRow(row >= 0 ? row : 0);
    m_busy = 0;
}

void TParcele::ListButClick()
{
    // Needs a search and at least one shown row.
    if (!m_search || m_rows->rowCount() == 0) {
        m_feedback.Mesaj(QStringLiteral("Listare Tabel"), QStringLiteral("Nu aveti ce lista!"), ButtonOK,
                         KindEroare);
        return;
    }
    // Disabled so no criterion can change while the listing runs; it lists with the same criteria
    // and sort as the grid.
    setEnabled(false);
    const ReportResult result = m_search->list(criteria(), m_sort, places(), m_open);
    setEnabled(true);
    // When the listing was not done, the result carries the message to show.
    if (!result.done()) {
        m_feedback.Mesaj(result.notice.title, result.notice.text, result.notice.buttons, result.notice.kind);
        return;
    }
    m_feedback.Mesaj(QStringLiteral("Listare Tabel"),
                     QStringLiteral("Lista a fost scrisa in\r") + QDir::toNativeSeparators(result.file),
                     ButtonOK, KindInformatie);
}

QString TParcele::MakePropertyTitleList()
{
    ContorProgress progress(m_feedback);
    // Works on the database and year directly, without this window's search, so it does not need
    // the window to have been shown.
    const ReportResult result = documents::MakePropertyTitleList(m_db, places(), m_year(), &progress, m_open);
    m_feedback.ContorHide();
    if (!result.done()) {
        m_feedback.Mesaj(result.notice.title, result.notice.text, result.notice.buttons, result.notice.kind);
        // An empty path means no workbook was written; its notice has already been shown.
        return {};
    }
    m_feedback.Mesaj(QStringLiteral("Borderou Acte de proprietate"),
                     QStringLiteral("Borderoul a fost scris in\r") + QDir::toNativeSeparators(result.file),
                     ButtonOK, KindInformatie);
    return result.file;
}

} // namespace documents::ui
