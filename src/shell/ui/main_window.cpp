/*
 * Runs the main bar across the top of the screen, from login to close. The constructor builds the
 * bar, menus, status line and keyboard shortcuts; the application then connects the other windows
 * through the set... calls and shows the window with RunMainWindow. The administration button logs
 * in, choosing full or read-only access in the shared process state, and UnlockMainWindow reveals
 * the working buttons. Closing goes through closeEvent: FormClose asks about saving, then
 * finishRun stores the year, writes the history line and makes any wanted backup, before closed is
 * emitted.
 */
#include "shell/ui/main_window.h"

#include "common/ui/feedback.h"
#include "dbase/database.h"
#include "platform/clock.h"
#include "shell/shutdown.h"
#include "shell/ui/bar_icons.h"
#include "shell/ui/password_dialog.h"
#include "shell/ui/program_windows.h"
#include "store/admin_password.h"
#include "store/change_log.h"
#include "store/folders.h"
#include "store/process_state.h"
#include "store/settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

namespace shell::ui {

using namespace common;
using namespace common::ui;

namespace {

constexpr int kWindowHeight = 78;
constexpr int kBarHeight = 56;
constexpr int kFirstPanelWidth = 130;
const QString kConst = QStringLiteral("CONST");
const QString kYearKey = QStringLiteral("ANUL");

// The selectors match the object names given in buildBar, so renaming a widget there drops its
// styling.
const char* kBarStyle = R"(
#Bar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3F7FC6, stop:1 #1B3F73); }
#Bar QToolButton { color: white; border: 1px solid transparent; border-radius: 4px; padding: 1px 10px; }
#Bar QToolButton:hover { background: rgba(255, 255, 255, 40); border-color: rgba(255, 255, 255, 110); }
#Bar QToolButton:pressed { background: rgba(0, 0, 0, 60); }
#Bar QToolButton:disabled { color: #8FA6C6; }
#Bar QToolButton::menu-indicator { image: none; }
#AnulLabel { color: white; font-weight: bold; }
#Anul { color: white; background: #10233F; font-weight: bold; font-size: 15pt;
        border: 1px solid #8FA6C6; border-radius: 3px; padding: 0 6px; }
#Anul QAbstractItemView { color: white; background: #10233F; selection-background-color: #3F7FC6; }
)";

// What a start or an end could not record is told, not lost.
void reportUnwritten(Feedback& feedback, const QString& title, const QString& what, const QString& error)
{
    // Message and error text go on separate lines, joined by a carriage return like the other
    // messages here.
    feedback.Mesaj(title, what + QStringLiteral("\r") + error, ButtonOK, KindEroare);
}

} // namespace

TForm3::TForm3(store::ProcessState& state, dbase::Database& db, ProgramWindows& windows, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_db(db), m_windows(windows)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("Zavok"));
    buildBar();
    buildMenus();

    auto* escPanel = new QLabel(QStringLiteral("ESC - Iesire din program"), this);
    // 130 pixels held the text in the fonts of old; larger fonts need more.
    escPanel->setFixedWidth(std::max(kFirstPanelWidth, escPanel->sizeHint().width() + 8));
    m_modePanel = new QLabel(this);
    m_modePanel->setObjectName(QStringLiteral("ModePanel"));
    statusBar()->addWidget(escPanel);
    statusBar()->addWidget(m_modePanel, 1);
    statusBar()->setSizeGripEnabled(false);

    // The window sees these keys whichever of its controls has the focus.
    const auto shortcut = [this](Qt::Key key, auto slot) {
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, slot);
    };
    shortcut(Qt::Key_Escape, [this] { close(); });
    shortcut(Qt::Key_F12, [this] { close(); });
    shortcut(Qt::Key_F1, [this] {
        // F1 and F2 act only on a visible button. Before login, or over a damaged table, they
        // therefore do nothing rather than reach a hidden button.
        if (!m_MBut1->isHidden()) {
            m_MBut1->click();
        }
    });
    shortcut(Qt::Key_F2, [this] {
        if (!m_MBut2->isHidden()) {
            m_MBut2->click();
        }
    });
    updateItems();
}

