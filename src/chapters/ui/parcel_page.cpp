/*
 * Shows the Cap.2b parcels of the household picked in the register: their list, the details of the
 * selected one, and the commands that add, change, delete, move, recalculate, print and attach
 * photos to them. loadPosition sets the household and year, and reload reads the parcels into
 * m_parcels and fills the model row by row in the same order, so a view row is also an index into
 * m_parcels. showSelected fills the detail panel from that row and enables the buttons. Each
 * command that changes data chooses a RAND to select afterwards and ends with reload(rand). One
 * TParcelaAdd dialog lives as long as the page, so its fields carry over between uses.
 */
#include "chapters/ui/parcel_page.h"

#include "chapters/catalogue.h"
#include "chapters/chapter_entry.h"
#include "chapters/parcel_commands.h"
#include "chapters/parcel_list.h"
#include "chapters/parcel_photos.h"
#include "chapters/ui/grid_header.h"
#include "chapters/ui/parcel_dialog.h"
#include "chapters/ui/recalc_dialog.h"
#include "common/distinct_values.h"
#include "common/ui/feedback.h"
#include "common/ui/run_command.h"
#include "platform/shell_open.h"
#include "register/person_search.h"
#include "register/ui/person_search_dialog.h"
#include "register/ui/position_record.h"
#include "register/ui/register_window.h"
#include "store/process_state.h"

#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace chapters::ui {

namespace {

// The list's columns, their header bands after "|".
const QStringList kColumns{
    QStringLiteral("Denumirea parcelei/tarlalei"),
    QStringLiteral("Cod rand"),
    QStringLiteral("Suprafata - ha|Intravilan"),
    QStringLiteral("Suprafata - ha|Extravilan"),
    QStringLiteral("Localizarea parcelei/tarla/sola|Numar tarla"),
    QStringLiteral("Localizarea parcelei/tarla/sola|Nr.parcela"),
    QStringLiteral("Localizarea parcelei/tarla/sola|Nr. cadastral"),
    QStringLiteral("Categoria de folosinta"),
    QStringLiteral("Bloc fizic"),
    QStringLiteral("Document justificativ|Denumire act"),
    QStringLiteral("Document justificativ|Nr."),
    QStringLiteral("Document justificativ|Din data"),
    QStringLiteral("Vecini|Nord"),
    QStringLiteral("Vecini|Sud"),
    QStringLiteral("Vecini|Est"),
    QStringLiteral("Vecini|Vest"),
};

// The 16 texts must follow the order of kColumns, because reload puts text c into column c;
// columns 1 to 3 are the ones reload aligns right.
QStringList rowTexts(const Parcel& p)
{
    return {p.tarla,
            QString::number(p.rand),
            HectaresText(p.inside),
            HectaresText(p.outside),
            p.tarlaNumber,
            p.parcelNumber,
            p.cadastral,
            CategoryText(p.category),
            p.block,
            p.act,
            p.actNumber,
            ActDateText(p.actDate),
            p.north,
            p.south,
            p.east,
            p.west};
}

// A bold, mouse-selectable value of the detail panel; its object name lets detail() find it with
// findChild.
QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The object name is how button() and showSelected find the button later; with an empty hint the
// tooltip is empty.
QPushButton* commandButton(QWidget* parent, const QString& name, const QString& text,
                           const QString& hint = {})
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}

} // namespace

// The dialog gets the page as its Qt parent. The file picker and the shell opener are stored as
// callables, and the photo and print commands reach the file dialog and the shell only through
// them.
ParcelPage::ParcelPage(reg::ui::RegisterHost& host, QWidget* parent)
    : reg::ui::RegisterPage(parent), m_host(host), m_dialog(new TParcelaAdd(host.services().feedback, this))
{
    m_pickFile = [this](const QString& title, const QString& start) {
        return QFileDialog::getOpenFileName(this, title, start);
    };
    m_open = [](const QString& path) { platform::openWithShell(path); };
    build();
}

ParcelPage::~ParcelPage() = default;

