/*
 * Checks the PAID dwelling list written by documents::WritePaidList against a register built by
 * hand in initTestCase: two villages whose volumes have register types 3 and 4, households with
 * CAP11 dwelling values for 2011, and one cancelled position. The helper dwellings reads the
 * written workbook back and joins the chosen columns, so each expectation is one string per
 * dwelling. Besides the whole list, the slots check name splitting and building kind on their own,
 * the urban wording under the TIPLOC setting, and a year with no values. Each slot that writes a
 * file removes it afterwards.
 */
#include "documents/paid.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "store/settings.h"
#include "test_registry.h"

#include <memory>

using documents::ReportResult;

namespace {

// The written dwelling rows from row 2 on, the given columns joined by "|".
QStringList dwellings(const QString& file, const QList<int>& columns)
{
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    // A workbook that cannot be opened yields a one-item list holding the error, so the QCOMPARE
    // that follows prints the reason instead of a bare mismatch.
    if (!book) {
        return {error};
    }
    QStringList rows;
    // Row 1 holds the headings, so data starts at row 2; for a sheet with headings only,
    // lastRow(1) is 1 and the list comes back empty.
    for (int r = 2; r <= book->lastRow(1); ++r) {
        QStringList cells;
        for (int c : columns) {
            cells << book->cell(1, r, c).toText();
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// NR CRT, TIP CLADIRE, TIP ADRESA, SUBLOCALITATE, STRADA, NUMAR, BLOC,
// SUPRAFATA, TIP PERSOANA, NUME, PRENUME, CNP/CUI, COTA, then the domicile:
// JUDET, LOCALITATE, SUBLOCALITATE, TIP STRADA, STRADA.
const QList<int> kShown{1, 2, 4, 7, 9, 10, 11, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

} // namespace

// The PAID list: one row per dwelling with an area, its building kind,
// address, owner and the owner's domicile by register type.
class PaidTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;

    // The year defaults to 2011, the year initTestCase fills CAP11 for; other years give a list
    // with headings only.
    ReportResult paid(int year = 2011)
    {
        return documents::WritePaidList(m_reg->db, m_reg->places(), m_reg->where, year, nullptr, {});
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_reg = std::make_unique<Register>();
        Register& reg = *m_reg;
        QVERIFY(store::WriteSettingNumber(reg.where, "CONST", "JUDET", 0)); // ALBA
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (3, 'ARINI', 3, '', 1, 100, 1)");
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (6, 'DEALU', 4, '', 1, 100, 1)");
        // d and e sit in the volumes inserted above, with TIPRA 3 and 4, so they reach the
        // legal-entity and sub-unit rows; cancelled is marked ANULAT below and must stay out of
        // the list despite its S1 value.
        const qint64 d = reg.household(3, 1);
        const qint64 e = reg.household(6, 1);
        const qint64 cancelled = reg.household(1, 3);
        reg.exec(
            "UPDATE IDENTIFICARE SET NUME1 = 'POPESCU I. ION', CNP1 = '1600501123456', STRADA1 = 'Unirii', "
            "NR1 = '5' WHERE IDID = ?",
            {reg.a});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'Popescu ion', STRADA1 = 'Morii', NR1 = '2', BLOC1 = 'B1', "
                 "JUD2 = 'CLUJ', LOC2 = 'DEJ', STRADA2 = 'Lunga' WHERE IDID = ?",
                 {reg.c});
        reg.exec("UPDATE IDENTIFICARE SET NUME3 = 'SC AGRO SRL', NUIR = '12345678', JUD3 = 'MURES', "
                 "LOC3 = 'TARGU MURES', STRADA3 = 'Garii', NR3 = '1' WHERE IDID = ?",
                 {d});
        reg.exec(
            "UPDATE IDENTIFICARE SET NUME4 = 'PUNCT LUCRU', STRADA3 = 'Viilor', NR3 = '9', JUD4 = 'SIBIU', "
            "LOC4 = 'MEDIAS' WHERE IDID = ?",
            {e});
        reg.exec("UPDATE IDENTIFICARE SET ANULAT = 'DA' WHERE IDID = ?", {cancelled});
        // A: dwellings a) and c); b) has a material code but no area
        reg.set("CAP11", reg.a, 2011, "S1", 12345);
        // Areas are stored in hundredths: S1 12345 is written as 123.45 and S7 8000 as 80, while
        // codes S2 2 and S8 4 give kinds A and B through BuildingKind.
        reg.set("CAP11", reg.a, 2011, "S2", 2);
        reg.set("CAP11", reg.a, 2011, "S5", 3);
        reg.set("CAP11", reg.a, 2011, "S7", 8000);
        reg.set("CAP11", reg.a, 2011, "S8", 4);
        // The dwelling of c uses S10 and S11: 5000 becomes area 50, and code 5 gives kind B.
        reg.set("CAP11", reg.c, 2011, "S10", 5000);
        reg.set("CAP11", reg.c, 2011, "S11", 5);
        reg.set("CAP11", d, 2011, "S1", 20000);
        reg.set("CAP11", d, 2011, "S2", 1);
        // e has an area but no material code, so it reads as code 0 and kind A, as
        // buildingKind_data also expects.
        reg.set("CAP11", e, 2011, "S1", 1000);
        reg.set("CAP11", cancelled, 2011, "S1", 9999);
        // B has no dwelling
    }

    // The cases fix the rules: the first word is the surname, a dotted initial is dropped, given
    // names are raised to capitals, and a lone word is raised to capitals as the surname, while a
    // surname followed by given names keeps its case; empty input gives two empty parts.
    void splitsTheOwnersName_data()
    {
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("givenNames");
        QTest::newRow("with an initial") << "POPESCU I. ION"
                                         << "POPESCU"
                                         << "ION";
        QTest::newRow("two given names") << "POPESCU ION VASILE"
                                         << "POPESCU"
                                         << "ION VASILE";
        QTest::newRow("surname alone") << "POPESCU"
                                       << "POPESCU"
                                       << "";
        QTest::newRow("given names in capitals") << "Popescu ion"
                                                 << "Popescu"
                                                 << "ION";
        QTest::newRow("surname alone, in capitals") << "popescu"
                                                    << "POPESCU"
                                                    << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }

    void splitsTheOwnersName()
    {
        QFETCH(QString, fullName);
        const documents::OwnerName owner = documents::SplitOwnerName(fullName);
        QTEST(owner.surname, "surname");
        QTEST(owner.givenNames, "givenNames");
    }

    void buildingKind_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("kind");
        // Codes 0 to 2 map to A and codes 3 to 5 to B, with 0 standing for a missing code.
        QTest::newRow("no code") << 0 << "A";
        QTest::newRow("concrete") << 1 << "A";
        QTest::newRow("brick") << 2 << "A";
        QTest::newRow("wood") << 3 << "B";
        QTest::newRow("paianta") << 4 << "B";
        QTest::newRow("other") << 5 << "B";
    }

    void buildingKind()
    {
        QFETCH(int, code);
        QTEST(documents::BuildingKind(code), "kind");
    }

    void listsEveryDwelling()
    {
        // Five rows come from four households: a gives two, while the cancelled position and B
        // give none.
        const ReportResult result = paid();
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(
            dwellings(result.file, kShown),
            (QStringList{
                "1|A|RURAL CASA|ARINI|Unirii|5||123.45|PERSOANA FIZICA|POPESCU|ION|1600501123456|100|ALBA|"
                "BUCIUM|ARINI|STRADA|Unirii",
                "2|B|RURAL CASA|ARINI|Unirii|5||80|PERSOANA FIZICA|POPESCU|ION|1600501123456|100|ALBA|"
                "BUCIUM|ARINI|STRADA|Unirii",
                // type 2: the domicile of block 2
                "3|B|RURAL BLOC|VALEA|Morii|2|B1|50|PERSOANA FIZICA|Popescu|ION||100|CLUJ|DEJ||STRADA|Lunga",
                // type 3: the unit's seat, and the village of its volume
                "4|A|RURAL CASA|ARINI|Garii|1||200|PERSOANA JURIDICA|SC AGRO SRL||12345678|100|MURES|"
                "TARGU MURES|ARINI|STRADA|Garii",
                // type 4: the building at the unit's seat, the sub-unit's domicile without a street
                "5|A|RURAL CASA|DEALU|Viilor|9||10|PERSOANA JURIDICA|PUNCT LUCRU|||100|SIBIU|MEDIAS|||"}));
        // the same for every row; postal codes never written
        QCOMPARE(dwellings(result.file, {3, 5, 6, 8, 16, 32}).first(),
                 QString("FARA RISC SEISMIC|ALBA|BUCIUM|STRADA||"));
        QVERIFY(QFile::remove(result.file));
    }

    void aTownWritesUrban()
    {
        // The setting is restored before any check on the result, so a failing check cannot leave
        // later slots writing URBAN rows.
        QVERIFY(store::WriteSettingNumber(m_reg->where, "CONST", "TIPLOC", 10000)); // ORASUL
        const ReportResult result = paid();
        QVERIFY(store::WriteSettingNumber(m_reg->where, "CONST", "TIPLOC", 0));
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(dwellings(result.file, {4}),
                 (QStringList{"URBAN CASA", "URBAN CASA", "URBAN BLOC", "URBAN CASA", "URBAN CASA"}));
        QVERIFY(QFile::remove(result.file));
    }

    // A year without dwellings gives the headings alone.
    void aYearWithoutDwellings()
    {
        // 2013 has no CAP11 values, yet the report still counts as done and writes a workbook.
        const ReportResult result = paid(2013);
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QString error;
        const auto book = sheets::openWorkbook(result.file, &error);
        QVERIFY2(book, qPrintable(error));
        QCOMPARE(book->lastRow(1), 1);
        // Column 18 is the owner-name heading, the column that holds the surname in
        // listsEveryDwelling.
        QCOMPARE(book->cell(1, 1, 18).toText(), QString("NUME/DENUMIRE PROPRIETAR"));
        QVERIFY(QFile::remove(result.file));
    }
};

ZAVOK_TEST(PaidTest)
#include "paid_test.moc"
