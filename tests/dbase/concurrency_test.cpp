// Several processes on one folder, as several clerks' machines on a server
// folder: writers, readers and checks at the same time.

#include "dbase/connection.h"
#include "dbase/maintenance.h"
#include "fixture.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <csignal>
#include <memory>
#include <unistd.h>

using dbase::FieldSpec;

namespace {

// Runs a program again and again, each run started when the previous one
// ends, until it ran `times` times (0: until stopped).
class ProcessLoop : public QObject
{
public:
    ProcessLoop(const QString& program, std::function<QStringList(int run)> args, int times)
        : m_program(program), m_args(std::move(args)), m_times(times)
    {
        connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            const QString out = QString::fromUtf8(m_process.readAllStandardOutput());
            const QString err = QString::fromUtf8(m_process.readAllStandardError());
            outputs << out + err;
            if (m_killing) {
                m_killing = false;
                ++kills;
            } else if (status != QProcess::NormalExit || code != 0) {
                failures << QStringLiteral("run %1 ended with %2: %3").arg(m_run).arg(code).arg(out + err);
            } else {
                succeeded << m_run;
            }
            ++m_run;
            if (m_stopped || (m_times > 0 && m_run >= m_times)) {
                m_done = true;
                return;
            }
            startNext();
        });
        startNext();
    }
    ~ProcessLoop() override
    {
        m_process.disconnect(this);
        m_process.waitForFinished(30000);
    }

    void stop() { m_stopped = true; }
    // Kills the run under way, as a machine switched off would; the loop
    // goes on with the next run.
    bool kill()
    {
        if (m_process.state() != QProcess::Running || m_killing) {
            return false;
        }
        m_killing = true;
        m_process.kill();
        return true;
    }
    bool done() const { return m_done; }
    int runs() const { return m_run; }

    int kills = 0;
    QStringList outputs;
    QStringList failures;
    QList<int> succeeded;

private:
    void startNext() { m_process.start(m_program, m_args(m_run)); }

    QProcess m_process;
    QString m_program;
    std::function<QStringList(int)> m_args;
    int m_times;
    int m_run = 0;
    bool m_stopped = false;
    bool m_done = false;
    bool m_killing = false;
};

// Lets the loops run until every one of `until` is done or the deadline passes.
bool runLoops(const std::vector<ProcessLoop*>& until, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    auto finished = [&] {
        return std::all_of(until.begin(), until.end(), [](ProcessLoop* loop) { return loop->done(); });
    };
    while (!finished() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return finished();
}

// Child: inserts rows numbered from base, each in a transaction of its own.
int inserter(const QStringList& args)
{
    dbase::Database db;
    if (!db.open(args.at(0))) {
        return 2;
    }
    const int base = args.at(1).toInt();
    for (int i = 0; i < args.at(2).toInt(); ++i) {
        if (!db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME) VALUES (?, 2010, ?, 'rand')",
                     {base + i, i})) {
            fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 1;
        }
    }
    return 0;
}
ZAVOK_TEST_CHILD(inserter, inserter)

// Child: checks the folder a hundred times, printing what the checks say.
int checker(const QStringList& args)
{
    for (int i = 0; i < 100; ++i) {
        QStringList notes;
        for (const dbase::TableReport& report : dbase::checkFolder(args.at(0), &notes)) {
            notes << report.problems;
        }
        for (const QString& note : notes) {
            printf("%s\n", qPrintable(note));
        }
    }
    return 0;
}
ZAVOK_TEST_CHILD(checker, checker)

// Child: raises RAND of every row by one, again and again, for the given
// number of milliseconds.
int raiser(const QStringList& args)
{
    dbase::Database db;
    if (!db.open(args.at(0))) {
        return 2;
    }
    QDeadlineTimer deadline(args.at(1).toInt());
    int updates = 0;
    while (!deadline.hasExpired()) {
        if (!db.exec("UPDATE CAP1 SET RAND = RAND + 1")) {
            fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 1;
        }
        ++updates;
    }
    printf("%d\n", updates);
    return updates > 0 ? 0 : 1;
}
ZAVOK_TEST_CHILD(raiser, raiser)

// The soak's command: one household's row in two tables and a counter in
// each raised by one, in one transaction. Whatever is committed, the two
// tables hold the same households and both counters equal their number.
const char* const SoakTables[] = {"Cap3", "Cap7"};

void makeSoakFolder(dbase::Database& db)
{
    for (const char* name : SoakTables) {
        QVERIFY(db.createTable(name, {FieldSpec::number("IDID", 12), FieldSpec::number("ANUL", 6),
                                      FieldSpec::number("S1", 12), FieldSpec::text("NOTA", 60)}));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 VALUES (0, 2010, 0, 'contor')").arg(name)));
    }
}

