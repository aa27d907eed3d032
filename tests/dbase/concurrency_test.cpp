// Several processes on one folder, as several clerks' machines on a server
// folder: writers, readers and checks at the same time.

#include "dbase/maintenance.h"
#include "fixture.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSet>
#include <memory>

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
            if (status != QProcess::NormalExit || code != 0) {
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
    bool done() const { return m_done; }
    int runs() const { return m_run; }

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
};

ZAVOK_TEST(ConcurrencyTest)
#include "concurrency_test.moc"
