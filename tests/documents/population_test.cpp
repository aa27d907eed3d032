/*
 * Checks the person, family and street reports against a register filled in initTestCase through
 * two helpers: member writes CAP1 rows, and place sets a household's holder and address. listed
 * and heading read a written workbook back, splitting it at the row whose first cell is "Nr.
 * crt.": heading gives the texts above that row, and listed gives the chosen columns of each row
 * below it. Each report slot either compares rows and removes the file, or expects a failed result
 * whose notice says why, with no Rap* file left in home.
 */
#include "documents/population.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <memory>

using documents::PersonSex;
using documents::PopulationSelection;
using documents::ReportResult;

namespace {

// The rows below the header "Nr. crt." of a written list, the given
// columns of each joined by "|".
QStringList listed(const QString& file, const QList<int>& columns)
{
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    if (!book) {
        return {error};
    }
    int first = 1;
    // If no row starts with the header, first runs past lastRow and the result is empty.
    while (first <= book->lastRow(1) && book->cell(1, first, 1).toText() != QLatin1String("Nr. crt.")) {
        ++first;
    }
    QStringList rows;
    for (int r = first + 1; r <= book->lastRow(1); ++r) {
        QStringList cells;
        for (int c : columns) {
            cells << book->cell(1, r, c).toText();
        }
        rows << cells.join(u'|');
    }
    return rows;
}

// Every text of the sheet above the header: the header markers' values.
QStringList heading(const QString& file)
{
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    QStringList texts;
    // A workbook that fails to open gives an empty list, because book is tested in the loop
    // condition.
    for (int r = 1; book && r <= book->lastRow(1); ++r) {
        if (book->cell(1, r, 1).toText() == QLatin1String("Nr. crt.")) {
            break;
        }
        // Texts are gathered row by row, left to right, skipping empty cells.
        for (int c = 1; c <= book->lastColumn(1); ++c) {
            if (!book->cell(1, r, c).isEmpty()) {
                texts << book->cell(1, r, c).toText();
            }
        }
    }
    return texts;
}

} // namespace

