#pragma once

#include "store/folders.h"
#include "store/upgrade.h"
#include "transfer/archive.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

namespace store {
struct ProcessState;
}

namespace shell {

using store::ProcessState;

// 1.0138, held with four decimals like every number of the settings.
inline constexpr qint64 kProgramVersion = 10138;
// The downloaded updater and the update checker, in the program folder.
inline constexpr auto kUpdaterFile = "UpZavok2010C.exe";
inline constexpr auto kCheckerFile = "UpGrade.exe";

QString VersionText();       // "1.0138"
QString SplashVersionText(); // "ver. 1.0138"
QString MainWindowCaption(); // "Zavok2010 Complet  ver.1.0138"

// Numbers with "." and dates as dd.MM.yyyy wherever the program turns them
// into text, whatever the desktop's regional settings say.
void ForceFormats();
QString MakeUserTag(const QString& machine, const QString& login);
// Whole weeks since 30 December 1899: the count kept in LASTPACK.
qint64 WeeksSinceDayZero(const QDate& day);
// The arguments given to the update checker, and the same as one text:
// 43 1.0138 <JUDET> "<COMUNA, or nespecificata>".
QStringList UpdateCheckArguments(const store::SettingsLocation& where);
QString UpdateCheckParameterText(const QStringList& arguments);

// What the splash window shows while start-up works.
class StartupProgress : public store::UpgradeProgress
{
public:
    virtual void setStepText(const QString& text) = 0;
    virtual void setMaximum(int maximum) = 0;
    virtual void setValue(int value) = 0;
    virtual void step() = 0;
};

// Why the database could not be made ready: the step, named by its line of
// the start-up trace, and the file it failed on.
struct StartupFailure
{
    QString step;
    QString file;
    QString detail;

    QString message() const;
};

// What a start is told when another user, or the same user on another
// machine, has the program folder open; user and machine empty when unknown.
QString AlreadyOpenMessage(const QString& programDir, const QString& user, const QString& machine);

// The register tables of the database's folder that are damaged or cannot be
// opened, each as its file and what is wrong with it.
QStringList DamagedTables(const dbase::Database& db);
// What start-up tells the clerk of them.
QString DamagedTablesMessage(const QStringList& damaged);

// The steps of start-up, each on its own, so the application can show what
// a step asks for before the next one runs.
class Startup
{
public:
    Startup(ProcessState& state, const QString& executablePath);

    // The program's folders of local work; the trace emptied and the
    // version written into both settings files.
    void prepareFolders(const QString& programDir, const QString& windowsDir, const QString& machineTemp);
    // A downloaded updater waiting in the program folder is launched; true
    // when it was, and the program must then end at once. At the start
    // after it, the updater is deleted.
    bool applyPendingUpdate();
    // Launches the update checker the program carries, when it carries one.
    void checkForUpdates();
    // Local work, work on the server folder, or work in the archive named by
    // the first argument; the state's folders are set accordingly. Without an
    // archive the .zvk type is registered with the desktop.
    store::ModeDecision decideWorkMode(const QStringList& arguments);
    // Unpacks the opened archive into the data folder of the save; on failure
    // the save's folder is removed again.
    bool openArchive(const transfer::Progress& progress, QString* error);
    // Creates the missing tables, writes the templates out, upgrades an older
    // database and, when the data is not shared, prunes the history, packs the
    // tables once a week and recounts the identifiers. The database is open
    // on the data folder afterwards.
    //
    // A damaged register table stops the preparation before anything is
    // changed, at every start until it is mended: true, with the tables in
    // the state's damagedTables. The week of the pack is kept only once every
    // table was packed.
    bool prepareData(dbase::Database& db, StartupProgress& progress, StartupFailure* failure);
    // What the upgrade left undone without failing (a width change that would
    // cut a text); empty when nothing.
    const QString& upgradeNotes() const { return m_upgradeNotes; }
    // The second panel of the main window's status bar.
    QString statusText() const;

private:
    QString modeText() const;
    void trace(const QString& line) const;
    bool weeklyPack(dbase::Database& db, StartupProgress& progress, StartupFailure* failure);

    ProcessState& m_state;
    QString m_executablePath;
    QString m_upgradeNotes;
};

} // namespace shell