void ParcelPage::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // The caption comes from the catalogue entry of chapter "2b"; if it is not found, the caption
    // stays empty.
    const Chapter* chapter = findChapter(QStringLiteral("2b"));
    auto* caption = new QLabel(chapter ? chapter->caption.join(u'\n') : QString(), this);
    caption->setObjectName(QStringLiteral("Caption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);

    m_commands = new QWidget(this);
    m_commands->setObjectName(QStringLiteral("Comenzi"));
    auto* commands = new QHBoxLayout(m_commands);
    commands->setContentsMargins(0, 0, 0, 0);
    // Each button is paired with its slot. All of them sit in m_commands, so applyReadOnly hides
    // them with one call, and their object names are what showSelected uses to enable them.
    const QList<std::pair<QPushButton*, void (ParcelPage::*)()>> actions{
        {commandButton(m_commands, QStringLiteral("AdaugaParcela"), QStringLiteral("&Adauga parcela")),
         &ParcelPage::AdaugaParcela},
        {commandButton(m_commands, QStringLiteral("ModificaParcela"), QStringLiteral("&Modifica parcela")),
         &ParcelPage::ModificaParcela},
        {commandButton(m_commands, QStringLiteral("StergeParcela"), QStringLiteral("&Sterge parcela")),
         &ParcelPage::StergeParcela},
        {commandButton(m_commands, QStringLiteral("MutaParcela"), QStringLiteral("M&uta parcela")),
         &ParcelPage::MutaParcela},
        {commandButton(m_commands, QStringLiteral("Recalculeaza"),
                       QStringLiteral("&Recalculeaza Cap.2 a) si Cap.3"),
                       QStringLiteral("Recalculeaza Cap.2 a) si Cap.3 cu datele din Cap.2 b).")),
         &ParcelPage::Recalculeaza},
    };
    for (const auto& [button, slot] : actions) {
        commands->addWidget(button);
        connect(button, &QPushButton::clicked, this, slot);
    }
    commands->addStretch();
    // Tipareste sits outside m_commands, so applyReadOnly has to hide it on its own.
    m_tipareste = commandButton(this, QStringLiteral("Tipareste"), QStringLiteral("Tipareste"),
                                QStringLiteral("Exporta in Excel lista de mai sus."));
    connect(m_tipareste, &QPushButton::clicked, this, &ParcelPage::Tipareste);
    auto* top = new QHBoxLayout;
    top->addWidget(m_commands, 1);
    top->addWidget(m_tipareste);
    layout->addLayout(top);

    // The model has exactly one column per kColumns entry, and its rows are rebuilt only by reload
    // and closePage.
    m_model = new QStandardItemModel(0, int(kColumns.size()), this);
    m_model->setHorizontalHeaderLabels(kColumns);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("Parcele"));
    m_list->setHorizontalHeader(new GridHeader(m_list));
    m_list->setModel(m_model);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->verticalHeader()->setVisible(false);
    // Each row is the font height plus 6 pixels tall.
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 6);
    layout->addWidget(m_list, 1);
    // Each change of the current row, whether made by the user or by reload's setCurrentIndex,
    // refreshes the detail panel and the buttons.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ParcelPage::showSelected);

    auto* details = new QFrame(this);
    details->setObjectName(QStringLiteral("Detalii"));
    details->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(details);
    m_act = valueLabel(details, QStringLiteral("DetAct"));
    m_nrAct = valueLabel(details, QStringLiteral("DetNrAct"));
    m_data = valueLabel(details, QStringLiteral("DetData"));
    m_titulari = new QPlainTextEdit(details);
    m_titulari->setObjectName(QStringLiteral("DetTitulari"));
    m_titulari->setReadOnly(true);
    m_titulari->setMaximumHeight(70);
    m_mentiuni = new QPlainTextEdit(details);
    m_mentiuni->setObjectName(QStringLiteral("DetMentiuni"));
    m_mentiuni->setReadOnly(true);
    m_mentiuni->setMaximumHeight(70);
    m_vecN = valueLabel(details, QStringLiteral("DetVecN"));
    m_vecS = valueLabel(details, QStringLiteral("DetVecS"));
    m_vecE = valueLabel(details, QStringLiteral("DetVecE"));
    m_vecV = valueLabel(details, QStringLiteral("DetVecV"));
    m_poza = valueLabel(details, QStringLiteral("DetPoza"));
    m_arendas = valueLabel(details, QStringLiteral("DetArendas"));
    m_alegePoza = commandButton(details, QStringLiteral("AlegePoza"), QStringLiteral("Alege o poza"));
    m_stergePoza = commandButton(details, QStringLiteral("StergePoza"), QStringLiteral("Sterge poza"));
    m_arataPoza = commandButton(details, QStringLiteral("ArataPoza"), QStringLiteral("Arata poza"));
    connect(m_alegePoza, &QPushButton::clicked, this, &ParcelPage::AlegePoza);
    connect(m_stergePoza, &QPushButton::clicked, this, &ParcelPage::StergePoza);
    connect(m_arataPoza, &QPushButton::clicked, this, &ParcelPage::ArataPoza);

    auto label = [details](const QString& text) { return new QLabel(text, details); };
    grid->addWidget(label(QStringLiteral("Act doveditor")), 0, 0);
    grid->addWidget(m_act, 0, 1);
    grid->addWidget(label(QStringLiteral("Nr. act")), 1, 0);
    grid->addWidget(m_nrAct, 1, 1);
    grid->addWidget(label(QStringLiteral("Din data")), 2, 0);
    grid->addWidget(m_data, 2, 1);
    grid->addWidget(label(QStringLiteral("Titulari")), 0, 2);
    grid->addWidget(m_titulari, 1, 2, 3, 1);
    grid->addWidget(label(QStringLiteral("Adresa / mentiuni")), 0, 3);
    grid->addWidget(m_mentiuni, 1, 3, 3, 1);
    grid->addWidget(label(QStringLiteral("Vecinatati :")), 0, 4, 1, 2);
    grid->addWidget(label(QStringLiteral("Nord :")), 1, 4);
    grid->addWidget(m_vecN, 1, 5);
    grid->addWidget(label(QStringLiteral("Sud  :")), 2, 4);
    grid->addWidget(m_vecS, 2, 5);
    grid->addWidget(label(QStringLiteral("Est   :")), 3, 4);
    grid->addWidget(m_vecE, 3, 5);
    grid->addWidget(label(QStringLiteral("Vest :")), 4, 4);
    grid->addWidget(m_vecV, 4, 5);
    grid->addWidget(label(QStringLiteral("Poza")), 4, 0);
    grid->addWidget(m_poza, 4, 1, 1, 3);
    auto* photoButtons = new QHBoxLayout;
    photoButtons->addWidget(m_alegePoza);
    photoButtons->addWidget(m_stergePoza);
    photoButtons->addWidget(m_arataPoza);
    photoButtons->addStretch();
    grid->addLayout(photoButtons, 5, 0, 1, 4);
    grid->addWidget(label(QStringLiteral("Dat in arenda lui :")), 5, 4);
    grid->addWidget(m_arendas, 5, 5);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    layout->addWidget(details);
    // Runs once before any position is loaded, so the buttons and the details start out matching
    // an empty list.
    showSelected();
}

