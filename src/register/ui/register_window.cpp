#include "register/ui/register_window.h"

#include "register/household_memo.h"
#include "register/position_list.h"
#include "register/ui/position_record.h"
#include "register/ui/positions_model.h"
#include "shell/distinct_values.h"
#include "shell/ui/feedback.h"
#include "shell/ui/record_grid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace reg::ui {

namespace {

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

QLabel* boldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TEvidente::TEvidente(RegisterServices& services, TVolAdd& volAdd, TModiROL& modiROL, TOpisOrd& opisOrd,
                     QWidget* parent)
    : QDialog(parent), m_services(services), m_volAdd(volAdd), m_modiROL(modiROL), m_opisOrd(opisOrd)
{
    setWindowTitle(QStringLiteral("Evidenta gospodarii"));
    setObjectName(QStringLiteral("TEvidente"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    m_registerPages.fill(nullptr, PageCount);
    build();
    resize(1280, 800);
}

TEvidente::~TEvidente() = default;

void TEvidente::build()
{
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildPositionsPage());
    for (int n = 2; n <= PageCount; ++n) {
        m_pages->addWidget(emptyPage(n));
    }

    m_progressPanel = new QFrame(this);
    m_progressPanel->setObjectName(QStringLiteral("ProgressPanel"));
    m_bar = new QProgressBar(m_progressPanel);
    m_bar->setObjectName(QStringLiteral("Bar"));
    auto* progressLayout = new QHBoxLayout(m_progressPanel);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->addWidget(m_bar);
    m_progressPanel->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(buildChapterButtons());
    body->addWidget(m_pages, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addLayout(body, 1);
    layout->addWidget(m_progressPanel);
}

QWidget* TEvidente::buildHeader()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("HeaderPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xe8, 0xef, 0xf7));
    panel->setPalette(palette);

    m_nameL = boldLabel(panel);
    m_nameL->setObjectName(QStringLiteral("NumeAF"));
    QFont big = m_nameL->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_nameL->setFont(big);
    m_localityL = boldLabel(panel);
    m_typeL = boldLabel(panel);
    m_volumeL = boldLabel(panel);
    m_positionL = boldLabel(panel);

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
    m_membersMemo->setFocusPolicy(Qt::NoFocus);

    auto* close = new QPushButton(QStringLiteral("&Inchide"), panel);
    close->setObjectName(QStringLiteral("InchideB"));
    close->setToolTip(QStringLiteral("Inchide fereastra."));
    close->setAutoDefault(false);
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

    auto* title = boldLabel(page);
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
    connect(m_localitC, &QComboBox::currentIndexChanged, this, [this] { localityChanged(); });
    connect(m_tipRAC, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
    connect(m_volumC, &QComboBox::currentIndexChanged, this, [this] { volumeChanged(); });

    m_model = new PositionsModel(this);
    m_grid = shell::ui::NewRecordGrid(page, QStringLiteral("SMDBGrid3"), m_model);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->setColumnWidth(0, 70);
    m_grid->setColumnWidth(1, 300);
    m_grid->setColumnWidth(2, 90);
    m_grid->setColumnWidth(3, 330);
    m_grid->setColumnWidth(4, 60);
    m_grid->setColumnWidth(5, 70);
    m_grid->installEventFilter(this);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_scrollDetached) {
            m_scrollGuard.run([this] { cursorMoved(); });
        }
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (QPushButton* modify = commandButton(QStringLiteral("ModiPozB")); modify && modify->isVisible()) {
            ModifyPosition();
        }
    });

    auto navigator = new QHBoxLayout;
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
        connect(button, &QToolButton::clicked, this, [this, row = move.row] { goToRow(row()); });
        navigator->addWidget(button);
    }
    navigator->addSpacing(24);
    navigator->addWidget(new QLabel(QStringLiteral("Pozitii afisate:"), page));
    m_pozAfis = boldLabel(page);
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
        connect(button, &QPushButton::clicked, this, b.slot);
        commands->addWidget(button, b.row, b.column);
    }
    commandButton(QStringLiteral("AdevB"))->setEnabled(false);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addLayout(filters);
    layout->addLayout(navigator);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_commands);
    return page;
}

