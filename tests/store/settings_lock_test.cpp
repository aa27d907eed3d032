/*
 * Tests that every writer of the shared and per-machine settings files goes through the settings
 * lock, a lock on the first byte of a lock file beside each settings file. It also checks that
 * identifier counters taken by NextId stay unique while several processes work at once. init
 * builds a fresh folder with a settings file, a machine folder with its own settings, and three
 * tables that counters are recounted from. ForeignLock holds the lock through a separate handle.
 * Child processes started from this test binary with --child run takeCounters and
 * writeOtherSettings in parallel. The ZAVOK_CLI program is started with "ids" to check that it
 * refuses, or waits, while the lock is held.
 */
#include "../dbase/fixture.h"
#include "platform/file_ops.h"
#include "store/admin_settings.h"
#include "store/identifiers.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/settings_lock.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <optional>

namespace {

// IDID=12 is what write() expects NextId to hand out; IDVOL=3 is the counter that
// recountReadsTheTablesUnderTheLock changes; [IMPORT] gives EraseSettingSection a section to
// remove.
const QByteArray kSettings = "[CONST]\r\nCOMUNA=DEALU\r\nANUL=1\r\n[INDEX]\r\nIDVOL=3\r\nIDID=12\r\n"
                             "IDADEV=2\r\n[IMPORT]\r\nVOL=3\r\n";

// Another machine's writer in the middle of its work: the lock file taken
// through a handle of its own.
class ForeignLock
{
public:
    explicit ForeignLock(const QString& lockFile) : m_file(lockFile)
    {
        // m_held is true only if the file opens and the exclusive lock on byte 0, length 1, is
        // granted.
        m_held = m_file.open(QIODevice::ReadWrite) &&
                 platform::lockRange(m_file.handle(), 0, 1, platform::LockKind::Exclusive, 0);
    }
    ~ForeignLock() { release(); }
    bool held() const { return m_held; }
    // Unlocks only while held, so an early explicit release followed by the destructor unlocks
    // once.
    void release()
    {
        if (m_held) {
            platform::unlockRange(m_file.handle(), 0, 1);
            m_held = false;
        }
    }

private:
    QFile m_file;
    bool m_held = false;
};

// Child: takes identifiers and prints them, one a line.
int takeCounters(const QStringList& args)
{
    // The one folder argument serves as both the settings folder and the machine folder.
    const store::SettingsLocation where{args.at(0), args.at(0)};
    const int count = args.at(1).toInt();
    QTextStream out(stdout);
    for (int i = 0; i < count; ++i) {
        QString error;
        const qint64 id = store::NextId(where, QStringLiteral("IDID"), &error);
        // 0 means failure; the message goes to stderr and exit code 1, both of which the parent
        // checks.
        if (id == 0) {
            fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // One id per line, which the parent splits and parses.
        out << id << "\n";
    }
    return 0;
}
ZAVOK_TEST_CHILD(takeCounters, takeCounters)

// Child: writes the other settings the way the program does (the
// administration dialog's save, the year at exit, the end of an import) until
// the file "stop" appears; prints how many rounds it made.
int writeOtherSettings(const QStringList& args)
{
    const store::SettingsLocation where{args.at(0), args.at(0)};
    const QString stop = QDir(args.at(0)).filePath(QStringLiteral("stop"));
    int rounds = 0;
    // Checks for the stop file before each round; rounds ends as the number of rounds completed.
    for (; !QFileInfo::exists(stop); ++rounds) {
        store::AdminFields fields;
        fields.comuna = QStringLiteral("DEALU %1").arg(rounds);
        QString error;
        // Four kinds of write in sequence each round; the first failure ends the child with code
        // 1.
        if (!store::StoreAdminFields(where, &fields, &error) ||
            !store::WriteSettingNumber(where, QStringLiteral("CONST"), QStringLiteral("ANUL"),
                                       (rounds % 5) * 10000, &error) ||
            !store::WriteSetting(where, QStringLiteral("IMPORT"), QStringLiteral("VOL"),
                                 QString::number(rounds), &error) ||
            !store::EraseSettingSection(where, QStringLiteral("IMPORT"), &error)) {
            fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    QTextStream(stdout) << rounds << "\n";
    return 0;
}
ZAVOK_TEST_CHILD(writeOtherSettings, writeOtherSettings)

// Whether the process has the file open: it waits for the lock on it.
bool hasOpen(qint64 pid, const QString& file)
{
    // On Linux each entry in /proc/<pid>/fd is a link to a file the process has open.
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == file) {
            return true;
        }
    }
    // Also false when the process's fd folder cannot be read, as after it has exited.
    return false;
}

} // namespace

// Every write of a settings file under the one lock, and the identifier
// counters that depend on it.
class SettingsLockTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // emplace replaces the previous test's folder.
        m_folder.emplace();
        // The machine folder is a subfolder of the shared one.
        m_where = {m_folder->dir.path(), m_folder->path("machine")};
        QVERIFY(QDir().mkpath(m_where.machineDir));
        QVERIFY(fixture::writeFile(m_where.settingsFile(), kSettings));
        // The tables the counters are recounted from; volumes 2 and 40.
        for (const char* table : {"VOLUME", "IDENTIFICARE", "ADEVERINTE"}) {
            // tableLayout gives each table the schema's columns, the same layout the program uses.
            QVERIFY(m_folder->db.createTable(table, store::tableLayout(table)));
        }
        // The volume table holds only 2 and 40, while the file's counter says 3.
        QVERIFY(m_folder->db.exec("INSERT INTO VOLUME (IDVOL) VALUES (2), (40)"));
        // An empty SERVER key gives WriteMachineSetting something to change.
        QVERIFY(fixture::writeFile(m_where.machineSettingsFile(), "[43]\r\nSERVER=\r\n"));
    }

    void cleanup()
    {
        // Resets the lock wait set by noWriteWithoutTheLock, so later tests do not keep the short
        // wait.
        store::SetSettingsLockWaitForTesting(0);
        m_folder.reset();
    }

    void lockFilesBesideTheirSettings()
    {
        // Each settings file has its lock file in its own folder: the shared one beside the shared
        // file, PLM.lck in the machine folder.
        QCOMPARE(store::SettingsLock::lockFileOf(m_where.settingsFile()), m_folder->path("Zavok2010.lck"));
        QCOMPARE(store::SettingsLock::lockFileOf(m_where.machineSettingsFile()),
                 m_where.machineDir + "/PLM.lck");
    }

    void noWriteWithoutTheLock_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("machine");
        // machine false means the writer targets the shared settings file.
        QTest::newRow("NextId") << "NextId" << false;
        QTest::newRow("SetNextId") << "SetNextId" << false;
        QTest::newRow("WriteIndexText") << "WriteIndexText" << false;
        QTest::newRow("ResetIdCounters") << "ResetIdCounters" << false;
        QTest::newRow("administration save") << "StoreAdminFields" << false;
        QTest::newRow("year at exit") << "WriteSettingNumber" << false;
        QTest::newRow("WriteSetting") << "WriteSetting" << false;
        QTest::newRow("end of an import") << "EraseSettingSection" << false;
        QTest::newRow("machine settings") << "WriteMachineSetting" << true;
    }

    void noWriteWithoutTheLock()
    {
        QFETCH(QString, writer);
        QFETCH(bool, machine);
        const QString file = machine ? m_where.machineSettingsFile() : m_where.settingsFile();
        const QByteArray before = fixture::readFile(file);
        // Shortens the wait for the lock so the refused write fails quickly.
        store::SetSettingsLockWaitForTesting(200);
        ForeignLock other(store::SettingsLock::lockFileOf(file));
        // Checked so a lock that was never taken cannot make the test pass for the wrong reason.
        QVERIFY(other.held());

        QString error;
        // Each writer must fail while the byte is held elsewhere, name the file in its message,
        // and leave the file's bytes as before.
        QVERIFY(!write(writer, &error));
        QVERIFY2(error.contains(QFileInfo(file).fileName()) && error.contains("alt utilizator"),
                 qPrintable(error));
        QCOMPARE(fixture::readFile(file), before);

        // Once the other writer is done, the same write goes through.
        other.release();
        error.clear();
        // The same call now succeeds, which shows the earlier failure came from the lock and not
        // from the arguments.
        QVERIFY2(write(writer, &error), qPrintable(error));
        // Each writer on the list changes the file, so success can be seen on disk.
        QVERIFY(fixture::readFile(file) != before);
    }

    void countersSurviveOtherSettingsWrites()
    {
        const QString dir = m_folder->dir.path();
        // With no settings file the takers start from no stored counter; the checks below demand
        // ids 1 to 300 exactly.
        QVERIFY(QFile::remove(m_where.settingsFile()));
        const int perTaker = 150;
        QList<QProcess*> takers;
        // Two takers draw 150 ids each at the same time, while the writer child runs alongside.
        for (int i = 0; i < 2; ++i) {
            auto* p = new QProcess(this);
            p->start(QCoreApplication::applicationFilePath(),
                     {"--child", "takeCounters", dir, QString::number(perTaker)});
            takers << p;
        }
        QProcess writer;
        // The writer keeps going until the stop file appears, which happens only after both takers
        // finish, so every id was taken while other writes were under way.
        writer.start(QCoreApplication::applicationFilePath(), {"--child", "writeOtherSettings", dir});
        QList<qint64> ids;
        for (QProcess* p : takers) {
            QVERIFY(p->waitForFinished(120000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            // Splitting on '\n' leaves an empty last piece, which is skipped.
            for (const QByteArray& line : p->readAllStandardOutput().split('\n')) {
                if (!line.isEmpty()) {
                    ids << line.toLongLong();
                }
            }
        }
        QVERIFY(fixture::writeFile(QDir(dir).filePath("stop"), {}));
        QVERIFY(writer.waitForFinished(60000));
        QVERIFY2(writer.exitCode() == 0, writer.readAllStandardError().constData());
        // At least one round must have completed, so the writer really did run.
        QVERIFY(writer.readAllStandardOutput().trimmed().toInt() > 0);

        // Every number once, none skipped, and the counter past the last.
        const QSet<qint64> distinct(ids.begin(), ids.end());
        QCOMPARE(distinct.size(), ids.size());
        QCOMPARE(ids.size(), 2 * perTaker);
        // 300 distinct ids with 300 the largest means none was skipped, and PeekId shows the
        // counter moved past the last one.
        QCOMPARE(*std::max_element(ids.begin(), ids.end()), 2 * perTaker);
        QCOMPARE(store::PeekId(m_where, "IDID"), 2 * perTaker + 1);
        // The writer's COMUNA survives as well, so the counter writes did not overwrite the other
        // settings.
        QVERIFY(store::ReadSetting(m_where, "CONST", "COMUNA").startsWith("DEALU "));
    }

    void commandLineRefusesWhileTheCountersAreLocked()
    {
        ForeignLock other(m_folder->path("Zavok2010.lck"));
        QVERIFY(other.held());
        QProcess ids;
        // The tool is started while the shared lock file is held.
        ids.start(ZAVOK_CLI, {"ids", m_folder->dir.path()});
        QVERIFY(ids.waitForFinished(60000));
        QVERIFY(ids.exitCode() != 0);
        const QString message = QString::fromUtf8(ids.readAllStandardError());
        QVERIFY2(message.contains("Zavok2010.set") && message.contains("alt utilizator"),
                 qPrintable(message));
        // Nothing on stdout: the tool prints no partial list when it refuses.
        QVERIFY(ids.readAllStandardOutput().isEmpty());
        // The settings file keeps its exact original bytes.
        QCOMPARE(fixture::readFile(m_where.settingsFile()), kSettings);
    }

    void recountReadsTheTablesUnderTheLock()
    {
        // The recount waits for a machine that is adding a volume: the volume
        // it adds must count.
        QVERIFY(m_folder->db.exec("DELETE FROM VOLUME WHERE IDVOL = 40"));
        const QString lockFile = m_folder->path("Zavok2010.lck");
        ForeignLock other(lockFile);
        QVERIFY(other.held());
        QProcess ids;
        ids.start(ZAVOK_CLI, {"ids", m_folder->dir.path()});
        QVERIFY(ids.waitForStarted());
        QDeadlineTimer deadline(30000);
        // Polls for up to 30 seconds until the tool has the lock file open, taken as a sign it is
        // waiting on the lock, before the other side changes anything.
        while (!hasOpen(ids.processId(), lockFile) && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        QVERIFY(hasOpen(ids.processId(), lockFile));
        // The other machine takes volume 3 and stores 4 while it holds the lock.
        QVERIFY(
            fixture::writeFile(m_where.settingsFile(), QByteArray(kSettings).replace("IDVOL=3", "IDVOL=4")));
        QVERIFY(m_folder->db.exec("INSERT INTO VOLUME (IDVOL) VALUES (3)"));
        other.release();
        QVERIFY(ids.waitForFinished(60000));
        QCOMPARE(ids.exitCode(), 0);
        // The tool reports IDVOL 4 and the file still holds 4, matching the volume 3 added while
        // the tool waited.
        QVERIFY(ids.readAllStandardOutput().startsWith("IDVOL\t4\n"));
        QCOMPARE(store::PeekId(m_where, "IDVOL"), 4);
    }

private:
    // Turns a row's writer name into one call on m_where; it returns that call's success, and
    // false for any name not listed.
    bool write(const QString& writer, QString* error)
    {
        if (writer == "NextId") {
            // NextId returns the stored IDID, 12 in kSettings; any other value counts as failure.
            return store::NextId(m_where, "IDID", error) == 12;
        }
        if (writer == "SetNextId") {
            return store::SetNextId(m_where, "IDID", 40, error);
        }
        if (writer == "WriteIndexText") {
            return store::WriteIndexText(m_where, "IDID", "40", error);
        }
        if (writer == "ResetIdCounters") {
            // ResetIdCounters recounts from the tables created in init, so it needs the database
            // as well as the location.
            return store::ResetIdCounters(m_folder->db, m_where, error);
        }
        if (writer == "StoreAdminFields") {
            store::AdminFields fields;
            fields.comuna = "VIISOARA";
            return store::StoreAdminFields(m_where, &fields, error);
        }
        if (writer == "WriteSettingNumber") {
            return store::WriteSettingNumber(m_where, "CONST", "ANUL", 30000, error);
        }
        if (writer == "WriteSetting") {
            return store::WriteSetting(m_where, "VAR", "ALONJA1", "15", error);
        }
        if (writer == "EraseSettingSection") {
            return store::EraseSettingSection(m_where, "IMPORT", error);
        }
        if (writer == "WriteMachineSetting") {
            return store::WriteMachineSetting(m_where, "SERVER", "/srv/zavok", error);
        }
        return false;
    }

    // Held in an optional so that init can rebuild it and cleanup can destroy it between tests.
    std::optional<fixture::Folder> m_folder;
    store::SettingsLocation m_where;
};

ZAVOK_TEST(SettingsLockTest)
#include "settings_lock_test.moc"