// The same search serves MutaParcela, as the household to move to, and the dialog's "Alege", as
// the tenant; it is copied into m_search before being moved into the dialog.
void ParcelPage::setHouseholdSearch(HouseholdSearch search)
{
    m_search = search;
    m_dialog->setTenantSearch(std::move(search));
}

// The setting is read again on every command, so a change to it takes effect at the next save
// without reloading the page.
bool ParcelPage::autoArenda() const
{
    return AutoArenda(m_host.services().state.settings());
}

// A null position gives household -1, so reload reads nothing and the list ends up empty. The
// maximum qint64 as the RAND matches no parcel in practice, so the last row is selected.
void ParcelPage::loadPosition(const reg::ui::PositionRecord* position)
{
    m_idid = position ? position->idid() : -1;
    m_year = m_host.services().year();
    m_host.progress().begin(2);
    reload(std::numeric_limits<qint64>::max());
    m_host.progress().end();
}

// Clears the list and the details without touching the database; the buttons that need a household
// or a row become disabled.
void ParcelPage::closePage()
{
    m_idid = -1;
    m_parcels.clear();
    m_model->removeRows(0, m_model->rowCount());
    showSelected();
}

// Only the data-changing controls are hidden. ArataPoza stays visible, because it checks
// m_readOnly itself before offering to relink.
void ParcelPage::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_commands->setVisible(!readOnly);
    m_tipareste->setVisible(!readOnly);
    m_alegePoza->setVisible(!readOnly);
    m_stergePoza->setVisible(!readOnly);
}

