/*
 * Tests the register check. Each case edits a fresh fixture Register that holds households %A, %B
 * and %C, runs documents::CheckRegister for 2011, and compares the findings as "position rule
 * chapter row" lines in report order. Other tests check the values text of a finding and filtering
 * by locality, type and volume. They also check the workbook written by WriteRegisterCheck and the
 * command-line "verify" command, run as a separate process and judged by its output lines and exit
 * code. init creates a new Register before every test function and data row, and cleanup destroys
 * it, so statements from one case never reach the next.
 */
#include "documents/register_check.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <QFile>
#include <QProcess>
#include <QTest>
#include <memory>

namespace {

// Checks and most statements use this year; statements for 2012 show that other years stay out of
// the check.
constexpr int Year = 2011;
const QString kCnp = QStringLiteral("1800101221144");      // correct
const QString kBadDigit = QStringLiteral("1800101221145"); // its control digit wrong
const QString kFiscalCode = QStringLiteral("18547290");    // a correct fiscal code

// "%A", "%B", "%C" in a statement stand for the households of the fixture.
QString resolved(QString sql, const Register& reg)
{
    // sql is taken by value, so the replacements edit a copy; "%A" becomes the number in reg.a,
    // and likewise for %B and %C.
    return sql.replace(QStringLiteral("%A"), QString::number(reg.a))
        .replace(QStringLiteral("%B"), QString::number(reg.b))
        .replace(QStringLiteral("%C"), QString::number(reg.c));
}

QString parcel(const QString& household, int categ, int inside, int outside, const QString& tenant = "-1")
{
    // Builds an insert for parcel row 1 of CAP2B in Year with the given category and the inside
    // and outside areas. A "%B" tenant is replaced later, when oneRuleBroken passes the statement
    // through resolved.
    return QStringLiteral("INSERT INTO CAP2B (IDID, ANUL, RAND, CATEG, SUPIN, SUPEX, IDCINEL) "
                          "VALUES (%1, %2, 1, %3, %4, %5, %6)")
        .arg(household)
        .arg(Year)
        .arg(categ)
        .arg(inside)
        .arg(outside)
        .arg(tenant);
}

QString where(const QString& household)
{
    // The leading space lets the clause be appended directly after a SET list.
    return QStringLiteral(" WHERE IDID = %1 AND ANUL = %2").arg(household).arg(Year);
}

// "rule chapter row" of each finding, in report order.
QStringList summary(const QList<documents::CheckFinding>& findings)
{
    QStringList lines;
    for (const documents::CheckFinding& f : findings) {
        // An empty row gives a trailing space, as in "fara-cap 1 ".
        lines << QStringLiteral("%1 %2 %3 %4").arg(f.positionText(), f.rule, f.chapter, f.row);
    }
    return lines;
}

struct Run
{
    // Stays -1 when the process does not finish in time or does not exit normally, so such a run
    // matches none of the expected codes 0, 1 or 2.
    int exitCode = -1;
    QString out;
    QString err;
};

Run cli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(ZAVOK_CLI), arguments);
    Run run;
    // Waits up to 60 seconds for the command to finish.
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

// The register check: each small register below breaks exactly one rule (or
// none, where the data only looks odd), and the check names that rule, its
// chapter, row and position, nothing else.
class RegisterCheckTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;

    // A failed check only warns and returns the findings gathered so far, so the failure shows up
    // as a mismatch in the comparison.
    QList<documents::CheckFinding> check(const documents::CheckSelection& selection = {})
    {
        QList<documents::CheckFinding> findings;
        QString error;
        if (!documents::CheckRegister(m_reg->db, Year, selection, &findings, &error)) {
            qWarning("check failed: %s", qPrintable(error));
        }
        return findings;
    }

