/*
 * Page 3 of the register window lists the members of the household at the current position and
 * lets them be added, changed, deleted and printed. loadPosition records the position's idid and
 * the year, and reopen reads the members through ListMembers into MembersModel, then reselects a
 * row by member row number. Each edit runs TOmAdd or RunCommand with a database command and, once
 * it is done, rereads the list; it also refreshes the host's members memo and, when the household
 * head changed, the positions list. An m_idid of 0 means no position, and then adding, modifying
 * and printing do nothing.
 */
#include "register/ui/members_page.h"

#include "common/ui/feedback.h"
#include "common/ui/record_grid.h"
#include "common/ui/run_command.h"
#include "register/members_list.h"
#include "register/person_text.h"
#include "register/ui/member_dialog.h"
#include "register/ui/members_model.h"
#include "register/ui/position_record.h"
#include "store/process_state.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace reg::ui {

namespace {

QPushButton* commandButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(hint);
    return button;
}

} // namespace

MembersPage::MembersPage(RegisterHost& host, TOmAdd& dialog, QWidget* parent)
    : RegisterPage(parent), m_host(host), m_dialog(dialog)
{
    setObjectName(QStringLiteral("P3"));
    auto* title = new QLabel(
        QStringLiteral("Cap.1 - Componenta gospodariei/exploatatiei agricole fara pesonalitate juridica"),
        this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    title->setFont(bold);
    title->setWordWrap(true);

    m_model = new MembersModel(this);
    m_grid = common::ui::NewRecordGrid(this, QStringLiteral("SMDBGrid1"), m_model);
    // The names column takes the remaining width, and the other columns are sized in digit widths,
    // so CNP, for example, gets room for 16 digits.
    m_grid->horizontalHeader()->setSectionResizeMode(MembersModel::NumeAf, QHeaderView::Stretch);
    const int digit = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    m_grid->setColumnWidth(MembersModel::Rand, digit * 6);
    m_grid->setColumnWidth(MembersModel::Cnp, digit * 16);
    m_grid->setColumnWidth(MembersModel::CodSex, digit * 8);
    m_grid->setColumnWidth(MembersModel::Denum, digit * 22);
    m_grid->setColumnWidth(MembersModel::Cod, digit * 5);
    m_grid->setColumnWidth(MembersModel::DataNaf, digit * 14);
    m_grid->setColumnWidth(MembersModel::Decedat, digit * 9);
    // The remarks box follows the grid's current row.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &MembersPage::showRemarks);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        // The read-only check is needed here because hiding the button panel does not stop
        // double-click editing.
        if (!m_readOnly) {
            ModifyPersonClick();
        }
    });

    auto* remarksLabel = new QLabel(QStringLiteral("Mentiuni"), this);
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(QStringLiteral("Mentiuni"));
    m_remarks->setReadOnly(true);
    m_remarks->setFixedHeight(m_remarks->fontMetrics().lineSpacing() * 3 + 12);
    remarksLabel->setBuddy(m_remarks);

    m_personPanel = new QWidget(this);
    m_personPanel->setObjectName(QStringLiteral("PersonPanel"));
    auto* add = commandButton(QStringLiteral("Adau&ga persoana"),
                              QStringLiteral("Adauga o persoana noua in tabel."), m_personPanel);
    auto* modify =
        commandButton(QStringLiteral("Modi&fica persoana"),
                      QStringLiteral("Modifica datele persoanei selectate din tabel."), m_personPanel);
    auto* remove = commandButton(QStringLiteral("St&erge persoana"),
                                 QStringLiteral("Sterge persoana selectata din tabel."), m_personPanel);
    connect(add, &QPushButton::clicked, this, &MembersPage::AddPersonClick);
    connect(modify, &QPushButton::clicked, this, &MembersPage::ModifyPersonClick);
    connect(remove, &QPushButton::clicked, this, &MembersPage::DeletePersonClick);
    auto* panel = new QHBoxLayout(m_personPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(add);
    panel->addWidget(modify);
    panel->addWidget(remove);

    m_print = new QPushButton(QStringLiteral("Tipareste"), this);
    connect(m_print, &QPushButton::clicked, this, &MembersPage::TiparesteClick);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_personPanel);
    commands->addStretch();
    commands->addWidget(m_print);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_grid, 1);
    layout->addWidget(remarksLabel);
    layout->addWidget(m_remarks);
    layout->addLayout(commands);
}

void MembersPage::loadPosition(const PositionRecord* position)
{
    // With no position, m_idid is 0 and reopen leaves the list empty.
    m_idid = position ? position->idid() : 0;
    m_year = m_host.services().year();
    // Passing 1 selects the member with row number 1, or else the first row.
    reopen(1);
}

void MembersPage::closePage()
{
    m_idid = 0;
    m_model->clear();
    m_remarks->clear();
}

void MembersPage::applyReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_personPanel->setVisible(!readOnly);
}

int MembersPage::currentRand() const
{
    const MemberRow* m = m_model->memberAt(m_grid->currentIndex().row());
    // A result of 0 means there is no current member.
    return m ? m->row : 0;
}

