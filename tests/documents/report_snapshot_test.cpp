/*
 * Checks that each report reads one consistent state of the register. A second connection stands
 * for another machine: it is opened on the same Data folder with a lock timeout of 200, and it
 * tries one transaction that changes CAP2A and CAP3 together. It fires at the report's first
 * progress step, or from the report's own callback for the printout and the certificate. While the
 * report runs, that write must be refused with the retry message and the report must still finish;
 * afterwards the same write must commit. reportRuns maps a row name to a runner, and
 * everyReportReadsOneState runs each runner after fillForEveryReport has given it something to
 * list.
 */
#include "documents/accounting.h"
#include "documents/certificate_issue.h"
#include "documents/certificate_types.h"
#include "documents/paid.h"
#include "documents/parcel_lists.h"
#include "documents/population.h"
#include "documents/printout.h"
#include "documents/register_check.h"
#include "documents/repertory.h"
#include "documents/statistic.h"
#include "documents/totals.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <QTest>
#include <functional>
#include <memory>

namespace {

// Runs `between` at the first step of a report: another machine's command
// landing while the report reads.
class Interrupting : public documents::ReportProgress
{
public:
    explicit Interrupting(std::function<void()> between) : m_between(std::move(between)) {}
    // Only step matters here; begin and end do nothing.
    void begin(const QString&, int) override {}
    void step() override
    {
        // std::exchange empties m_between before the old value is called, so the interruption runs
        // at the first step only, even if it triggers further steps.
        if (m_between) {
            std::exchange(m_between, {})();
        }
    }
    void end() override {}

private:
    std::function<void()> m_between;
};

// Column C of the row coded `code` on the sheet whose title starts with
// `caption`.
QString sheetValue(const QString& file, const QString& caption, const QString& code)
{
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    if (!book) {
        // When the workbook cannot be opened, the reader's error text is returned in place of a
        // value.
        return error;
    }
    // Sheets are numbered from 1. The caption is read from row 2, column 1, the row code from
    // column 2 and the value from column 3.
    for (int sheet = 1; sheet <= int(book->sheetNames().size()); ++sheet) {
        if (!book->cell(sheet, 2, 1).toText().startsWith(caption)) {
            continue;
        }
        for (int r = 1; r <= book->lastRow(sheet); ++r) {
            if (book->cell(sheet, r, 2).toText().trimmed() == code) {
                return book->cell(sheet, r, 3).toText().trimmed();
            }
        }
    }
    // A missing row gives a text that names the code and the caption.
    return QStringLiteral("<no row %1 on %2>").arg(code, caption);
}

// Something for every report to list in 2011: household A of ARINI with a
// member, a dwelling, a parcel with its title and a certificate type.
void fillForEveryReport(Register& r)
{
    // Identification and chapter 1 data for household A in 2011.
    r.exec("UPDATE IDENTIFICARE SET NUME1 = 'POP ION', STRADA1 = 'Unirii', NR1 = '3' WHERE IDID = ?", {r.a});
    r.exec("UPDATE CAP1 SET NUME = 'POP', INIT = 'I', PRENUME = 'Ion', DATAN = '1960-01-01' "
           "WHERE IDID = ? AND ANUL = 2011",
           {r.a});
    // set creates the 2011 CAP11 row first when it is missing.
    r.set("CAP11", r.a, 2011, "S1", 8000);
    // One CAP2B row for 2011: act TP number 12, category 1, SUPIN 5000.
    r.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, ACT, NRACT, CATEG, SUPIN) VALUES (?, 2011, 1, 'TP', '12', "
           "1, 5000)",
           {r.a});
    // Creates the certificate type that the certificate runner later asks for by name.
    const documents::TypeResult type =
        documents::CreateCertificateType(r.db, r.where, {"ADEVERINTA TEREN", "APIA", 0, {1}});
    QVERIFY2(type.done(), qPrintable(type.notice.text));
}

// One report run with `between` told at its first step, and what it ended
// with: empty when done, else its message.
using ReportRun = std::function<QString(Register&, const std::function<void()>& between)>;

