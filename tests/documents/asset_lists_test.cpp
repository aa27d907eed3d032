/*
 * Tests the asset-list writer, its condition checks, its column table and the position repertory.
 * initTestCase builds one Register that every slot shares: Cap.2A row 1 LOC1 values for three
 * households and a cancelled one in 2012, a different 2011 value for A, and Cap.7 SEMI1 for A and
 * C. Each data row parses its condition strings with condition(), passes them to WriteAssetList
 * for 2012 and reads the workbook back with listed(). The order of slots does not matter, since no
 * slot changes the shared records.
 */
#include "documents/asset_lists.h"
#include "documents/repertory.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <memory>

using documents::AssetCondition;

namespace {

// "2A:1:2:1:0": chapter, row, column, bounds in the shown unit.
AssetCondition condition(const QString& text)
{
    // Expects exactly five ':'-separated parts. The bounds are scaled by 10000 to match stored
    // values, so "1.5" becomes 15000 and a stored 25000 prints as 2.5. A bound of 0 means that
    // side is open: "1:0" means at least 1 and "0:1" means at most 1.
    const QStringList p = text.split(u':');
    return {p.at(0), p.at(1).toInt(), p.at(2).toInt(), qint64(p.at(3).toDouble() * 10000),
            qint64(p.at(4).toDouble() * 10000)};
}

// The rows of a written list from row 7 on: the name (column G) and the
// value columns, joined by blanks.
QStringList listed(const QString& file, int values)
{
    // If the workbook cannot be opened, the result is a one-element list holding the error, so the
    // QCOMPARE fails and shows the reason.
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    if (!book) {
        return {error};
    }
    QStringList rows;
    // Data starts at row 7. The name is in column 7 and the condition values start at column 15,
    // one column per condition, in the order the conditions were given.
    for (int r = 7; r <= book->lastRow(1); ++r) {
        QStringList cells{book->cell(1, r, 7).toText()};
        for (int v = 0; v < values; ++v) {
            cells << book->cell(1, r, 15 + v).toText();
        }
        // An empty cell still adds a separator, which is why a blank value column shows up as a
        // trailing space, as in "POP ANA 2.5 ".
        rows << cells.join(u' ');
    }
    return rows;
}

} // namespace

// Lists by assets: the households whose values meet the conditions, joined
// with AND or OR, with one column per condition in the shown unit.
class AssetListsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;