void MembersPage::reopen(int rand)
{
    QList<MemberRow> members;
    QString error;
    // When the read fails, the message is shown and the model still takes whatever `members` holds
    // afterwards.
    if (m_idid != 0 && !ListMembers(m_host.services().db, m_idid, m_year, &members, &error)) {
        m_host.services().feedback.Mesaj(QStringLiteral("Eroare"),
                                         QStringLiteral("Nu pot citi membrii gospodariei!\r") + error,
                                         common::ButtonOK, common::KindEroare);
    }
    m_model->setMembers(std::move(members));
    const int at = m_model->indexOfRand(rand);
    // When no member has row number `rand`, the row at min(rand, count) - 1 is chosen. For
    // example, after row 5 is gone with 3 members left, index 2 (the last row) is chosen; for an
    // empty list the result is -1 and nothing is selected.
    selectIndex(at >= 0 ? at : std::min(rand, m_model->rowCount()) - 1);
}

void MembersPage::selectIndex(int index)
{
    // A negative index in a list that is not empty falls back to the first row.
    if (index < 0 && m_model->rowCount() > 0) {
        index = 0;
    }
    if (index >= 0) {
        m_grid->selectRow(index);
        m_grid->scrollTo(m_model->index(index, 0));
    }
    // When nothing is current, memberAt returns null and the remarks box is emptied.
    showRemarks();
}

void MembersPage::showRemarks()
{
    const MemberRow* m = m_model->memberAt(m_grid->currentIndex().row());
    m_remarks->setPlainText(m ? m->remarks : QString());
}

void MembersPage::afterStore(int rand, bool headChanged)
{
    // A head of household (HeadCode) that was stored makes the host read the positions list again
    // for this idid before the members are reread.
    if (headChanged) {
        m_host.requeryPositions(m_idid);
    }
    reopen(rand);
    m_host.refreshMembersMemo();
}

void MembersPage::AddPersonClick()
{
    if (m_idid == 0) {
        return;
    }
    RegisterServices& services = m_host.services();
    // The current member's surname goes to PrepareAddMember, or an empty string when there is no
    // current member.
    const MemberRow* cursor = m_model->memberAt(m_grid->currentIndex().row());
    MemberInput member;
    QString error;
    if (!PrepareAddMember(services.db, m_idid, m_year, cursor ? cursor->surname : QString(), &member,
                          &error)) {
        ShowNotice(services.feedback,
                   unchanged(QStringLiteral("Nu pot citi membrii gospodariei."), error).notice, this);
        return;
    }
    const MemberDialog run{m_idid, m_year, member.row};
    const LogTarget log = services.logTarget();
    // The lambda captures services, log and run by reference, which holds only because ShowMember
    // runs modally and returns before they go out of scope.
    const bool stored = m_dialog.ShowMember(QStringLiteral("Adaugare persoana"), &member,
                                            [&](MemberInput* input, const Answers& answers) {
                                                return AddMember(services.db, log, run, input, answers);
                                            });
    if (stored) {
        // member.row is the row number as stored, which the dialog may have changed, so the new
        // member is the one selected afterwards.
        afterStore(member.row, KinshipCode(member.kinship) == HeadCode);
    }
}

void MembersPage::ModifyPersonClick()
{
    const int rand = currentRand();
    if (m_idid == 0 || rand == 0) {
        return;
    }
    RegisterServices& services = m_host.services();
    MemberInput member;
    QString error;
    if (!LoadMember(services.db, m_idid, m_year, rand, &member, &error)) {
        ShowNotice(services.feedback, unchanged(QStringLiteral("Nu pot citi persoana."), error).notice, this);
        // The list is reread after a failed load, and the same row number is reselected if it
        // still exists.
        reopen(rand);
        return;
    }
    const MemberDialog run{m_idid, m_year, rand};
    const LogTarget log = services.logTarget();
    const bool stored = m_dialog.ShowMember(QStringLiteral("Modificare date"), &member,
                                            [&](MemberInput* input, const Answers& answers) {
                                                return ModifyMember(services.db, log, run, input, answers);
                                            });
    if (stored) {
        afterStore(member.row, KinshipCode(member.kinship) == HeadCode);
    }
}

void MembersPage::DeletePersonClick()
{
    RegisterServices& services = m_host.services();
    const int rand = currentRand();
    const LogTarget log = services.logTarget();
    // The cursor starts at the deleted member's row number and is passed to DeleteMember by
    // pointer, so reopen selects whichever row number it leaves there.
    int cursor = rand;
    const CommandResult result = RunCommand(services.feedback, this, [&](const Answers& answers) {
        return DeleteMember(services.db, log, m_idid, m_year, rand, answers, &cursor);
    });
    if (result.done()) {
        reopen(cursor);
        m_host.refreshMembersMemo();
    }
}

void MembersPage::TiparesteClick()
{
    if (m_idid == 0) {
        return;
    }
    // The first member is selected and its remarks shown before the list is printed.
    selectIndex(0);
    RegisterServices& services = m_host.services();
    ShowNotice(services.feedback,
               PrintMembersList(services.db, services.reportPlaces(), m_idid, m_year).notice, this);
}

} // namespace reg::ui
