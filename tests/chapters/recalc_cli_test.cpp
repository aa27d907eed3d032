/*
 * Drives the command-line tool named by ZAVOK_CLI as a child process, with "recalc" as its first
 * argument, against a fresh parcel folder from the fixture. Each test checks the exit code, both
 * output streams and what the run left in the database. Bad arguments must end with code 2, a
 * message on stderr, empty stdout, and an unchanged history and CAP2A.LOC1. A filter that matches
 * no household ends with code 1 and a fixed message. Valid runs end with code 0, print the
 * household count and fill CAP2A.LOC1 and CAP3.S1 as the chapter switches select.
 */
#include "parcel_fixture.h"
#include "test_registry.h"

#include <QProcess>
#include <QTest>

namespace {

// Result of one run; code keeps -1 when the process never finishes, so such a run fails every
// exit-code comparison.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

Run cli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ZAVOK_CLI), QStringList{QStringLiteral("recalc")} + args);
    Run run;
    // Waits at most 60000 ms; on a timeout or a failed start the streams stay empty and code stays
    // -1.
    if (!process.waitForFinished(60000)) {
        return run;
    }
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class RecalcCliTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no year") << QStringList{};
        QTest::newRow("year before the cycle") << QStringList{"2009"};
        QTest::newRow("year not a number") << QStringList{"anul"};
        QTest::newRow("too many") << QStringList{"2011", "2012"};
        QTest::newRow("type 5") << QStringList{"2011", "--type", "5"};
        QTest::newRow("type not a number") << QStringList{"2011", "--type", "x"};
        QTest::newRow("volume not a number") << QStringList{"2011", "--volume", "3a"};
        QTest::newRow("negative position") << QStringList{"2011", "--position=-2"};
        QTest::newRow("empty locality") << QStringList{"2011", "--locality", " "};
        QTest::newRow("locality without value") << QStringList{"2011", "--locality"};
        QTest::newRow("unknown switch") << QStringList{"2011", "--cap4"};
    }
    // Exit code 2, a message, nothing written.
    void wrongArguments()
    {
        QFETCH(QStringList, args);
        fixture::ParcelFolder f;
        f.addParcel(3000);
        const QStringList before = f.history();
        // The folder path always comes first and the row's arguments follow, so "no year" passes
        // the path alone.
        const Run run = cli(QStringList{f.dir.path()} + args);
        QCOMPARE(run.code, 2);
        QVERIFY(!run.err.trimmed().isEmpty());
        QCOMPARE(run.out, QString());
        QCOMPARE(f.history(), before);
        // LOC1 still 0 shows the 3000 parcel was never recalculated into Cap.2a.
        QCOMPARE(f.field("CAP2A", "LOC1").toLongLong(), 0);
    }

    void noHousehold()
    {
        fixture::ParcelFolder f;
        f.addParcel(3000);
        const QStringList before = f.history();
        // No locality in the folder is named "Nicaieri", so the filter leaves no household.
        const Run run = cli({f.dir.path(), "2011", "--locality", "Nicaieri"});
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, QStringLiteral("Nu exista nicio gospodarie cu aceste conditii!\n"));
        QCOMPARE(run.out, QString());
        QCOMPARE(f.history(), before);
        QCOMPARE(f.field("CAP2A", "LOC1").toLongLong(), 0);
    }

    // The filters and the chapter switches, as the dialog's lists and boxes.
    void runs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<qint64>("cap2a");
        QTest::addColumn<qint64>("cap3");
        // With no switch both chapters are recalculated, the same as giving both; a single switch
        // limits the run to that chapter and the other field stays 0.
        QTest::newRow("both, every household") << QStringList{} << "recalculated 2 households\n"
                                               << qint64(3000) << qint64(3000);
        QTest::newRow("cap2a only") << QStringList{"--cap2a"} << "recalculated 2 households\n"
                                    << qint64(3000) << qint64(0);
        QTest::newRow("cap3 only") << QStringList{"--cap3"} << "recalculated 2 households\n"
                                   << qint64(0) << qint64(3000);
        QTest::newRow("both switches") << QStringList{"--cap2a", "--cap3"} << "recalculated 2 households\n"
                                       << qint64(3000) << qint64(3000);
        QTest::newRow("one position")
            << QStringList{"--locality", "Sat", "--type", "1", "--volume", "3", "--position", "7"}
            << "recalculated 1 households\n"
            << qint64(3000) << qint64(3000);
        // Position 8 holds the household added in runs(), so one household is recalculated while
        // the two checked fields stay 0.
        QTest::newRow("the other position") << QStringList{"--position=8"} << "recalculated 1 households\n"
                                            << qint64(0) << qint64(0);
    }
    void runs()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, printed);
        QFETCH(qint64, cap2a);
        QFETCH(qint64, cap3);
        fixture::ParcelFolder f;
        // A second household, at position 8, makes the unfiltered count 2.
        f.addHousehold(8, "B");
        f.addParcel(3000);
        const Run run = cli(QStringList{f.dir.path(), "2011"} + args);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, printed);
        // Rereads the database after the separate process wrote to it, before the fields are
        // compared.
        QVERIFY(f.db.refresh());
        QCOMPARE(f.field("CAP2A", "LOC1").toLongLong(), cap2a);
        QCOMPARE(f.field("CAP3", "S1").toLongLong(), cap3);
    }
};

ZAVOK_TEST(RecalcCliTest)
#include "recalc_cli_test.moc"