// What a statement sees of both tables at once: households in each, and
// the two counters.
const QString SoakState =
    QStringLiteral("SELECT (SELECT COUNT(*) - 1 FROM Cap3), (SELECT COUNT(*) - 1 FROM Cap7), "
                   "(SELECT S1 FROM Cap3 WHERE IDID = 0), (SELECT S1 FROM Cap7 WHERE IDID = 0)");

bool wholeState(const QStringList& cells)
{
    return cells.size() == 4 && cells.count(cells.first()) == 4;
}

// Child: commits the soak's command for households numbered from base,
// printing each one once committed, until killed. At one commit in
// dieOneIn (0: never) it dies itself at a step of the commit chosen at
// random.
int soakWriter(const QStringList& args)
{
    dbase::Database db;
    if (!db.open(args.at(0))) {
        fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return 2;
    }
    const qint64 base = args.at(1).toLongLong();
    const int dieOneIn = args.at(2).toInt();
    QRandomGenerator dice{quint32(base)};
    int dieAt = -1;
    db.connection()->setCommitHook([&](dbase::CommitStep step, int) {
        if (int(step) == dieAt) {
            ::kill(::getpid(), SIGKILL);
        }
        return true;
    });
    for (qint64 id = base + 1;; ++id) {
        dieAt = dieOneIn > 0 && dice.bounded(dieOneIn) == 0
                    ? int(dice.bounded(int(dbase::CommitStep::JournalRemoved) + 1))
                    : -1;
        bool ok = db.transaction();
        for (const char* name : SoakTables) {
            ok = ok &&
                 db.exec(QStringLiteral("INSERT INTO %1 VALUES (?, 2010, ?, 'gospodaria')").arg(name),
                         {id, id}) &&
                 db.exec(QStringLiteral("UPDATE %1 SET S1 = S1 + 1 WHERE IDID = 0").arg(name));
        }
        if (!ok || !db.commit()) {
            fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return 1;
        }
        printf("ok %lld\n", id);
        fflush(stdout);
    }
}
ZAVOK_TEST_CHILD(soakWriter, soakWriter)

// Child: reads the soak's state on one connection for the given
// milliseconds; prints how many reads it made and every state that was not
// whole.
int soakReader(const QStringList& args)
{
    dbase::Database db;
    if (!db.open(args.at(0))) {
        return 2;
    }
    QDeadlineTimer deadline(args.at(1).toInt());
    int reads = 0;
    while (!deadline.hasExpired()) {
        const QStringList seen = fixture::rows(db, SoakState);
        const QStringList cells = seen.value(0).split(u'|');
        if (seen.size() != 1 || !wholeState(cells)) {
            printf("half %s\n", qPrintable(seen.join(u' ')));
        }
        ++reads;
    }
    printf("reads %d\n", reads);
    return 0;
}
ZAVOK_TEST_CHILD(soakReader, soakReader)

int soakSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("ZAVOK_SOAK_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 15;
}

} // namespace

class ConcurrencyTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void checksNeverUndoCommittedRows_data()
    {
        QTest::addColumn<bool>("commandLine");
        QTest::addColumn<int>("rows");
        // The tool started afresh for every row and every check, as a
        // technician's scripts run it; and long-lived processes, whose
        // checks follow each other closely enough to meet every commit.
        QTest::newRow("command-line tool") << true << 40;
        QTest::newRow("long-lived processes") << false << 300;
    }

    // Processes that only open the folder to check it never undo what
    // another process committed, and never report an undone command when no
    // process crashed.
    void checksNeverUndoCommittedRows()
    {
        QFETCH(bool, commandLine);
        QFETCH(int, rows);
        fixture::Folder f;
        f.addPeople({});
        const QString self = QCoreApplication::applicationFilePath();
        auto insert = [&](int writer) -> std::unique_ptr<ProcessLoop> {
            const int base = writer * 10000;
            if (!commandLine) {
                return std::make_unique<ProcessLoop>(
                    self,
                    [&, base](int) {
                        return QStringList{"--child", "inserter", f.dir.path(), QString::number(base),
                                           QString::number(rows)};
                    },
                    1);
            }
            return std::make_unique<ProcessLoop>(
                ZAVOK_CLI,
                [&, base](int run) {
                    return QStringList{"sql", f.dir.path(),
                                       QStringLiteral("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME) "
                                                      "VALUES (%1, 2010, %2, 'rand')")
                                           .arg(base + run)
                                           .arg(run),
                                       "--write"};
                },
                rows);
        };
        auto check = [&] {
            return commandLine ? std::make_unique<ProcessLoop>(
                                     ZAVOK_CLI,
                                     [&](int) {
                                         return QStringList{"check", f.dir.path()};
                                     },
                                     0)
                               : std::make_unique<ProcessLoop>(
                                     self,
                                     [&](int) {
                                         return QStringList{"--child", "checker", f.dir.path()};
                                     },
                                     0);
        };
        std::unique_ptr<ProcessLoop> first = insert(1);
        std::unique_ptr<ProcessLoop> second = insert(2);
        std::vector<std::unique_ptr<ProcessLoop>> checkers;
        for (int i = 0; i < 3; ++i) {
            checkers.push_back(check());
        }
        const bool finished = runLoops({first.get(), second.get()}, 300000);
        for (auto& c : checkers) {
            c->stop();
        }
        QVERIFY(runLoops({checkers[0].get(), checkers[1].get(), checkers[2].get()}, 60000));
        QVERIFY(finished);
        QStringList failures = first->failures + second->failures;
        for (auto& c : checkers) {
            failures << c->outputs.filter("anulate") << c->failures;
            QVERIFY(c->runs() > 0);
        }
        QSet<QString> expected;
        for (int run = 0; run < rows; ++run) {
            expected << QString::number(10000 + run) << QString::number(20000 + run);
        }
        QVERIFY(f.db.refresh());
        const QStringList stored = fixture::rows(f.db, "SELECT IDID FROM CAP1");
        const QSet<QString> found(stored.begin(), stored.end());
        QStringList lost = (expected - found).values();
        lost.sort();
        QVERIFY2(failures.isEmpty() && lost.isEmpty(),
                 qPrintable(QStringLiteral("lost rows: %1\n%2").arg(lost.join(' '), failures.join('\n'))));
        QCOMPARE(stored.size(), expected.size());
    }

    // A statement sees a table before or after another process's commit,
    // never half of it.
    void readersNeverSeeHalfACommit()
    {
        fixture::Folder f;
        QVERIFY(f.db.createTable("Cap1", {FieldSpec::number("IDID", 10), FieldSpec::number("RAND", 8),
                                          FieldSpec::text("NUME", 100)}));
        QVERIFY(f.db.transaction());
        for (int id = 1; id <= 4000; ++id) {
            QVERIFY(f.db.exec("INSERT INTO CAP1 VALUES (?, 50, 'rand')", {id}));
        }
        QVERIFY(f.db.commit());

        QProcess writer;
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start(QCoreApplication::applicationFilePath(), {"--child", "raiser", f.dir.path(), "4000"});
        QVERIFY(writer.waitForStarted());
        dbase::Database reader;
        QVERIFY(reader.open(f.dir.path()));
        QStringList mixed;
        int reads = 0;
        while (writer.state() != QProcess::NotRunning) {
            const QStringList seen = fixture::rows(reader, "SELECT MIN(RAND), MAX(RAND), COUNT(*) FROM CAP1");
            QCOMPARE(seen.size(), 1);
            const QStringList cells = seen.first().split('|');
            QVERIFY2(cells.size() == 3, qPrintable(seen.first()));
            if (cells[0] != cells[1] || cells[2] != "4000") {
                mixed << seen.first();
            }
            ++reads;
            writer.waitForFinished(0);
        }
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
        const int updates = writer.readAllStandardOutput().trimmed().toInt();
        QVERIFY2(updates > 1 && reads > 1,
                 qPrintable(QStringLiteral("%1 updates, %2 reads").arg(updates).arg(reads)));
        QCOMPARE(mixed, QStringList());
        QCOMPARE(fixture::rows(reader, "SELECT MIN(RAND), MAX(RAND) FROM CAP1"),
                 QStringList{QStringLiteral("%1|%1").arg(50 + updates)});
    }

    // Clerks' machines on one server folder for a while (ZAVOK_SOAK_SECONDS,
    // 15 by default; beyond 300, QTEST_FUNCTION_TIMEOUT must allow it in
    // milliseconds): writers committing two-table commands, some dying in
    // their own commits and others killed at random moments, long-lived
    // readers and the command-line tool reading and checking. No committed
    // household is lost, no statement and no table ever holds half a
    // command.
    void soakWithKills()
    {
        const int seconds = soakSeconds();
        fixture::Folder f;
        makeSoakFolder(f.db);
        const QString self = QCoreApplication::applicationFilePath();
        const QString folder = f.dir.path();
        std::vector<std::unique_ptr<ProcessLoop>> writers;
        for (int w = 0; w < 3; ++w) {
            // The third writer only dies when it is killed.
            const int dieOneIn = w < 2 ? 20 : 0;
            writers.push_back(std::make_unique<ProcessLoop>(
                self,
                [=](int run) {
                    return QStringList{"--child", "soakWriter", folder,
                                       QString::number((qint64(w) * 100000 + run) * 100000),
                                       QString::number(dieOneIn)};
                },
                0));
        }
        std::vector<std::unique_ptr<ProcessLoop>> readers;
        for (int r = 0; r < 2; ++r) {
            readers.push_back(std::make_unique<ProcessLoop>(
                self,
                [=](int) {
                    return QStringList{"--child", "soakReader", folder, "2000"};
                },
                0));
        }
        readers.push_back(std::make_unique<ProcessLoop>(
            ZAVOK_CLI,
            [=](int) {
                return QStringList{"sql", folder, SoakState};
            },
            0));
        readers.push_back(std::make_unique<ProcessLoop>(
            ZAVOK_CLI,
            [=](int) {
                return QStringList{"check", folder};
            },
            0));

        QRandomGenerator random(20100101);
        QDeadlineTimer end(qint64(seconds) * 1000);
        QDeadlineTimer nextKill(random.bounded(100, 600));
        while (!end.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
            if (nextKill.hasExpired()) {
                writers[random.bounded(quint32(writers.size()))]->kill();
                nextKill.setRemainingTime(random.bounded(100, 600));
            }
        }
        std::vector<ProcessLoop*> all;
        for (auto& loop : writers) {
            loop->stop();
            loop->kill();
            all.push_back(loop.get());
        }
        for (auto& loop : readers) {
            loop->stop();
            all.push_back(loop.get());
        }
        QVERIFY(runLoops(all, 120000));

        // What the processes said: committed households, reads and what
        // they saw, failures other than the kills.
        QSet<qint64> committed;
        int writerRuns = 0;
        int kills = 0;
        int selfKills = 0;
        QStringList failures;
        for (auto& loop : writers) {
            writerRuns += loop->runs();
            kills += loop->kills;
            for (const QString& line : loop->outputs.join(u'\n').split(u'\n', Qt::SkipEmptyParts)) {
                if (line.startsWith("ok ")) {
                    committed << line.mid(3).toLongLong();
                }
            }
            for (const QString& failure : loop->failures) {
                // A writer that died in its own commit ends with SIGKILL.
                if (failure.contains(" ended with 9:")) {
                    ++selfKills;
                } else {
                    failures << failure;
                }
            }
        }
        int reads = 0;
        QStringList halves;
        for (size_t r = 0; r < 2; ++r) {
            for (const QString& out : readers[r]->outputs) {
                const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
                halves << lines.filter(QRegularExpression("^half "));
                for (const QString& line : lines.filter(QRegularExpression("^reads "))) {
                    reads += line.mid(6).toInt();
                }
            }
            failures << readers[r]->failures;
        }
        for (const QString& out : readers[2]->outputs) {
            const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
            if (lines.size() == 2 && !wholeState(lines.at(1).split(u'\t'))) {
                halves << lines.at(1);
            }
        }
        failures << readers[2]->failures << readers[3]->failures;

        // The folder as the next clerk opens it.
        dbase::Database after;
        QVERIFY(after.open(folder));
        QStringList stored[2];
        for (int t = 0; t < 2; ++t) {
            stored[t] = fixture::rows(
                after, QStringLiteral("SELECT IDID FROM %1 WHERE IDID > 0 ORDER BY IDID").arg(SoakTables[t]));
        }
        QSet<qint64> found;
        for (const QString& id : stored[0]) {
            found << id.toLongLong();
        }
        const QSet<qint64> lost = committed - found;
        const QStringList state = fixture::rows(after, SoakState);
        const int checks = readers[3]->runs();
        qInfo("soak: %d s, %d writer runs, %d killed at random, %d died in their own commit, %lld commits "
              "confirmed, %d rows lost, %d reads by long-lived readers, %d by the command-line tool, %d "
              "checks, %lld half commits seen, state %s",
              seconds, writerRuns, kills, selfKills, qint64(committed.size()), int(lost.size()), reads,
              readers[2]->runs(), checks, qint64(halves.size()), qPrintable(state.join(u' ')));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("%1 committed rows lost").arg(lost.size())));
        QVERIFY2(halves.isEmpty(), qPrintable(halves.mid(0, 10).join(u'\n')));
        QCOMPARE(stored[1], stored[0]);
        QCOMPARE(stored[0].size(), QSet<QString>(stored[0].begin(), stored[0].end()).size());
        QVERIFY2(state.size() == 1 && wholeState(state.first().split(u'|')) &&
                     state.first().startsWith(QString::number(stored[0].size()) + u'|'),
                 qPrintable(state.join(u' ')));
        // Dying in its own commit depends on the dice: not every short run
        // has one.
        QVERIFY(kills > 0 && !committed.isEmpty() && reads > 0 && checks > 0);
        QCOMPARE(QDir(folder).entryList({"zavok-*"}, QDir::Files | QDir::Hidden), QStringList());
    }
};

ZAVOK_TEST(ConcurrencyTest)
#include "concurrency_test.moc"