// Rejects an index that is out of range for m_parcels and returns -1 when there is no current row.
// Every command uses it before indexing m_parcels.
int ParcelPage::currentRow() const
{
    const int row = m_list->currentIndex().row();
    return row >= 0 && row < m_parcels.size() ? row : -1;
}

QPushButton* ParcelPage::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// Looks for a label with that name first, then for a text memo; when neither exists, the result is
// an empty string.
QString ParcelPage::detail(const QString& objectName) const
{
    if (auto* label = findChild<QLabel*>(objectName)) {
        return label->text();
    }
    if (auto* memo = findChild<QPlainTextEdit*>(objectName)) {
        return memo->toPlainText();
    }
    return {};
}

// Rebuilds the list and selects the parcel with the given RAND, or else the last row. For example,
// with RANDs 1, 2, 5 and rand 3 nothing matches, so row 2 (RAND 5) is selected; an empty list
// leaves no selection. A read error is reported, but m_parcels is still replaced with whatever was
// loaded.
void ParcelPage::reload(qint64 rand)
{
    QString error;
    QList<Parcel> parcels;
    if (m_idid >= 0 && !LoadParcels(m_host.services().db, m_idid, m_year, &parcels, &error)) {
        m_host.services().feedback.Mesaj(QStringLiteral("Eroare"),
                                         QStringLiteral("Nu pot citi parcelele!\r") + error, common::ButtonOK,
                                         common::KindEroare);
    }
    m_parcels = parcels;
    m_model->removeRows(0, m_model->rowCount());
    int select = -1;
    for (int i = 0; i < m_parcels.size(); ++i) {
        QList<QStandardItem*> items;
        const QStringList texts = rowTexts(m_parcels.at(i));
        for (int c = 0; c < texts.size(); ++c) {
            auto* item = new QStandardItem(texts.at(c));
            // Columns 1 to 3 hold the RAND and the two areas, so they are right-aligned like
            // numbers.
            if (c >= 1 && c <= 3) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            items << item;
        }
        m_model->appendRow(items);
        if (m_parcels.at(i).rand == rand) {
            select = i;
        }
    }
    if (select < 0) {
        select = int(m_parcels.size()) - 1;
    }
    if (select >= 0) {
        m_list->setCurrentIndex(m_model->index(select, 0));
    }
    m_list->resizeColumnsToContents();
    showSelected();
}

// Modify, delete and move need a current row; add and recalculate need only a household (m_idid >=
// 0).
void ParcelPage::showSelected()
{
    const int row = currentRow();
    const bool any = row >= 0;
    for (const QString& name : {QStringLiteral("ModificaParcela"), QStringLiteral("StergeParcela"),
                                QStringLiteral("MutaParcela")}) {
        button(name)->setEnabled(any);
    }
    button(QStringLiteral("AdaugaParcela"))->setEnabled(m_idid >= 0);
    button(QStringLiteral("Recalculeaza"))->setEnabled(m_idid >= 0);
    // With no row, every detail is blanked and all three photo buttons are disabled.
    if (!any) {
        for (QLabel* label : {m_act, m_nrAct, m_data, m_vecN, m_vecS, m_vecE, m_vecV, m_poza, m_arendas}) {
            label->clear();
        }
        m_titulari->clear();
        m_mentiuni->clear();
        m_alegePoza->setEnabled(false);
        m_stergePoza->setEnabled(false);
        m_arataPoza->setEnabled(false);
        return;
    }
    const Parcel& p = m_parcels.at(row);
    m_act->setText(p.act);
    m_nrAct->setText(p.actNumber);
    m_data->setText(ActDateText(p.actDate));
    m_titulari->setPlainText(p.titulars.join(u'\n'));
    m_mentiuni->setPlainText(p.mentions);
    m_vecN->setText(p.north);
    m_vecS->setText(p.south);
    m_vecE->setText(p.east);
    m_vecV->setText(p.west);
    m_poza->setText(p.photo);
    m_arendas->setText(TenantName(m_host.services().db, p.tenant));
    // A photo made only of blanks counts as none, so "Sterge poza" and "Arata poza" are enabled
    // only for a non-blank path; "Alege o poza" just needs a row.
    const bool photo = !p.photo.trimmed().isEmpty();
    m_alegePoza->setEnabled(true);
    m_stergePoza->setEnabled(photo);
    m_arataPoza->setEnabled(photo);
}

