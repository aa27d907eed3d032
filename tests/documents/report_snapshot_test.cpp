#include "documents/register_check.h"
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
    void begin(const QString&, int) override {}
    void step() override
    {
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
        return error;
    }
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
    return QStringLiteral("<no row %1 on %2>").arg(code, caption);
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
    dbase::Database m_other;
    bool m_committed = true;
    QString m_refusal;

    // The other machine's command.
    void landCommand()
    {
        m_committed = m_other.transaction() &&
                      m_other.exec("UPDATE CAP2A SET LOC10 = LOC10 + 10000 WHERE ANUL = 2011") &&
                      m_other.exec("UPDATE CAP3 SET S1 = S1 + 10000 WHERE ANUL = 2011") && m_other.commit();
        m_refusal = m_other.lastError();
        if (!m_committed) {
            m_other.rollback();
        }
    }

private Q_SLOTS:
    void init()
    {
        m_reg = std::make_unique<Register>();
        QVERIFY(m_other.open(m_reg->data));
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
        Interrupting progress([this] { landCommand(); });
        const documents::ReportResult result =
            documents::ComputeTotals(m_reg->db, m_reg->places(), m_reg->where, 2011, {}, &progress, {});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QVERIFY(!m_committed);
        QVERIFY2(m_refusal.contains("incercati din nou"), qPrintable(m_refusal));
        QCOMPARE(sheetValue(result.file, "Cap. 2 a)", "10"), sheetValue(result.file, "Cap. 3", "01"));
    }

    void checkReadsOneState()
    {
        QList<documents::CheckFinding> findings;
        QString error;
        Interrupting progress([this] { landCommand(); });
        QVERIFY2(documents::CheckRegister(m_reg->db, 2011, {}, &findings, &error, &progress),
                 qPrintable(error));
        QVERIFY(!m_committed);
        QCOMPARE(findings.size(), 0);
        // once the check is done the command goes through
        landCommand();
        QVERIFY2(m_committed, qPrintable(m_refusal));
    }
};

ZAVOK_TEST(ReportSnapshotTest)
#include "report_snapshot_test.moc"