TForm3::~TForm3() = default;

Feedback& TForm3::feedback() const
{
    return *m_windows.feedback;
}

QToolButton* TForm3::addButton(const QString& name, const QString& text, const QString& hint,
                               const QIcon& icon)
{
    // Buttons take no focus, so clicking one leaves the focus where it was.
    auto* button = new QToolButton(centralWidget());
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setToolTipDuration(5000);
    button->setIcon(icon);
    button->setIconSize(QSize(30, 30));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setMinimumWidth(84);
    centralWidget()->layout()->addWidget(button);
    return button;
}

void TForm3::buildBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Bar"));
    // A plain QWidget paints a style-sheet background only with this attribute; without it the
    // gradient would not show.
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedHeight(kBarHeight);
    bar->setStyleSheet(QString::fromLatin1(kBarStyle));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    setCentralWidget(bar);

    m_MBut1 = addButton(QStringLiteral("MBut1"), QStringLiteral("Evidenta"),
                        QStringLiteral("Evidenta Gopodarii."), barIcon(BarPicture::Register));
    m_MButP = addButton(QStringLiteral("MButP"), QStringLiteral("Parcele"),
                        QStringLiteral("Parcele. Cautare. Liste."), barIcon(BarPicture::Parcels));
    m_MBut2 = addButton(QStringLiteral("MBut2"), QStringLiteral("Rapoarte"),
                        QStringLiteral("Rapoarte diverse."), barIcon(BarPicture::Reports));
    m_MBut3 = addButton(QStringLiteral("MBut3"), QStringLiteral("Utilitare"),
                        QStringLiteral("Operatii cu datele. Sugestii. Explicatii. Legislatie."),
                        barIcon(BarPicture::Utilities));
    m_MButAdm = addButton(QStringLiteral("MButAdm"), QStringLiteral("Administrare"),
                          QStringLiteral("Administrare program."), barIcon(BarPicture::Locked));
    m_ModelF = addButton(QStringLiteral("ModelF"), QStringLiteral("Iesire"),
                         QStringLiteral("Inchide programul."), barIcon(BarPicture::Exit));
    // The working buttons stay hidden until UnlockMainWindow, so only the administration and exit
    // buttons show before login.
    for (QToolButton* working : {m_MBut1, m_MButP, m_MBut2, m_MBut3}) {
        working->hide();
    }

    layout->addSpacing(16);
    auto* yearLabel = new QLabel(QStringLiteral("ANUL"), bar);
    yearLabel->setObjectName(QStringLiteral("AnulLabel"));
    layout->addWidget(yearLabel);
    m_Anul = new QComboBox(bar);
    m_Anul->setObjectName(QStringLiteral("Anul"));
    // The item index is what the settings keep: index 0 is 2010 and index 4 is 2014.
    m_Anul->addItems({QStringLiteral("2010"), QStringLiteral("2011"), QStringLiteral("2012"),
                      QStringLiteral("2013"), QStringLiteral("2014")});
    m_Anul->setMinimumWidth(96);
    layout->addWidget(m_Anul);
    layout->addStretch(1);

    connect(m_MBut1, &QToolButton::clicked, this, &TForm3::MBut1Click);
    connect(m_MButP, &QToolButton::clicked, this, &TForm3::MButPClick);
    connect(m_MButAdm, &QToolButton::clicked, this, &TForm3::MButAdmClick);
    connect(m_ModelF, &QToolButton::clicked, this, &QWidget::close);
}

void TForm3::setOpener(MainAction action, std::function<void()> open)
{
    // Inserting again under the same action replaces the earlier opener.
    m_openers.insert(action, std::move(open));
    updateItems();
}

void TForm3::setBackupOpener(std::function<bool()> open)
{
    m_backup = std::move(open);
    updateItems();
}

