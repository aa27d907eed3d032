#include "dbase/connection.h"
#include "dbase/journal.h"
#include "fixture.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QThread>
#include <QtEndian>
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
// another and add a third, in one transaction. Cap11 may be the one of a
// second folder.
bool runCommand(dbase::Database& db, const QString& cap11 = QStringLiteral("Cap11"))
{
    if (!db.transaction()) {
        return false;
    }
    for (const QString& name : {QStringLiteral("Cap3"), QStringLiteral("Cap7"), cap11}) {
        if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE IDID = 7").arg(name)) ||
            !db.exec(QStringLiteral("UPDATE %1 SET S1 = S1 + 1 WHERE IDID = 8").arg(name)) ||
            !db.exec(QStringLiteral("INSERT INTO %1 VALUES (99, 2010, 5)").arg(name))) {
            return false;
        }
    }
    return db.commit();
}

const QStringList AfterCommand{"Cap3|50|12686", "Cap7|50|12686", "Cap11|50|12686"};

// Child: runs the command (its Cap11 in a second folder unless that is "-")
// and, at the given step of the commit, dies or pauses until the file
// named by the last argument exists.
int stoppedWriter(const QStringList& args)
{
    dbase::Database db;
    if (!db.open(args.at(0))) {
        return 2;
    }
    const bool twoFolders = args.at(1) != "-";
    if (twoFolders && !db.attach("sav", args.at(1))) {
        return 2;
    }
    const auto step = dbase::CommitStep(args.at(2).toInt());
    const int index = args.at(3).toInt();
    const QString go = args.value(4);
    db.connection()->setCommitHook([&](dbase::CommitStep now, int at) {
        if (now != step || at != index) {
            return true;
        }
        if (go.isEmpty()) {
            ::kill(::getpid(), SIGKILL);
        }
        fixture::writeFile(go + ".paused", "");
        for (int waited = 0; !QFileInfo::exists(go) && waited < 60000; waited += 5) {
            QThread::msleep(5);
        }
        return true;
    });
    return runCommand(db, twoFolders ? "sav.Cap11" : "Cap11") ? 0 : 1;
}
ZAVOK_TEST_CHILD(stoppedWriter, stoppedWriter)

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

QStringList workFiles(const QString& folder)
{
    return QDir(folder).entryList({"zavok-*.journal*", "*.tmp"}, QDir::Files);
}

// Where a commit is stopped, and whether the command has then committed.
void commitSteps()
{
    using dbase::CommitStep;
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("committed");
    QTest::newRow("journal written, not in place") << int(CommitStep::JournalWritten) << 1 << false;
    QTest::newRow("journal in place") << int(CommitStep::JournalPublished) << 1 << false;
    QTest::newRow("readers shut out") << int(CommitStep::FoldersLocked) << 0 << false;
    QTest::newRow("first table written") << int(CommitStep::TableWritten) << 1 << false;
    QTest::newRow("second table written") << int(CommitStep::TableWritten) << 2 << false;
    QTest::newRow("every table written") << int(CommitStep::TableWritten) << 3 << false;
    QTest::newRow("tables flushed") << int(CommitStep::TablesFlushed) << 0 << false;
    QTest::newRow("journal removed") << int(CommitStep::JournalRemoved) << 0 << true;
}

// A household folder, and a second one when the command's Cap11 lives there.
struct Household
{
    fixture::Folder main;
    std::unique_ptr<fixture::Folder> second;

    explicit Household(bool twoFolders)
    {
        makeHousehold(main.db);
        if (twoFolders) {
            second = std::make_unique<fixture::Folder>();
            makeHousehold(second->db);
        }
    }
    QString secondPath() const { return second ? second->dir.path() : QStringLiteral("-"); }
    QString cap11Path() const { return (second ? *second : main).path("Cap11.dbf"); }

    // The bytes of the three tables the command writes.
    QList<QByteArray> files() const
    {
        return {fixture::readFile(main.path("Cap3.dbf")), fixture::readFile(main.path("Cap7.dbf")),
                fixture::readFile(cap11Path())};
    }
    // Their rows, seen by a connection opened now.
    QStringList state() const
    {
        dbase::Database db;
        if (!db.open(main.dir.path()) || (second && !db.attach("sav", second->dir.path()))) {
            return {db.lastError()};
        }
        QStringList out;
        for (const QString& name :
             {QStringLiteral("Cap3"), QStringLiteral("Cap7"), QStringLiteral("Cap11")}) {
            const QString table = second && name == "Cap11" ? "sav.Cap11" : name;
            out << fixture::rows(db,
                                 QStringLiteral("SELECT '%1', COUNT(*), SUM(S1) FROM %2").arg(name, table));
        }
        return out;
    }
    QStringList workFiles() const
    {
        return ::workFiles(main.dir.path()) + (second ? ::workFiles(second->dir.path()) : QStringList());
    }
};