// The lists of persons, families and streets, on a register whose counts
// are known by hand: households A (4 living members, 1 deceased), B (2
// living, 1 deceased) and G (2) in ARINI, E (1) in BRADU, all type 1; a
// cancelled position F in ARINI, a type 2 household C in VALEA and a legal
// entity D (type 3) in ARINI.
class PopulationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;

    void member(qint64 idid, int row, const QString& name, const QString& init, const QString& given,
                const QString& sex, const QString& born, const QString& deceased = QStringLiteral("NU"))
    {
        Register& reg = *m_reg;
        // An empty birth date is stored as NULL.
        const QVariant date = born.isEmpty() ? QVariant() : QVariant(born);
        // Row 1 is updated rather than inserted, so the register must already hold a 2011 row 1
        // for the household.
        if (row == 1) {
            reg.exec("UPDATE CAP1 SET NUME = ?, INIT = ?, PRENUME = ?, CODSEX = ?, DATAN = ?, DECEDAT = ? "
                     "WHERE IDID = ? AND ANUL = 2011 AND RAND = 1",
                     {name, init, given, sex, date, deceased, idid});
            return;
        }
        reg.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, INIT, PRENUME, CODSEX, DATAN, DECEDAT, CNP) "
                 "VALUES (?, 2011, ?, ?, ?, ?, ?, ?, ?, '')",
                 {idid, row, name, init, given, sex, date, deceased});
    }

    void place(qint64 idid, const QString& holder, const QString& rol, const QString& street,
               const QString& nr, const QString& block = QStringLiteral("1"))
    {
        // block picks the numbered column set: 1 for the persons' households and 3 for the legal
        // entity D.
        m_reg->exec(QStringLiteral("UPDATE IDENTIFICARE SET NUME%1 = ?, ROL = ?, STRADA%1 = ?, NR%1 = ? "
                                   "WHERE IDID = ?")
                        .arg(block),
                    {holder, rol, street, nr, idid});
    }

    ReportResult population(const PopulationSelection& selection)
    {
        return documents::WritePopulationRecord(m_reg->db, m_reg->places(), 2011, selection, nullptr, {});
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_reg = std::make_unique<Register>();
        Register& reg = *m_reg;
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (3, 'ARINI', 3, '', 1, 100, 1)");
        reg.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                 "VALUES (5, 'BRADU', 1, '', 2, 100, 1)");
        const qint64 a = reg.a, b = reg.b, c = reg.c;
        // g, f, d and e are added in the volumes set up above; f is cancelled at once.
        const qint64 g = reg.household(1, 3);
        const qint64 f = reg.household(1, 4);
        const qint64 d = reg.household(3, 1);
        const qint64 e = reg.household(5, 1);
        reg.exec("UPDATE IDENTIFICARE SET ANULAT = 'DA' WHERE IDID = ?", {f});

        place(a, "POPESCU I. ION", "12", "Unirii", "5");
        place(b, "ANTON GHEORGHE", "9", "UNIRII", "7");
        place(g, "MUNTEANU A. ANDREI", "3", "Morii", "2");
        place(e, "ZAHARIA D. DAN", "1", "", "");
        place(f, "ANULAT", "4", "Unirii", "9");
        place(c, "VASILE CORNEL", "1", "Unirii", "1");
        place(d, "SC AGRO SRL", "", "unirii", "1", "3");

        member(a, 1, "POPESCU", "I", "Ion", "1", "1960-05-01");
        member(a, 2, "POPESCU", "V", "Maria", "2", "1962-03-10");
        member(a, 3, "POPESCU", "I", "Ana", "2", "2005-07-07");
        member(a, 4, "POPESCU", "I", "Radu", "1", "2008-08-08");
        // Deceased members must drop out of every list and every count.
        member(a, 5, "POPESCU", "", "Vasile", "1", "1930-01-01", "DA");
        member(b, 1, "ANTON", "", "Gheorghe", "1", "1950-02-02");
        member(b, 2, "ANTON", "", "Elena", "2", ""); // no birth date
        member(b, 3, "ANTON", "G", "Ioana", "2", "2003-03-03", "DA");
        member(g, 1, "MUNTEANU", "A", "Andrei", "1", "1980-04-04");
        member(g, 2, "MUNTEANU", "A", "Irina", "2", "1982-06-06");
        member(e, 1, "ZAHARIA", "D", "Dan", "1", "2001-01-01");
        member(f, 1, "ANULAT", "X", "Ion", "1", "1970-01-01");
        member(c, 1, "VASILE", "", "Cornel", "1", "1975-01-01");
    }

    void populationRecord_data()
    {
        QTest::addColumn<QString>("locality");
        QTest::addColumn<int>("sex");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        // NoBirthBound is the lower date that means no bound; the header test shows it written as
        // 31.12.1899.
        const QDate none = documents::NoBirthBound();
        const QDate end(2011, 12, 31);
        // name without an initial: the blank initial and ". " stay
        QTest::newRow("everyone living, no birth date left out")
            << "" << int(PersonSex::Any) << none << end
            << QStringList{"ARINI|ANTON . Gheorghe|02.02.1950",  "ARINI|MUNTEANU A. Andrei|04.04.1980",
                           "ARINI|MUNTEANU A. Irina|06.06.1982", "ARINI|POPESCU I. Ana|07.07.2005",
                           "ARINI|POPESCU I. Ion|01.05.1960",    "ARINI|POPESCU I. Radu|08.08.2008",
                           "ARINI|POPESCU V. Maria|10.03.1962",  "BRADU|ZAHARIA D. Dan|01.01.2001"};
        QTest::newRow("one locality") << "BRADU" << int(PersonSex::Any) << none << end
                                      << QStringList{"BRADU|ZAHARIA D. Dan|01.01.2001"};
        QTest::newRow("women") << "ARINI" << int(PersonSex::Female) << none << end
                               << QStringList{"ARINI|MUNTEANU A. Irina|06.06.1982",
                                              "ARINI|POPESCU I. Ana|07.07.2005",
                                              "ARINI|POPESCU V. Maria|10.03.1962"};
        // Males born from 1960-05-01 to 2001-01-01 with both ends kept: Ion on the first day, Dan
        // on the last and Andrei between, while Gheorghe and Radu fall outside.
        QTest::newRow("both bounds, inclusive")
            << "" << int(PersonSex::Male) << QDate(1960, 5, 1) << QDate(2001, 1, 1)
            << QStringList{"ARINI|MUNTEANU A. Andrei|04.04.1980", "ARINI|POPESCU I. Ion|01.05.1960",
                           "BRADU|ZAHARIA D. Dan|01.01.2001"};
        // Only Gheorghe, born 1950, lies in the range; Elena has no birth date and is never
        // listed.
        QTest::newRow("a lower bound near the start is none")
            << "" << int(PersonSex::Any) << QDate(1900, 1, 5) << QDate(1955, 1, 1)
            << QStringList{"ARINI|ANTON . Gheorghe|02.02.1950"};
        // Nobody living was born from 2010 on, since Radu, born 2008, is the youngest.
        QTest::newRow("nobody") << "" << int(PersonSex::Any) << QDate(2010, 1, 1) << end << QStringList{};
        QTest::newRow("typed text stays data")
            << "X' OR '1'='1" << int(PersonSex::Any) << none << end << QStringList{};
    }

    void populationRecord()
    {
        QFETCH(QString, locality);
        QFETCH(int, sex);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        const ReportResult result = population({locality, PersonSex(sex), from, to});
        // An empty selection must fail with the notice and leave no Rap* file.
        if (rows.isEmpty()) {
            QVERIFY(!result.done());
            QCOMPARE(result.notice.text, QString("Nu exista persoane care sa corespunda criteriilor alese!"));
            QVERIFY(QDir(m_reg->home.path()).entryList({"Rap*"}).isEmpty());
            return;
        }
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(listed(result.file, {2, 3, 5}), rows);
        QVERIFY(QFile::remove(result.file));
    }

    // The header says what was chosen; the row gives the household's
    // address, volume and position.
    void populationRecordColumns()
    {
        // The block and apartment of A are set for this slot only and cleared below, so other
        // slots see the original rows.
        m_reg->exec("UPDATE IDENTIFICARE SET BLOC1 = 'B2', APART1 = '14' WHERE IDID = ?", {m_reg->a});
        const ReportResult result =
            population({"ARINI", PersonSex::Male, documents::NoBirthBound(), QDate(1960, 12, 31)});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(heading(result.file), (QStringList{"EVIDENTA POPULATIEI", "Localitatea", "ARINI", "Sex",
                                                    "masculin", "Data nasterii", "31.12.1899 - 31.12.1960"}));
        // Columns 6 and 7 carry the household's volume and position, then come its street, number,
        // block and apartment, with empty cells where nothing is stored.
        QCOMPARE(
            listed(result.file, {1, 3, 6, 7, 8, 9, 10, 11, 12, 13}),
            (QStringList{"1|ANTON . Gheorghe|1|2|UNIRII|7||||", "2|POPESCU I. Ion|1|1|Unirii|5|B2|||14"}));
        m_reg->exec("UPDATE IDENTIFICARE SET BLOC1 = NULL, APART1 = NULL WHERE IDID = ?", {m_reg->a});
        QVERIFY(QFile::remove(result.file));
    }

    // Per household, its living members born in the period; households
    // with none are left out.
    void personsByBirth_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("header");
        // From 2000 on, A has Ana and Radu and E has Dan; Ioana of B is deceased and not counted.
        QTest::newRow("children") << QDate(2000, 1, 1) << QDate(2011, 12, 31)
                                  << QStringList{"ARINI|1|1|12|POPESCU I. ION|2",
                                                 "BRADU|2|1|1|ZAHARIA D. DAN|1"}
                                  << "nascute in perioada 01.01.2000 - 31.12.2011";
        // Gheorghe is born on the first day and Ion on the last, so both count.
        QTest::newRow("bounds inclusive")
            << QDate(1950, 2, 2) << QDate(1960, 5, 1)
            << QStringList{"ARINI|1|1|12|POPESCU I. ION|1", "ARINI|1|2|9|ANTON GHEORGHE|1"}
            << "nascute in perioada 02.02.1950 - 01.05.1960";
        QTest::newRow("nobody") << QDate(1990, 1, 1) << QDate(1999, 12, 31) << QStringList{} << "";
    }

    void personsByBirth()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, rows);
        const ReportResult result =
            documents::WritePersonsByBirth(m_reg->db, m_reg->places(), 2011, first, last, nullptr, {});
        if (rows.isEmpty()) {
            QVERIFY(!result.done());
            QCOMPARE(result.notice.text,
                     QString("Nu exista persoane nascute in perioada 01.01.1990 - 31.12.1999!"));
            return;
        }
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(listed(result.file, {2, 3, 4, 5, 6, 7}), rows);
        // value(1) is the second heading text, the line that names the period.
        QTEST(heading(result.file).value(1), "header");
        QVERIFY(QFile::remove(result.file));
    }

    // Per locality, how many households have n living members; the
    // deceased, the cancelled position and other register types do not count.
    void familySizes()
    {
        ReportResult result = documents::WriteFamilySizes(m_reg->db, m_reg->places(), 2011, nullptr, {});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(heading(result.file).value(1), QString("anul 2011"));
        // ARINI has two households of two living members each, G and B without its deceased
        // member, and A with four.
        QCOMPARE(listed(result.file, {1, 2, 3, 4}),
                 (QStringList{"1|ARINI|2|2", "2|ARINI|4|1", "3|BRADU|1|1"}));
        QVERIFY(QFile::remove(result.file));

        // a year whose members are all deceased has nothing to list
        m_reg->exec("UPDATE CAP1 SET DECEDAT = 'DA' WHERE ANUL = 2013");
        result = documents::WriteFamilySizes(m_reg->db, m_reg->places(), 2013, nullptr, {});
        // When no living member is left, the notice names the year.
        QVERIFY(!result.done());
        QCOMPARE(result.notice.text, QString("Nu exista familii cu membri in viata in anul 2013!"));
    }

    // Households and legal entities with their streets, localities and
    // streets in capitals; the cancelled position and type 2 left out.
    void streetsByHousehold()
    {
        const ReportResult result =
            documents::WriteStreetsByHousehold(m_reg->db, m_reg->places(), m_reg->where, nullptr, {});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QCOMPARE(heading(result.file).value(2), QString("BUCIUM"));
        // Localities and streets come out in capitals; E has no street.
        QCOMPARE(listed(result.file, {1, 2, 3, 4, 5, 6}),
                 (QStringList{"1|ARINI|MUNTEANU A. ANDREI|MORII|2|1", "2|ARINI|POPESCU I. ION|UNIRII|5|1",
                              "3|ARINI|ANTON GHEORGHE|UNIRII|7|1", "4|BRADU|ZAHARIA D. DAN|||1",
                              "5|ARINI|SC AGRO SRL|UNIRII|1|3"}));
        QVERIFY(QFile::remove(result.file));
    }

    // Unirii, UNIRII and unirii are one street: two households and a legal
    // entity.
    void streets()
    {
        const ReportResult result =
            documents::WriteStreets(m_reg->db, m_reg->places(), m_reg->where, nullptr, {});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        // Unirii counts A, B and D, while C, of type 2, and the cancelled F add nothing.
        QCOMPARE(listed(result.file, {1, 2, 3, 4}),
                 (QStringList{"1|ARINI|MORII|1", "2|ARINI|UNIRII|3", "3|BRADU||1"}));
        QVERIFY(QFile::remove(result.file));
    }

    // A register without households has no street to list.
    void streetsOfAnEmptyRegister()
    {
        Register empty;
        // Deleting every household leaves nothing to group, so the report fails before any file is
        // created.
        empty.exec("DELETE FROM IDENTIFICARE");
        const ReportResult result =
            documents::WriteStreets(empty.db, empty.places(), empty.where, nullptr, {});
        QVERIFY(!result.done());
        QCOMPARE(result.notice.text, QString("Nu exista gospodarii in registru!"));
        QVERIFY(QDir(empty.home.path()).entryList({"Rap*"}).isEmpty());
    }
};

ZAVOK_TEST(PopulationTest)
#include "population_test.moc"