QString outcome(const documents::ReportResult& result)
{
    // An empty text means the report is done. Otherwise the notice text is returned, so the
    // failing check can show why.
    return result.done() ? QString() : result.notice.text;
}

const QHash<QString, ReportRun>& reportRuns()
{
    using namespace documents;
    // Built once, on the first call. Each runner passes between into the report in the way that
    // report exposes its progress.
    static const QHash<QString, ReportRun> runs{
        {"population record",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(WritePopulationRecord(
                 r.db, r.places(), 2011, {{}, PersonSex::Any, {}, QDate(2011, 1, 1)}, &progress, {}));
         }},
        {"persons by birth",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(WritePersonsByBirth(r.db, r.places(), 2011, QDate(1950, 1, 1), QDate(1970, 1, 1),
                                                &progress, {}));
         }},
        {"family sizes",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(WriteFamilySizes(r.db, r.places(), 2011, &progress, {}));
         }},
        {"streets",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(WriteStreets(r.db, r.places(), r.where, &progress, {}));
         }},
        {"PAID",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(WritePaidList(r.db, r.places(), r.where, 2011, &progress, {}));
         }},
        {"accounting",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(
                 WriteAccountingReport(r.db, r.places(), 2011, AccountingReport::Land, &progress, {}));
         }},
        {"repertory",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(WritePositionRepertory(r.db, r.places(), &progress, {}));
         }},
        {"statistic",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(
                 MakeStatisticalForm(r.db, r.where, {r.home.path(), r.home.path()}, 2011, &progress, {}));
         }},
        {"parcel search",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             // ParcelSearch reports failure through build's bool and its error text, not through a
             // ReportResult.
             ParcelSearch search(r.db);
             QString error;
             return search.build(2011, &progress, &error) ? QString() : error;
         }},
        {"title list",
         [](Register& r, const std::function<void()>& between) {
             Interrupting progress(between);
             return outcome(MakePropertyTitleList(r.db, r.places(), 2011, &progress, {}));
         }},
        {"printout",
         [](Register& r, const std::function<void()>& between) {
             // PrintPosition takes a text callback instead of a progress object. once is a copy
             // that is emptied on first use, so between runs a single time.
             std::function<void()> once = between;
             const auto say = [&once](const QString& text) {
                 // past the position's search, reading its chapters
                 if (text.startsWith("Cap.") && once) {
                     std::exchange(once, {})();
                 }
             };
             PrintoutRequest request{"ARINI", 1, 1, 1, 2011};
             const PrintoutResult result =
                 PrintPosition(r.db, {r.home.path(), r.data, r.home.path()}, request, {}, say);
             return result.done() ? QString() : result.notice.text;
         }},
        {"certificate",
         [](Register& r, const std::function<void()>& between) {
             // A copy emptied on first use, as in the printout runner.
             std::function<void()> once = between;
             CertificateRequest request;
             request.idid = r.a;
             request.year = 2011;
             request.typeName = "ADEVERINTA TEREN";
             request.number = "1";
             request.date = QDate(2011, 3, 2);
             request.titular = "POP I. ION";
             request.purpose = "APIA";
             request.clerk = "Ion Tugui";
             // IssueCertificate calls the last lambda, which runs between only the first time it
             // is called.
             const IssueResult result =
                 IssueCertificate(r.db, {r.where, r.home.path(), "test"}, request, {}, [&once] {
                     if (once) {
                         std::exchange(once, {})();
                     }
                 });
             return result.done() ? QString() : result.notice.text;
         }},
    };
    return runs;
}

} // namespace

