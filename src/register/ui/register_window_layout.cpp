// How the register window is laid out: the header panel, the chapter
// buttons, page 1 with its filters, list and commands, and the blank
// places of the pages not given.

#include "common/ui/form_kit.h"
#include "common/ui/record_grid.h"
#include "register/ui/positions_model.h"
#include "register/ui/register_window.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace reg::ui {

namespace {

// The captions of pages 1 to 23 in order, page n at index n-1; both chapterCaption and the chapter
// buttons read them, so the list and the buttons always agree. The size is PageCount, so an
// initializer with more entries does not compile.
const char* const kChapterCaptions[TEvidente::PageCount] = {
    "Gospodarii",
    "Date de identificare",
    "Cap.1 - Componenta gospodariei ",
    "Cap.2a - Terenuri in proprietate",
    "Cap.2b - Identificarea pe parcele",
    "Cap.2c - Identificarea padurilor",
    "Cap.3 - Modul de utilizare a suprafetelor",
    "Cap.4a - Suprafata arabila pe raza loc.",
    "Cap.4b - Supraf.cultivata in sere si solarii",
    "Cap.4c - Supraf.cultivata cu legume",
    "Cap.5a - Numarul pomilor razleti",
    "Cap.5b - Supraf.plantatiilor pomicole",
    "Cap.5c - Alte plantatii pomicole",
    "Cap.5d - Vii, pepiniere viticole si hameisti",
    "Cap.6 - Suprafete efectiv irigate in camp",
    "Cap.7 - Animale domestice si/sau salbatice",
    "Cap.8 - Evolutia efectivelor de animale",
    "Cap.9 - Utilaje, instal.pt.agric.si silvicultura",
    "Cap.10a - Aplicarea ingrasamintelor",
    "Cap.10b - Utilizarea ingrasamintelor chim.",
    "Cap.11 - Constructii existente",
    "Cap.12 - Modificari sit.jur. a terenului",
    "Cap.13 - Mentiuni speciale",
};

} // namespace

QString TEvidente::chapterCaption(int number)
{
    // Numbers outside 1..PageCount give an empty string instead of reading past the table:
    // chapterCaption(4) gives the fourth caption, while 0 or 24 give "".
    return number >= 1 && number <= PageCount ? QLatin1String(kChapterCaptions[number - 1]) : QString();
}

// Stacks the pages so that stack index n-1 is page n, the same indexing as m_registerPages. The
// header goes on top, the chapter buttons and pages below it, and the progress panel at the
// bottom.
void TEvidente::build()
{
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildPositionsPage());
    // Every page from 2 to 23 gets an empty placeholder now, so the stack already holds all 23
    // pages before any page is given.
    for (int n = 2; n <= PageCount; ++n) {
        m_pages->addWidget(blankPage(n));
    }

    m_progressPanel = new QFrame(this);
    m_progressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    m_bar = new QProgressBar(m_progressPanel);
    m_bar->setObjectName(QStringLiteral("Bar"));
    auto* progressLayout = new QHBoxLayout(m_progressPanel);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(m_bar);
    // Starts hidden, so the window opens without an empty bar under the pages.
    m_progressPanel->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(buildChapterButtons());
    // Stretch 1 gives all spare width to the pages; the chapter panel keeps its fixed 300 pixels.
    body->addWidget(m_pages, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addLayout(body, 1);
    layout->addWidget(m_progressPanel);
}

// The header shows the position under the cursor. The name and place labels are created empty here
// and filled by other code. The members memo sits beside them and the close button sits at the top
// right.
QWidget* TEvidente::buildHeader()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("HeaderPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    // Without auto-fill, the Window colour set in the palette below would not be painted behind
    // the panel.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xe8, 0xef, 0xf7));
    panel->setPalette(palette);

    m_nameL = common::ui::NewBoldLabel(panel);
    m_nameL->setObjectName(QStringLiteral("NumeAF"));
    QFont big = m_nameL->font();
    // The name label is 1.3 times the base size: for example, 9 pt becomes 11.7 pt.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_nameL->setFont(big);
    m_localityL = common::ui::NewBoldLabel(panel);
    m_typeL = common::ui::NewBoldLabel(panel);
    m_volumeL = common::ui::NewBoldLabel(panel);
    m_positionL = common::ui::NewBoldLabel(panel);

    auto* place = new QHBoxLayout;
    place->addWidget(new QLabel(QStringLiteral("Localitatea"), panel));
    place->addWidget(m_localityL);
    place->addSpacing(16);
    place->addWidget(new QLabel(QStringLiteral("TIP"), panel));
    place->addWidget(m_typeL);
    place->addSpacing(16);
    place->addWidget(new QLabel(QStringLiteral("Volumul"), panel));
    place->addWidget(m_volumeL);
    place->addSpacing(16);
    place->addWidget(new QLabel(QStringLiteral("Pozitia"), panel));
    place->addWidget(m_positionL);
    place->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(m_nameL);
    left->addLayout(place);
    left->addStretch();

    m_membersMemo = new QPlainTextEdit(panel);
    m_membersMemo->setObjectName(QStringLiteral("ListaMembriM"));
    m_membersMemo->setReadOnly(true);
    m_membersMemo->setFixedHeight(72);
    m_membersMemo->setMinimumWidth(360);
    // With no focus, the memo is skipped by Tab and by clicks; it is only read.
    m_membersMemo->setFocusPolicy(Qt::NoFocus);

    auto* close = new QPushButton(QStringLiteral("&Inchide"), panel);
    close->setObjectName(QStringLiteral("InchideB"));
    close->setToolTip(QStringLiteral("Inchide fereastra."));
    // Not auto-default, so focus on "&Inchide" does not make Enter close the dialog.
    close->setAutoDefault(false);
    // Closing goes through reject, so a modal exec returns as rejected, the same way Escape does.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QHBoxLayout(panel);
    layout->addLayout(left, 1);
    layout->addWidget(m_membersMemo);
    layout->addWidget(close, 0, Qt::AlignTop);
    return panel;
}

