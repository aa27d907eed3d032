/*
 * Tests the copy of one year's chapters onto another, its checks, its command-line form and the
 * vine copy, each against a fresh fixture::Register in a temporary folder. init makes three
 * positions A, B and C and gives their 2010 rows values that tell them apart (101 to 103 in CAP3,
 * 201 to 203 in CAP4A), while the target rows hold 9. That way each test can see which rows the
 * copy replaced. Two tests steer the commit through the connection's commit hook: one breaks it
 * partway, and one reruns the test binary as a child that kills itself right after committing.
 */
#include "dbase/connection.h"
#include "merge_fixture.h"
#include "store/settings.h"
#include "test_registry.h"
#include "transfer/vine_copy.h"
#include "transfer/year_copy.h"
#include "transfer/year_copy_cli.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextStream>
#include <csignal>
#include <optional>

using common::Answers;
using common::CommandStatus;
using transfer::YearCopyChoice;
using transfer::YearCopyQuestion;

namespace {

// Chapter codes in the order YearCopyChapters lists them.
QStringList allChapters()
{
    QStringList codes;
    for (const transfer::YearCopyChapter& c : transfer::YearCopyChapters()) {
        codes << c.code;
    }
    return codes;
}

// Type, locality, position and volume stay as a default-constructed YearCopyChoice holds them.
YearCopyChoice choiceOf(int source, int target, const QStringList& chapters)
{
    YearCopyChoice choice;
    choice.source = source;
    choice.target = target;
    choice.chapters = chapters;
    return choice;
}

// Child: the copy of 2010 onto 2011 in the folder DATA, killed right after
// its commit point.
int killedYearCopy(const QStringList& args)
{
    // The folder comes as the child's only argument after its name.
    fixture::Register data(args.at(0));
    // At every other step the hook returns true so the commit goes on. At JournalRemoved, SIGKILL
    // ends the process with no cleanup, and the parent sees a CrashExit.
    data.db.connection()->setCommitHook([](dbase::CommitStep step, int) {
        if (step == dbase::CommitStep::JournalRemoved) {
            std::raise(SIGKILL);
        }
        return true;
    });
    // Returns only if the hook never fired, and exit code 4 then tells the parent it was not
    // killed.
    transfer::CopyYear({data.db, data.where, "test"}, choiceOf(2010, 2011, allChapters()));
    return 4; // not reached
}

} // namespace

// Lets the parent start this child with "--child killedYearCopy".
ZAVOK_TEST_CHILD(killedYearCopy, killedYearCopy)

Q_DECLARE_METATYPE(transfer::YearCopyChoice)

class YearCopyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // A new temporary home for each test; emplace replaces the one cleanup reset.
        QVERIFY(m_home.emplace().isValid());
        m_data.emplace(m_home->filePath("Data"));
        // C sits in a separate Deal volume. That is what the type, locality and volume filters of
        // chosenPositionsAndChapters separate it by.
        const qint64 sat = m_data->volume("Sat", 1, 1);
        m_a = m_data->position(sat, 1, "A");
        m_b = m_data->position(sat, 2, "B");
        m_c = m_data->position(m_data->volume("Deal", 2, 3), 1, "C");
        // 2010 tells the households apart; 2011 holds what the copy replaces.
        for (const auto& [idid, n] : {std::pair{m_a, 1}, {m_b, 2}, {m_c, 3}}) {
            QVERIFY(m_data->exec("UPDATE CAP3 SET S1 = ? WHERE IDID = ? AND ANUL = 2010", {100 + n, idid}));
            QVERIFY(m_data->exec("UPDATE CAP4A SET S1 = ? WHERE IDID = ? AND ANUL = 2010", {200 + n, idid}));
            // 2012 also gets 9, so everyChapterOfEveryPosition can check that only 2011 changed.
            QVERIFY(m_data->exec("UPDATE CAP3 SET S1 = 9 WHERE IDID = ? AND ANUL IN (2011, 2012)", {idid}));
            QVERIFY(m_data->exec("UPDATE CAP4A SET S1 = 9 WHERE IDID = ? AND ANUL = 2011", {idid}));
        }
    }
    void cleanup()
    {
        // The register is dropped before its temporary folder is deleted.
        m_data.reset();
        m_home.reset();
    }

    void everyChapterOfEveryPosition()
    {
        dbase::Database& db = m_data->db;
        QVERIFY(m_data->exec(
            "INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, CNP) VALUES (?, 2010, 2, 'FIUL', '5')", {m_a}));
        QVERIFY(m_data->exec(
            "INSERT INTO CAP2B (IDID, ANUL, RAND, NRPARC, SUPIN) VALUES (?, 2010, 1, 'P7', 500)", {m_a}));
        QVERIFY(m_data->exec(
            "INSERT INTO CAP2BTITULARI (IDID, ANUL, RAND, TITULAR) VALUES (?, 2010, 1, 'ION')", {m_a}));
        // B gets an extra 2011 parcel. The copy must remove it, since only A's P7 is expected in
        // 2011 afterwards.
        QVERIFY(
            m_data->exec("INSERT INTO CAP2B (IDID, ANUL, RAND, NRPARC) VALUES (?, 2011, 1, 'VECHE')", {m_b}));
        // After the copy this row reads 50|50|8: S2 takes S1's value and S3 keeps its own. CAP2C
        // is queried without a year and left out of perYearCounts.
        QVERIFY(m_data->exec("UPDATE CAP2C SET S1 = 50, S2 = 7, S3 = 8 WHERE IDID = ? AND RAND = 1", {m_a}));
        // Counts are taken before the copy, to compare with those after it.
        const QStringList counts = perYearCounts();

        const transfer::YearCopyResult r = copy(choiceOf(2010, 2011, allChapters()));
        QVERIFY2(r.done(), qPrintable(r.notice.text));
        QCOMPARE(r.households, 3);
        QCOMPARE(r.notice.title, "Copiere Date pe 2011");
        QCOMPARE(r.notice.text, "Datele au fost copiate cu succes!");

        QCOMPARE(fixture::rowsOf(db, "SELECT IDID, S1 FROM CAP3 WHERE ANUL = 2011 ORDER BY IDID"),
                 QStringList(
                     {QString("%1|101").arg(m_a), QString("%1|102").arg(m_b), QString("%1|103").arg(m_c)}));
        // The other years are left alone.
        QCOMPARE(fixture::rowsOf(db, "SELECT DISTINCT S1 FROM CAP3 WHERE ANUL = 2012"), QStringList{"9"});
        QCOMPARE(fixture::rowsOf(
                     db, "SELECT RAND, NUME FROM CAP1 WHERE IDID = ? AND ANUL = 2011 ORDER BY RAND", {m_a}),
                 QStringList({"1|~", "2|FIUL"}));
        QCOMPARE(fixture::rowsOf(db, "SELECT IDID, NRPARC, SUPIN FROM CAP2B WHERE ANUL = 2011"),
                 QStringList{QString("%1|P7|500").arg(m_a)});
        QCOMPARE(fixture::rowsOf(db, "SELECT TITULAR FROM CAP2BTITULARI WHERE ANUL = 2011"),
                 QStringList{"ION"});
        QCOMPARE(fixture::rowsOf(db, "SELECT S1, S2, S3 FROM CAP2C WHERE IDID = ? AND RAND = 1", {m_a}),
                 QStringList{"50|50|8"});
        // Records are replaced, never doubled (Cap.1 and Cap.2b of 2011 were
        // changed above on purpose).
        QStringList expected = counts;
        // A gains FIUL, so CAP1 of 2011 must end with 4 records. Every other filtered count must
        // equal its count from before.
        expected.replace(counts.indexOf(QRegularExpression("^CAP1\\|2011\\|.*")), "CAP1|2011|4");
        // Only these tables are compared, because CAP2B loses B's extra row. The "\|" after the
        // group keeps CAP1 from also matching CAP11.
        QCOMPARE(perYearCounts().filter(QRegularExpression("^(CAP3|CAP4A|CAP7|CAP11|CAP1)\\|")),
                 expected.filter(QRegularExpression("^(CAP3|CAP4A|CAP7|CAP11|CAP1)\\|")));
        QCOMPARE(m_data->history().last(), "Copiere date din anul 2010 in anul 2011");
        // The copy leaves LASTPACK at "0", the same value the killed-child test expects.
        QCOMPARE(store::ReadSetting(m_data->where, "CONST", "LASTPACK"), "0");
    }

    void chosenPositionsAndChapters_data()
    {
        QTest::addColumn<YearCopyChoice>("choice");
        QTest::addColumn<QStringList>("cap3");  // S1 of 2011 for A, B, C
        QTest::addColumn<QStringList>("cap4a"); // the same for Cap.4a
        // Type 2 selects only C, so A and B keep 9 in both chapters.
        YearCopyChoice byType = choiceOf(2010, 2011, {"3", "4a"});
        byType.type = 2;
        QTest::newRow("register type")
            << byType << QStringList{"9", "9", "103"} << QStringList{"9", "9", "203"};
        // Locality Sat with position 2 selects only B.
        YearCopyChoice byPlace = choiceOf(2010, 2011, {"3", "4a"});
        byPlace.locality = "Sat";
        byPlace.position = 2;
        QTest::newRow("locality and position")
            << byPlace << QStringList{"9", "102", "9"} << QStringList{"9", "202", "9"};
        // Volume 1 selects A and B, the two positions of the Sat volume.
        YearCopyChoice byVolume = choiceOf(2010, 2011, {"3", "4a"});
        byVolume.volume = 1;
        QTest::newRow("volume") << byVolume << QStringList{"101", "102", "9"}
                                << QStringList{"201", "202", "9"};
        // Only chapter 3 is chosen, so CAP4A of 2011 stays 9 for all three.
        QTest::newRow("one chapter") << choiceOf(2010, 2011, {"3"}) << QStringList{"101", "102", "103"}
                                     << QStringList{"9", "9", "9"};
    }

    void chosenPositionsAndChapters()
    {
        QFETCH(YearCopyChoice, choice);
        QFETCH(QStringList, cap3);
        QFETCH(QStringList, cap4a);
        const transfer::YearCopyResult r = copy(choice);
        QVERIFY2(r.done(), qPrintable(r.notice.text));
        QCOMPARE(valuesOf("CAP3"), cap3);
        QCOMPARE(valuesOf("CAP4A"), cap4a);
    }

    void householdWithoutSourceRecordLosesTheTarget()
    {
        // A has no CAP5A record in 2010, so its 2011 record is deleted rather than kept, while B
        // still has one.
        QVERIFY(m_data->exec("DELETE FROM CAP5A WHERE IDID = ? AND ANUL = 2010", {m_a}));
        QVERIFY(copy(choiceOf(2010, 2011, {"5a"})).done());
        QCOMPARE(
            fixture::rowsOf(m_data->db, "SELECT COUNT(*) FROM CAP5A WHERE IDID = ? AND ANUL = 2011", {m_a}),
            QStringList{"0"});
        QCOMPARE(
            fixture::rowsOf(m_data->db, "SELECT COUNT(*) FROM CAP5A WHERE IDID = ? AND ANUL = 2011", {m_b}),
            QStringList{"1"});
    }

    void animalsStartWhereTheYearEnded()
    {
        // 2010 ends with 6 in the second semester, and both 2011 semesters must start from it
        // (6|6).
        QVERIFY(m_data->exec("UPDATE CAP7 SET SEMI3 = 4, SEMII3 = 6 WHERE IDID = ? AND ANUL = 2010", {m_a}));
        // Expected in 2011: 6|6|0|0|6|6 for rows 1, 5 and 9 of CAP8; 7 in all four cells of rows
        // 10 and 17, after SEMII17 = 7; 11 in rows 72 and 79, after SEMII79 = 11.
        QVERIFY(
            m_data->exec("UPDATE CAP8 SET SEMI1 = 1, SEMII1 = 2, SEMI5 = 3, SEMII5 = 4, SEMI9 = 5, "
                         "SEMII9 = 6, SEMII17 = 7, SEMI79 = 8, SEMII79 = 11 WHERE IDID = ? AND ANUL = 2010",
                         {m_a}));
        QVERIFY(copy(choiceOf(2010, 2011, {"7", "8"})).done());
        const QString where = QString(" WHERE IDID = %1 AND ANUL = 2011").arg(m_a);
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT SEMI3, SEMII3 FROM CAP7" + where), QStringList{"6|6"});
        QCOMPARE(fixture::rowsOf(m_data->db,
                                 "SELECT SEMI1, SEMII1, SEMI5, SEMII5, SEMI9, SEMII9 FROM CAP8" + where),
                 QStringList{"6|6|0|0|6|6"});
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT SEMI10, SEMII10, SEMI17, SEMII17 FROM CAP8" + where),
                 QStringList{"7|7|7|7"});
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT SEMI72, SEMII72, SEMI79, SEMII79 FROM CAP8" + where),
                 QStringList{"11|11|11|11"});
        // The source year keeps its own.
        QCOMPARE(fixture::rowsOf(
                     m_data->db,
                     QString("SELECT SEMI5, SEMII5 FROM CAP8 WHERE IDID = %1 AND ANUL = 2010").arg(m_a)),
                 QStringList{"3|4"});
    }

    void checks_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // A copy onto the same year is refused outright. A copy onto an earlier year asks first,
        // and a later year passes with no text.
        QTest::newRow("onto itself") << 2011 << 2011 << int(CommandStatus::Refused)
                                     << "Combinatia asta de ani este incorecta!";
        QTest::newRow("backwards") << 2012 << 2010 << int(CommandStatus::Ask)
                                   << "Sigur copiem datele din anul 2012 in anul 2010?";
        QTest::newRow("forwards") << 2010 << 2012 << int(CommandStatus::Done) << "";
    }

    void checks()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(int, status);
        QFETCH(QString, text);
        const common::CommandResult r = transfer::CheckYearCopy(choiceOf(source, target, allChapters()), {});
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.notice.text, text);
        // The refusal points at the field InAnul.
        if (r.status == CommandStatus::Refused) {
            QCOMPARE(r.notice.control, "InAnul");
        }
        if (r.isQuestion()) {
            // Once the EarlierTarget answer is given, the same check passes.
            QVERIFY(transfer::CheckYearCopy(choiceOf(source, target, allChapters()),
                                            Answers{YearCopyQuestion::EarlierTarget})
                        .done());
        }
    }

    void failureLeavesEveryYear()
    {
        const QStringList before = m_data->contents();
        // The commit breaks after writing a few of the tables.
        m_data->db.connection()->setCommitHook([](dbase::CommitStep step, int index) {
            // Returning false at the third table written fails the commit; every other step goes
            // through.
            return !(step == dbase::CommitStep::TableWritten && index == 2);
        });
        const transfer::YearCopyResult r = copy(choiceOf(2010, 2011, allChapters()));
        // The hook is cleared before the checks, so contents() reads with a plain connection.
        m_data->db.connection()->setCommitHook({});
        QCOMPARE(r.status, CommandStatus::Failed);
        QCOMPARE(r.notice.title, "Copiere An");
        // Every table must equal what it held before, including those written before the failure.
        QCOMPARE(m_data->contents(), before);
    }

    // A copy that dies just after its commit has still asked the next start
    // to pack the tables its copy left with deleted records.
    void killedAfterCommitStillAsksForThePack()
    {
        // A nonzero value, so reading "0" later shows the killed copy wrote it.
        QVERIFY(store::WriteSettingNumber(m_data->where, "CONST", "LASTPACK", 20100101));
        // Closed so the child can open the folder itself.
        m_data->db.close();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "killedYearCopy", m_home->filePath("Data")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(m_data->db.open(m_home->filePath("Data")));
        // 101 is A's 2010 value, which shows the commit survived the kill.
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT S1 FROM CAP3 WHERE IDID = ? AND ANUL = 2011", {m_a}),
                 QStringList{"101"});
        QCOMPARE(store::ReadSetting(m_data->where, "CONST", "LASTPACK"), "0");
    }

    void vines_data()
    {
        QTest::addColumn<int>("all");      // TOT4
        QTest::addColumn<int>("young");    // TOT6
        QTest::addColumn<QString>("row5"); // TOT5|LOC5 afterwards
        // TOT5 becomes TOT4 - TOT6 (900 - 300 = 600) and LOC5 becomes LOC4 - LOC6 (200 - 50 =
        // 150). With as many young vines, TOT5 is 0. With fewer, the row keeps 77|77.
        QTest::newRow("more vines than young ones") << 900 << 300 << "600|150";
        QTest::newRow("as many") << 300 << 300 << "0|150";
        QTest::newRow("fewer: left alone") << 200 << 300 << "77|77";
    }

    void vines()
    {
        QFETCH(int, all);
        QFETCH(int, young);
        QFETCH(QString, row5);
        QVERIFY(
            m_data->exec("UPDATE CAP2A SET TOT4 = ?, TOT6 = ?, LOC4 = 200, LOC6 = 50, TOT5 = 77, LOC5 = 77 "
                         "WHERE IDID = ? AND ANUL IN (2011, 2012)",
                         {all, young, m_a}));
        // Only 2011 is given, so the 2012 row must stay at 77|77.
        const transfer::VineCopyResult r = transfer::CopyVineToBearing(m_data->db, 2011);
        QVERIFY(r.done());
        QCOMPARE(r.notice.text, "Via a fost pusa toata pe rod!");
        QCOMPARE(
            fixture::rowsOf(m_data->db, "SELECT TOT5, LOC5 FROM CAP2A WHERE IDID = ? AND ANUL = 2011", {m_a}),
            QStringList{row5});
        QCOMPARE(
            fixture::rowsOf(m_data->db, "SELECT TOT5, LOC5 FROM CAP2A WHERE IDID = ? AND ANUL = 2012", {m_a}),
            QStringList{"77|77"});
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments"); // FROM TO, then switch=value
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("printed");
        QTest::newRow("all") << QStringList{"2010", "2011"} << 0 << "copied 3 positions from 2010 to 2011\n";
        // Type 1 in Sat selects A and B, hence 2 positions.
        QTest::newRow("filtered") << QStringList{"2010", "2011", "chapters=3,4A", "type=1", "locality=Sat"}
                                  << 0 << "copied 2 positions from 2010 to 2011\n";
        // Each of these rows exits with 2 and prints nothing to standard output.
        QTest::newRow("onto itself") << QStringList{"2011", "2011"} << 2 << "";
        QTest::newRow("outside the cycle") << QStringList{"2009", "2011"} << 2 << "";
        QTest::newRow("unknown chapter") << QStringList{"2010", "2011", "chapters=3,12"} << 2 << "";
        QTest::newRow("type out of range") << QStringList{"2010", "2011", "type=5"} << 2 << "";
        QTest::newRow("volume not a number") << QStringList{"2010", "2011", "volume=x"} << 2 << "";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        transfer::YearCopyOptions options;
        for (const QString& option : arguments.mid(2)) {
            // The key is the text before the first '=' and the value everything after it, so a
            // value may itself contain '='.
            options.insert(option.section('=', 0, 0), option.section('=', 1));
        }
        const QStringList before = m_data->contents();
        // Closed because the command opens the folder on its own.
        m_data->db.close();
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        QCOMPARE(transfer::CopyYearCommand(m_home->filePath("Data"), arguments.at(0), arguments.at(1),
                                           options, "test", outStream, errStream),
                 exitCode);
        outStream.flush();
        errStream.flush();
        QCOMPARE(out, printed);
        // Standard error stays empty exactly when the command succeeds.
        QCOMPARE(err.isEmpty(), exitCode == 0);
        QVERIFY(m_data->db.open(m_home->filePath("Data")));
        if (exitCode != 0) {
            // A refused command must leave every table as it was.
            QCOMPARE(m_data->contents(), before);
        }
        // The vine command refuses 2015 with exit code 2 in every row.
        QCOMPARE(transfer::CopyVinesCommand(m_home->filePath("Data"), "2015", outStream, errStream), 2);
    }