// The RAND to select once the current parcel leaves the list: the next row's, or the previous
// row's when the current row is the last. With RANDs 4, 7, 9 and row 2 current it gives 7, and
// with row 0 current it also gives 7. When there is no row or only one parcel it gives -1, and
// reload then falls back to the last row.
qint64 ParcelPage::neighbourRand() const
{
    const int row = currentRow();
    if (row < 0 || m_parcels.size() == 1) {
        return -1;
    }
    return m_parcels.at(row + 1 < m_parcels.size() ? row + 1 : row - 1).rand;
}

// The act and tarla lists, the titulars and every field are refilled only when the dialog was last
// used for another household. For the same household, only the key fields are cleared, so the next
// parcel starts from the previous one's values.
void ParcelPage::AdaugaParcela()
{
    if (m_idid < 0 || m_readOnly) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    if (m_dialog->DialogHousehold() != m_idid) {
        m_host.progress().begin(2);
        m_dialog->FillParcelLists(
            common::DistinctValues(services.db, QStringLiteral("CAP2B"), QStringLiteral("ACT")),
            common::DistinctValues(services.db, QStringLiteral("CAP2B"), QStringLiteral("TARLA")));
        m_dialog->ClearParcelDialog();
        m_dialog->setTitulars(MemberTitulars(services.db, m_idid, m_year));
        m_host.progress().end();
    } else {
        m_dialog->ClearParcelKeyFields();
    }
    // The context and the auto-arenda flag are taken before the modal dialog. The submit lambda
    // captures by reference, which holds because ShowParcelDialog runs it while this call is still
    // on the stack.
    const SaveContext context{services.state.settings(), services.state.userTag};
    const bool arenda = autoArenda();
    Parcel added;
    // A new parcel starts with the RAND from NextParcelRand, with no tenant (-1), and with the
    // RANDs already used by this household.
    if (!m_dialog->ShowParcelDialog(
            false, m_idid, m_year, UsedRands(m_parcels), NextParcelRand(m_parcels), -1, QString(),
            [&](const Parcel& p) { return AddParcel(services.db, context, arenda, p); }, &added)) {
        return;
    }
    reload(added.rand);
}

// The old parcel is copied because reload replaces m_parcels. Its own RAND is passed to UsedRands
// so the dialog checks only against the other parcels.
void ParcelPage::ModificaParcela()
{
    const int row = currentRow();
    if (row < 0 || m_readOnly) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    const Parcel old = m_parcels.at(row);
    m_dialog->FillParcelLists(
        common::DistinctValues(services.db, QStringLiteral("CAP2B"), QStringLiteral("ACT")),
        common::DistinctValues(services.db, QStringLiteral("CAP2B"), QStringLiteral("TARLA")));
    const QString tenantName = TenantName(services.db, old.tenant);
    m_dialog->showParcel(old, tenantName);
    const SaveContext context{services.state.settings(), services.state.userTag};
    const bool arenda = autoArenda();
    Parcel changed;
    // ModifyParcel gets old.rand to locate the stored row, since the dialog may change the RAND;
    // the reload then selects changed.rand.
    if (!m_dialog->ShowParcelDialog(
            true, m_idid, m_year, UsedRands(m_parcels, old.rand), old.rand, old.tenant, tenantName,
            [&](const Parcel& p) { return ModifyParcel(services.db, context, arenda, old.rand, p); },
            &changed)) {
        return;
    }
    reload(changed.rand);
}

