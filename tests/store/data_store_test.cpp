/*
 * Tests the data-folder layer. DataStoreTest creates the register's tables and hands out
 * identifiers from counters in the INDEX section of the settings, recounting those counters from
 * the tables. It also writes and prunes the LOG history, drives the command-line tool and reads
 * distinct column values. To prove that two processes never share a number, it starts this same
 * test binary twice with --child and a helper name; takeIds and writeHistory run there and report
 * through stdout, stderr and the exit code. FoldersTest covers the choice between local, server
 * and save mode, finding table files whatever their case, and choosing the backup folder once.
 */
#include "../dbase/fixture.h"
#include "common/distinct_values.h"
#include "dbase/table_files.h"
#include "platform/clock.h"
#include "store/change_log.h"
#include "store/folders.h"
#include "store/identifiers.h"
#include "store/schema.h"
#include "store/schema_setup.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QProcess>

namespace {

// Child: takes identifiers as fast as it can and prints them.
int takeIds(const QStringList& args)
{
    // The child gets the folder as its first argument and uses it for both settings paths, as the
    // parent does when it reads the counter.
    const store::SettingsLocation where{args.at(0), args.at(0)};
    QTextStream out(stdout);
    for (int i = 0; i < 150; ++i) {
        QString error;
        // NextId returns 0 on failure, with the reason in error; the child then exits with code 1,
        // which fails the parent's exit-code check.
        const qint64 id = store::NextId(where, QStringLiteral("IDID"), &error);
        if (id == 0) {
            fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // One identifier per line, because the parent splits stdout on newlines.
        out << id << "\n";
    }
    return 0;
}
// Registered under the name the parent passes after --child.
ZAVOK_TEST_CHILD(takeIds, takeIds)

// Child: writes history lines, each its own transaction, as fast as it can.
int writeHistory(const QStringList& args)
{
    dbase::Database db;
    // Opens the data folder named by the first argument; the second argument is the user written
    // with each line.
    if (!db.open(args.at(0))) {
        fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 1;
    }
    const store::SettingsLocation where{args.at(0), args.at(0)};
    for (int i = 0; i < 100; ++i) {
        QString error;
        // Each call stands alone, with no transaction around it, so both children compete for the
        // history counter line by line.
        if (!store::WriteLog(db, where, args.at(1), QStringLiteral("Linia %1").arg(i), &error)) {
            fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
ZAVOK_TEST_CHILD(writeHistory, writeHistory)

} // namespace

// The register's tables, identifiers and history in a data folder.
class DataStoreTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyFolderGetsEveryTable()
    {
        fixture::Folder f;
        QStringList damaged;
        QString error;
        // In an empty folder every table is created and none is reported damaged.
        QVERIFY2(store::CreateDatabase(f.db, &damaged, &error), qPrintable(error));
        QVERIFY(damaged.isEmpty());
        QCOMPARE(f.db.tableNames().size(), 26);
        for (const store::TableDef& table : store::tableCatalogue()) {
            // Each table's file exists under its catalogue file name, with exactly the catalogue's
            // fields.
            QVERIFY2(QFileInfo::exists(f.path(table.fileName)), qPrintable(table.fileName));
            QCOMPARE(f.db.fields(table.name), table.fields);
        }
        QCOMPARE(f.db.fields("CAP4A").size(), 168);
    }

    void onlyMissingTablesAreCreated()
    {
        fixture::Folder f;
        // An existing table under another spelling keeps its rows.
        QVERIFY(f.db.createTable("VOLUME.DBF", store::tableLayout("VOLUME")));
        QVERIFY(f.db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT) VALUES (1, 'Sat')"));
        // A cap3.dbf whose bytes are not a table.
        QVERIFY(fixture::writeFile(f.path("cap3.dbf"), "damaged"));
        // The Database is refreshed after the folder changed outside it.
        QVERIFY(f.db.refresh());
        QStringList damaged;
        QString error;
        QVERIFY(store::CreateDatabase(f.db, &damaged, &error));
        // The broken file is reported once and left byte for byte as it was, and no Cap3.DBF is
        // made beside it, so 25 of the 26 tables exist.
        QCOMPARE(damaged.size(), 1);
        QVERIFY(damaged.first().contains("cap3.dbf"));
        QCOMPARE(fixture::readFile(f.path("cap3.dbf")), QByteArray("damaged"));
        QVERIFY(!QFileInfo::exists(f.path("Volume.DBF")));
        QCOMPARE(fixture::rows(f.db, "SELECT LOCALIT FROM VOLUME"), QStringList{"Sat"});
        QCOMPARE(f.db.tableNames().size(), 25);
        QVERIFY(!QFileInfo::exists(f.path("Cap3.DBF")));
    }

    void failureCreatesNothing()
    {
        fixture::Folder f;
        // A folder where the fifth table cannot be made.
        QVERIFY(QDir().mkpath(f.path("Cap2b.DBF")));
        QStringList damaged;
        QString error;
        // CreateDatabase fails as a whole: the error names the blocking path, and none of the
        // tables made before it remain, either as files or in the Database.
        QVERIFY(!store::CreateDatabase(f.db, &damaged, &error));
        QVERIFY2(error.contains("Cap2b.DBF"), qPrintable(error));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList());
        QCOMPARE(f.db.tableNames(), QStringList());
    }

    void identifierCounters()
    {
        QTemporaryDir dir;
        const store::SettingsLocation where{dir.path(), dir.path()};
        // PeekId shows the next value without taking it; in a fresh folder both calls give 1.
        QCOMPARE(store::PeekId(where, "IDVOL"), 1);
        QCOMPARE(store::NextId(where, "IDVOL"), 1);
        QCOMPARE(store::PeekIdText(where, "IDVOL"), QString("2"));
        // After SetNextId to 7, NextIdText takes 7 and the counter moves to 8, which is what
        // INDEX/IDID then holds.
        QVERIFY(store::SetNextId(where, "IDID", 7));
        QCOMPARE(store::NextIdText(where, "IDID"), QString("7"));
        QCOMPARE(store::PeekId(where, "IDID"), 8);
        // A stored 0 still yields 1 from NextId.
        QVERIFY(store::WriteIndexText(where, "IDADEV", "0"));
        QCOMPARE(store::NextId(where, "IDADEV"), 1);
        // Text that is not a number is refused.
        QVERIFY(!store::WriteIndexText(where, "IDADEV", "12a"));
        QCOMPARE(store::ReadSetting(where, "INDEX", "IDID"), QString("8"));
    }

    void twoProcessesNeverShareAnIdentifier()
    {
        QTemporaryDir dir;
        QList<QProcess*> children;
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            // Both children start at once on the same folder, and each takes 150 identifiers.
            p->start(QCoreApplication::applicationFilePath(), {"--child", "takeIds", dir.path()});
            children << p;
        }
        QList<qint64> ids;
        for (QProcess* p : children) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            // The split leaves an empty piece after the last newline, and that piece is skipped.
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                if (!line.isEmpty()) {
                    ids << line.toLongLong();
                }
            }
        }
        // 2 × 150 = 300 identifiers, all different, and the counter ends at 301.
        QCOMPARE(ids.size(), 300);
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 300);
        QCOMPARE(store::PeekId({dir.path(), dir.path()}, "IDID"), 301);
    }

    void recountAfterDeletingTheHighestHousehold()
    {
        fixture::Folder f;
        QStringList damaged;
        QString error;
        QVERIFY(store::CreateDatabase(f.db, &damaged, &error));
        const store::SettingsLocation where{f.dir.path(), f.dir.path()};
        // Households 4, 9 and 12 in volume 1; the IDID counter is pushed to 13, and then household
        // 12 is deleted.
        QVERIFY(
            f.db.exec("INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ) VALUES (4, 1, 1), (9, 1, 2), (12, 1, 3)"));
        QVERIFY(f.db.exec("INSERT INTO VOLUME (IDVOL) VALUES (1)"));
        QVERIFY(store::SetNextId(where, "IDID", 13));
        QVERIFY(f.db.exec("DELETE FROM IDENTIFICARE WHERE IDID = 12"));
        // ResetIdCounters sets each counter to one past the highest identifier in its table: IDID
        // becomes 9 + 1 = 10, lowered from 13; IDVOL becomes 1 + 1 = 2; IDADEV, with no rows,
        // becomes 1.
        QVERIFY2(store::ResetIdCounters(f.db, where, &error), qPrintable(error));
        QCOMPARE(store::PeekId(where, "IDID"), 10);
        QCOMPARE(store::PeekId(where, "IDVOL"), 2);
        QCOMPARE(store::PeekId(where, "IDADEV"), 1);
    }

    void changeHistory()
    {
        fixture::Folder f;
        QStringList damaged;
        QString error;
        QVERIFY(store::CreateDatabase(f.db, &damaged, &error));
        const store::SettingsLocation where{f.dir.path(), f.dir.path()};
        // The clock is fixed so that the line's date and time are known, and it is released right
        // after.
        platform::setNowForTesting(QDateTime(QDate(2012, 3, 4), QTime(9, 5, 7)));
        QVERIFY2(store::WriteLog(f.db, where, "CALCULATOR-PRIMARIE - ionescu", "Pornire Zavok 2010", &error),
                 qPrintable(error));
        platform::setNowForTesting({});
        // The first line gets IDLOG 1, and the user text is cut to its first 16 characters.
        QCOMPARE(fixture::rows(f.db, "SELECT IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR FROM LOG"),
                 QStringList{"1|2012-03-04|09:05:07|Pornire Zavok 2010|CALCULATOR-PRIMA"});
        // In a transaction that is rolled back the line goes too.
        QVERIFY(f.db.transaction());
        // WriteLog joins the caller's open transaction, so the rollback removes its line and the
        // count stays at 1.
        QVERIFY(store::WriteLog(f.db, where, "x", "Stergere Volumul 1"));
        QVERIFY(f.db.rollback());
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM LOG"), QStringList{"1"});
    }

    // Two processes writing history lines at once never share a number, and
    // numbering goes on from the settings counter.
    void twoProcessesNeverShareAHistoryNumber()
    {
        fixture::Folder f;
        QStringList damaged;
        QString error;
        QVERIFY(store::CreateDatabase(f.db, &damaged, &error));
        const store::SettingsLocation where{f.dir.path(), f.dir.path()};
        // History numbers start from the IDLOG counter, set here to 40.
        QVERIFY(store::SetNextId(where, "IDLOG", 40));
        QList<QProcess*> children;
        for (const char* user : {"a", "b"}) {
            auto* p = new QProcess(this);
            // The children's error output goes straight to the test's own, so a failing WriteLog
            // shows its reason.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {"--child", "writeHistory", f.dir.path(), user});
            children << p;
        }
        for (QProcess* p : children) {
            QVERIFY(p->waitForFinished(120000));
            QCOMPARE(p->exitCode(), 0);
        }
        // 200 lines from 2 × 100, all numbers different, running from 40 to 40 + 199 = 239 with no
        // gaps.
        QCOMPARE(
            fixture::rows(f.db, "SELECT COUNT(*), COUNT(DISTINCT IDLOG), MIN(IDLOG), MAX(IDLOG) FROM LOG"),
            QStringList{"200|200|40|239"});
        // Each process's lines in the order it wrote them.
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM LOG A JOIN LOG B ON A.UTILIZATOR = B.UTILIZATOR "
                                     "AND A.IDLOG < B.IDLOG AND CAST(SUBSTR(A.ACTIUNE, 7) AS INTEGER) > "
                                     "CAST(SUBSTR(B.ACTIUNE, 7) AS INTEGER)"),
                 QStringList{"0"});
    }

    void pruning_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("firstId");
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("lowestKept");
        // At 999 lines, and at exactly 1000, nothing is removed. With 1200 lines numbered 501 to
        // 1700, the lines kept run from 1700 − 1000 = 700 upward: 1001 of them.
        QTest::newRow("999 lines stay") << 999 << 1 << 999 << 1;
        QTest::newRow("1000 lines, last 1500") << 1000 << 501 << 1000 << 501;
        QTest::newRow("1200 lines, last 1700") << 1200 << 501 << 1001 << 700;
    }

    void pruning()
    {
        QFETCH(int, lines);
        QFETCH(int, firstId);
        QFETCH(int, kept);
        QFETCH(int, lowestKept);
        fixture::Folder f;
        QVERIFY(f.db.createTable("LOG", store::tableLayout("LOG")));
        QVERIFY(f.db.transaction());
        for (int i = 0; i < lines; ++i) {
            QVERIFY(f.db.exec("INSERT INTO LOG (IDLOG, ACTIUNE) VALUES (?, 'x')", {firstId + i}));
        }
        QVERIFY(f.db.commit());
        QString error;
        QVERIFY2(store::PruneLog(f.db, &error), qPrintable(error));
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*), MIN(IDLOG) FROM LOG"),
                 QStringList{QStringLiteral("%1|%2").arg(kept).arg(lowestKept)});
    }

    void commandLine()
    {
        QTemporaryDir dir;
        QProcess init;
        // ZAVOK_CLI is the path of the command-line tool; its init prints one created line per
        // table, 26 in all.
        init.start(ZAVOK_CLI, {"init", dir.path()});
        QVERIFY(init.waitForFinished(30000));
        QCOMPARE(init.exitCode(), 0);
        QCOMPARE(init.readAllStandardOutput().count("created\t"), 26);
        QVERIFY(QFileInfo::exists(dir.filePath("Cap4a.DBF")));
        {
            dbase::Database db;
            QVERIFY(db.open(dir.path()));
            QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL) VALUES (41)"));
        }
        QProcess ids;
        ids.start(ZAVOK_CLI, {"ids", dir.path()});
        QVERIFY(ids.waitForFinished(30000));
        QCOMPARE(ids.exitCode(), 0);
        // IDVOL is one past the highest stored value of 41, and IDID starts at 1 because its table
        // is empty.
        QVERIFY(ids.readAllStandardOutput().startsWith("IDVOL\t42\nIDID\t1\n"));
        QProcess upgrade;
        upgrade.start(ZAVOK_CLI, {"upgrade", dir.path()});
        QVERIFY(upgrade.waitForFinished(30000));
        QCOMPARE(upgrade.exitCode(), 0);
        // Carriage returns are removed, so the trace compares the same whatever line ending the
        // tool writes.
        const QString trace = QString::fromUtf8(upgrade.readAllStandardOutput()).remove(u'\r');
        QVERIFY2(trace.startsWith("Start Upgrade.\nUpgrade pas 1.\n") && trace.endsWith("Iesire UpGrade.\n"),
                 qPrintable(trace));
    }

    void distinctValues()
    {
        fixture::Folder f;
        // The table is made as Volume and queried as VOLUME.
        QVERIFY(f.db.createTable("Volume", store::tableLayout("VOLUME")));
        QVERIFY(f.db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA) VALUES (1, 'Vale', 1), (2, 'Deal', 1), "
                          "(3, 'Vale', 2), (4, NULL, 1), (5, '  ', 1), (6, 'Cot', 3)"));
        // NULL and blank-only values are left out, duplicates merge into one, and the result is
        // sorted.
        QCOMPARE(common::DistinctValues(f.db, "VOLUME", "LOCALIT"), QStringList({"Cot", "Deal", "Vale"}));
        // An optional condition with bound values narrows the rows: TIPRA = 1 drops Cot.
        QCOMPARE(common::DistinctValues(f.db, "VOLUME", "LOCALIT", "TIPRA = ?", {1}),
                 QStringList({"Deal", "Vale"}));
    }
};