void TForm3::setAddFromSave(std::function<bool()> add)
{
    m_addFromSave = std::move(add);
    updateItems();
}

void TForm3::setPersonsByAgeList(std::function<void(const QDate&, const QDate&)> list)
{
    m_personsByAge = std::move(list);
    updateItems();
}

void TForm3::setYearCopy(std::function<bool(QString*, QString*)> choose,
                         std::function<void(const QString&, const QString&)> copy)
{
    m_chooseYears = std::move(choose);
    m_copyYear = std::move(copy);
    updateItems();
}

void TForm3::setVineCopy(std::function<void(const QString&)> copy)
{
    m_vineCopy = std::move(copy);
    updateItems();
}

void TForm3::setExcelImport(std::function<bool()> choose, std::function<void()> import)
{
    m_chooseImport = std::move(choose);
    m_import = std::move(import);
    updateItems();
}

void TForm3::setCouncilNameCheck(std::function<bool()> check)
{
    m_councilNameCheck = std::move(check);
}

void TForm3::setPasswordCheck(std::function<bool(const QString&)> check)
{
    m_passwordCheck = std::move(check);
}

QString TForm3::selectedYear() const
{
    return m_Anul->currentText();
}

void TForm3::setStatusText(const QString& text)
{
    m_modePanel->setText(text);
}

bool TForm3::hasOpener(MainAction action) const
{
    // A stored but empty function counts as no opener. This keeps open from calling an empty
    // std::function, which would throw.
    return m_openers.contains(action) && m_openers.value(action);
}

void TForm3::open(MainAction action)
{
    if (hasOpener(action)) {
        m_openers.value(action)();
    }
}

void TForm3::RunMainWindow()
{
    // Without a primary screen the window keeps its default size and place.
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setFixedSize(area.width(), kWindowHeight);
        move(area.topLeft());
    }
    // The setting holds the year's index times 10000. For example, 30000 gives 3, the item 2013;
    // integer division drops the rest, so 25000 gives 2. Clamping keeps a value past the list at
    // 2014 and a negative one at 2010.
    const qint64 year = store::ReadSettingNumber(m_state.settings(), kConst, kYearKey) / 10000;
    m_Anul->setCurrentIndex(int(std::clamp<qint64>(year, 0, m_Anul->count() - 1)));
    writeHistory(QStringLiteral("Pornire Zavok 2010"));
    // This is set before show, so closeEvent does the closing work only for a window that ran.
    m_running = true;
    show();
}

void TForm3::MButAdmClick()
{
    // Once unlocked, the button opens the administration window, except in read-only mode, where
    // UnlockMainWindow hides the button anyway.
    if (m_state.unlocked) {
        if (!m_state.readOnlyMode) {
            open(MainAction::Administration);
        }
        return;
    }
    QString problem;
    const store::PasswordState password = store::AdminPasswordState(m_state.settings(), &problem);
    // With no password set, access is full straight away, after the warning.
    if (password == store::PasswordState::None) {
        feedback().Mesaj(QStringLiteral("Administrare"),
                         QStringLiteral("        ATENTIE!\r\nNu aveti nicio parola!"), ButtonOK, KindAtentie);
        m_state.readOnlyMode = false;
        UnlockMainWindow();
        return;
    }
    // Settings that cannot be read might hold a password: never full access,
    // at most the read-only access of an empty password.
    const bool unreadable = password == store::PasswordState::Unreadable;
    if (unreadable) {
        feedback().Mesaj(QStringLiteral("Administrare"),
                         QStringLiteral("Setarile programului nu pot fi citite:\r") + problem +
                             QStringLiteral("\rParola nu poate fi verificata."),
                         ButtonOK, KindEroare);
    }
    // Cancelling the password box leaves everything locked.
    QString typed;
    if (!m_windows.form5->InputQuery2(&typed)) {
        return;
    }
    // An empty password always means read-only access, even when the settings could not be read.
    if (typed.isEmpty()) {
        m_state.readOnlyMode = true;
        UnlockMainWindow();
        feedback().Mesaj(QStringLiteral("Bine ati venit!"),
                         QStringLiteral("Nu aveti dreptul sa modificati datele!"), ButtonOK, KindAtentie);
        return;
    }
    // This is reached only with a non-empty text. The password cannot be checked, so no access is
    // given.
    if (unreadable) {
        feedback().Mesaj(
            QStringLiteral("Administrare"),
            QStringLiteral("Parola nu poate fi verificata: setarile programului nu pot fi citite!"), ButtonOK,
            KindEroare);
        return;
    }
    // Without the password store connected no typed text can match.
    const bool matches = m_passwordCheck && m_passwordCheck(typed);
    if (!matches) {
        feedback().Mesaj(QStringLiteral("Greseala!"), QStringLiteral("PAROLA INCORECTA !"), ButtonOK,
                         KindEroare);
        return;
    }
    m_state.readOnlyMode = false;
    UnlockMainWindow();
}

