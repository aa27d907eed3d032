/*
 * Tests shell::Startup's start-up steps and the work done at exit, without windows, inside a fresh
 * temporary folder tree. init() creates the tree before each test, points XDG_DATA_HOME into it
 * and prepares the home, machine and temp folders; cleanup() drops the test clock, the Startup and
 * the shared ProcessState. Tests fix the date with platform::setNowForTesting to drive the weekly
 * pack. They read back the settings Startup writes and follow its trace in Log.txt. They also
 * cover updaters, damaged tables, exit backups and the removal of temporary files.
 */
#include "dbase/database.h"
#include "dbase/dbf_table.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "store/process_state.h"
#include "store/settings.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

using testing::readFile;
using testing::writeFile;

// A progress sink that discards everything but counts step() calls. The count keeps growing across
// prepareData calls on the same object.
class NoProgress : public shell::StartupProgress
{
public:
    void setStepText(const QString&) override {}
    void setMaximum(int) override {}
    void setValue(int) override {}
    void step() override { ++steps; }
    void begin(const QString&, int) override {}
    void advance(int) override {}
    void end() override {}
    int steps = 0;
};

// Reads Log.txt from programDir as Latin-1 lines split on CRLF. A missing file gives an empty
// list.
QStringList traceLines(const QString& programDir)
{
    QFile file(QDir(programDir).filePath("Log.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

} // namespace

// The start-up steps and the work at exit, without windows.
class StartupTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // A new temporary folder for each test, so no test sees another's settings or files.
        QVERIFY(m_dir.emplace().isValid());
        // Anything placed under XDG_DATA_HOME lands in the test's own folder.
        qputenv("XDG_DATA_HOME", m_dir->filePath("xdg").toUtf8());
        // The program path given here is what a pending updater receives as its first argument.
        m_startup.emplace(m_state, m_dir->filePath("bin/zavok2010"));
        m_startup->prepareFolders(home(), m_dir->filePath("machine"), m_dir->filePath("temp"));
    }

    void cleanup()
    {
        platform::setNowForTesting({});
        // The Startup goes before the state it was built with, and the state is then replaced by a
        // default one.
        m_startup.reset();
        m_state = {};
    }

    void versionTexts()
    {
        QCOMPARE(shell::VersionText(), QString("1.0138"));
        QCOMPARE(shell::SplashVersionText(), QString("ver. 1.0138"));
        QCOMPARE(shell::MainWindowCaption(), QString("Zavok2010 Complet  ver.1.0138"));
        const store::SettingsLocation where = m_state.settings();
        QCOMPARE(store::ReadMachineSetting(where, "VER"), QString("1.0138"));
        QCOMPARE(store::ReadMachineSetting(where, "CALE"), QDir::toNativeSeparators(home()));
        // The version is also kept as a number, the digits of 1.0138 without the dot.
        QCOMPARE(store::ReadSettingNumber(where, "43", "VER"), qint64(10138));
    }

    void weeksSinceDayZero_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("weeks");
        // Weeks count whole 7-day spans from 1899-12-30, so days 0 to 6 are week 0 and day 7,
        // 1900-01-06, starts week 1.
        QTest::newRow("day zero") << QDate(1899, 12, 30) << qint64(0);
        QTest::newRow("sixth day") << QDate(1900, 1, 5) << qint64(0);
        QTest::newRow("seventh day") << QDate(1900, 1, 6) << qint64(1);
        // Day 45292 of the count.
        QTest::newRow("2024") << QDate(2024, 1, 1) << qint64(6470);
    }

    void weeksSinceDayZero()
    {
        QFETCH(QDate, day);
        QFETCH(qint64, weeks);
        QCOMPARE(shell::WeeksSinceDayZero(day), weeks);
    }

    void updateCheckParameters_data()
    {
        QTest::addColumn<QString>("county");
        QTest::addColumn<QString>("council");
        QTest::addColumn<QString>("text");
        // With nothing set, the county is empty (hence the two spaces) and the council is replaced
        // by a fixed placeholder in quotes.
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << "43 1.0138  \"nespecificata\"";
        QTest::newRow("council set") << "3"
                                     << "SAT NOU"
                                     << "43 1.0138 3 \"SAT NOU\"";
    }

    void updateCheckParameters()
    {
        QFETCH(QString, county);
        QFETCH(QString, council);
        QFETCH(QString, text);
        const store::SettingsLocation where = m_state.settings();
        if (!county.isEmpty()) {
            QVERIFY(store::WriteSetting(where, "CONST", "JUDET", county));
            QVERIFY(store::WriteSetting(where, "CONST", "COMUNA", council));
        }
        const QStringList arguments = shell::UpdateCheckArguments(where);
        // The parameter text is built from exactly four arguments.
        QCOMPARE(arguments.size(), 4);
        QCOMPARE(shell::UpdateCheckParameterText(arguments), text);
    }

    void pendingUpdaterRunsOnceThenGoes()
    {
        const QString updater = QDir(home()).filePath(shell::kUpdaterFile);
        const QString ran = m_dir->filePath("ran.txt");
        // The updater script writes its first argument to ran.txt, which shows it ran and with
        // what.
        QVERIFY(writeFile(updater, QString("#!/bin/sh\necho \"$1\" > '%1'\n").arg(ran).toUtf8()));
        QVERIFY(QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner));

        // Returns true when it starts the updater, and records UPGRADE as DA.
        QVERIFY(m_startup->applyPendingUpdate());
        QCOMPARE(store::ReadMachineSetting(m_state.settings(), "UPGRADE"), QString("DA"));
        // The script runs on its own, so the check waits until the file has content.
        QTRY_VERIFY(QFileInfo(ran).size() > 0);
        QFile out(ran);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QCOMPARE(out.readAll().trimmed(), m_dir->filePath("bin/zavok2010").toUtf8());

        // The start after the update.
        QVERIFY(!m_startup->applyPendingUpdate());
        QVERIFY(!QFileInfo::exists(updater));
        QCOMPARE(store::ReadMachineSetting(m_state.settings(), "UPGRADE"), QString("NU"));
    }

    void updaterThatCannotRunIsPassedOver()
    {
        const QString updater = QDir(home()).filePath(shell::kUpdaterFile);
        // A non-executable file is not run, is not treated as an update, and leaves UPGRADE unset.
        QVERIFY(writeFile(updater, "not a program"));
        QVERIFY(!m_startup->applyPendingUpdate());
        QVERIFY(store::ReadMachineSetting(m_state.settings(), "UPGRADE").isEmpty());
    }

    void packsOncePerWeek()
    {
        // 2026-03-02 is day 46083 of the count, in week 6583, so LASTPACK becomes 65830000.
        platform::setNowForTesting(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        dbase::Database db;
        NoProgress progress;
        shell::StartupFailure failure;
        QVERIFY2(m_startup->prepareData(db, progress, &failure), qPrintable(failure.message()));
        const store::SettingsLocation where = m_state.settings();
        const qint64 week = shell::WeeksSinceDayZero(QDate(2026, 3, 2));
        QCOMPARE(store::ReadSettingNumber(where, "CONST", "LASTPACK"), week * 10000);
        // Each full prepareData run counts 26 steps here, so the second run brings the total to
        // 52.
        QCOMPARE(progress.steps, 26);

        const QString volume = db.tableFile("VOLUME");
        const qint64 empty = QFileInfo(volume).size();
        // Inserting and then deleting leaves the deleted record in the table file, which makes it
        // larger than the freshly packed file.
        const auto deleteARow = [&db] {
            QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT) VALUES (1, 'Sat')"));
            QVERIFY(db.exec("DELETE FROM VOLUME"));
        };
        deleteARow();
        QVERIFY(QFileInfo(volume).size() > empty);

        // Later the same week: the deleted row stays.
        platform::setNowForTesting(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
        QVERIFY(m_startup->prepareData(db, progress, &failure));
        QVERIFY(QFileInfo(db.tableFile("VOLUME")).size() > empty);
        QCOMPARE(progress.steps, 52);

        // The next week: packed.
        platform::setNowForTesting(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
        QVERIFY(m_startup->prepareData(db, progress, &failure));
        QCOMPARE(QFileInfo(db.tableFile("VOLUME")).size(), empty);
        QCOMPARE(store::ReadSettingNumber(where, "CONST", "LASTPACK"), (week + 1) * 10000);
    }

    void serverDataIsNotPackedPrunedOrRecounted()
    {
        dbase::Database db;
        NoProgress progress;
        shell::StartupFailure failure;
        QVERIFY(m_startup->prepareData(db, progress, &failure));
        db.close();
        // The first, local start creates the Data folder. It is then moved out to act as the
        // server folder.
        const QString server = m_dir->filePath("server");
        QVERIFY(QDir(home()).rename("Data", server));
        QVERIFY(store::WriteMachineSetting(m_state.settings(), "SERVER", server));

        // Folders are prepared again so that decideWorkMode sees the SERVER setting.
        m_startup->prepareFolders(home(), m_dir->filePath("machine"), m_dir->filePath("temp"));
        QCOMPARE(m_startup->decideWorkMode({}).folders.mode, store::WorkMode::Server);
        QVERIFY(m_startup->prepareData(db, progress, &failure));
        QCOMPARE(traceLines(home()).last(), QString("Fac Pack."));
        QCOMPARE(progress.steps, 26);
        QCOMPARE(m_startup->statusText(), "Lucru in retea: " + QDir::toNativeSeparators(server));
    }

    void damagedTableIsReportedAtEveryStart_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not a table") << "Cap3.DBF" << false << "Cap3.DBF";
        // Found before only by the weekly pack, which the week's first start
        // counted as done all the same.
        QTest::newRow("records missing") << "Volume.DBF" << true << "antetul numara 9 inregistrari";
    }

    void damagedTableIsReportedAtEveryStart()
    {
        QFETCH(QString, table);
        QFETCH(bool, opens);
        QFETCH(QString, problem);
        dbase::Database db;
        NoProgress progress;
        shell::StartupFailure failure;
        platform::setNowForTesting(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(m_startup->prepareData(db, progress, &failure));
        const qint64 packed = store::ReadSettingNumber(m_state.settings(), "CONST", "LASTPACK");
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT) VALUES (1, 'Sat')"));
        db.close();
        const QString path = QDir(home()).filePath("Data/" + table);
        // Either the file is replaced by text that is no table at all, or byte 4, the low byte of
        // the dBASE header's record count, is set to 9 while the file holds one record.
        QByteArray bytes = opens ? readFile(path) : QByteArray("damaged");
        if (opens) {
            bytes[4] = 9;
        }
        QVERIFY(writeFile(path, bytes));

        // The next week, and again the same week.
        for (const QDate day : {QDate(2026, 3, 9), QDate(2026, 3, 10)}) {
            platform::setNowForTesting(QDateTime(day, QTime(9, 0)));
            QVERIFY2(m_startup->prepareData(db, progress, &failure), qPrintable(failure.message()));
            QCOMPARE(m_state.damagedTables.size(), 1);
            QVERIFY2(m_state.damagedTables.first().contains(problem),
                     qPrintable(m_state.damagedTables.first()));
            QVERIFY(m_state.damagedTables.first().contains(table));
            QCOMPARE(traceLines(home()).last(), QString("Creaza Volume."));
            QVERIFY(
                shell::DamagedTablesMessage(m_state.damagedTables).contains(m_state.damagedTables.first()));
            QVERIFY(m_startup->statusText().endsWith("Tabele deteriorate!"));
        }
        // Nothing packed, recounted or written.
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(store::ReadSettingNumber(m_state.settings(), "CONST", "LASTPACK"), packed);

        // Mended: the start goes through again.
        QVERIFY(QFile::remove(path));
        QVERIFY(m_startup->prepareData(db, progress, &failure));
        QVERIFY(m_state.damagedTables.isEmpty());
        QVERIFY(m_startup->statusText() == "Lucru local.");
    }

    void failedPackIsTriedAgain()
    {
        dbase::Database db;
        NoProgress progress;
        shell::StartupFailure failure;
        platform::setNowForTesting(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(m_startup->prepareData(db, progress, &failure));
        const qint64 packed = store::ReadSettingNumber(m_state.settings(), "CONST", "LASTPACK");
        const QString volume = db.tableFile("VOLUME");
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT) VALUES (1, 'Sat')"));
        QVERIFY(db.exec("DELETE FROM VOLUME"));
        const qint64 unpacked = QFileInfo(volume).size();

        // Another program writes into the table all through the pack.
        platform::setNowForTesting(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
        {
            QFile holder(volume);
            QVERIFY(holder.open(QIODevice::ReadWrite));
            // A second handle holds an exclusive lock on the table's write-lock byte for this
            // whole block, so the pack cannot take it.
            QVERIFY(platform::lockRange(holder.handle(), dbase::lock_bytes::Write, 1,
                                        platform::LockKind::Exclusive, 0));
            // The failure is reported at the LASTPACK step, and LASTPACK keeps its old week so the
            // pack stays due.
            QVERIFY(!m_startup->prepareData(db, progress, &failure));
            QCOMPARE(failure.step, QString("Read LASTPACK."));
            QCOMPARE(store::ReadSettingNumber(m_state.settings(), "CONST", "LASTPACK"), packed);
        }
        // Closing the holder at the end of the block releases the lock, so this start packs the
        // table and moves LASTPACK forward.
        QVERIFY(m_startup->prepareData(db, progress, &failure));
        QVERIFY(QFileInfo(volume).size() < unpacked);
        QVERIFY(store::ReadSettingNumber(m_state.settings(), "CONST", "LASTPACK") > packed);
    }

    void whoHasTheFolderOpen_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<QString>("text");
        // The message uses \r as its line break. With user and machine empty, the part naming them
        // is left out.
        QTest::newRow("known") << "ion"
                               << "PRIMARIE-2"
                               << "Programul este deja deschis de ion pe calculatorul PRIMARIE-2\rin "
                                  "/opt/zavok !\rPorniti-l din nou dupa ce a fost inchis acolo.";
        QTest::newRow("unknown") << ""
                                 << ""
                                 << "Programul este deja deschis\rin /opt/zavok !\rPorniti-l din nou dupa ce "
                                    "a fost inchis acolo.";
    }

    void whoHasTheFolderOpen()
    {
        QFETCH(QString, user);
        QFETCH(QString, machine);
        QFETCH(QString, text);
        QCOMPARE(shell::AlreadyOpenMessage("/opt/zavok", user, machine), text);
    }

    void exitBackupTakesTheFirstFreeNumber()
    {
        const QString folder = m_dir->filePath("backups");
        const QDate day(2026, 12, 12);
        // Backups are named day, month and four-digit year, then _N.zvk with the lowest unused N.
        // With 0 and 2 taken, the next is 1.
        QCOMPARE(shell::ExitBackupName(folder, day), folder + "/12122026_0.zvk");
        QVERIFY(writeFile(folder + "/12122026_0.zvk", "x"));
        QVERIFY(writeFile(folder + "/12122026_2.zvk", "x"));
        QCOMPARE(shell::ExitBackupName(folder, day), folder + "/12122026_1.zvk");
    }

    void failedSaveKeepsTheArchive()
    {
        // A file of the data folder that cannot be read stops the save; the
        // archive it would replace stays.
        QVERIFY(QFile::link(m_dir->filePath("nowhere/file"), m_state.folders.dataDir + "/Legat.dbf"));
        const QString archive = m_dir->filePath("Salvare.zvk");
        QVERIFY(writeFile(archive, "old archive"));
        QCOMPARE(shell::MakeExitBackup(m_state.folders, archive, {}), shell::ExitBackupStatus::NoStaging);
        QFile kept(archive);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old archive"));
    }

    void onlyTheFolderOfASaveIsRemoved_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("removed");
        // Removal needs both Save mode and a DIR-named folder inside the temp folder. The other
        // rows each break one of these.
        QTest::newRow("save in DIR3") << "temp/DIR3" << true << true;
        QTest::newRow("local work") << "temp/DIR3" << false << false;
        QTest::newRow("DIR1 elsewhere") << "other/DIR1" << true << false;
        QTest::newRow("not a DIR folder") << "temp/Data" << true << false;
    }

    void onlyTheFolderOfASaveIsRemoved()
    {
        QFETCH(QString, folder);
        QFETCH(bool, save);
        QFETCH(bool, removed);
        store::Folders f = m_state.folders;
        f.programDir = m_dir->filePath(folder);
        f.mode = save ? store::WorkMode::Save : store::WorkMode::Local;
        QVERIFY(writeFile(f.programDir + "/Data/Volume.dbf", "x"));
        QCOMPARE(shell::RemoveSaveFolder(f), removed);
        QCOMPARE(QFileInfo::exists(f.programDir), !removed);
    }

    void cleanUpTouchesOnlyTheProgramsOwnFiles()
    {
        const QString temp = m_dir->filePath("temp");
        // The TmpZavok and PLM<number> folders belong to the program; Other and keep.txt do not.
        for (const char* file :
             {"TmpZavok/TmpSv0.sav", "PLM0/Cap1.dbf", "PLM100/x", "PLM7/x", "Other/keep", "keep.txt"}) {
            QVERIFY(writeFile(temp + "/" + file, "x"));
        }
        const QString written = QDir(home()).filePath("Pop1.pdf");
        const QString users = QDir(home()).filePath("Manual.pdf");
        QVERIFY(writeFile(written, "x"));
        QVERIFY(writeFile(users, "x"));
        // Only files recorded in writtenOut are deleted from the home folder. Manual.pdf is not
        // recorded and stays.
        m_state.writtenOut << written;

        shell::CleanUpAtExit(m_state);
        for (const char* gone : {"TmpZavok", "PLM0", "PLM100", "PLM7"}) {
            QVERIFY2(!QFileInfo::exists(temp + "/" + gone), gone);
        }
        QVERIFY(QFileInfo::exists(temp + "/Other/keep"));
        QVERIFY(QFileInfo::exists(temp + "/keep.txt"));
        QVERIFY(!QFileInfo::exists(written));
        QVERIFY(QFileInfo::exists(users));
        // The last two trace lines are the clean-up's own entries.
        QCOMPARE(traceLines(home()).mid(traceLines(home()).size() - 2),
                 QStringList({"Sterg temporarele.", "Form21.DelDir(Dir_Win + \\Temp\\TmpZavok)"}));
    }

private:
    QString home() const { return m_dir->filePath("home"); }

    // Optional so that init() can build a new temporary folder for each test.
    std::optional<QTemporaryDir> m_dir;
    store::ProcessState m_state;
    // Built in init() after the folders exist, and destroyed in cleanup() before the state is
    // reset.
    std::optional<shell::Startup> m_startup;
};

ZAVOK_TEST(StartupTest)
#include "startup_test.moc"