QWidget* TEvidente::buildChapterButtons()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* caption = boldLabel(panel);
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
        button->setFocusPolicy(Qt::NoFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(
            QStringLiteral("QPushButton { text-align: left; padding: 3px 8px; border: none; }"
                           "QPushButton:hover { background: #dce6f2; }"
                           "QPushButton:checked { background: #2f6db5; color: white; }"
                           "QPushButton:disabled { color: #9a9a9a; }"));
        m_chapterGroup->addButton(button, n);
        m_chapterButtons << button;
        layout->addWidget(button);
    }
    layout->addStretch();
    connect(m_chapterGroup, &QButtonGroup::idClicked, this, [this] { chapterClicked(); });
    panel->setFixedWidth(300);
    return panel;
}

QWidget* TEvidente::emptyPage(int number)
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("P%1").arg(number));
    auto* title = boldLabel(page);
    title->setText(QLatin1String(kChapterCaptions[number - 1]).trimmed());
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addStretch();
    return page;
}

void TEvidente::setPage(int number, RegisterPage* page)
{
    if (number < 2 || number > PageCount || !page) {
        return;
    }
    QWidget* old = m_pages->widget(number - 1);
    m_pages->insertWidget(number - 1, page);
    m_pages->removeWidget(old);
    old->deleteLater();
    page->setObjectName(QStringLiteral("P%1").arg(number));
    m_registerPages[number - 1] = page;
}

void TEvidente::setCertificateOpener(std::function<void(const PositionRecord&)> open)
{
    m_openCertificate = std::move(open);
    commandButton(QStringLiteral("AdevB"))->setEnabled(bool(m_openCertificate));
}

RegisterPage* TEvidente::page(int number) const
{
    return number >= 1 && number <= PageCount ? m_registerPages.at(number - 1) : nullptr;
}

QAbstractButton* TEvidente::chapterButton(int number) const
{
    return m_chapterGroup->button(number);
}

QPushButton* TEvidente::commandButton(const QString& objectName) const
{
    return m_commands->findChild<QPushButton*>(objectName);
}

QString TEvidente::shownCount() const
{
    return m_pozAfis->text();
}

QString TEvidente::headerText() const
{
    return QStringList{m_nameL->text(), m_localityL->text(), m_typeL->text(), m_volumeL->text(),
                       m_positionL->text()}
        .join(QLatin1Char('|'));
}

// Opening and closing.

void TEvidente::OpenRegister()
{
    if (!prepare()) {
        return;
    }
    exec();
    finish();
}

bool TEvidente::prepare()
{
    applyReadOnlyMode();
    fillLocalities();
    if (m_localitC->count() == 0 && m_offerImport && m_offerImport()) {
        return false;
    }
    m_currentPage = 0;
    m_cascading = false;
    m_scrollDetached = false;
    runCascade(0);
    m_chapterButtons.first()->setChecked(true);
    ShowChapterPage(1);
    m_grid->setFocus();
    return true;
}

void TEvidente::finish()
{
    CloseChapterQuery();
    m_model->clear();
    m_membersMemo->clear();
    showHeader(nullptr);
}

void TEvidente::applyReadOnlyMode()
{
    const bool readOnly = m_services.readOnly();
    for (const char* name :
         {"AddVolB", "ModiVolB", "DelVolB", "RenumB", "AdevB", "OpisB", "AddPozB", "ModiPozB", "DelPozB"}) {
        commandButton(QLatin1String(name))->setVisible(!readOnly);
    }
    for (RegisterPage* registerPage : std::as_const(m_registerPages)) {
        if (registerPage) {
            registerPage->applyReadOnly(readOnly);
        }
    }
}

// The filter cascade.

