#include "dbase/connection.h"
#include "fixture.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <csignal>
#include <unistd.h>

using dbase::FieldSpec;

namespace {

// Three tables of one household, the way a command touches several chapters.
void makeHousehold(dbase::Database& db)
{
    for (const char* name : {"Cap3", "Cap7", "Cap11"}) {
        QVERIFY(db.createTable(name, {FieldSpec::number("IDID", 10), FieldSpec::number("ANUL", 6),
                                      FieldSpec::number("S1", 12)}));
        QVERIFY(db.transaction());
        for (int id = 1; id <= 50; ++id) {
            QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 VALUES (?, 2010, ?)").arg(name), {id, id * 10}));
        }
        QVERIFY(db.commit());
    }
}

QStringList state(dbase::Database& db)
{
    QStringList out;
    for (const char* name : {"Cap3", "Cap7", "Cap11"}) {
        out << fixture::rows(db, QStringLiteral("SELECT '%1', COUNT(*), SUM(S1) FROM %1").arg(name));
    }
    return out;
}

// The command of the crash tests: delete one household everywhere, change
// another and add a third, in one transaction.
bool runCommand(dbase::Database& db)
{
    if (!db.transaction()) {
        return false;
    }
    for (const char* name : {"Cap3", "Cap7", "Cap11"}) {
        if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE IDID = 7").arg(name)) ||
            !db.exec(QStringLiteral("UPDATE %1 SET S1 = S1 + 1 WHERE IDID = 8").arg(name)) ||
            !db.exec(QStringLiteral("INSERT INTO %1 VALUES (99, 2010, 5)").arg(name))) {
            return false;
        }
    }
    return db.commit();
}

// Child: runs the command and is killed after `after` tables reached disk.
int crashingWriter(const QStringList& args)
{
    dbase::Database db;
    if (!db.open(args.at(0))) {
        return 2;
    }
    const int after = args.at(1).toInt();
    db.connection()->setApplyHook([after](int written) {
        if (written == after) {
            ::kill(::getpid(), SIGKILL);
        }
    });
    return runCommand(db) ? 0 : 1;
}
ZAVOK_TEST_CHILD(crashingWriter, crashingWriter)

// Child: appends rows one statement at a time, each its own transaction.
int appender(const QStringList& args)
{
    dbase::Database db;
    if (!db.open(args.at(0))) {
        return 2;
    }
    const int base = args.at(1).toInt();
    for (int i = 0; i < 200; ++i) {
        if (!db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME) VALUES (?, 2010, ?, 'x')", {base + i, i})) {
            fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 1;
        }
    }
    return 0;
}
ZAVOK_TEST_CHILD(appender, appender)

QProcess* startChild(const QStringList& args)
{
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QCoreApplication::applicationFilePath(), QStringList{"--child"} + args);
    return process;
}

bool hasJournal(const QString& folder)
{
    return !QDir(folder).entryList({"zavok-*.journal"}, QDir::Files).isEmpty();
}

} // namespace

class TransactionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commitReachesEveryTable()
    {
        fixture::Folder f;
        makeHousehold(f.db);
        QVERIFY(runCommand(f.db));
        dbase::Database again;
        QVERIFY(again.open(f.dir.path()));
        const QStringList expected{"Cap3|50|12686", "Cap7|50|12686", "Cap11|50|12686"};
        QCOMPARE(state(again), expected);
        QVERIFY(!hasJournal(f.dir.path()));
    }

    void failedStatementRollsBackTheCommand()
    {
        fixture::Folder f;
        makeHousehold(f.db);
        const QStringList before = state(f.db);
        const QByteArray bytes = fixture::readFile(f.path("Cap3.dbf"));
        QVERIFY(f.db.transaction());
        QVERIFY(f.db.exec("DELETE FROM Cap3 WHERE IDID < 10"));
        QVERIFY(f.db.exec("INSERT INTO Cap7 VALUES (100, 2010, 1)"));
        // S1 is 12 digits wide.
        QVERIFY(!f.db.exec("UPDATE Cap11 SET S1 = 1000000000000 WHERE IDID = 3"));
        QVERIFY(f.db.lastError().contains("anulata"));
        QVERIFY(!f.db.exec("INSERT INTO Cap7 VALUES (101, 2010, 1)"));
        QVERIFY(!f.db.commit());
        QCOMPARE(state(f.db), before);
        QCOMPARE(fixture::readFile(f.path("Cap3.dbf")), bytes);
        // The connection is usable again.
        QVERIFY(f.db.exec("INSERT INTO Cap7 VALUES (102, 2010, 1)"));
    }

    void failingRowLeavesTheStatementUndone()
    {
        fixture::Folder f;
        makeHousehold(f.db);
        const QStringList before = state(f.db);
        // Row 45 overflows after 44 rows were changed.
        QVERIFY(!f.db.exec("UPDATE Cap3 SET S1 = CASE WHEN IDID = 45 THEN 1e15 ELSE 0 END"));
        QCOMPARE(state(f.db), before);
    }

    void rollbackAndGuard()
    {
        fixture::Folder f;
        makeHousehold(f.db);
        const QStringList before = state(f.db);
        {
            dbase::Transaction t(f.db);
            QVERIFY(t.isActive());
            QVERIFY(f.db.exec("DELETE FROM Cap7"));
            QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM Cap7"), QStringList{"0"});
            // Another connection does not see what is not committed.
            dbase::Database other;
            QVERIFY(other.open(f.dir.path()));
            QCOMPARE(fixture::rows(other, "SELECT COUNT(*) FROM Cap7"), QStringList{"50"});
        }
        QCOMPARE(state(f.db), before);
        QVERIFY(!f.db.inTransaction());
    }

    void crashRecovery_data()
    {
        QTest::addColumn<int>("killAfter");
        QTest::addColumn<bool>("committed");
        // Killed with one or two of the three tables written: the command is
        // undone. A writer killed before it starts changes nothing.
        QTest::newRow("after the first table") << 1 << false;
        QTest::newRow("after the second table") << 2 << false;
        QTest::newRow("not killed") << 0 << true;
    }

    void crashRecovery()
    {
        QFETCH(int, killAfter);
        QFETCH(bool, committed);
        fixture::Folder f;
        makeHousehold(f.db);
        const QStringList before = state(f.db);
        std::unique_ptr<QProcess> child(
            startChild({"crashingWriter", f.dir.path(), QString::number(killAfter)}));
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(child->exitStatus() == QProcess::CrashExit, !committed);
        if (!committed) {
            QVERIFY(hasJournal(f.dir.path()));
        }
        dbase::Database reopened;
        QVERIFY(reopened.open(f.dir.path()));
        const QStringList after = state(reopened);
        if (committed) {
            QCOMPARE(after, QStringList({"Cap3|50|12686", "Cap7|50|12686", "Cap11|50|12686"}));
        } else {
            QCOMPARE(after, before);
            QVERIFY(!reopened.problems().filter("anulate").isEmpty());
        }
        QVERIFY(!hasJournal(f.dir.path()));
        // Writes go on normally afterwards.
        QVERIFY(runCommand(reopened) || committed);
    }

    void journalCutShortIsIgnored()
    {
        fixture::Folder f;
        makeHousehold(f.db);
        const QStringList before = state(f.db);
        // A writer that died while writing its journal had not touched any
        // table yet: a partial journal is dropped, not applied.
        QVERIFY(fixture::writeFile(f.path("zavok-00000000000000aa.journal"), "ZVKJRN01 partial"));
        dbase::Database reopened;
        QVERIFY(reopened.open(f.dir.path()));
        QCOMPARE(state(reopened), before);
        QVERIFY(!hasJournal(f.dir.path()));
    }

    void concurrentAppendsKeepEveryRow()
    {
        fixture::Folder f;
        f.addPeople({});
        std::unique_ptr<QProcess> a(startChild({"appender", f.dir.path(), "1000"}));
        std::unique_ptr<QProcess> b(startChild({"appender", f.dir.path(), "5000"}));
        QVERIFY(a->waitForFinished(60000));
        QVERIFY(b->waitForFinished(60000));
        QCOMPARE(a->exitCode(), 0);
        QCOMPARE(b->exitCode(), 0);
        QVERIFY(f.db.refresh());
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*), COUNT(DISTINCT IDID), MIN(IDID), MAX(IDID) FROM CAP1"),
                 QStringList{"400|400|1000|5199"});
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1 WHERE IDID BETWEEN 1000 AND 1199"),
                 QStringList{"200"});
    }

    void secondWriterWaitsThenGivesUp()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "Unu"}});
        dbase::Database other;
        QVERIFY(other.open(f.dir.path()));
        other.setLockTimeout(200);
        QVERIFY(f.db.transaction());
        QVERIFY(f.db.exec("UPDATE CAP1 SET NUME = 'Doi'"));
        QVERIFY(!other.exec("UPDATE CAP1 SET NUME = 'Trei'"));
        QVERIFY2(other.lastError().contains("alt utilizator"), qPrintable(other.lastError()));
        QVERIFY(f.db.commit());
        QVERIFY(other.exec("UPDATE CAP1 SET NUME = 'Trei'"));
        QCOMPARE(fixture::rows(f.db, "SELECT NUME FROM CAP1"), QStringList{"Trei"});
    }
};

ZAVOK_TEST(TransactionTest)
#include "transaction_test.moc"