QWidget* TEvidente::buildPositionsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("P1"));

    auto* title = common::ui::NewBoldLabel(page);
    title->setText(QStringLiteral("Lista Gospodariilor"));

    m_localitC = new QComboBox(page);
    m_localitC->setObjectName(QStringLiteral("LocalitC"));
    m_localitC->setMinimumContentsLength(24);
    m_tipRAC = new QComboBox(page);
    m_tipRAC->setObjectName(QStringLiteral("TipRAC"));
    m_tipRAC->setMinimumContentsLength(3);
    m_volumC = new QComboBox(page);
    m_volumC->setObjectName(QStringLiteral("VolumC"));
    m_volumC->setMinimumContentsLength(6);
    // Each filter combo reports every index change to its own handler, including changes made by
    // code such as clear or addItems.
    connect(m_localitC, &QComboBox::currentIndexChanged, this, [this] { localityChanged(); });
    connect(m_tipRAC, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
    connect(m_volumC, &QComboBox::currentIndexChanged, this, [this] { volumeChanged(); });

    m_model = new PositionsModel(this);
    m_grid = common::ui::NewRecordGrid(page, QStringLiteral("SMDBGrid3"), m_model);
    // The last column does not stretch, so the six fixed widths below hold whatever the window
    // width.
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->setColumnWidth(0, 70);
    m_grid->setColumnWidth(1, 300);
    m_grid->setColumnWidth(2, 90);
    m_grid->setColumnWidth(3, 330);
    m_grid->setColumnWidth(4, 60);
    m_grid->setColumnWidth(5, 70);
    // The window's eventFilter sees the grid's events before the grid does.
    m_grid->installEventFilter(this);
    // A row change reaches cursorMoved only through m_scrollGuard, and does not reach it at all
    // while m_scrollDetached is set.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_scrollDetached) {
            m_scrollGuard.run([this] { cursorMoved(); });
        }
    });
    // A double click acts as "Modifica &pozitie" only while that button is visible, so when the
    // commands are hidden it does nothing.
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (QPushButton* modify = commandButton(QStringLiteral("ModiPozB")); modify && modify->isVisible()) {
            ModifyPosition();
        }
    });

    auto navigator = new QHBoxLayout;
    // Each navigator button computes its target row when clicked. With 10 rows and the cursor on
    // row 9, NavNext gives qMin(9, 10) = 9 and stays put; on row 0, NavPrior gives qMax(0, -1) =
    // 0. With no rows, NavNext and NavLast pass -1 to goToRow.
    const struct
    {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        std::function<int()> row;
    } moves[] = {
        {"NavFirst", "Prima pozitie", QStyle::SP_MediaSkipBackward, [] { return 0; }},
        {"NavPrior", "Pozitia anterioara", QStyle::SP_MediaSeekBackward,
         [this] { return qMax(0, currentRow() - 1); }},
        {"NavNext", "Pozitia urmatoare", QStyle::SP_MediaSeekForward,
         [this] { return qMin(m_model->rowCount() - 1, currentRow() + 1); }},
        {"NavLast", "Ultima pozitie", QStyle::SP_MediaSkipForward,
         [this] { return m_model->rowCount() - 1; }},
    };
    for (const auto& move : moves) {
        auto* button = new QToolButton(page);
        button->setObjectName(QLatin1String(move.name));
        button->setToolTip(QLatin1String(move.hint));
        button->setIcon(style()->standardIcon(move.icon));
        button->setFocusPolicy(Qt::NoFocus);
        // The row function is captured by copy, because moves[] no longer exists once this
        // function returns.
        connect(button, &QToolButton::clicked, this, [this, row = move.row] { goToRow(row()); });
        navigator->addWidget(button);
    }
    navigator->addSpacing(24);
    navigator->addWidget(new QLabel(QStringLiteral("Pozitii afisate:"), page));
    m_pozAfis = common::ui::NewBoldLabel(page);
    m_pozAfis->setObjectName(QStringLiteral("PozAfis"));
    navigator->addWidget(m_pozAfis);
    navigator->addStretch();

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Localitatea"), page));
    filters->addWidget(m_localitC, 1);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("TIP"), page));
    filters->addWidget(m_tipRAC);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Volumul"), page));
    filters->addWidget(m_volumC);
    filters->addStretch(1);

    m_commands = new QWidget(page);
    auto* commands = new QGridLayout(m_commands);
    commands->setContentsMargins(0, 0, 0, 0);
    // The ten commands sit in a grid of two rows and five columns. Each one is found later by its
    // object name, as ModiPozB is found on a double click.
    const struct
    {
        const char* name;
        const char* caption;
        const char* hint;
        void (TEvidente::*slot)();
        int row;
        int column;
    } buttons[] = {
        {"AddVolB", "&Adauga Volum", "Adauga un volum nou.", &TEvidente::AddVolume, 0, 0},
        {"ModiVolB", "&Modifica Volum", "Modifica volumul ales.", &TEvidente::ModifyVolume, 0, 1},
        {"DelVolB", "&Sterge Volum", "Sterge volumul ales.", &TEvidente::DeleteVolume, 0, 2},
        {"RenumB", "Renumeroteaza",
         "Renumeroteaza toata localitatea pe tipul ales, incepand cu volumul selectat.", &TEvidente::Renumber,
         0, 3},
        {"OpisB", "&Opis", "Listeaza Opisul volumului ales.", &TEvidente::VolumeIndex, 0, 4},
        {"AddPozB", "A&dauga pozitie", "Adauga o pozitie in volumul ales.", &TEvidente::AddPosition, 1, 0},
        {"ModiPozB", "Modifica &pozitie", "Modifica pozitia selectata.", &TEvidente::ModifyPosition, 1, 1},
        {"DelPozB", "Sterge po&zitie", "Sterge pozitia selectata.", &TEvidente::DeletePosition, 1, 2},
        {"FindB", "&Cautare om", "Cauta o pozitie dupa membrii gospodariei.", &TEvidente::FindPerson, 1, 3},
        {"AdevB", "Ade&verinta", "Elibereaza o adeverinta pentru pozitia selectata.", &TEvidente::Certificate,
         1, 4},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QLatin1String(b.caption), m_commands);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(QLatin1String(b.hint));
        button->setAutoDefault(false);
        // Hidden in read-only mode, a command keeps its room: "&Cautare om"
        // stays where the clerk knows it, at its width.
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
        // clicked(bool) can drive these slots, which take no arguments; the checked flag is
        // dropped.
        connect(button, &QPushButton::clicked, this, b.slot);
        commands->addWidget(button, b.row, b.column);
    }
    // The certificate button is created disabled, so it can't be pressed until other code enables
    // it.
    commandButton(QStringLiteral("AdevB"))->setEnabled(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addLayout(filters);
    layout->addLayout(navigator);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_commands);
    return page;
}

