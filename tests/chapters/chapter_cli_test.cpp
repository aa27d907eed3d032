/*
 * Runs the command-line tool's "chapter" command as a separate process against a fixture folder.
 * Each test checks the exit code, the output and what the run left in the tables and the history.
 * Arguments are the folder, the household id, the year and a chapter key, followed by entries:
 * "CODE.COLUMN=TEXT" for a grid cell, "text=" for a mention chapter and "photo=" for Cap.11. Exit
 * 0 means the work was done, 2 means an argument was refused and nothing was written, and 1 means
 * a write failed.
 */
#include "chapter_fixture.h"
#include "test_registry.h"

#include <QProcess>
#include <QTest>

namespace {

struct Run
{
    // The value -1 stays when the process did not finish.
    int code = -1;
    QString out;
    QString err;
};

Run cli(const QStringList& args)
{
    QProcess process;
    // The command word "chapter" goes before the test's own arguments.
    process.start(QStringLiteral(ZAVOK_CLI), QStringList{QStringLiteral("chapter")} + args);
    Run run;
    // The wait lasts at most 60 seconds; on a timeout the result keeps code -1 and empty texts,
    // which every test treats as a failure.
    if (!process.waitForFinished(60000)) {
        return run;
    }
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class ChapterCliTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("too few") << QStringList{"2011"};
        QTest::newRow("year before the cycle") << QStringList{"2009", "5c"};
        QTest::newRow("year after the cycle") << QStringList{"2015", "5c"};
        QTest::newRow("year not a number") << QStringList{"anul", "5c"};
        QTest::newRow("parcels") << QStringList{"2011", "2b"};
        QTest::newRow("unknown chapter") << QStringList{"2011", "14"};
        QTest::newRow("malformed entry") << QStringList{"2011", "5c", "2-3=1"};
        QTest::newRow("entry without text") << QStringList{"2011", "5c", "2.3"};
        QTest::newRow("unknown row") << QStringList{"2011", "5c", "6.3=1"};
        QTest::newRow("row 0") << QStringList{"2011", "5c", "0.3=1"};
        QTest::newRow("unknown column") << QStringList{"2011", "5c", "2.4=1"};
        // The whole command is refused when any entry is bad, even if an earlier entry was good.
        QTest::newRow("good entry before a bad one") << QStringList{"2011", "5c", "2.3=1", "2.9=1"};
        QTest::newRow("cell entry for a mention") << QStringList{"2011", "12", "1.0=x"};
        QTest::newRow("two mention entries") << QStringList{"2011", "13", "text=a", "text=b"};
        QTest::newRow("photo outside Cap.11") << QStringList{"2011", "9", "photo=/tmp/casa.jpg"};
    }
    // A clear message, exit code 2 and nothing written.
    void wrongArguments()
    {
        QFETCH(QStringList, args);
        fixture::ChapterFolder f;
        const Run run = cli(QStringList{f.dir.path(), QString::number(f.idid)} + args);
        QCOMPARE(run.code, 2);
        QVERIFY(!run.err.trimmed().isEmpty());
        QCOMPARE(run.out, QString());
        QCOMPARE(f.history(), QStringList());
    }

    void unknownHousehold()
    {
        fixture::ChapterFolder f;
        // No household has this id, because the fixture creates only one.
        const Run run = cli({f.dir.path(), QString::number(f.idid + 100), "2011", "5c"});
        QCOMPARE(run.code, 2);
        QVERIFY(run.err.contains("unknown household"));
    }

    // The page as the grid shows it after the entries, then every message
    // of the bar; a refused character is dropped.
    void entries()
    {
        fixture::ChapterFolder f;
        // The key is matched without regard to case. In "2x0" the x is refused, leaving 20 in row
        // 02 column 3, while "12" goes to the computed row 01 and is refused.
        const Run run = cli({f.dir.path(), QString::number(f.idid), "2011", "CAP.5C", "2.3=2x0", "1.2=12"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.code, 0);
        // The computed-cell message appears twice for the single entry "12" sent to the locked
        // row.
        const QString computed = "! Aceasta linie/coloana se calculeaza automat !!\n";
        QCOMPARE(run.out, "Arbusti fructiferi - total cod (2+3)\t01\t\t20.00\n"
                          "    - Arbusti fructiferi pe rod\t02\t\t20.00\n"
                          "    - Arbusti fructiferi tineri\t03\t\t\n"
                          "Plantatii de duzi in masiv\t04\t\t\n"
                          "Alte plantati pomicole aflate in teren agricol\t05\t\t\n" +
                              computed + computed);
        // The 20 is stored in hundredths, as 2000.
        QCOMPARE(f.field("CAP5C", "S1"), QVariant(2000));
        QCOMPARE(f.history().size(), 1);
        // Without entries: the page as loaded.
        const Run again = cli({f.dir.path(), QString::number(f.idid), "2011", "5c"});
        // The second output line shows row 02 as the first run stored it.
        QCOMPARE(again.out.section(u'\n', 1, 1), "    - Arbusti fructiferi pe rod\t02\t\t20.00");
    }

    void mention()
    {
        fixture::ChapterFolder f;
        // The argument holds a backslash followed by n, which the tool reads as a line break.
        // Double quotes become apostrophes, and the stored text joins lines with "~".
        const Run run = cli({f.dir.path(), QString::number(f.idid), "2012", "cap12", "text=a\\n\\nb \"c\""});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, "a\n\nb 'c'\n");
        QCOMPARE(f.rows("SELECT OBS FROM CAP12 WHERE IDID = ?", {f.idid}), QStringList{"a~~b 'c'"});
    }

    // "Alege o poza" and "Sterge poza" of Cap.11: the photo of one year,
    // with its history line; the page prints as before.
    void buildingPhoto()
    {
        fixture::ChapterFolder f;
        const QString photo = f.dir.filePath("casa.jpg");
        const Run chosen = cli({f.dir.path(), QString::number(f.idid), "2011", "11", "photo=" + photo});
        QCOMPARE(chosen.err, QString());
        QCOMPARE(chosen.code, 0);
        QCOMPARE(f.rows("SELECT ANUL, FISIER FROM CAP11 WHERE IDID = ? AND FISIER <> ''", {f.idid}),
                 QStringList{"2011|" + photo});
        QVERIFY(f.history().last().startsWith("Alegere Poza Parcela Cap.11 "));
        const Run plain = cli({f.dir.path(), QString::number(f.idid), "2011", "11"});
        // Choosing a photo leaves the printed grid unchanged.
        QCOMPARE(chosen.out, plain.out);

        const Run removed = cli({f.dir.path(), QString::number(f.idid), "2011", "11", "photo="});
        QCOMPARE(removed.code, 0);
        QCOMPARE(f.rows("SELECT FISIER FROM CAP11 WHERE IDID = ? AND FISIER <> ''", {f.idid}), QStringList());
        QVERIFY(f.history().last().startsWith("Stergere Poza Cap.11 "));
    }

    // The engine refuses a value too wide for its field: exit 1, the tables
    // as they were.
    void databaseFailure()
    {
        fixture::ChapterFolder f;
        // Ten digits do not fit Cap.9's nine-digit field, so the write fails and the tool exits 1.
        const Run run = cli({f.dir.path(), QString::number(f.idid), "2011", "9", "1.2=1234567890"});
        QCOMPARE(run.code, 1);
        QVERIFY(!run.err.trimmed().isEmpty());
        QCOMPARE(f.field("CAP9", "N1"), QVariant(0));
        QCOMPARE(f.history(), QStringList());
    }
};

ZAVOK_TEST(ChapterCliTest)
#include "chapter_cli_test.moc"
