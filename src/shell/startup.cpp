/*
 * Runs the start-up steps that make the program folders, settings and database ready, and builds
 * the texts that start-up shows. Startup holds the shared ProcessState by reference.
 * prepareFolders fills the state's folders and must run first, since the settings, the trace and
 * every later step read them. The application then calls applyPendingUpdate, checkForUpdates,
 * decideWorkMode, openArchive and prepareData in that order. prepareData closes, opens, creates,
 * upgrades, prunes and packs the database, and reports each failure through a StartupFailure named
 * after its trace line; weeklyPack keeps the week of the last pack in the settings.
 */
#include "shell/startup.h"

#include "common/trace.h"
#include "dbase/database.h"
#include "platform/clock.h"
#include "platform/desktop_association.h"
#include "shell/resources.h"
#include "shell/shutdown.h"
#include "store/change_log.h"
#include "store/identifiers.h"
#include "store/process_state.h"
#include "store/schema.h"
#include "store/schema_setup.h"
#include "store/settings.h"
#include "store/table_maintenance.h"
#include "transfer/folder_swap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

namespace shell {

namespace {

// Settings section read and written here for JUDET, COMUNA and LASTPACK.
const QString kConst = QStringLiteral("CONST");
// Machine setting that is "DA" from the launch of an updater until the next start sees it; that
// start sets it back to "NU".
const QString kUpgradeKey = QStringLiteral("UPGRADE");
// The weekly pack advances the bar once per table on a scale of 24, as the
// splash window always did.
constexpr int kPackScale = 24;

// Starts the program as a detached process in workingDir, so it keeps running after this one ends;
// false when it could not be started.
bool launch(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    return QProcess::startDetached(program, arguments, workingDir);
}

} // namespace

QString VersionText()
{
    // The part before the dot is the version divided by 10000, and the rest is padded to four
    // digits: 10138 gives 1 and 138, shown as "1.0138".
    return QStringLiteral("%1.%2")
        .arg(kProgramVersion / 10000)
        .arg(kProgramVersion % 10000, 4, 10, QChar(u'0'));
}

QString SplashVersionText()
{
    return QStringLiteral("ver. ") + VersionText();
}

QString MainWindowCaption()
{
    return QStringLiteral("Zavok2010 Complet  ver.") + VersionText();
}

void ForceFormats()
{
    // The C locale gives "." as the decimal point, and with grouping turned off 1234.5 becomes
    // "1234.5", not "1,234.5".
    QLocale formats(QLocale::C);
    formats.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(formats);
}

QString MakeUserTag(const QString& machine, const QString& login)
{
    // A machine "PC1" and a login "clerk" give "PC1 - clerk".
    return machine + QStringLiteral(" - ") + login;
}

qint64 WeeksSinceDayZero(const QDate& day)
{
    // Days since 30 December 1899, cut down to whole weeks: a day 20 days later gives 2.
    return QDate(1899, 12, 30).daysTo(day) / 7;
}

QStringList UpdateCheckArguments(const store::SettingsLocation& where)
{
    QString council = store::ReadSetting(where, kConst, QStringLiteral("COMUNA"));
    // An empty COMUNA is replaced, so the checker always gets a non-empty fourth argument.
    if (council.isEmpty()) {
        council = QStringLiteral("nespecificata");
    }
    // Always four items, in order: the machine section name, the version text, JUDET and the
    // council. UpdateCheckParameterText relies on this count.
    return {QString::fromLatin1(store::kMachineSection), VersionText(),
            store::ReadSetting(where, kConst, QStringLiteral("JUDET")), council};
}

QString UpdateCheckParameterText(const QStringList& arguments)
{
    // Any other count gives an empty text.
    if (arguments.size() != 4) {
        return {};
    }
    // The first three items are joined by spaces and the fourth is quoted because it may hold
    // spaces: {"S", "1.0138", "J", "Valea Mare"} gives S 1.0138 J "Valea Mare".
    return arguments.mid(0, 3).join(u' ') + QStringLiteral(" \"") + arguments.at(3) + u'"';
}

QString StartupFailure::message() const
{
    // Lines are separated by '\r'. The file line and the detail line are each left out when empty.
    QString text = QStringLiteral("Baza de date nu a putut fi pregatita la pasul \"") + step + u'"';
    if (!file.isEmpty()) {
        text += QStringLiteral("\rFisierul: ") + QDir::toNativeSeparators(file);
    }
    if (!detail.isEmpty()) {
        text += u'\r' + detail;
    }
    return text + QStringLiteral("\rProgramul se inchide.");
}

QString AlreadyOpenMessage(const QString& programDir, const QString& user, const QString& machine)
{
    QString who;
    // The machine is named only together with a known user; an empty user leaves the whole phrase
    // out.
    if (!user.isEmpty()) {
        who = QStringLiteral(" de ") + user;
        if (!machine.isEmpty()) {
            who += QStringLiteral(" pe calculatorul ") + machine;
        }
    }
    return QStringLiteral("Programul este deja deschis") + who + QStringLiteral("\rin ") +
           QDir::toNativeSeparators(programDir) +
           QStringLiteral(" !\rPorniti-l din nou dupa ce a fost inchis acolo.");
}

QStringList DamagedTables(const dbase::Database& db)
{
    QStringList damaged;
    // Gives one entry per table whose TableProblem text is non-empty, in tableNames order; an
    // empty list means no table is damaged.
    for (const QString& table : store::tableNames()) {
        const QString problem = store::TableProblem(db, table);
        if (!problem.isEmpty()) {
            damaged << problem;
        }
    }
    return damaged;
}

QString DamagedTablesMessage(const QStringList& damaged)
{
    return QStringLiteral("Tabele deteriorate:\r") + damaged.join(u'\r') +
           QStringLiteral(
               "\rPana la incarcarea unei salvari bune (Utilitare - Salvare / Incarcare baza de date)"
               "\rse pot folosi doar salvarea datelor, incarcarea unei salvari si administrarea.");
}

Startup::Startup(ProcessState& state, const QString& executablePath)
    : m_state(state), m_executablePath(executablePath)
{
}

void Startup::trace(const QString& line) const
{
    // The trace lives in the program folder, so this works only after prepareFolders has set
    // programDir.
    common::WriteTrace(m_state.folders.programDir, line);
}

void Startup::prepareFolders(const QString& programDir, const QString& windowsDir, const QString& machineTemp)
{
    store::Folders& f = m_state.folders;
    // The folders are reset so that nothing from an earlier decision remains; the data folder
    // becomes programDir/Data, and the local data folder starts the same.
    f = {};
    f.programDir = programDir;
    f.windowsDir = windowsDir;
    f.machineTemp = machineTemp;
    f.dataDir = QDir(programDir).filePath(QStringLiteral("Data"));
    f.localDataDir = f.dataDir;
    QDir().mkpath(f.dataDir);
    QDir().mkpath(windowsDir);
    QDir().mkpath(machineTemp);
    // The trace is emptied at each start, so it holds only this start's steps.
    common::ClearTrace(programDir);

    const store::SettingsLocation where = f.settings();
    store::WriteMachineSetting(where, QStringLiteral("CALE"), QDir::toNativeSeparators(programDir));
    // VER is written twice: as text by WriteMachineSetting and as the number 10138 by
    // WriteSettingNumber.
    store::WriteMachineSetting(where, QStringLiteral("VER"), VersionText());
    store::WriteSettingNumber(where, QString::fromLatin1(store::kMachineSection), QStringLiteral("VER"),
                              kProgramVersion);
    // The successor notice is offered only when SuccessorInstalled says no successor is installed.
    m_state.showSuccessorNotice = !store::SuccessorInstalled(where);
}

bool Startup::applyPendingUpdate()
{
    const store::SettingsLocation where = m_state.settings();
    const QString updater = QDir(m_state.folders.programDir).filePath(QString::fromLatin1(kUpdaterFile));
    const QString pending = store::ReadMachineSetting(where, kUpgradeKey);
    // "DA" means the previous start launched the updater and this start follows it. The updater
    // file is deleted, the key is set back to "NU", and start-up goes on.
    if (pending == QLatin1String("DA")) {
        QFile::remove(updater);
        store::WriteMachineSetting(where, kUpgradeKey, QStringLiteral("NU"));
        return false;
    }
    QFile file(updater);
    // With no readable updater file, no update is pending.
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    file.close();
    // The updater restarts the program, which must then know it has run.
    store::WriteMachineSetting(where, kUpgradeKey, QStringLiteral("DA"));
    // The updater gets this program's path as its only argument and runs in the program folder.
    if (!launch(updater, {m_executablePath}, m_state.folders.programDir)) {
        // Not runnable: start as usual rather than end for nothing.
        store::WriteMachineSetting(where, kUpgradeKey, pending);
        return false;
    }
    // The caller must end the program at once.
    return true;
}

void Startup::checkForUpdates()
{
    const QString resource = QStringLiteral(":/update/") + QString::fromLatin1(kCheckerFile);
    // A checker exists only when it is embedded in the resources under :/update/; otherwise
    // nothing is launched.
    if (!QFileInfo::exists(resource)) {
        return;
    }
    const QString checker = QDir(m_state.folders.programDir).filePath(QString::fromLatin1(kCheckerFile));
    // A checker that cannot be replaced is still running.
    if (QFileInfo::exists(checker) && !QFile::remove(checker)) {
        return;
    }
    // If the checker cannot be written out, start-up goes on without it.
    if (!ExtractResource(resource, checker)) {
        return;
    }
    // The execute bits are added so that the extracted copy can run where file permissions are
    // kept.
    QFile::setPermissions(checker,
                          QFile::permissions(checker) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    launch(checker, UpdateCheckArguments(m_state.settings()), m_state.folders.programDir);
}

store::ModeDecision Startup::decideWorkMode(const QStringList& arguments)
{
    QString archive;
    // The first argument counts as an archive only when it names an existing file; otherwise it is
    // not used here.
    if (!arguments.isEmpty() && QFileInfo(arguments.first()).isFile()) {
        archive = arguments.first();
    } else {
        platform::RegisterArchiveType(QStringLiteral("zvk"), m_executablePath, ProgramIconImages());
    }
    const store::Folders& f = m_state.folders;
    store::ModeDecision decision = store::DecideWorkMode(f.programDir, f.windowsDir, f.machineTemp, archive);
    // The decision's folders replace the state's, so every later step works in the chosen mode.
    m_state.folders = decision.folders;
    return decision;
}

bool Startup::openArchive(const transfer::Progress& progress, QString* error)
{
    const store::Folders& f = m_state.folders;
    // The archive is unpacked into the data folder that the decision chose for the save.
    if (transfer::unpackArchive(f.openedArchive, f.dataDir, progress, error)) {
        return true;
    }
    RemoveSaveFolder(f);
    return false;
}

bool Startup::prepareData(dbase::Database& db, StartupProgress& progress, StartupFailure* failure)
{
    const store::Folders& f = m_state.folders;
    const store::SettingsLocation where = f.settings();
    // failure must point to a StartupFailure; each failing step fills it and returns false.
    const auto fail = [failure](const QString& step, const QString& file, const QString& detail) {
        *failure = {step, file, detail};
        return false;
    };

    progress.setStepText(QStringLiteral("Verific baza de date ..."));
    progress.setValue(0);
    const QString create = QStringLiteral("Creaza baza.");
    trace(create);
    // The database is closed first so that RecoverFolderSwap can move the data folder's files.
    db.close();
    // A restore or an import cut short is undone or finished before the data is read.
    transfer::RecoverFolderSwap(f.dataDir, f.programDir);
    if (!db.open(f.dataDir)) {
        return fail(create, f.dataDir, db.lastError());
    }
    trace(QStringLiteral("Creaza Volume."));
    QString error;
    // CreateDatabase gets no progress; its failure is reported without a file.
    if (!store::CreateDatabase(db, nullptr, &error)) {
        return fail(create, {}, error);
    }
    // Nothing is changed over a damaged table: the clerk restores a save
    // first.
    m_state.damagedTables = DamagedTables(db);
    // In repair-only state, preparation stops here with the database open and nothing upgraded,
    // pruned or packed.
    if (m_state.repairOnly()) {
        return true;
    }
    trace(QStringLiteral("Extrage modele."));
    ExtractModels(m_state);

    const QString upgrade = QStringLiteral("Fac Upgrade.");
    trace(upgrade);
    // The upgrade replaces table files: let go of them first.
    db.close();
    // The notes are cleared first, so a failed upgrade leaves none behind.
    m_upgradeNotes.clear();
    if (!store::UpgradeDatabase(f, &progress, &error)) {
        return fail(upgrade, f.dataDir, error);
    }
    // On success, the same error text holds what the upgrade skipped without failing; upgradeNotes
    // returns it.
    m_upgradeNotes = error;
    trace(QStringLiteral("Fac Pack."));
    // A failure to reopen after the upgrade is still reported under the upgrade step.
    if (!db.open(f.dataDir)) {
        return fail(upgrade, f.dataDir, db.lastError());
    }
    // Other machines work on a server folder: nothing that needs the tables
    // to itself.
    if (f.mode == store::WorkMode::Server) {
        return true;
    }
    const QString prune = QStringLiteral("Pack Log.");
    trace(prune);
    // A pruning failure names the LOG table's file.
    if (!store::PruneLog(db, &error)) {
        return fail(prune, db.tableFile(QStringLiteral("LOG")), error);
    }
    // The bar is rescaled to 24 steps, one per table, for weeklyPack.
    progress.setMaximum(kPackScale);
    trace(QStringLiteral("Read LASTPACK."));
    if (!weeklyPack(db, progress, failure)) {
        return false;
    }
    // The identifier counters are recounted after the pack. A failure names the settings file and
    // carries the LASTPACK step label.
    if (!store::ResetIdCounters(db, where, &error)) {
        return fail(QStringLiteral("Read LASTPACK."), where.settingsFile(), error);
    }
    return true;
}

bool Startup::weeklyPack(dbase::Database& db, StartupProgress& progress, StartupFailure* failure)
{
    const store::SettingsLocation where = m_state.settings();
    // This week's number, compared with the stored one.
    const qint64 week = WeeksSinceDayZero(platform::now().date());
    const QString key = QStringLiteral("LASTPACK");
    // LASTPACK holds the week times 10000, because settings keep four decimals, so dividing it
    // back gives the week. For example, a stored 65000000 against week 6500 means the tables were
    // already packed this week.
    const bool due = store::ReadSettingNumber(where, kConst, key) / 10000 != week;
    // The loop runs even when no pack is due, so the bar still advances one step per table.
    for (const QString& table : store::tableNames()) {
        QString error;
        if (due && !store::PackTable(db, table, &error)) {
            *failure = {QStringLiteral("Read LASTPACK."), db.tableFile(table), error};
            return false;
        }
        progress.step();
    }
    // Only a pack that went through counts for the week: a failed one is
    // tried again at the next start.
    if (due) {
        // The week is stored times 10000, matching the division above.
        store::WriteSettingNumber(where, kConst, key, week * 10000);
    }
    return true;
}

QString Startup::modeText() const
{
    const store::Folders& f = m_state.folders;
    // Server mode shows the data folder, Save mode shows the archive's file name in capitals, and
    // Local mode, like any other value, shows the plain text after the switch.
    switch (f.mode) {
    case store::WorkMode::Server:
        return QStringLiteral("Lucru in retea: ") + QDir::toNativeSeparators(f.dataDir);
    case store::WorkMode::Save:
        return QStringLiteral("Lucru in salvarea: ") + QFileInfo(f.openedArchive).fileName().toUpper() +
               QStringLiteral(".");
    case store::WorkMode::Local:
        break;
    }
    return QStringLiteral("Lucru local.");
}

QString Startup::statusText() const
{
    const QString mode = modeText();
    // In repair-only state, the damaged-tables warning is added after the mode.
    return m_state.repairOnly() ? mode + QStringLiteral(" Tabele deteriorate!") : mode;
}

} // namespace shell
