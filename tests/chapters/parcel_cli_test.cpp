/*
 * Runs the command-line tool's parcel subcommand as a separate process against a fixture folder,
 * then checks exit codes, standard output, standard error and the rows and history it leaves. The
 * cli helper puts "parcel" in front of every argument list and gathers the outcome into a Run.
 * Each call starts a fresh process, so state carries from one call to the next only through the
 * database in the fixture folder. wrongArguments covers rejected arguments, and commands takes one
 * parcel through add, modify, listing, photo, relink, move and delete.
 */
#include "parcel_fixture.h"
#include "test_registry.h"

#include <QProcess>
#include <QTest>

namespace {

// Outcome of one tool run; code stays -1 when the process did not finish, so a hang or a failed
// start fails any comparison with 0, 1 or 2.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Waits up to 60 seconds, then reads both output streams after exit and decodes them as UTF-8.
Run cli(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ZAVOK_CLI), QStringList{QStringLiteral("parcel")} + args);
    Run run;
    // On timeout the output is not read and the default Run, with code -1, is returned.
    if (!process.waitForFinished(60000)) {
        return run;
    }
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class ParcelCliTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row breaks one argument after the folder, household id and year that wrongArguments
    // puts in front; year 2009 is refused while 2011 is accepted by the other tests.
    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("year outside") << QStringList{"2009"};
        QTest::newRow("unknown action") << QStringList{"2011", "grow"};
        QTest::newRow("unknown field") << QStringList{"2011", "add", "color=red"};
        QTest::newRow("malformed field") << QStringList{"2011", "add", "mp"};
        QTest::newRow("category 12") << QStringList{"2011", "add", "categ=12", "mp=5"};
        QTest::newRow("bad zone") << QStringList{"2011", "add", "incadrare=AFARA", "mp=5"};
        QTest::newRow("bad date") << QStringList{"2011", "add", "date=31.02.2004", "mp=5"};
        QTest::newRow("delete without rand") << QStringList{"2011", "delete"};
        QTest::newRow("move to nothing") << QStringList{"2011", "move", "1", "x"};
    }
    // An argument error must exit with code 2, print something on standard error and add no
    // history entry.
    void wrongArguments()
    {
        QFETCH(QStringList, args);
        fixture::ParcelFolder f;
        const Run run = cli(QStringList{f.dir.path(), QString::number(f.idid)} + args);
        QCOMPARE(run.code, 2);
        QVERIFY(!run.err.trimmed().isEmpty());
        QCOMPARE(f.history(), QStringList());
    }

    // The page's commands in turn: the same checks, the same records.
    void commands()
    {
        fixture::ParcelFolder f;
        const qint64 other = f.addHousehold(8, "B");
        const QString folder = f.dir.path();
        const QString h = QString::number(f.idid);
        // A refused check exits with 1 and prints the dialog's message with a trailing newline;
        // here the area is zero.
        Run run = cli({folder, h, "2011", "add", "mp=0"});
        QCOMPARE(run.code, 1);
        QCOMPARE(run.err, QStringLiteral("Nu ati scris suprafata!\n"));

        // titular is repeated to give two titulars in order; ha=1, ari=5 and mp=20 make 10000 +
        // 500 + 20 = 10520 m2, which the listing shows as 1.0520 in the second area column because
        // the parcel is EXTRAVILAN. Add prints the new RAND.
        run = cli({folder, h, "2011", "add", "act=titlu", "titular=ION", "titular=ANA", "ha=1", "ari=5",
                   "mp=20", "incadrare=EXTRAVILAN", "categ=2", "nrparc=12\"b", "date=02.03.2004"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.out, QStringLiteral("parcel 1\n"));
        // RAND 1 is already taken by the parcel just added, so this add is refused.
        run = cli({folder, h, "2011", "add", "rand=1", "mp=5"});
        QCOMPARE(run.err, QStringLiteral("Acest Cod Rand exista deja !\n"));
        run = cli({folder, h, "2011", "modify", "1", "vecn=drum"});
        QCOMPARE(run.code, 0);
        // With only the year the tool lists the household's parcels, one tab-separated line each;
        // nrparc and vecn come back upper case and category 2 comes back as its name.
        run = cli({folder, h, "2011"});
        QCOMPARE(run.out,
                 QStringLiteral("\t1\t0.0000\t1.0520\t\t12\"B\t\tPasuni naturale\t\tTITLU\t\t02.03.2004\t"
                                "DRUM\t\t\t\n"));
        QCOMPARE(f.rows("SELECT TITULAR FROM CAP2BTITULARI ORDER BY rowid", {}), (QStringList{"ION", "ANA"}));

        run = cli({folder, h, "2011", "photo", "1", "/poze/a.jpg"});
        QCOMPARE(run.code, 0);
        // relink reports how many photo paths it changed; the CAP2B check below shows the file now
        // under /mutate.
        run = cli({folder, h, "2011", "relink", "/poze", "/mutate"});
        QCOMPARE(run.out, QStringLiteral("relinked 1 photos\n"));
        run = cli({folder, h, "2011", "move", "1", QString::number(other)});
        QCOMPARE(run.out, QStringLiteral("parcel 1\n"));
        QCOMPARE(f.rows("SELECT IDID, FISIER FROM CAP2B", {}),
                 QStringList{QString::number(other) + "|/mutate/a.jpg"});
        // After the move the parcel belongs to the other household, so delete must name that
        // household.
        run = cli({folder, QString::number(other), "2011", "delete", "1"});
        QCOMPARE(run.code, 0);
        QCOMPARE(f.rows("SELECT COUNT(*) FROM CAP2B", {}), QStringList{"0"});
        QCOMPARE(f.history().size(), 6);
    }
};

ZAVOK_TEST(ParcelCliTest)
#include "parcel_cli_test.moc"