// Where the program works: local, on a server folder, or in a save.
class FoldersTest : public QObject
{
    Q_OBJECT

    static void makeTables(const QString& folder, int count)
    {
        QDir().mkpath(folder);
        const QList<store::TableDef>& tables = store::tableCatalogue();
        for (int i = 0; i < count; ++i) {
            // Spellings of a folder copied from Windows.
            const QString name = i % 2 ? tables[i].fileName.toUpper() : tables[i].fileName;
            QVERIFY(dbase::createTableFile(QDir(folder).filePath(name), tables[i].fields, nullptr));
        }
    }

private Q_SLOTS:
    void modes()
    {
        QTemporaryDir root;
        const QString program = root.filePath("prog");
        const QString machine = root.filePath("machine");
        const QString temp = root.filePath("temp");
        QDir().mkpath(machine);
        const store::SettingsLocation machineOnly{{}, machine};

        // With no server setting the mode is local, and program/Data is created.
        store::ModeDecision d = store::DecideWorkMode(program, machine, temp, {});
        QCOMPARE(d.folders.mode, store::WorkMode::Local);
        QCOMPARE(d.folders.dataDir, program + "/Data");
        QVERIFY(QFileInfo(d.folders.dataDir).isDir());

        const QString server = root.filePath("server");
        // A server folder one table short.
        makeTables(server, 25);
        QVERIFY(store::WriteMachineSetting(machineOnly, "SERVER", server));
        d = store::DecideWorkMode(program, machine, temp, {});
        QCOMPARE(d.folders.mode, store::WorkMode::Local);
        // The server is refused, but the setting stays, so adding the last table below is enough
        // for the next decision to take it.
        QVERIFY(d.serverRefused);
        QCOMPARE(d.refusedServer, server);
        QCOMPARE(store::ReadMachineSetting(machineOnly, "SERVER"), server);

        // at(25) is the 26th and last table of the catalogue.
        const store::TableDef& last = store::tableCatalogue().at(25);
        QVERIFY(dbase::createTableFile(QDir(server).filePath(last.fileName), last.fields, nullptr));
        QVERIFY(store::HasAllTables(server));
        d = store::DecideWorkMode(program, machine, temp, {});
        QCOMPARE(d.folders.mode, store::WorkMode::Server);
        // In server mode the local Data folder is still known through localDataDir.
        QCOMPARE(d.folders.dataDir, server);
        QCOMPARE(d.folders.localDataDir, program + "/Data");

        // An archive on the command line wins over the server.
        const QString archive = root.filePath("15032012_1.zvk");
        // The archive holds a single byte, so the choice of save mode here does not depend on its
        // contents.
        QVERIFY(fixture::writeFile(archive, "x"));
        QDir().mkpath(temp + "/DIR1");
        d = store::DecideWorkMode(program, machine, temp, archive);
        QCOMPARE(d.folders.mode, store::WorkMode::Save);
        QCOMPARE(d.folders.programDir, temp + "/DIR1");
        QCOMPARE(d.folders.dataDir, temp + "/DIR1/Data");
        QCOMPARE(d.folders.openedArchive, archive);
        // Another file is not an archive.
        d = store::DecideWorkMode(program, machine, temp, root.filePath("machine"));
        QCOMPARE(d.folders.mode, store::WorkMode::Server);
    }