void TForm3::writeHistory(const QString& action)
{
    // Nothing is written into the tables while one of them is damaged.
    if (m_state.repairOnly()) {
        return;
    }
    QString error;
    // A failure is shown, but the caller's action goes on.
    if (!store::WriteLog(m_db, m_state.settings(), m_state.userTag, action, &error)) {
        feedback().Mesaj(QStringLiteral("Istoric modificari date"),
                         QStringLiteral("Linia \"") + action +
                             QStringLiteral("\" nu a putut fi scrisa in istoric:\r") + error,
                         ButtonOK, KindEroare);
    }
}

void TForm3::UnlockMainWindow()
{
    m_state.unlocked = true;
    m_MButAdm->setIcon(barIcon(BarPicture::Unlocked));
    // Redraws the new icon at once, before any message box the caller opens right after.
    m_MButAdm->repaint();
    // Over a damaged table only the utilities stay, for a save or a restore.
    for (QToolButton* working : {m_MBut1, m_MButP, m_MBut2}) {
        working->setVisible(!m_state.repairOnly());
    }
    m_MBut3->show();
    // Hidden in read-only mode. With full access the button stays, to reopen the administration
    // window.
    m_MButAdm->setVisible(!m_state.readOnlyMode);
    updateItems();
}

void TForm3::MBut1Click()
{
    // Without a connected check the register opens directly; a check that returns false opens
    // nothing.
    if (m_councilNameCheck && !m_councilNameCheck()) {
        return;
    }
    open(MainAction::Register);
}

void TForm3::MButPClick()
{
    // Read-only users are refused through refuseWithoutPassword, rather than by a greyed button.
    if (m_state.readOnlyMode) {
        refuseWithoutPassword(QStringLiteral("Parcele"));
        return;
    }
    open(MainAction::Parcels);
}

bool TForm3::loggedIn() const
{
    // A quiet ending counts as logged out, so FormClose asks no question then.
    return m_state.unlocked && !m_endingQuietly;
}

QString TForm3::autoBackupFolder() const
{
    // The folder the administration shows; deciding whether to offer a
    // backup creates nothing.
    return store::ReadMachineSetting(m_state.settings(), QStringLiteral("CALESALVARI")).trimmed();
}

void TForm3::closeEvent(QCloseEvent* event)
{
    // Before RunMainWindow, or after the first close, the base handler runs, so the closing work
    // happens once per run.
    if (!m_running) {
        QMainWindow::closeEvent(event);
        return;
    }
    // m_running is cleared before finishRun, so any later close goes to the base handler, and
    // closed is emitted only after the closing work is done.
    FormClose();
    event->accept();
    m_running = false;
    finishRun();
    Q_EMIT closed();
}

