// init, upgrade, ids: the register's tables and identifier counters in a
// data folder.

#include "app/cli/command_table.h"
#include "dbase/codepage.h"
#include "dbase/database.h"
#include "store/folders.h"
#include "store/identifiers.h"
#include "store/schema_setup.h"
#include "store/upgrade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace cli {

namespace {

// On a failed open, the database's own error is printed and false is returned, so each caller only
// has to exit with 1.
bool openFolder(dbase::Database& db, const QString& folder)
{
    if (!db.open(folder)) {
        err() << db.lastError() << "\n";
        return false;
    }
    return true;
}

// Exit code 0 even when tables are found damaged; only a failed open or a failed creation gives 1.
int init(const Command::Arguments& args)
{
    dbase::Database db;
    if (!openFolder(db, args.value(0))) {
        return 1;
    }
    // The table names are taken before CreateDatabase so that the tables it added can be found by
    // difference. A table that already existed is never reported as created.
    const QStringList before = db.tableNames();
    QStringList damaged;
    QString error;
    if (!store::CreateDatabase(db, &damaged, &error)) {
        err() << error << "\n";
        return 1;
    }
    // The file name is printed rather than the table name, for example the table's file within
    // FOLDER without its directory.
    for (const QString& table : db.tableNames()) {
        if (!before.contains(table)) {
            out() << "created\t" << QFileInfo(db.tableFile(table)).fileName() << "\n";
        }
    }
    // Damaged tables are reported on stderr but do not change the exit code.
    for (const QString& problem : damaged) {
        err() << "damaged\t" << problem << "\n";
    }
    return 0;
}

int upgrade(const Command::Arguments& args)
{
    // The trace goes to Log.txt of a program folder of its own, then here.
    QTemporaryDir home;
    // The program folder is a fresh temporary directory, so the upgrade's Log.txt is written where
    // this command can read it back, and it is deleted when home goes out of scope. The data
    // folder and the local data folder both point at FOLDER.
    store::Folders folders;
    folders.programDir = home.path();
    folders.dataDir = QFileInfo(args.value(0)).absoluteFilePath();
    folders.localDataDir = folders.dataDir;
    QString message;
    const bool ok = store::UpgradeDatabase(folders, nullptr, &message);
    // The trace is read as raw bytes and decoded from Windows-1250 before printing. When the
    // upgrade wrote no trace, open fails and nothing is printed.
    QFile trace(QDir(home.path()).filePath(QStringLiteral("Log.txt")));
    if (trace.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = trace.readAll();
        out() << dbase::CodePage::windows1250().toUnicode(bytes.constData(), int(bytes.size()));
    }
    // The same message goes to stdout on success and to stderr on failure, so a script can tell
    // the two apart by stream as well as by exit code.
    if (!message.isEmpty()) {
        (ok ? out() : err()) << message << "\n";
    }
    return ok ? 0 : 1;
}

int ids(const Command::Arguments& args)
{
    dbase::Database db;
    if (!openFolder(db, args.value(0))) {
        return 1;
    }
    const store::SettingsLocation where{args.value(0), {}};
    QString error;
    // The counters are recounted from the stored keys before any are printed, so the values shown
    // are the ones just written to the folder's settings.
    if (!store::ResetIdCounters(db, where, &error)) {
        err() << error << "\n";
        return 1;
    }
    // Only these six counters are printed, one per line as KEY, a tab, then the value, in this
    // fixed order.
    for (const char* key : {"IDVOL", "IDID", "IDADEV", "IDLOG", "NRADEV", "IDFIL"}) {
        out() << key << "\t" << store::PeekId(where, QString::fromLatin1(key)) << "\n";
    }
    return 0;
}

} // namespace

void addRegisterCommands(CommandTable& table)
{
    table.add({QStringLiteral("init"),
               {QStringLiteral("FOLDER")},
               {},
               QStringLiteral("creates the register tables that are missing"),
               QStringLiteral("Creates in FOLDER each of the register's tables that is missing and prints\n"
                              "each file created; a table found damaged is named on stderr."),
               init});
    table.add({QStringLiteral("upgrade"),
               {QStringLiteral("FOLDER")},
               {},
               QStringLiteral("brings the tables of an older version up to date"),
               QStringLiteral("Upgrades the tables of FOLDER as the program does at start and prints the\n"
                              "steps taken. Exit code 1 when the upgrade failed."),
               upgrade});
    table.add({QStringLiteral("ids"),
               {QStringLiteral("FOLDER")},
               {},
               QStringLiteral("recounts the identifier counters and prints them"),
               QStringLiteral("Sets each identifier counter of FOLDER's settings to the largest key stored\n"
                              "plus one, and prints the counters."),
               ids});
}

} // namespace cli