private Q_SLOTS:
    void init() { m_reg = std::make_unique<Register>(); }
    void cleanup() { m_reg.reset(); }

    void oneRuleBroken_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("expected");

        const QString a = QStringLiteral("%A");
        const QString c = QStringLiteral("%C");
        const QString posA = QStringLiteral("ARINI/1/1/1");
        const QString posC = QStringLiteral("VALEA/2/4/1");

        // A new register with no edits yields no findings.
        QTest::newRow("a new register is clean") << QStringList{} << QStringList{};
        QTest::newRow("Cap.2a row 10 Localitate differs from Cap.3 row 01")
            << QStringList{"UPDATE CAP2A SET LOC10 = 10000" + where(a)}
            << QStringList{posA + " cap3-localitate 3 01"};
        QTest::newRow("Cap.3 row 17 negative")
            << QStringList{"UPDATE CAP3 SET S9 = 500, S10 = 500, S17 = -500" + where(a)}
            << QStringList{posA + " cap3-negativ 3 17"};
        QTest::newRow("a parcel missing from Cap.2a")
            << QStringList{parcel(a, 1, 3000, 0)} << QStringList{posA + " cap2b-categorii 2a 01"};
        // The parcel puts its 800 outside (SUPEX), while Cap. 2a puts 800 inside (INTRA9), so only
        // the split differs. The Cap. 3 and Cap. 4c updates keep every other rule satisfied.
        QTest::newRow("parcels split otherwise than Cap.2a")
            << QStringList{parcel(a, 6, 0, 800),
                           "UPDATE CAP2A SET TOT9 = 800, LOC9 = 800, INTRA9 = 800, TOT10 = 800, LOC10 = 800, "
                           "INTRA10 = 800" +
                               where(a),
                           "UPDATE CAP3 SET S1 = 800, S17 = 800" + where(a),
                           "UPDATE CAP4C SET S1 = 80000" + where(a)}
            << QStringList{posA + " cap2b-categorii 2a 09"};
        // The parcel's 3000 inside and 7000 outside match INTRA1 and EXTRA1; TOT1 10500 equals
        // LOC1 10000 plus ALTE1 500, and Cap. 3 repeats the 10000.
        QTest::newRow("parcels matching Cap.2a")
            << QStringList{parcel(a, 1, 3000, 7000),
                           "UPDATE CAP2A SET TOT1 = 10500, LOC1 = 10000, ALTE1 = 500, INTRA1 = 3000, "
                           "EXTRA1 = 7000, LOC10 = 10000" +
                               where(a),
                           "UPDATE CAP3 SET S1 = 10000, S17 = 10000" + where(a)}
            << QStringList{};
        // In both Cap. 4c cases, S1 120000 matches a Cap. 2a garden figure of 1200, one hundredth
        // of it.
        QTest::newRow("Cap.4c differs from the gardens of Cap.2a")
            << QStringList{"UPDATE CAP4C SET S1 = 120000, S2 = 120000" + where(a)}
            << QStringList{posA + " cap4c-gradini 4c 01"};
        QTest::newRow("Cap.4c equal to the gardens of Cap.2a")
            << QStringList{"UPDATE CAP4C SET S1 = 120000, S2 = 120000" + where(a),
                           "UPDATE CAP2A SET LOC9 = 1200, LOC10 = 1200" + where(a),
                           "UPDATE CAP3 SET S1 = 1200, S17 = 1200" + where(a)}
            << QStringList{};
        // S57 is 100 while S56 stays 0, so the finding is reported on the parent row 56.
        QTest::newRow("Cap.4a cornichons above cucumbers")
            << QStringList{"UPDATE CAP4A SET S57 = 100" + where(a)} << QStringList{posA + " din-care 4a 56"};
        QTest::newRow("Cap.2a fruiting vines above vines, one column")
            << QStringList{"UPDATE CAP2A SET ALTE5 = 100, ALTE4 = 40" + where(c)}
            << QStringList{posC + " din-care 2a 04"};
        // Rows 63 and 68 together hold 4 against 3 on row 62, although each alone is below it, so
        // the rule compares the sum.
        QTest::newRow("Cap.7 parts of row 62 above it")
            << QStringList{"UPDATE CAP7 SET SEMII62 = 3, SEMII63 = 2, SEMII68 = 2" + where(a)}
            << QStringList{posA + " din-care 7 62"};
        QTest::newRow("Cap.8 negative stock")
            << QStringList{"UPDATE CAP8 SET SEMI1 = 2, SEMI5 = 4, SEMI9 = -2" + where(c)}
            << QStringList{posC + " cap8-negativ 8 09"};
        // Chapter 1 rows appear unpadded ("1"), unlike the two-digit rows of other chapters.
        QTest::newRow("a CNP with a wrong control digit")
            << QStringList{"UPDATE CAP1 SET CNP = '" + kBadDigit + "'" + where(a)}
            << QStringList{posA + " cnp-incorect 1 1"};
        QTest::newRow("a fiscal code on row 1 is accepted")
            << QStringList{"UPDATE CAP1 SET CNP = '" + kFiscalCode + "'" + where(a)} << QStringList{};
        QTest::newRow("a fiscal code on a member's row is not")
            << QStringList{"INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, CNP, COD) VALUES (%A, 2011, 2, 'POP', "
                           "'" +
                           kFiscalCode + "', '3')"}
            << QStringList{posA + " cnp-incorect 1 2"};
        // The same CNP in two households of one year is reported for both; repeated in one
        // household, or in another year, it is not reported.
        QTest::newRow("one CNP in two households")
            << QStringList{"UPDATE CAP1 SET CNP = '" + kCnp + "'" + where(a),
                           "UPDATE CAP1 SET CNP = '" + kCnp + "'" + where(c)}
            << QStringList{posA + " cnp-dublu 1 1", posC + " cnp-dublu 1 1"};
        QTest::newRow("one CNP twice in one household")
            << QStringList{"UPDATE CAP1 SET CNP = '" + kCnp + "'" + where(a),
                           "INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, CNP, COD) VALUES (%A, 2011, 2, 'POP', "
                           "'" +
                               kCnp + "', '3')"}
            << QStringList{};
        QTest::newRow("one CNP in another year")
            << QStringList{"UPDATE CAP1 SET CNP = '" + kCnp + "'" + where(a),
                           "UPDATE CAP1 SET CNP = '" + kCnp + "' WHERE IDID = %C AND ANUL = 2012"}
            << QStringList{};
        // With COD changed on the head's row, the household has no head, and the finding carries
        // an empty row.
        QTest::newRow("a household without a head")
            << QStringList{"UPDATE CAP1 SET COD = '2'" + where(c)} << QStringList{posC + " fara-cap 1 "};
        QTest::newRow("a parcel leased to a household that does not exist")
            << QStringList{parcel(a, 1, 0, 0, "999")} << QStringList{posA + " arendas-inexistent 2b 1"};
        QTest::newRow("a parcel leased to a household that exists")
            << QStringList{parcel(a, 1, 0, 0, "%B")} << QStringList{};
        QTest::newRow("a member born after the year")
            << QStringList{"INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, COD, DATAN) "
                           "VALUES (%C, 2011, 2, 'POP', '3', '2012-03-04')"}
            << QStringList{posC + " nascut-dupa-an 1 2"};
        QTest::newRow("a member born in the year")
            << QStringList{"INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, COD, DATAN) "
                           "VALUES (%C, 2011, 2, 'POP', '3', '2011-12-31')"}
            << QStringList{};
        // ANULAT 'DA' removes the position from the check even though its Cap. 3 is negative.
        QTest::newRow("a cancelled position is not checked")
            << QStringList{"UPDATE CAP3 SET S17 = -500" + where(a),
                           "UPDATE IDENTIFICARE SET ANULAT = 'DA' WHERE IDID = %A"}
            << QStringList{};
        QTest::newRow("another year's fault is not this year's")
            << QStringList{"UPDATE CAP3 SET S17 = -500 WHERE IDID = %A AND ANUL = 2012"} << QStringList{};
    }

    void oneRuleBroken()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, expected);
        for (const QString& sql : statements) {
            // Each statement has its placeholders resolved before it runs.
            m_reg->exec(resolved(sql, *m_reg));
        }
        // Compared as whole lists, so the order of findings matters as much as their content.
        QCOMPARE(summary(check()), expected);
    }

    // The values name the fields that disagree and what they hold.
    void valuesShowTheFault()
    {
        m_reg->exec(resolved("UPDATE CAP4A SET S56 = 40, S57 = 100" + where("%A"), *m_reg));
        const QList<documents::CheckFinding> findings = check();
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.first().values, QStringLiteral("S56=40 < S57=100"));
        QVERIFY(!findings.first().message.isEmpty());
    }

    void selection_data()
    {
        QTest::addColumn<QString>("locality");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("volume");
        QTest::addColumn<QStringList>("expected");

        // Households A and C get a negative S17, and B loses its head.
        const QString faultA = QStringLiteral("ARINI/1/1/1 cap3-negativ 3 17");
        const QString faultB = QStringLiteral("ARINI/1/1/2 fara-cap 1 ");
        const QString faultC = QStringLiteral("VALEA/2/4/1 cap3-negativ 3 17");
        // An empty locality, type 0 and volume -1 select everything.
        QTest::newRow("everything") << QString() << 0 << -1 << QStringList{faultA, faultB, faultC};
        QTest::newRow("one locality") << "VALEA" << 0 << -1 << QStringList{faultC};
        QTest::newRow("one type") << QString() << 1 << -1 << QStringList{faultA, faultB};
        QTest::newRow("one volume") << QString() << 0 << 4 << QStringList{faultC};
        // ARINI positions are all type 1, so type 2 leaves nothing.
        QTest::newRow("nothing matches") << "ARINI" << 2 << -1 << QStringList{};
    }

    void selection()
    {
        QFETCH(QString, locality);
        QFETCH(int, type);
        QFETCH(int, volume);
        QFETCH(QStringList, expected);
        m_reg->exec(resolved("UPDATE CAP3 SET S17 = -1" + where("%C"), *m_reg));
        m_reg->exec(resolved("UPDATE CAP3 SET S17 = -1" + where("%A"), *m_reg));
        m_reg->exec(resolved("UPDATE CAP1 SET COD = '3'" + where("%B"), *m_reg));
        // The braces build a CheckSelection from locality, type and volume, in that order.
        QCOMPARE(summary(check({locality, type, volume})), expected);
    }

    // The window's report: one row per finding under the template's
    // headings; a clean register gives a message and no workbook.
    void workbook()
    {
        // On a clean register the report is refused, and no file is written.
        documents::ReportResult clean =
            documents::WriteRegisterCheck(m_reg->db, m_reg->places(), Year, {}, nullptr, {});
        QCOMPARE(clean.status, common::CommandStatus::Refused);
        QVERIFY(clean.file.isEmpty());

        m_reg->exec(resolved("UPDATE CAP3 SET S17 = -7" + where("%C"), *m_reg));
        m_reg->exec(resolved("UPDATE CAP4A SET S57 = 100" + where("%A"), *m_reg));
        QString opened;
        const documents::ReportResult result = documents::WriteRegisterCheck(
            m_reg->db, m_reg->places(), Year, {}, nullptr, [&opened](const QString& path) { opened = path; });
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(opened, result.file);
        QString error;
        const auto book = sheets::openWorkbook(result.file, &error);
        QVERIFY2(book, qPrintable(error));
        QStringList rows;
        // Reads every row of the first sheet across nine columns, trimmed and joined with "|":
        // number, locality, type, volume, position, chapter, row, rule and values.
        for (int r = 1; r <= book->lastRow(1); ++r) {
            QStringList cells;
            for (int c = 1; c <= 9; ++c) {
                cells << book->cell(1, r, c).toText().trimmed();
            }
            rows << cells.join(u'|');
        }
        // The fixture's S56 is 0 here, so the values read "S56=0".
        QVERIFY2(rows.contains("1|ARINI|1|1|1|4a|56|din-care|S56=0 < S57=100"), qPrintable(rows.join(u'\n')));
        QVERIFY2(rows.contains("2|VALEA|2|4|1|3|17|cap3-negativ|S17=-7"), qPrintable(rows.join(u'\n')));
        // No "#" template placeholder may remain anywhere in the report.
        QVERIFY(!rows.join(u'\n').contains(u'#'));
    }

    // zavok2010-cli verify: the same findings as lines, and the exit code
    // telling clean from faulty.
    void commandLine()
    {
        const QString folder = m_reg->data;
        // A clean register exits with 0 and prints nothing.
        Run clean = cli({"verify", folder, "2011"});
        QCOMPARE(clean.exitCode, 0);
        QCOMPARE(clean.out, QString());

        m_reg->exec(resolved("UPDATE CAP3 SET S17 = -7" + where("%C"), *m_reg));
        m_reg->exec(resolved("UPDATE CAP1 SET COD = '3'" + where("%A"), *m_reg));
        Run found = cli({"verify", folder, "2011"});
        QCOMPARE(found.exitCode, 1);
        // Each line holds position, chapter, row, rule and values, separated by tabs; the
        // missing-head finding has an empty row field.
        QCOMPARE(found.out, QStringLiteral("ARINI/1/1/1\t1\t\tfara-cap\tCOD 1 lipseste\n"
                                           "VALEA/2/4/1\t3\t17\tcap3-negativ\tS17=-7\n"));
        Run one = cli({"verify", folder, "2011", "--locality", "VALEA", "--type", "2", "--volume", "4"});
        QCOMPARE(one.exitCode, 1);
        QCOMPARE(one.out, QStringLiteral("VALEA/2/4/1\t3\t17\tcap3-negativ\tS17=-7\n"));

        // A year of 2009, type 5, a non-numeric volume, a missing folder or a missing year
        // argument each exit with 2.
        QCOMPARE(cli({"verify", folder, "2009"}).exitCode, 2);
        QCOMPARE(cli({"verify", folder, "2011", "--type", "5"}).exitCode, 2);
        QCOMPARE(cli({"verify", folder, "2011", "--volume", "x"}).exitCode, 2);
        QCOMPARE(cli({"verify", folder + "/missing", "2011"}).exitCode, 2);
        QCOMPARE(cli({"verify", folder}).exitCode, 2);
    }
};

ZAVOK_TEST(RegisterCheckTest)
#include "register_check_test.moc"