void TForm3::FormClose()
{
    // Cleared first, so every early return below means no backup.
    m_AutoBackupWanted = false;
    // Nothing could change over a damaged table, and a copy of it is no backup.
    if (m_state.repairOnly()) {
        return;
    }
    // With a save open, Da asks for the backup into that save. Nu falls to the test below, whose
    // saveOpen condition then fails, so Nu means no backup.
    if (m_state.saveOpen() && loggedIn()) {
        if (feedback().Mesaj(QStringLiteral("Salvare modificari"),
                             QStringLiteral("Doriti sa salvati modificarile ?"), ButtonDa | ButtonNu,
                             KindConfirmare) == ResultDa) {
            m_AutoBackupWanted = true;
            return;
        }
    }
    const store::Folders& f = m_state.folders;
    // The automatic copy is offered only for local data: not in server mode, and with the data
    // folder being the local one.
    const bool local = f.mode != store::WorkMode::Server && f.dataDir == f.localDataDir;
    // Short-circuit evaluation asks the question last, only when every earlier condition holds.
    m_AutoBackupWanted = loggedIn() && local && !m_state.saveOpen() &&
                         QFileInfo(autoBackupFolder()).isDir() &&
                         feedback().Mesaj(QStringLiteral("Salvare Automata"),
                                          QStringLiteral("Doriti sa facem o copie la datele de azi?"),
                                          ButtonDa | ButtonNu, KindConfirmare) == ResultDa;
}

void TForm3::finishRun()
{
    const QString title = QStringLiteral("Inchidere program");
    QString error;
    // The year is stored as its index times 10000, the form RunMainWindow reads back: index 3, the
    // item 2013, is written as 30000.
    if (!store::WriteSettingNumber(m_state.settings(), kConst, kYearKey,
                                   qint64(m_Anul->currentIndex()) * 10000, &error)) {
        reportUnwritten(feedback(), title, QStringLiteral("Anul ales nu a fost memorat!"), error);
    }
    writeHistory(QStringLiteral("Inchidere program Zavok 2010"));
    if (m_AutoBackupWanted) {
        exitBackup();
    }
}

void TForm3::exitBackup()
{
    const store::Folders& f = m_state.folders;
    // With a save open, the backup goes back into that save's archive. Otherwise it goes to a new
    // file in the auto-backup folder, named from today's date; the folder is created if it is
    // missing.
    QString target = f.openedArchive;
    if (target.isEmpty()) {
        const QString folder = autoBackupFolder();
        QDir().mkpath(folder);
        target = ExitBackupName(folder, platform::now().date());
    }
    feedback().ContorShow(QStringLiteral("Pregatesc datele..."));
    // The counter is shown again with the total on the first step, since the total is known only
    // once the backup reports it.
    const auto progress = [this](int done, int total) {
        if (done <= 1) {
            feedback().ContorShow(QStringLiteral("Salvez datele..."), total);
        }
        feedback().ContorStep();
    };
    const ExitBackupStatus status = MakeExitBackup(f, target, progress);
    feedback().ContorHide();

    const QString title = QStringLiteral("Salvare");
    // NoTempFile shows only its own message. NoStaging shows its own and then the general one, and
    // Failed shows only the general one.
    switch (status) {
    case ExitBackupStatus::Done:
        // The changes are in the archive now: the unpacked copy can go.
        RemoveSaveFolder(f);
        return;
    case ExitBackupStatus::NoTempFile:
        feedback().Mesaj(title,
                         QStringLiteral("Nu pot scrie in ") + QDir::toNativeSeparators(f.machineTemp) +
                             QStringLiteral(" !"),
                         ButtonOK, KindEroare);
        return;
    case ExitBackupStatus::NoStaging:
        feedback().Mesaj(title, QStringLiteral("Nu pot scrie pe harddisk!!"), ButtonOK, KindEroare);
        break;
    case ExitBackupStatus::Failed:
        break;
    }
    feedback().Mesaj(QStringLiteral("Salvare automata"), QStringLiteral("Eroare la salvare!"), ButtonOK,
                     KindEroare);
}

} // namespace shell::ui