    void tableFilesWithoutRegardToCase()
    {
        QTemporaryDir dir;
        makeTables(dir.path(), 3);
        // The lookup ignores case both ways: a lower-case name finds an upper-case file, and an
        // upper-case name finds a mixed-case one. A table that was never made gives an empty path.
        QCOMPARE(QFileInfo(store::FindTableFile(dir.path(), "identificare")).fileName(),
                 QString("IDENTIFICARE.DBF"));
        QCOMPARE(QFileInfo(store::FindTableFile(dir.path(), "VOLUME")).fileName(), QString("Volume.DBF"));
        QVERIFY(store::FindTableFile(dir.path(), "CAP7").isEmpty());
    }

    void backupFolderChosenOnce()
    {
        QTemporaryDir root;
        const store::SettingsLocation where{{}, root.filePath("machine")};
        QDir().mkpath(where.machineDir);
        // The first call makes the folder under the given root and stores its path in CALESALVARI.
        const QString folder = store::BackupFolder(where, root.path());
        QCOMPARE(folder, root.filePath("Salvari_Zavok2010"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(store::ReadMachineSetting(where, "CALESALVARI"), folder);
        // Once the setting holds the dash, the dash is returned as it is and no folder is chosen
        // again.
        QVERIFY(store::WriteMachineSetting(where, "CALESALVARI", "-"));
        QCOMPARE(store::BackupFolder(where, root.path()), QString("-"));
    }
};

ZAVOK_TEST(DataStoreTest)
ZAVOK_TEST(FoldersTest)
#include "data_store_test.moc"