void ParcelPage::StergeParcela()
{
    const int row = currentRow();
    if (row < 0 || m_readOnly) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    // The RAND and its neighbour are taken before the delete, because once the parcel is gone the
    // row can no longer give either.
    const qint64 rand = m_parcels.at(row).rand;
    const qint64 next = neighbourRand();
    const SaveContext context{services.state.settings(), services.state.userTag};
    const bool arenda = autoArenda();
    // DeleteParcel runs inside RunCommand, which hands it the Answers. The list is reloaded and
    // the deletion message shown only when the result is done.
    const common::CommandResult result =
        common::ui::RunCommand(services.feedback, this, [&](const common::Answers& a) {
            return DeleteParcel(services.db, context, arenda, m_idid, m_year, rand, a);
        });
    if (!result.done()) {
        return;
    }
    reload(next);
    services.feedback.Mesaj(DeletedParcelTitle(), DeletedParcelText(), common::ButtonOK,
                            common::KindInformatie);
}

void ParcelPage::MutaParcela()
{
    const int row = currentRow();
    // Without a household search there is no way to pick a target, so the command does nothing.
    if (row < 0 || m_readOnly || !m_search) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    services.feedback.Mesaj(QStringLiteral("Mutare parcela"),
                            QStringLiteral("Alegeti pozitia la care ducem parcela!"), common::ButtonOK,
                            common::KindInformatie);
    qint64 target = -1;
    QString name;
    if (!m_search(&target, &name)) {
        return;
    }
    // The parcel leaves this household, so the selection moves to its neighbour after the reload;
    // a refused move reloads nothing.
    const qint64 rand = m_parcels.at(row).rand;
    const qint64 next = neighbourRand();
    const SaveContext context{services.state.settings(), services.state.userTag};
    const common::CommandResult result =
        MoveParcel(services.db, context, autoArenda(), m_idid, m_year, rand, target);
    if (!result.done()) {
        common::ui::ShowNotice(services.feedback, result.notice, this);
        return;
    }
    reload(next);
}

void ParcelPage::Recalculeaza()
{
    if (m_idid < 0 || m_readOnly) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    // Without a current position, the recalculation dialog gets an empty locality, type 0, and -1
    // for both volume and position.
    const reg::ui::PositionRecord* position = m_host.currentPosition();
    const SaveContext context{services.state.settings(), services.state.userTag};
    TRecalcSelect dialog(services.db, services.feedback, context, m_year, this);
    dialog.Execute(position ? position->locality() : QString(), position ? position->type() : 0,
                   position ? position->volume() : -1, position ? position->position() : -1);
}

// There is no read-only check here, because applyReadOnly hides this button. The export is opened
// through m_open.
void ParcelPage::Tipareste()
{
    if (m_idid < 0) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    const common::CommandResult result =
        PrintParcelList(services.db, services.reportPlaces(), m_idid, m_year, m_open);
    if (!result.done()) {
        common::ui::ShowNotice(services.feedback, result.notice, this);
    }
}

void ParcelPage::AlegePoza()
{
    const int row = currentRow();
    if (row < 0 || m_readOnly) {
        return;
    }
    // The picker starts from the parcel's current photo path; an empty result means it was
    // cancelled, and nothing is saved.
    const QString path = m_pickFile(QStringLiteral("Alegeti o poza"), m_parcels.at(row).photo);
    if (path.isEmpty()) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    const qint64 rand = m_parcels.at(row).rand;
    const SaveContext context{services.state.settings(), services.state.userTag};
    const common::CommandResult result = SetParcelPhoto(services.db, context, m_idid, m_year, rand, path);
    if (!result.done()) {
        common::ui::ShowNotice(services.feedback, result.notice, this);
    }
    // The list is reloaded even when the save fails, so the details show what is actually stored.
    reload(rand);
}

void ParcelPage::StergePoza()
{
    const int row = currentRow();
    if (row < 0 || m_readOnly) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    const qint64 rand = m_parcels.at(row).rand;
    const SaveContext context{services.state.settings(), services.state.userTag};
    const common::CommandResult result =
        common::ui::RunCommand(services.feedback, this, [&](const common::Answers& a) {
            return RemoveParcelPhoto(services.db, context, m_idid, m_year, rand, a);
        });
    // Only a completed removal reloads the list; a refused or cancelled one leaves it as it was.
    if (result.done()) {
        reload(rand);
    }
}