private Q_SLOTS:
    // In 2012, LOC1 is 2.5 ha for A, 0.8 for B and 1.5 for C. The cancelled household's 9.9999 ha
    // would meet every lower bound, so any row it appeared in shows it was not excluded. A's 2011
    // value of 1.5 must not leak into the 2012 lists.
    void initTestCase()
    {
        m_reg = std::make_unique<Register>();
        Register& reg = *m_reg;
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'POP ANA' WHERE IDID = ?", {reg.a});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'ION BOGDAN' WHERE IDID = ?", {reg.b});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'VASILE CORNEL' WHERE IDID = ?", {reg.c});
        const qint64 cancelled = reg.household(1, 3);
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'ANULAT', ANULAT = 'DA' WHERE IDID = ?", {cancelled});
        reg.set("CAP2A", cancelled, 2012, "LOC1", 99999);
        reg.set("CAP2A", reg.a, 2012, "LOC1", 25000);
        reg.set("CAP2A", reg.b, 2012, "LOC1", 8000);
        reg.set("CAP2A", reg.c, 2012, "LOC1", 15000);
        reg.set("CAP2A", reg.a, 2011, "LOC1", 15000);
        reg.set("CAP7", reg.a, 2012, "SEMI1", 2);
        reg.set("CAP7", reg.c, 2012, "SEMI1", 5);
        // B has no Cap.7 record for 2012
        reg.exec("DELETE FROM CAP7 WHERE IDID = ? AND ANUL = 2012", {reg.b});
    }

    void listsWhoMeetsTheConditions_data()
    {
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<bool>("anyCondition");
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QStringList>("rows");
        // An empty locality puts no filter on the households; the "one locality" row shows that
        // "VALEA" narrows the list to C.
        const QString all;
        QTest::newRow("at least") << QStringList{"2A:1:2:1:0"} << false << all
                                  << QStringList{"POP ANA 2.5", "VASILE CORNEL 1.5"};
        // Only B's 0.8 is at most 1. The cancelled household has no cap on its own, but it is left
        // out anyway.
        QTest::newRow("at most, cancelled left out")
            << QStringList{"2A:1:2:0:1"} << false << all << QStringList{"ION BOGDAN 0.8"};
        // Both bounds apply: A's 2.5 is above 2 and B's 0.8 is below 1, so only C remains.
        QTest::newRow("range") << QStringList{"2A:1:2:1:2"} << false << all
                               << QStringList{"VASILE CORNEL 1.5"};
        // C's 15000 equals the 1.5 bound exactly and still qualifies, so the bounds are inclusive.
        QTest::newRow("a decimal bound")
            << QStringList{"2A:1:2:1.5:0"} << false << all << QStringList{"POP ANA 2.5", "VASILE CORNEL 1.5"};
        // With AND, A fails because its SEMI1 of 2 is below 3. B has no Cap.7 record for the year.
        QTest::newRow("two chapters, all")
            << QStringList{"2A:1:2:1:0", "7:1:1:3:0"} << false << all << QStringList{"VASILE CORNEL 1.5 5"};
        // Row 2 of Cap.2A holds nothing for anyone, so "at most 1" is met with a value of zero,
        // and that value prints as an empty cell.
        QTest::newRow("two rows of one chapter") << QStringList{"2A:1:2:1:0", "2A:2:2:0:1"} << false << all
                                                 << QStringList{"POP ANA 2.5 ", "VASILE CORNEL 1.5 "};
        // With OR, A qualifies through LOC1 ≥ 2 and C through SEMI1 ≥ 5. B meets neither, and both
        // value columns are still filled.
        QTest::newRow("one is enough") << QStringList{"2A:1:2:2:0", "7:1:1:5:0"} << true << all
                                       << QStringList{"POP ANA 2.5 2", "VASILE CORNEL 1.5 5"};
        // B meets the first but has no Cap.7 record of the year
        QTest::newRow("one is enough, records needed")
            << QStringList{"2A:1:2:0:1", "7:1:1:5:0"} << true << all << QStringList{"VASILE CORNEL 1.5 5"};
        QTest::newRow("one locality")
            << QStringList{"2A:1:2:1:0"} << false << "VALEA" << QStringList{"VASILE CORNEL 1.5"};
        // An empty expected list means the writer must refuse with its notice instead of writing a
        // workbook.
        QTest::newRow("nothing matches") << QStringList{"2A:1:2:10:0"} << false << all << QStringList{};
        // The quote-laden locality has to be matched as a literal name. It matches no household,
        // so the refusal path is taken.
        QTest::newRow("typed text stays data")
            << QStringList{"2A:1:2:1:0"} << false << "X' OR '1'='1" << QStringList{};
    }

    void listsWhoMeetsTheConditions()
    {
        QFETCH(QStringList, conditions);
        QFETCH(bool, anyCondition);
        QFETCH(QString, locality);
        QFETCH(QStringList, rows);
        Register& reg = *m_reg;
        QList<AssetCondition> list;
        for (const QString& text : conditions) {
            list << condition(text);
        }
        const documents::AssetSelection selection{locality, 0, anyCondition};
        const documents::ReportResult result =
            documents::WriteAssetList(reg.db, reg.places(), 2012, selection, list, nullptr, {});
        // When nothing qualifies, no file is produced, so there is no workbook to read back.
        if (rows.isEmpty()) {
            QVERIFY(!result.done());
            QCOMPARE(result.notice.text, QString("Nu exista gospodarii care sa indeplineasca conditiile!"));
            return;
        }
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        // One value column is read per condition passed in.
        QCOMPARE(listed(result.file, int(list.size())), rows);
    }

    void refusesUnsoundConditions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem");
        // An empty problem string means CheckCondition accepts the condition.
        QTest::newRow("sound") << "9:1:1:2:0"
                               << "";
        // Chapter 9 counts pieces: 2.5 scales to 25000, which is not a whole count once divided
        // back.
        QTest::newRow("pieces must be whole") << "9:1:1:2.5:0"
                                              << "Aici trebuie o valoare intreaga!";
        QTest::newRow("pieces, upper bound") << "7:1:2:0:1.5"
                                             << "Aici trebuie o valoare intreaga!";
        // Chapter 4B is in area units, so a fractional bound of 0.25 is accepted.
        QTest::newRow("areas may have decimals") << "4B:1:1:0.25:0"
                                                 << "";
        // Both bounds zero leaves the condition with no limit at all, which is refused.
        QTest::newRow("no bound") << "2A:1:1:0:0"
                                  << "Nu ati specificat nicio valoare!";
        QTest::newRow("unknown chapter") << "12:1:1:1:0"
                                         << "Capitolul 12 nu se poate lista!";
        // These rows check the layout bounds: chapter 12 is not listable, 5C has no row 6, and
        // chapter 3 has no column 2.
        QTest::newRow("row past the last") << "5C:6:1:1:0"
                                           << "Capitolul 5C nu are randul 6!";
        QTest::newRow("column past the last") << "3:1:2:1:0"
                                              << "Capitolul 3 nu are coloana 2!";
    }

    void refusesUnsoundConditions()
    {
        QFETCH(QString, text);
        QTEST(documents::CheckCondition(condition(text)), "problem");
    }

    // The columns a condition may name, in the unit the clerk types.
    void columnsAndUnits()
    {
        QStringList seen;
        // Each column is shown as prefix/unit/divisor. Cap.2A row 1 has five hectare columns
        // stored in ten-thousandths.
        for (const documents::AssetColumn& c : documents::AssetColumns("2A", 1)) {
            seen << c.prefix + u'/' + c.unit + u'/' + QString::number(c.divisor);
        }
        QCOMPARE(seen, (QStringList{"TOT/HA/10000", "LOC/HA/10000", "ALTE/HA/10000", "INTRA/HA/10000",
                                    "EXTRA/HA/10000"}));
        // Units depend on the chapter and row: square metres for Cap.11 row 1, "-" for unitless
        // row 2, and a "Valoare" column title on row 13.
        QCOMPARE(documents::AssetColumns("11", 1).first().unit, QString("MP"));
        QCOMPARE(documents::AssetColumns("11", 13).first().title, QString("Valoare"));
        QCOMPARE(documents::AssetColumns("11", 2).first().unit, QString("-"));
        QCOMPARE(documents::AssetColumns("10A", 1).at(1).unit, QString("KG"));
    }

    // The repertory lists every position not cancelled, by type, locality
    // and name.
    void repertory()
    {
        // The repertory data starts at row 6 and is read over its first seven columns. The
        // cancelled position must be absent. ION BOGDAN comes before POP ANA because, within the
        // same type and locality, the rows are sorted by name.
        Register& reg = *m_reg;
        const documents::ReportResult result =
            documents::WritePositionRepertory(reg.db, reg.places(), nullptr, {});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QString error;
        const auto book = sheets::openWorkbook(result.file, &error);
        QVERIFY2(book, qPrintable(error));
        QStringList rows;
        for (int r = 6; r <= book->lastRow(1); ++r) {
            QStringList cells;
            for (int c = 1; c <= 7; ++c) {
                cells << book->cell(1, r, c).toText();
            }
            rows << cells.join(u'|');
        }
        QCOMPARE(rows, (QStringList{"1|1|ARINI|ION BOGDAN||1|2", "2|1|ARINI|POP ANA||1|1",
                                    "3|2|VALEA|VASILE CORNEL||4|1"}));
    }
};

ZAVOK_TEST(AssetListsTest)
#include "asset_lists_test.moc"