// A report reads one state of the register: a command of another machine
// (Cap.2a row 10 and Cap.3 row 01 changed together) that comes while the
// report runs waits for it, and then gives up with its message; it never
// lands between two of the report's statements.
class ReportSnapshotTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;
    // Stands for the other machine: a second connection opened on the same Data folder in init.
    dbase::Database m_other;
    // Whether the last landCommand committed. It starts true, so a run that never calls it fails
    // the !m_committed checks.
    bool m_committed = true;
    // The other connection's error text after the last landCommand, read whether or not it
    // committed.
    QString m_refusal;

    // The other machine's command.
    void landCommand()
    {
        // Both updates add 10000 inside one transaction, so a report that read between them would
        // see one value raised and not the other. The && chain stops at the first step that fails.
        m_committed = m_other.transaction() &&
                      m_other.exec("UPDATE CAP2A SET LOC10 = LOC10 + 10000 WHERE ANUL = 2011") &&
                      m_other.exec("UPDATE CAP3 SET S1 = S1 + 10000 WHERE ANUL = 2011") && m_other.commit();
        m_refusal = m_other.lastError();
        if (!m_committed) {
            // Rolls back so that no open transaction is carried into the next call.
            m_other.rollback();
        }
    }

private Q_SLOTS:
    void init()
    {
        // A fresh register for each test function. cleanup closes the second connection before the
        // register and its folder go away.
        m_reg = std::make_unique<Register>();
        QVERIFY(m_other.open(m_reg->data));
        // A short lock timeout makes the refused command return quickly while the report holds the
        // database.
        m_other.setLockTimeout(200);
        m_committed = true;
        m_refusal.clear();
    }
    void cleanup()
    {
        m_other.close();
        m_reg.reset();
    }

    void totalsSumOneState()
    {
        // Runs the totals with an empty selection, with the command landing at the first step.
        Interrupting progress([this] { landCommand(); });
        const documents::ReportResult result =
            documents::ComputeTotals(m_reg->db, m_reg->places(), m_reg->where, 2011, {}, &progress, {});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        // The command must have been refused, and the two cells must still agree, both holding the
        // state from before it.
        QVERIFY(!m_committed);
        QVERIFY2(m_refusal.contains("incercati din nou"), qPrintable(m_refusal));
        QCOMPARE(sheetValue(result.file, "Cap. 2 a)", "10"), sheetValue(result.file, "Cap. 3", "01"));
    }

    void checkReadsOneState()
    {
        QList<documents::CheckFinding> findings;
        QString error;
        Interrupting progress([this] { landCommand(); });
        // On the fixture data the check must succeed with no findings, even with the command tried
        // in the middle.
        QVERIFY2(documents::CheckRegister(m_reg->db, 2011, {}, &findings, &error, &progress),
                 qPrintable(error));
        QVERIFY(!m_committed);
        QCOMPARE(findings.size(), 0);
        // once the check is done the command goes through
        landCommand();
        QVERIFY2(m_committed, qPrintable(m_refusal));
    }

    // Every other report of several statements: the command that comes
    // between two of them waits for the report, gives up with its message,
    // and goes through once the report is written.
    void everyReportReadsOneState_data()
    {
        // One row per runner, sorted by name because QHash keys come in no fixed order.
        QTest::addColumn<QString>("report");
        QStringList names = reportRuns().keys();
        names.sort();
        for (const QString& name : std::as_const(names)) {
            QTest::newRow(qPrintable(name)) << name;
        }
    }

    void everyReportReadsOneState()
    {
        QFETCH(QString, report);
        fillForEveryReport(*m_reg);
        // asked shows that the runner reached its callback. That keeps a report that never called
        // back apart from a command that slipped through.
        bool asked = false;
        const QString failed = reportRuns().value(report)(*m_reg, [this, &asked] {
            asked = true;
            landCommand();
        });
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(asked);
        QVERIFY2(!m_committed, "another machine's command landed in the middle of the report");
        QVERIFY2(m_refusal.contains("incercati din nou"), qPrintable(m_refusal));
        // After the report returns, the same command must commit, so the earlier refusal came from
        // the report's hold and not from the command itself.
        landCommand();
        QVERIFY2(m_committed, qPrintable(m_refusal));
    }
};

ZAVOK_TEST(ReportSnapshotTest)
#include "report_snapshot_test.moc"
