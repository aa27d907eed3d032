/*
 * Checks the report command end to end. Each report kind is run on a small data folder, and the
 * written workbook or RTF file is read back, through the tool's sheet command or directly, for one
 * known cell or text. initTestCase builds that folder with init and sql --write: volume 1 in
 * ARINI, IDID 5 at position 1 with 2012 values in Cap.3, Cap.2a and Cap.11, one living member and
 * a street address. runCli starts the tool with the inherited environment and working directory.
 * Later slots add parcel rows and saved filters to the same folder, so the slots depend on running
 * in declaration order. refusesAndFails also checks that a refused or failed report leaves the
 * Rap* files beside the data folder unchanged.
 */
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Outcome
{
    // Stays -1 after a timeout of 120000 ms or an abnormal exit.
    int exitCode = -1;
    QString out;
    QString err;
};

// Unlike the household test, runCli neither sets environment variables nor changes the working
// directory.
Outcome runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZAVOK_CLI), arguments);
    Outcome result;
    if (!process.waitForFinished(120000)) {
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

// zavok2010-cli report: the report menu's reports written headless. The path
// of the workbook on stdout; nothing to report: the message on stderr and 1;
// a wrong command line: 2.
class ReportCliTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString data() const { return m_home.filePath(QStringLiteral("Data")); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QDir().mkpath(data()));
        QCOMPARE(runCli({"init", data()}).exitCode, 0);
        const Outcome volume = runCli({"sql", data(),
                                       "INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) "
                                       "VALUES (1, 'ARINI', 1, 1, 10, 1)",
                                       "--write"});
        QCOMPARE(volume.exitCode, 0);
        QCOMPARE(
            runCli({"sql", data(), "INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ) VALUES (5, 1, 1)", "--write"})
                .exitCode,
            0);
        // S1 25000 reads back as 2.5 in the Cap.3 sheet. That same 2.5 is what the assets
        // conditions below compare against.
        QCOMPARE(
            runCli({"sql", data(), "INSERT INTO CAP3 (IDID, ANUL, S1) VALUES (5, 2012, 25000)", "--write"})
                .exitCode,
            0);
        // half a hectare of arable land and a dwelling of 75.50 m2
        QCOMPARE(runCli({"sql", data(), "INSERT INTO CAP2A (IDID, ANUL, INTRA1) VALUES (5, 2012, 5000)",
                         "--write"})
                     .exitCode,
                 0);
        QCOMPARE(
            runCli({"sql", data(), "INSERT INTO CAP11 (IDID, ANUL, S1) VALUES (5, 2012, 7550)", "--write"})
                .exitCode,
            0);
        // one living member, born 1990, in the street Unirii
        QCOMPARE(runCli({"sql", data(),
                         "INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, INIT, PRENUME, DATAN, DECEDAT, CODSEX) "
                         "VALUES (5, 2012, 1, 'POP', 'I', 'Ana', '1990-01-01', 'NU', '2')",
                         "--write"})
                     .exitCode,
                 0);
        // Has no WHERE clause, so it sets the address of every identification row; IDID 5 is the
        // only one.
        QCOMPARE(
            runCli({"sql", data(), "UPDATE IDENTIFICARE SET STRADA1 = 'Unirii', NR1 = '3', NUME1 = 'POP ANA'",
                    "--write"})
                .exitCode,
            0);
    }

    void writesTheWorkbook()
    {
        const QString target = m_home.filePath(QStringLiteral("totals.xlsx"));
        const Outcome run = runCli(
            {"report", "totals", data(), "2012", "--locality", "ARINI", "--type", "1", "--out", target});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // stdout is the target path in native separators plus a line end, on Windows as elsewhere.
        QCOMPARE(run.out, QDir::toNativeSeparators(target) + "\n");
        const Outcome sheet = runCli({"sheet", target, "Cap.3"});
        QCOMPARE(sheet.exitCode, 0);
        // Looks only in the Cap.3 sheet, where the 25000 of S1 shows as 2.5.
        QVERIFY2(sheet.out.contains("\t2.5\n"), qPrintable(sheet.out));

        // without --out: Rap<n>.xlsx beside the data folder
        const Outcome beside = runCli({"report", "totals", data(), "2012"});
        QCOMPARE(beside.exitCode, 0);
        // The expected name is Rap0.xlsx in the home, the parent of Data.
        QCOMPARE(beside.out, QDir::toNativeSeparators(m_home.filePath("Rap0.xlsx")) + "\n");
    }

    void writesTheListsByAssets()
    {
        const QString target = m_home.filePath(QStringLiteral("assets.xlsx"));
        // 2.5 ha of Cap.3 row 01: at least 2, at most 2.5 ha
        const Outcome run =
            runCli({"report", "assets", data(), "2012", "--if", "3:1:1:2:2.5", "--out", target});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const Outcome sheet = runCli({"sheet", target});
        QVERIFY2(sheet.out.contains("O7\t2.5\n"), qPrintable(sheet.out));

        // Written over the same target; B6 then holds 1.
        const Outcome repertory = runCli({"report", "repertory", data(), "2012", "--out", target});
        QVERIFY2(repertory.exitCode == 0, qPrintable(repertory.err));
        QVERIFY(runCli({"sheet", target}).out.contains("B6\t1\n"));
    }

    // The population lists, PAID and the accounting reports: each workbook
    // written where --out says.
    void writesTheRegisterLists_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("cell");
        // Each row holds the report name followed by its own switches. cell is one "CELL\tvalue"
        // line that the sheet output must contain. Here C8 is built from NUME, INIT and PRENUME:
        // POP I. Ana.
        QTest::newRow("population") << QStringList{"population", "--sex", "F", "--born-to", "31.12.2012"}
                                    << "C8\tPOP I. Ana\n";
        // Dates are accepted both as 1990-01-01 and as 01.01.1990. A range of one day on the
        // member's birth date gives 1 in G6.
        QTest::newRow("birthdays") << QStringList{"birthdays", "--born-from", "1990-01-01", "--born-to",
                                                  "01.01.1990"}
                                   << "G6\t1\n";
        QTest::newRow("families") << QStringList{"families"} << "C6\t1\n";
        // The street Unirii is listed in upper case.
        QTest::newRow("streets") << QStringList{"streets"} << "C6\tUNIRII\n";
        QTest::newRow("street-households") << QStringList{"street-households"} << "C6\tPOP ANA\n";
        // 75.5 comes from the 7550 stored in CAP11.
        QTest::newRow("paid") << QStringList{"paid"} << "O2\t75.5\n";
        QTest::newRow("accounting") << QStringList{"accounting"} << "AA5\t75.5\n";
        // 0.5 comes from the 5000 of INTRA1 in Cap.2a.
        QTest::newRow("accounting-land") << QStringList{"accounting-land"} << "J8\t0.5\n";
        QTest::newRow("accounting-buildings") << QStringList{"accounting-buildings"} << "J7\t75.5\n";
    }

    void writesTheRegisterLists()
    {
        QFETCH(QStringList, arguments);
        const QString target = m_home.filePath(QStringLiteral("list.xlsx"));
        // Builds report NAME FOLDER 2012 --out TARGET followed by the row's switches. Every row
        // overwrites the same list.xlsx.
        const Outcome run = runCli(QStringList{"report", arguments.first(), data(), "2012", "--out", target} +
                                   arguments.mid(1));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QDir::toNativeSeparators(target) + "\n");
        const Outcome sheet = runCli({"sheet", target});
        QFETCH(QString, cell);
        QVERIFY2(sheet.out.contains(cell), qPrintable(sheet.out));
    }

    void writesTheStatisticalForm()
    {
        const QString target = m_home.filePath(QStringLiteral("stat.rtf"));
        const Outcome run = runCli({"report", "statistic", data(), "2012", "--out", target});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QDir::toNativeSeparators(target) + "\n");
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("{\\rtf1"));
        QVERIFY(text.contains("inceputul anului 2012"));
        QVERIFY(!text.contains("[001]"));

        // without --out: RapStat<n>.rtf beside the data folder
        const Outcome beside = runCli({"report", "statistic", data(), "2012"});
        QCOMPARE(beside.exitCode, 0);
        QCOMPARE(beside.out, QDir::toNativeSeparators(m_home.filePath("RapStat0.rtf")) + "\n");
        QVERIFY(QFile::remove(m_home.filePath("RapStat0.rtf")));
    }

    void writesTheParcelAndTitleLists()
    {
        // Two parcels for IDID 5 in 2012. LUNCA has act number 12 and 25000. DEAL has no number
        // and 5000.
        QCOMPARE(runCli({"sql", data(),
                         "INSERT INTO CAP2B (IDID, ANUL, RAND, ACT, NRACT, TARLA, SUPEX, IDCINEL) "
                         "VALUES (5, 2012, 1, 'TP', '12', 'LUNCA', 25000, -1), "
                         "(5, 2012, 2, 'TP', NULL, 'DEAL', 5000, -1)",
                         "--write"})
                     .exitCode,
                 0);
        const QString parcels = m_home.filePath(QStringLiteral("parcels.xlsx"));
        // an empty act number keeps the parcels without one
        const Outcome run =
            runCli({"report", "parcels", data(), "2012", "--act-number", "", "--out", parcels});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QString sheet = runCli({"sheet", parcels}).out;
        // Only DEAL may appear, because the empty --act-number keeps just the parcel without a
        // number.
        QVERIFY2(sheet.contains("H7\tDEAL\n") && !sheet.contains("LUNCA"), qPrintable(sheet));

        const QString titles = m_home.filePath(QStringLiteral("titles.xlsx"));
        const Outcome titleRun = runCli({"report", "titles", data(), "2012", "--out", titles});
        QVERIFY2(titleRun.exitCode == 0, qPrintable(titleRun.err));
        const QString titleSheet = runCli({"sheet", titles}).out;
        // The titles list shows both parcel areas, 5000 and 25000, as 0.5 and 2.5.
        QVERIFY2(titleSheet.contains("K6\t0.5\n") && titleSheet.contains("K7\t2.5\n"),
                 qPrintable(titleSheet));
    }

    void savedFilters()
    {
        // A minimum of 2 with a maximum of 0. The report below still lists the 2.5 of IDID 5, so a
        // 0 maximum sets no upper bound there.
        const Outcome saved = runCli({"filters", data(), "--save", "Cu teren", "--if", "3:1:1:2:0"});
        QVERIFY2(saved.exitCode == 0, qPrintable(saved.err));
        // Saving "CU TEREN" fails with 1, so filter names clash regardless of case.
        QCOMPARE(runCli({"filters", data(), "--save", "CU TEREN", "--if", "3:1:1:3:0"}).exitCode, 1);
        // Each saved filter lists as name, SI and condition, separated by tabs.
        QCOMPARE(runCli({"filters", data()}).out, QStringLiteral("Cu teren\tSI\t3:1:1:2:0\n"));

        const QString target = m_home.filePath(QStringLiteral("filtered.xlsx"));
        // Found by the lower case name "cu teren"; the lookup also ignores case.
        const Outcome run =
            runCli({"report", "assets", data(), "2012", "--filter", "cu teren", "--out", target});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(runCli({"sheet", target}).out.contains("O7\t2.5\n"));

        QCOMPARE(runCli({"filters", data(), "--delete", "Cu teren"}).exitCode, 0);
        // After deletion the list is empty.
        QCOMPARE(runCli({"filters", data()}).out, QString());
    }

    void listsTheReports()
    {
        const Outcome run = runCli({"report", "--list"});
        QCOMPARE(run.exitCode, 0);
        // Every report line is its name, a tab and further text. The names must come in exactly
        // this order.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines) {
            QVERIFY2(line.contains(u'\t'), qPrintable(line));
        }
        QStringList names;
        for (const QString& line : lines) {
            names << line.section(u'\t', 0, 0);
        }
        QCOMPARE(names, (QStringList{"totals", "assets", "repertory",
                                     // population lists, PAID, accounting
                                     "population", "birthdays", "families", "streets", "street-households",
                                     "paid", "accounting", "accounting-land", "accounting-buildings",
                                     // the statistical form, the parcel and title lists
                                     "statistic", "parcels", "titles"}));
    }

    void refusesAndFails_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit 1 means a valid request that found nothing to write. Exit 2 means a wrong command
        // line. message only has to occur somewhere in stderr.
        QTest::newRow("nothing to total") << QStringList{"totals", "{data}", "2012", "--locality", "NOWHERE"}
                                          << 1 << "Nu exista gospodarii de totalizat!";
        QTest::newRow("unknown report")
            << QStringList{"bogus", "{data}", "2012"} << 2 << "unknown report 'bogus'";
        // Only 2012 is used elsewhere; 2009 is refused as a year outside the cycle.
        QTest::newRow("year outside the cycle") << QStringList{"totals", "{data}", "2009"} << 2 << "YEAR";
        QTest::newRow("year missing") << QStringList{"totals", "{data}"} << 2 << "YEAR is missing";
        QTest::newRow("bad type") << QStringList{"totals", "{data}", "2012", "--type", "7"} << 2 << "--type";
        QTest::newRow("no folder") << QStringList{"totals", "{data}/absent", "2012"} << 2 << "no data folder";
        QTest::newRow("no condition") << QStringList{"assets", "{data}", "2012"} << 2 << "--if";
        QTest::newRow("condition misshapen")
            << QStringList{"assets", "{data}", "2012", "--if", "3:1:1"} << 2 << "CHAPTER:ROW:COL:MIN:MAX";
        // Chapter 9 with a minimum of 2.5 is refused because that place needs a whole value.
        QTest::newRow("pieces must be whole")
            << QStringList{"assets", "{data}", "2012", "--if", "9:1:1:2.5:0"} << 2
            << "Aici trebuie o valoare intreaga!";
        // A minimum of 3 exceeds the 2.5 of IDID 5, so no household qualifies.
        QTest::newRow("no household meets it")
            << QStringList{"assets", "{data}", "2012", "--if", "3:1:1:3:0"} << 1
            << "Nu exista gospodarii care sa indeplineasca conditiile!";
        // --list together with a report name is a command line error.
        QTest::newRow("list with more") << QStringList{"totals", "--list"} << 2 << "--list";
        // population lists, PAID, accounting
        QTest::newRow("birthdays without dates")
            << QStringList{"birthdays", "{data}", "2012", "--born-to", "01.01.2000"} << 2
            << "--born-from is missing";
        QTest::newRow("not a date") << QStringList{"population", "{data}", "2012", "--born-to", "31.02.2000"}
                                    << 2 << "--born-to is a date";
        QTest::newRow("dates reversed") << QStringList{"birthdays",  "{data}",    "2012",      "--born-from",
                                                       "02.01.2000", "--born-to", "01.01.2000"}
                                        << 2 << "--born-from is after --born-to";
        QTest::newRow("sex unknown") << QStringList{"population", "{data}", "2012", "--sex", "X"} << 2
                                     << "--sex";
        QTest::newRow("nobody born then")
            << QStringList{"birthdays",  "{data}",    "2012",      "--born-from",
                           "01.01.2000", "--born-to", "01.01.2001"}
            << 1 << "Nu exista persoane nascute in perioada 01.01.2000 - 01.01.2001!";
        // Only 2012 data exists, so each 2013 request finds nothing and exits 1.
        QTest::newRow("no accounts that year") << QStringList{"accounting-buildings", "{data}", "2013"} << 1
                                               << "Nu exista pozitii cu date in anul 2013!";
        QTest::newRow("no members that year") << QStringList{"families", "{data}", "2013"} << 1
                                              << "Nu exista familii cu membri in viata in anul 2013!";
        QTest::newRow("no parcel kept")
            << QStringList{"parcels", "{data}", "2012", "--type", "3"} << 1 << "Nu aveti ce lista!";
        QTest::newRow("category outside the list")
            << QStringList{"parcels", "{data}", "2012", "--category", "12"} << 2 << "--category";
        // "POZ;DROP" is not accepted as a column to sort by.
        QTest::newRow("sorted by what is not a column")
            << QStringList{"parcels", "{data}", "2012", "--sort", "POZ;DROP"} << 2 << "--sort";
        QTest::newRow("no title in the year") << QStringList{"titles", "{data}", "2013"} << 1 << "2013";
        QTest::newRow("no such filter") << QStringList{"assets", "{data}", "2012", "--filter", "nimic"} << 2
                                        << "Nu exista filtrul nimic!";
        // --filter and --if are refused together.
        QTest::newRow("filter with conditions")
            << QStringList{"assets", "{data}", "2012", "--filter", "x", "--if", "3:1:1:2:0"} << 2
            << "--filter";
    }

    void refusesAndFails()
    {
        QFETCH(QStringList, arguments);
        for (QString& argument : arguments) {
            // {data} is expanded here, because the data slot cannot reach the temporary home.
            argument.replace("{data}", data());
        }
        // The Rap* names in the home before the run. Comparing them afterwards shows that the
        // refusal neither added nor removed a report file.
        const QStringList before = QDir(m_home.path()).entryList({"Rap*"});
        const Outcome run = runCli(QStringList{"report"} + arguments);
        QTEST(run.exitCode, "exitCode");
        QFETCH(QString, message);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // stdout stays empty, because the path is printed only after a report was written.
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QDir(m_home.path()).entryList({"Rap*"}), before);
    }
};

ZAVOK_TEST(ReportCliTest)
#include "report_cli_test.moc"
