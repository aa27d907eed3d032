#include "documents/accounting.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <memory>

using documents::AccountingReport;
using documents::ReportResult;

namespace {

// The rows from `first` on, the given columns joined by "|".
QStringList rowsOf(const QString& file, int first, const QList<int>& columns)
{
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    if (!book) {
        return {error};
    }
    QStringList rows;
    for (int r = first; r <= book->lastRow(1); ++r) {
        QStringList cells;
        for (int c : columns) {
            cells << book->cell(1, r, c).toText();
        }
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

// The accounting reports: per position its holder, land by category and
// buildings for the year. A (ARINI, roll 12) and B (ARINI, roll 9) are
// households, C (VALEA, roll 12) a household of type 2, D (ARINI, roll 1)
// a legal entity, E (DEALU, roll 0) a sub-unit; a cancelled position has land too.
class AccountingTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;

private Q_SLOTS:
    void initTestCase()
    {
        m_reg = std::make_unique<Register>();
        Register& reg = *m_reg;
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (3, 'ARINI', 3, '', 1, 100, 1)");
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (6, 'DEALU', 4, '', 1, 100, 1)");
        const qint64 d = reg.household(3, 1);
        const qint64 e = reg.household(6, 1);
        const qint64 cancelled = reg.household(1, 3);
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'POPESCU ION', CNP1 = '1600501123456', ROL = '12' WHERE "
                 "IDID = ?",
                 {reg.a});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'ANTON GHEORGHE', ROL = '9' WHERE IDID = ?", {reg.b});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'VASILE CORNEL', ROL = '12', STRADA1 = 'Morii', NR1 = '2', "
                 "LOC2 = 'DEJ', STRADA2 = 'Lunga', NR2 = '7' WHERE IDID = ?",
                 {reg.c});
        reg.exec(
            "UPDATE IDENTIFICARE SET NUME3 = 'SC AGRO SRL', CUIR = 'RO123', ROL = '1', STRADA3 = 'Garii', "
            "NR3 = '1', NUME1 = 'NU ACESTA' WHERE IDID = ?",
            {d});
        reg.exec("UPDATE IDENTIFICARE SET NUME4 = 'PUNCT LUCRU', NUME3 = 'SC MAMA SRL', CUIR = 'RO456', "
                 "STRADA3 = 'Viilor', NR3 = '9', LOC4 = 'MEDIAS', STRADA4 = 'Mare' WHERE IDID = ?",
                 {e});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'ANULAT', ANULAT = 'DA' WHERE IDID = ?", {cancelled});
        // arable 1.5 ha and a garden of 0.1 ha, intravilan
        reg.set("CAP2A", reg.c, 2011, "INTRA1", 15000);
        reg.set("CAP2A", reg.c, 2011, "INTRA9", 1000);
        reg.set("CAP2A", reg.a, 2011, "INTRA4", 5000);  // vines
        reg.set("CAP2A", reg.a, 2011, "EXTRA7", 20000); // orchards
        reg.set("CAP2A", reg.b, 2011, "EXTRA16", 3000); // water
        reg.set("CAP2A", d, 2011, "INTRA14", 2500);     // yards
        reg.set("CAP2A", d, 2011, "EXTRA12", 12345);    // forest
        reg.set("CAP2A", cancelled, 2011, "INTRA1", 99999);
        // a dwelling: 123.45 m2, brick, 1985; annexes with hundredths
        reg.set("CAP11", reg.a, 2011, "S1", 12345);
        reg.set("CAP11", reg.a, 2011, "S2", 2);
        reg.set("CAP11", reg.a, 2011, "S3", 1985);
        reg.set("CAP11", reg.a, 2011, "S19", 1050);
        reg.set("CAP11", reg.a, 2011, "S15", 2575);
        reg.set("CAP11", e, 2011, "S10", 6000);
        reg.set("CAP11", e, 2011, "S11", 3);
        reg.set("CAP11", e, 2011, "S12", 1999);
        // B has no Cap.11 record for the year
        reg.exec("DELETE FROM CAP11 WHERE IDID = ? AND ANUL = 2011", {reg.b});
    }

    void writesTheReport_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("rows");
        // LOCALIT, ROL, NUMEP, CNP; arable in, vines in, orchards ex, forest ex (of which), yards in,
        // water ex; house I area, year, code; annexes; magazii
        QTest::newRow("cumulative, only with both records")
            << int(AccountingReport::LandAndBuildings) << 5
            << QList<int>{1, 2, 3, 4, 5, 11, 14, 18, 21, 24, 27, 28, 29, 39, 41}
            << QStringList{"ARINI|1|SC AGRO SRL|RO123||||1.2345|0.25||||||",
                           "ARINI|12|POPESCU ION|1600501123456||0.5|2||||123.45|1985|2|10.5|25.75",
                           "DEALU|0|PUNCT LUCRU|RO456|||||||||||", "VALEA|12|VASILE CORNEL||1.6||||||||||"};
        // VOLUM, POZ, TIPRA, ROL, NUMEP, ADRESA, DOMICILIUL; arable in, vines in, yards in, water ex
        QTest::newRow("land, with addresses")
            << int(AccountingReport::Land) << 8 << QList<int>{1, 2, 3, 4, 5, 8, 9, 10, 16, 26, 29}
            << QStringList{"1|1|3|1|SC AGRO SRL|str.Garii nr.1 bl. sc. et. ap.||||0.25|",
                           "1|2|1|9|ANTON GHEORGHE||||||0.3", "1|1|1|12|POPESCU ION||||0.5||",
                           "1|1|4|0|PUNCT LUCRU|str.Viilor nr.9 bl. sc. et. ap.|loc.MEDIAS str.Mare nr. bl. "
                           "sc. et. ap.||||",
                           "4|1|2|12|VASILE CORNEL|str.Morii nr.2 bl. sc. et. ap.|"
                           "loc.DEJ str.Lunga nr.7 bl. sc. et. ap.|1.6|||"};
        // VOLUM, POZ, TIPRA, ROL, NUMEP; house I area, year, code; house IV area, year, code; annexes
        QTest::newRow("buildings, with addresses")
            << int(AccountingReport::Buildings) << 7 << QList<int>{1, 2, 3, 4, 5, 10, 11, 12, 19, 20, 21, 22}
            << QStringList{"1|1|3|1|SC AGRO SRL|||||||", "1|1|1|12|POPESCU ION|123.45|1985|2||||10.5",
                           "1|1|4|0|PUNCT LUCRU||||60|1999|3|", "4|1|2|12|VASILE CORNEL|||||||"};
    }

    void writesTheReport()
    {
        QFETCH(int, report);
        QFETCH(int, firstRow);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, rows);
        const ReportResult result = documents::WriteAccountingReport(m_reg->db, m_reg->places(), 2011,
                                                                     AccountingReport(report), nullptr, {});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(rowsOf(result.file, firstRow, columns), rows);
        QVERIFY(QFile::remove(result.file));
    }

    // A year whose chapter records are all gone has nothing to report, and
    // writes no workbook.
    void nothingToReport()
    {
        m_reg->exec("DELETE FROM CAP2A WHERE ANUL = 2014");
        const ReportResult result = documents::WriteAccountingReport(m_reg->db, m_reg->places(), 2014,
                                                                     AccountingReport::Land, nullptr, {});
        QVERIFY(!result.done());
        QCOMPARE(result.notice.text, QString("Nu exista pozitii cu date in anul 2014!"));
        QVERIFY(QDir(m_reg->home.path()).entryList({"Rap*"}).isEmpty());
    }
};

ZAVOK_TEST(AccountingTest)
#include "accounting_test.moc"