// The bytes of every table of the household.
QList<QByteArray> files(const fixture::Folder& f)
{
    QList<QByteArray> out;
    for (const char* name : {"Cap3.dbf", "Cap7.dbf", "Cap11.dbf"}) {
        out << fixture::readFile(f.path(name));
    }
    return out;
}

// Runs the command in a child killed once `after` tables reached disk.
void crashAfter(const fixture::Folder& f, int after)
{
    std::unique_ptr<QProcess> child(
        startChild({"stoppedWriter", f.dir.path(), "-", QString::number(int(dbase::CommitStep::TableWritten)),
                    QString::number(after)}));
    QVERIFY(child->waitForFinished(30000));
    QCOMPARE(child->exitStatus(), QProcess::CrashExit);
    QVERIFY(hasJournal(f.dir.path()));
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
        QCOMPARE(state(again), AfterCommand);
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

    void crashRecovery_data() { commitSteps(); }

    // A writer killed at any step of its commit leaves every table before
    // the command or after it, byte for byte, and no work file once the
    // folder is opened again.
    void crashRecovery()
    {
        QFETCH(int, step);
        QFETCH(int, index);
        QFETCH(bool, committed);
        for (const bool twoFolders : {false, true}) {
            Household h(twoFolders);
            const QStringList before = h.state();
            const QList<QByteArray> beforeBytes = h.files();
            std::unique_ptr<QProcess> child(startChild({"stoppedWriter", h.main.dir.path(), h.secondPath(),
                                                        QString::number(step), QString::number(index)}));
            QVERIFY(child->waitForFinished(30000));
            QCOMPARE(child->exitStatus(), QProcess::CrashExit);
            // The second folder alone first: its journal knows whether the
            // command committed.
            QStringList notes;
            if (twoFolders) {
                dbase::Database second;
                QVERIFY(second.open(h.second->dir.path()));
                notes << second.problems();
            }
            dbase::Database reopened;
            QVERIFY(reopened.open(h.main.dir.path()));
            notes << reopened.problems();
            QCOMPARE(h.state(), committed ? AfterCommand : before);
            if (!committed) {
                // The end-of-file mark after the records included.
                QCOMPARE(h.files(), beforeBytes);
            }
            // Reported undone once tables may have been touched, never when
            // the command committed or had not started on its tables.
            if (committed || step == int(dbase::CommitStep::JournalWritten)) {
                QCOMPARE(notes.filter("anulate"), QStringList());
            } else if (step >= int(dbase::CommitStep::FoldersLocked)) {
                QVERIFY(!notes.filter("anulate").isEmpty());
            }
            QCOMPARE(h.workFiles(), QStringList());
            if (twoFolders) {
                QVERIFY(reopened.attach("sav", h.second->dir.path()));
            }
            QVERIFY(runCommand(reopened, twoFolders ? "sav.Cap11" : "Cap11"));
        }
    }

    void failureAtEveryStep_data() { commitSteps(); }

    // A commit that fails at any step before its commit point puts every
    // table back itself, byte for byte, and leaves nothing behind.
    void failureAtEveryStep()
    {
        QFETCH(int, step);
        QFETCH(int, index);
        QFETCH(bool, committed);
        if (committed) {
            QSKIP("nothing fails after the commit point");
        }
        fixture::Folder f;
        makeHousehold(f.db);
        const QStringList before = state(f.db);
        const QList<QByteArray> beforeBytes = files(f);
        f.db.connection()->setCommitHook(
            [&](dbase::CommitStep now, int at) { return !(int(now) == step && at == index); });
        QVERIFY(!runCommand(f.db));
        QCOMPARE(files(f), beforeBytes);
        QCOMPARE(workFiles(f.dir.path()), QStringList());
        QCOMPARE(state(f.db), before);
        f.db.connection()->setCommitHook({});
        QVERIFY2(runCommand(f.db), qPrintable(f.db.lastError()));
        QCOMPARE(state(f.db), AfterCommand);
    }

    void commandOverABigTable_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("committed") << false;
        QTest::newRow("failing before its commit point") << true;
    }

    // A command whose changes lie far apart in a table bigger than what a
    // write keeps of its reads: a commit writes every changed record, a
    // commit that fails puts every one back, byte for byte.
    void commandOverABigTable()
    {
        QFETCH(bool, fails);
        fixture::Folder f;
        QVERIFY(f.db.createTable("Cap2b", {FieldSpec::number("IDID", 10), FieldSpec::number("ANUL", 6),
                                           FieldSpec::text("DENUMIRE", 240)}));
        QVERIFY(f.db.transaction());
        for (int id = 1; id <= 3000; ++id) {
            QVERIFY(f.db.exec("INSERT INTO Cap2b VALUES (?, 2010, ?)", {id, QString::number(id)}));
        }
        QVERIFY(f.db.commit());
        const QByteArray before = fixture::readFile(f.path("Cap2b.dbf"));
        f.db.connection()->setCommitHook(
            [&](dbase::CommitStep now, int) { return !(fails && now == dbase::CommitStep::TablesFlushed); });
        QVERIFY(f.db.transaction());
        // Every seventh record over the whole file, a run in the middle,
        // the last records and one appended.
        QVERIFY(f.db.exec("UPDATE Cap2b SET DENUMIRE = 'x' || IDID WHERE IDID % 7 = 0"));
        QVERIFY(f.db.exec("DELETE FROM Cap2b WHERE IDID BETWEEN 1000 AND 1400"));
        QVERIFY(f.db.exec("UPDATE Cap2b SET ANUL = 2011 WHERE IDID > 2990"));
        QVERIFY(f.db.exec("INSERT INTO Cap2b VALUES (3001, 2012, 'nou')"));
        // 3000 - 401 deleted + 1; 370 multiples of 7 outside the deleted run.
        const auto checkChanged = [](dbase::Database& db) {
            QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM Cap2b"), QStringList{"2600"});
            QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM Cap2b WHERE DENUMIRE = 'x' || IDID"),
                     QStringList{"370"});
            QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM Cap2b WHERE DENUMIRE = CAST(IDID AS TEXT)"),
                     QStringList{"2229"});
            QCOMPARE(fixture::rows(db, "SELECT ANUL, COUNT(*) FROM Cap2b GROUP BY ANUL"),
                     QStringList({"2010|2589", "2011|10", "2012|1"}));
            QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM Cap2b WHERE IDID BETWEEN 1000 AND 1400"),
                     QStringList{"0"});
        };
        // The command's own reads, in chunks of the file that its changes
        // cross, see every change before the commit.
        checkChanged(f.db);
        if (QTest::currentTestFailed()) {
            return;
        }
        QCOMPARE(f.db.commit(), !fails);
        dbase::Database again;
        QVERIFY(again.open(f.dir.path()));
        if (fails) {
            QCOMPARE(fixture::readFile(f.path("Cap2b.dbf")), before);
            QCOMPARE(fixture::rows(again, "SELECT COUNT(*), SUM(ANUL) FROM Cap2b"),
                     QStringList{"3000|6030000"});
            return;
        }
        checkChanged(again);
    }

    void liveCommitIsLeftAlone_data() { commitSteps(); }

    // While a writer is stopped at any step of its commit, a process opening
    // the folder never undoes it, and a reader sees every table before the
    // command or waits; once the writer goes on, the command is whole.
    void liveCommitIsLeftAlone()
    {
        QFETCH(int, step);
        QFETCH(int, index);
        Household h(false);
        const QStringList before = h.state();
        QTemporaryDir marks;
        const QString go = marks.filePath("go");
        std::unique_ptr<QProcess> child(startChild(
            {"stoppedWriter", h.main.dir.path(), "-", QString::number(step), QString::number(index), go}));
        for (int waited = 0; !QFileInfo::exists(go + ".paused") && waited < 30000; waited += 5) {
            QThread::msleep(5);
        }
        QVERIFY(QFileInfo::exists(go + ".paused"));
        QStringList notes;
        QString error;
        QVERIFY2(dbase::recoverFolder(h.main.dir.path(), &notes, &error, 100), qPrintable(error));
        QCOMPARE(notes, QStringList());
        dbase::Database reader;
        QVERIFY(reader.open(h.main.dir.path()));
        reader.setLockTimeout(100);
        const QStringList seen = state(reader);
        if (step < int(dbase::CommitStep::FoldersLocked)) {
            QCOMPARE(seen, before);
        } else {
            QCOMPARE(seen.filter("scrise acum").size(), 3);
        }
        QVERIFY(fixture::writeFile(go, ""));
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(child->exitCode(), 0);
        QCOMPARE(h.state(), AfterCommand);
        QCOMPARE(h.workFiles(), QStringList());
    }

    // A connection opened before a peer crashed puts the peer's tables back
    // before it writes them: its own rows are not undone later.
    void writerRecoversWhatACrashedPeerLeft_data()
    {
        QTest::addColumn<bool>("peerTableHeld");
        QTest::newRow("the peer's tables free") << false;
        // Another table of the peer's command is held by a third process: the
        // writer writes nothing until that one is put back too.
        QTest::newRow("a table of the peer held") << true;
    }

    void writerRecoversWhatACrashedPeerLeft()
    {
        QFETCH(bool, peerTableHeld);
        fixture::Folder f;
        makeHousehold(f.db);
        const QStringList before = state(f.db);
        crashAfter(f, 2);
        if (peerTableHeld) {
            const QByteArray halfWritten = fixture::readFile(f.path("Cap3.dbf"));
            QFile held(f.path("Cap7.dbf"));
            QVERIFY(held.open(QIODevice::ReadWrite));
            QVERIFY(platform::lockRange(held.handle(), dbase::lock_bytes::Write, 1,
                                        platform::LockKind::Exclusive, 0));
            f.db.setLockTimeout(300);
            QVERIFY(!f.db.exec("INSERT INTO Cap3 VALUES (500, 2010, 1)"));
            QVERIFY2(f.db.lastError().contains("Cap7.dbf"), qPrintable(f.db.lastError()));
            QCOMPARE(fixture::readFile(f.path("Cap3.dbf")), halfWritten);
            QVERIFY(hasJournal(f.dir.path()));
        }
        QVERIFY2(f.db.exec("INSERT INTO Cap3 VALUES (500, 2010, 1)"), qPrintable(f.db.lastError()));
        dbase::Database reopened;
        QVERIFY(reopened.open(f.dir.path()));
        QStringList expected = before;
        expected[0] = "Cap3|51|12751";
        QCOMPARE(state(reopened), expected);
        QCOMPARE(fixture::rows(reopened, "SELECT COUNT(*) FROM Cap3 WHERE IDID IN (7, 99, 500)"),
                 QStringList{"2"});
        QVERIFY(!f.db.problems().filter("anulate").isEmpty());
        QVERIFY(!hasJournal(f.dir.path()));
    }

    void readerNeverSeesTheHalfOfADeadWriter_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("index");
        QTest::newRow("readers shut out") << int(dbase::CommitStep::FoldersLocked) << 0;
        QTest::newRow("first table written") << int(dbase::CommitStep::TableWritten) << 1;
        QTest::newRow("second table written") << int(dbase::CommitStep::TableWritten) << 2;
        QTest::newRow("tables flushed") << int(dbase::CommitStep::TablesFlushed) << 0;
    }

    // A connection opened before a writer died between its tables reads
    // them as they were before its command, never some written and some
    // not: the command is put back first.
    void readerNeverSeesTheHalfOfADeadWriter()
    {
        QFETCH(int, step);
        QFETCH(int, index);
        fixture::Folder f;
        makeHousehold(f.db);
        const QString sums = "SELECT (SELECT SUM(S1) FROM Cap3), (SELECT SUM(S1) FROM Cap7), "
                             "(SELECT SUM(S1) FROM Cap11)";
        const QStringList before = fixture::rows(f.db, sums);
        std::unique_ptr<QProcess> child(
            startChild({"stoppedWriter", f.dir.path(), "-", QString::number(step), QString::number(index)}));
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);
        QVERIFY(hasJournal(f.dir.path()));
        QCOMPARE(fixture::rows(f.db, sums), before);
        QVERIFY(!hasJournal(f.dir.path()));
        QVERIFY(!f.db.problems().filter("anulate").isEmpty());
    }

    // Recovery never writes a table another process holds: it reports it and
    // keeps the journal for later.
    void recoveryLeavesALockedTableAlone()
    {
        fixture::Folder f;
        makeHousehold(f.db);
        const QList<QByteArray> beforeBytes = files(f);
        crashAfter(f, 2);
        const QList<QByteArray> halfWritten = files(f);
        QFile held(f.path("Cap7.dbf"));
        QVERIFY(held.open(QIODevice::ReadWrite));
        QVERIFY(platform::lockRange(held.handle(), dbase::lock_bytes::Write, 1, platform::LockKind::Exclusive,
                                    0));
        QStringList notes;
        QString error;
        QVERIFY(!dbase::recoverFolder(f.dir.path(), &notes, &error, 100));
        QVERIFY2(error.contains("Cap7.dbf"), qPrintable(error));
        QVERIFY(hasJournal(f.dir.path()));
        QCOMPARE(files(f).at(1), halfWritten.at(1));
        platform::unlockRange(held.handle(), dbase::lock_bytes::Write, 1);
        QVERIFY2(dbase::recoverFolder(f.dir.path(), &notes, &error), qPrintable(error));
        QCOMPARE(files(f), beforeBytes);
        QVERIFY(!hasJournal(f.dir.path()));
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

    // A journal an earlier version left behind (whole records, no image
    // lengths) still puts its tables back.
    void journalOfTheEarlierFormatRollsBack()
    {
        fixture::Folder f;
        makeHousehold(f.db);
        const QByteArray before = fixture::readFile(f.path("Cap3.dbf"));
        const int headerLength = qFromLittleEndian<quint16>(before.constData() + 8);
        const int recordLength = qFromLittleEndian<quint16>(before.constData() + 10);
        QByteArray journal("ZVKJRN02");
        {
            QDataStream out(&journal, QIODevice::Append);
            out.setByteOrder(QDataStream::LittleEndian);
            out << QString() << QStringList() << quint32(1) << QString("Cap3.dbf") << qint64(before.size())
                << before.left(32) << qint32(recordLength) << quint32(1) << quint32(5);
            out.writeRawData(before.constData() + headerLength + 4 * recordLength, recordLength);
            const qint64 tailOffset = headerLength + qint64(50) * recordLength;
            out << tailOffset << before.mid(tailOffset);
        }
        quint64 hash = 1469598103934665603ULL;
        for (const char c : std::as_const(journal)) {
            hash = (hash ^ uchar(c)) * 1099511628211ULL;
        }
        QByteArray sum(8, '\0');
        qToLittleEndian(hash, sum.data());
        journal += sum + "ZVKJEND1";
        // The command it belonged to had changed record 5 and added one.
        QVERIFY(f.db.exec("UPDATE Cap3 SET S1 = 0 WHERE IDID = 5"));
        QVERIFY(f.db.exec("INSERT INTO Cap3 VALUES (99, 2010, 1)"));
        QVERIFY(fixture::writeFile(f.path("zavok-00000000000000bb.journal"), journal));
        dbase::Database reopened;
        QVERIFY(reopened.open(f.dir.path()));
        QCOMPARE(fixture::readFile(f.path("Cap3.dbf")), before);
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

    void runningStatementHoldsCommitsBack_data()
    {
        QTest::addColumn<bool>("lockFileReplaced");
        QTest::newRow("one lock file") << false;
        // As a restore replaces every file of the folder.
        QTest::newRow("lock file replaced meanwhile") << true;
    }

    // A statement still being read sees the tables as they were when it
    // started: another connection's commit waits for it, and gives up with a
    // clear message after its lock timeout.
    void runningStatementHoldsCommitsBack()
    {
        QFETCH(bool, lockFileReplaced);
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "Unu"}, {2, 2010, 2, "Doi"}});
        if (lockFileReplaced) {
            QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1"), QStringList{"2"});
            QVERIFY(QFile::remove(f.path(".zavok-commit.lck")));
        }
        dbase::Database writer;
        QVERIFY(writer.open(f.dir.path()));
        writer.setLockTimeout(200);
        dbase::Query q = f.db.query("SELECT NUME FROM CAP1");
        QVERIFY(q.exec() && q.next());
        QVERIFY(!writer.exec("UPDATE CAP1 SET NUME = 'Trei'"));
        QVERIFY2(writer.lastError().contains("citite acum de alt utilizator"),
                 qPrintable(writer.lastError()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("Doi"));
        QVERIFY(!q.next());
        QVERIFY2(writer.exec("UPDATE CAP1 SET NUME = 'Trei'"), qPrintable(writer.lastError()));
        QCOMPARE(fixture::rows(f.db, "SELECT DISTINCT NUME FROM CAP1"), QStringList{"Trei"});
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