// Adds one flat, checkable button per page. Page n has id n in the exclusive group and index n-1
// in m_chapterButtons, so a button's id is its page number.
QWidget* TEvidente::buildChapterButtons()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* caption = common::ui::NewBoldLabel(panel);
    caption->setText(QStringLiteral("Alegeti capitolul de afisat"));
    layout->addWidget(caption);
    m_chapterGroup = new QButtonGroup(this);
    m_chapterGroup->setExclusive(true);
    for (int n = 1; n <= PageCount; ++n) {
        auto* button = new QPushButton(QLatin1String(kChapterCaptions[n - 1]), panel);
        button->setObjectName(QStringLiteral("But%1").arg(n));
        button->setCheckable(true);
        button->setFlat(true);
        button->setAutoDefault(false);
        // One stop of Tab, on the page shown; the arrows go from chapter to chapter.
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoExclusive(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { text-align: left; padding: 2px 7px; border: 1px solid transparent; }"
            "QPushButton:hover { background: #dce6f2; }"
            "QPushButton:checked { background: #2f6db5; color: white; }"
            "QPushButton:focus { border: 1px dotted #1a1a1a; }"
            "QPushButton:checked:focus { border: 1px dotted white; }"
            "QPushButton:disabled { color: #9a9a9a; }"));
        m_chapterGroup->addButton(button, n);
        m_chapterButtons << button;
        layout->addWidget(button);
    }
    layout->addStretch();
    // idClicked fires on clicks, not on setChecked from code; the id is dropped and chapterClicked
    // takes no argument.
    connect(m_chapterGroup, &QButtonGroup::idClicked, this, [this] { chapterClicked(); });
    // From any field of the window, as between the tabs of a notebook.
    auto* nextPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    connect(nextPage, &QShortcut::activated, this, [this] { stepChapter(1); });
    auto* previousPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    connect(previousPage, &QShortcut::activated, this, [this] { stepChapter(-1); });
    panel->setFixedWidth(300);
    return panel;
}

// An empty widget named after its page, for example P7 for page 7, the same pattern as P1 for the
// positions page.
QWidget* TEvidente::blankPage(int number)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("P%1").arg(number));
    return page;
}

} // namespace reg::ui