void ParcelPage::ArataPoza()
{
    const int row = currentRow();
    if (row < 0) {
        return;
    }
    reg::ui::RegisterServices& services = m_host.services();
    common::ui::Feedback& feedback = services.feedback;
    const Parcel& p = m_parcels.at(row);
    const QString path = p.photo.trimmed();
    // A present photo is opened, and a missing file is reported. Only a missing folder goes on to
    // the steps below, which let the user locate the photo.
    switch (FindPhoto(path)) {
    case PhotoPlace::Present:
        m_open(path);
        return;
    case PhotoPlace::FileMissing:
        feedback.Mesaj(QStringLiteral("Afisare Poza"), MissingPhotoFileText(PhotoFileName(path)),
                       common::ButtonOK, common::KindEroare);
        return;
    case PhotoPlace::FolderMissing:
        break;
    }
    const QString folder = PhotoFolder(path);
    // In read-only mode, or when the user declines, the photo stays unresolved and nothing is
    // changed.
    if (m_readOnly ||
        feedback.Mesaj(QStringLiteral("Arata Poza"), MissingFolderQuestion(folder),
                       common::ButtonDa | common::ButtonNu, common::KindConfirmare) != common::ResultDa) {
        return;
    }
    const QString shown = m_pickFile(QStringLiteral("Alegeti o poza"), PhotoFileName(path));
    if (shown.isEmpty()) {
        return;
    }
    // The picked file must have the same file name as the stored one, ignoring case; any other
    // file is refused.
    if (PhotoFileName(shown).compare(PhotoFileName(path), Qt::CaseInsensitive) != 0) {
        feedback.Mesaj(QStringLiteral("Identificare Poza"),
                       QStringLiteral("Mi-ati aratat alta poza!\rMa cam aburiti..."), common::ButtonOK,
                       common::KindEroare);
        return;
    }
    const SaveContext context{services.state.settings(), services.state.userTag};
    const qint64 rand = p.rand;
    // Both branches below assign result, so its default value is never what gets checked.
    common::CommandResult result;
    // Answering yes relinks every photo stored under the missing folder to the picked file's
    // folder; answering no changes only this parcel's photo path.
    if (feedback.Mesaj(QStringLiteral("Modificare Director Poza"), RelinkQuestion(folder),
                       common::ButtonDa | common::ButtonNu, common::KindConfirmare) == common::ResultDa) {
        result = RelinkPhotoFolder(services.db, context, folder, PhotoFolder(shown));
        if (result.done()) {
            feedback.Mesaj(QStringLiteral("Modificare Director"),
                           QStringLiteral("Pozele cu pricina au fost redirectionate."), common::ButtonOK,
                           common::KindInformatie);
        }
    } else {
        result = SetParcelPhoto(services.db, context, m_idid, m_year, rand, shown);
    }
    if (!result.done()) {
        common::ui::ShowNotice(feedback, result.notice, this);
    }
    // The list is reloaded in every case that reaches here, so the photo buttons reflect the
    // stored path.
    reload(rand);
}

// The window is the page's host. The search lambda holds search and window by reference, so both
// must outlive the page.
void InstallParcelPage(reg::ui::TEvidente& window, reg::ui::TOmFind& search)
{
    auto* page = new ParcelPage(window);
    page->setHouseholdSearch([&search, &window](qint64* idid, QString* name) {
        reg::PersonChoice choice;
        // A cancelled search, or a choice with a negative id, counts as no choice. The returned
        // name comes from TenantName for the chosen id.
        if (!search.FindPerson(&choice, reg::ui::TOmFind::Boxes::BothTicked) || choice.idid < 0) {
            return false;
        }
        *idid = choice.idid;
        *name = TenantName(window.services().db, choice.idid);
        return true;
    });
    // The page is placed in slot 5 of the register window.
    window.setPage(5, page);
}

} // namespace chapters::ui