void TEvidente::fillLocalities()
{
    const QSignalBlocker block(m_localitC);
    m_localitC->clear();
    QStringList names =
        shell::DistinctValues(m_services.db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT"));
    m_localitC->addItems(names);
    m_localitC->setCurrentIndex(names.isEmpty() ? -1 : 0);
}

void TEvidente::fillTypes()
{
    const QSignalBlocker block(m_tipRAC);
    m_tipRAC->clear();
    if (m_localitC->currentIndex() >= 0) {
        m_tipRAC->addItems(shell::DistinctValues(m_services.db, QStringLiteral("VOLUME"),
                                                 QStringLiteral("TIPRA"), QStringLiteral("LOCALIT = ?"),
                                                 {m_localitC->currentText()}));
    }
    m_tipRAC->setCurrentIndex(m_tipRAC->count() > 0 ? 0 : -1);
}

void TEvidente::fillVolumes()
{
    const QSignalBlocker block(m_volumC);
    m_volumC->clear();
    if (m_localitC->currentIndex() >= 0 && m_tipRAC->currentIndex() >= 0) {
        m_volumC->addItems(
            shell::DistinctValues(m_services.db, QStringLiteral("VOLUME"), QStringLiteral("VOLUM"),
                                  QStringLiteral("LOCALIT = ? AND TIPRA = ?"),
                                  {m_localitC->currentText(), m_tipRAC->currentText().toInt()}));
    }
    m_volumC->setCurrentIndex(m_volumC->count() > 0 ? 0 : -1);
}

void TEvidente::localityChanged()
{
    runCascade(0);
}

void TEvidente::typeChanged()
{
    runCascade(1);
}

void TEvidente::volumeChanged()
{
    runCascade(2);
}

void TEvidente::runCascade(int from)
{
    // A change arriving while the cascade runs is its own doing: ignored.
    if (m_cascading) {
        return;
    }
    m_cascading = true;
    BeginProgress(2);
    if (from == 0) {
        fillTypes();
    }
    StepProgress();
    if (from <= 1) {
        fillVolumes();
    }
    StepProgress();
    RequeryPositions();
    EndProgress();
    m_cascading = false;
}

VolumeKey TEvidente::selectedVolume() const
{
    // A blank type or volume lists nothing.
    VolumeKey key;
    key.locality = m_localitC->currentIndex() >= 0 ? m_localitC->currentText() : QString();
    key.type = m_tipRAC->currentIndex() >= 0 ? m_tipRAC->currentText().toInt() : 0;
    key.volume = m_volumC->currentIndex() >= 0 ? m_volumC->currentText().toLongLong() : 0;
    return key;
}

void TEvidente::SelectVolume(const QString& locality, int type, qint64 volume)
{
    const bool wasCascading = m_cascading;
    m_cascading = true;
    BeginProgress(3);
    fillLocalities();
    {
        const QSignalBlocker block(m_localitC);
        m_localitC->setCurrentIndex(m_localitC->findText(locality));
    }
    StepProgress();
    fillTypes();
    {
        const QSignalBlocker block(m_tipRAC);
        m_tipRAC->setCurrentIndex(m_tipRAC->findText(QString::number(type)));
    }
    StepProgress();
    fillVolumes();
    {
        const QSignalBlocker block(m_volumC);
        m_volumC->setCurrentIndex(m_volumC->findText(QString::number(volume)));
    }
    StepProgress();
    RequeryPositions();
    EndProgress();
    m_cascading = wasCascading;
}

void TEvidente::afterVolumeDeleted()
{
    fillLocalities();
    runCascade(0);
}

QStringList TEvidente::localities() const
{
    QStringList names;
    for (int i = 0; i < m_localitC->count(); ++i) {
        names << m_localitC->itemText(i);
    }
    return names;
}

// The positions list.

void TEvidente::RequeryPositions()
{
    m_requeryGuard.run([this] {
        PositionRows rows;
        QString error;
        const VolumeKey key = selectedVolume();
        if (key.type != 0 && key.volume != 0 && !ReadPositionList(m_services.db, key, &rows, &error)) {
            m_services.feedback.Mesaj(QStringLiteral("Evidenta gospodarii"), error, shell::ui::ButtonOK,
                                      shell::ui::KindEroare);
        }
        m_model->setRows(std::move(rows));
        positionsOpened();
        goToRow(0);
        if (m_model->rowCount() == 0) {
            m_scrollGuard.run([this] { cursorMoved(); });
        }
    });
}

void TEvidente::requeryPositions(qint64 idid)
{
    RequeryPositions();
    goToIdid(idid);
}

void TEvidente::positionsOpened()
{
    const bool any = m_model->rowCount() > 0;
    for (int n = 2; n <= PageCount; ++n) {
        m_chapterButtons.at(n - 1)->setEnabled(any);
    }
    m_pozAfis->setText(QString::number(m_model->rowCount()));
}

int TEvidente::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TEvidente::goToRow(int row)
{
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    const QModelIndex index = m_model->index(row, 0);
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

void TEvidente::goToIdid(qint64 idid)
{
    const int row = m_model->rowOf(idid);
    if (row >= 0) {
        goToRow(row);
    }
}

const PositionRecord* TEvidente::currentPosition() const
{
    return m_model->record(currentRow());
}

void TEvidente::cursorMoved()
{
    const PositionRecord* record = currentPosition();
    showHeader(record);
    refreshMembersMemo();
    if (m_currentPage == 2) {
        // The identification fields follow the cursor; no query.
        if (RegisterPage* identification = page(2)) {
            identification->loadPosition(record);
        }
    } else if (m_currentPage >= 3) {
        const int shown = m_currentPage;
        CloseChapterQuery();
        loadPage(shown);
    }
}

void TEvidente::showHeader(const PositionRecord* record)
{
    if (!record) {
        for (QLabel* label : {m_nameL, m_localityL, m_typeL, m_volumeL, m_positionL}) {
            label->clear();
        }
        return;
    }
    m_nameL->setText(record->text(QStringLiteral("NUMEAF")));
    m_localityL->setText(record->locality());
    m_typeL->setText(QString::number(record->type()));
    m_volumeL->setText(QString::number(record->volume()));
    m_positionL->setText(QStringLiteral("%1  (%2 pozitii )")
                             .arg(record->position())
                             .arg(record->value(QStringLiteral("NRFILE")).toLongLong()));
}

void TEvidente::refreshMembersMemo()
{
    m_membersMemo->clear();
    if (const PositionRecord* record = currentPosition()) {
        m_membersMemo->setPlainText(
            MemberNameLines(m_services.db, record->idid(), m_services.year()).join(QLatin1Char('\n')));
    }
    m_membersMemo->verticalScrollBar()->setValue(0);
}

// Pages.

void TEvidente::chapterClicked()
{
    m_pageGuard.run([this] {
        const int down = qMax(0, m_chapterGroup->checkedId());
        if (down != m_currentPage) {
            CloseChapterQuery();
            ShowChapterPage(down);
        }
    });
}

void TEvidente::ShowChapterPage(int number)
{
    if (number < 1) {
        m_chapterButtons.first()->click();
        return;
    }
    if (number > PageCount) {
        return;
    }
    if (m_chapterGroup->checkedId() != number) {
        m_chapterButtons.at(number - 1)->setChecked(true);
    }
    loadPage(number);
}

void TEvidente::loadPage(int number)
{
    m_currentPage = number;
    m_pages->setCurrentIndex(number - 1);
    if (number == 1) {
        const PositionRecord* record = currentPosition();
        const qint64 idid = record ? record->idid() : 0;
        RequeryPositions();
        goToIdid(idid);
        return;
    }
    if (RegisterPage* registerPage = page(number)) {
        registerPage->loadPosition(currentPosition());
    }
}

void TEvidente::CloseChapterQuery()
{
    if (m_currentPage >= 3) {
        if (RegisterPage* registerPage = page(m_currentPage)) {
            registerPage->closePage();
        }
        m_currentPage = 0;
    }
}

// Progress.

void TEvidente::BeginProgress(int maximum)
{
    // Commands nest (a volume selected after a position was added): the
    // outermost keeps the window disabled until it ends.
    if (m_progressDepth++ == 0) {
        // Disabling the window takes the focus away; it comes back at the end.
        m_focusBeforeProgress = focusWidget();
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_bar->setRange(0, qMax(1, maximum));
    m_bar->setValue(0);
    m_progressPanel->show();
}

void TEvidente::StepProgress()
{
    m_bar->setValue(qMin(m_bar->maximum(), m_bar->value() + 1));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TEvidente::EndProgress()
{
    if (m_progressDepth == 0 || --m_progressDepth > 0) {
        return;
    }
    QApplication::restoreOverrideCursor();
    m_progressPanel->hide();
    setEnabled(true);
    if (m_focusBeforeProgress && m_focusBeforeProgress->isVisible()) {
        m_focusBeforeProgress->setFocus();
    }
}

// Keys.

void TEvidente::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TEvidente::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            if (QPushButton* remove = commandButton(QStringLiteral("DelPozB"));
                remove && remove->isVisible()) {
                DeletePosition();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace reg::ui