private:
    transfer::YearCopyResult copy(const YearCopyChoice& choice)
    {
        // Every copy is made under the user name "test".
        return transfer::CopyYear({m_data->db, m_data->where, "test"}, choice);
    }

    // S1 of 2011 of A, B and C.
    QStringList valuesOf(const QString& table)
    {
        QStringList values;
        for (qint64 idid : {m_a, m_b, m_c}) {
            values << m_data->db
                          .scalar(QString("SELECT S1 FROM %1 WHERE IDID = ? AND ANUL = 2011").arg(table),
                                  {idid})
                          .toString();
        }
        return values;
    }

    // "TABLE|year|records" of every table kept per year.
    QStringList perYearCounts()
    {
        // Tables for which fields() returns nothing are skipped, and so is CAP2C. Each remaining
        // table adds one "TABLE|year|count" line per year.
        QStringList counts;
        for (const transfer::YearCopyChapter& c : transfer::YearCopyChapters()) {
            for (const QString& table : c.tables) {
                if (!m_data->db.fields(table).isEmpty() && table != "CAP2C") {
                    counts << fixture::rowsOf(
                        m_data->db, QString("SELECT '%1', ANUL, COUNT(*) FROM %1 GROUP BY ANUL").arg(table));
                }
            }
        }
        return counts;
    }

    // Both are optional so init can build them anew and cleanup can destroy them, register first.
    std::optional<QTemporaryDir> m_home;
    std::optional<fixture::Register> m_data;
    // IDIDs of positions A, B and C, set in init.
    qint64 m_a = 0;
    qint64 m_b = 0;
    qint64 m_c = 0;
};

ZAVOK_TEST(YearCopyTest)
#include "year_copy_test.moc"
