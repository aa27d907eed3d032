/*
 * Tests Database::bulk, which deletes or copies, in one call, the Cap8 records whose key column
 * holds a given value and whose among column holds one of a list of ids. makeChapter fills the
 * table with eleven rows. deleteYear and copyYear build the two kinds of BulkOperation. The checks
 * cover the rows that result, the done counts, what another connection sees before and after
 * commit, byte-for-byte restoration on rollback, direct SQL writes to the zavok_bulk_op column
 * being refused, and malformed operations leaving the table unchanged.
 */
#include "dbase/bulk_records.h"
#include "fixture.h"
#include "test_registry.h"

using dbase::BulkOperation;
using dbase::FieldSpec;

namespace {

// Five households with a record for 2010 and 2011 each, and a second row
// for 2010 in household 2.
void makeChapter(dbase::Database& db)
{
    QVERIFY(db.createTable("Cap8", {FieldSpec::number("IDID", 10), FieldSpec::number("ANUL", 6),
                                    FieldSpec::number("RAND", 4), FieldSpec::number("SEMI1", 10, 2),
                                    FieldSpec::number("SEMII1", 10, 2), FieldSpec::number("SEMII9", 12),
                                    FieldSpec::text("NOTA", 12)}));
    QVERIFY(db.transaction());
    // Five households with two years each give ten rows. With the extra row below, that makes the
    // eleven rows that the count checks expect.
    for (int id = 1; id <= 5; ++id) {
        for (int year : {2010, 2011}) {
            // Household 3 in 2011, for example, gets SEMI1 3.25, SEMII1 30, SEMII9 301 and NOTA
            // "n3-2011". RAND is always 1 here.
            QVERIFY(db.exec(
                "INSERT INTO Cap8 VALUES (?, ?, 1, ?, ?, ?, ?)",
                {id, year, id + 0.25, id * 10, id * 100 + year % 10, QString("n%1-%2").arg(id).arg(year)}));
        }
    }
    QVERIFY(db.exec("INSERT INTO Cap8 VALUES (2, 2010, 2, 7.5, 8, 9, 'doi')"));
    QVERIFY(db.commit());
}

BulkOperation deleteYear(qint64 year, std::vector<qint64> ids)
{
    BulkOperation op;
    op.kind = BulkOperation::Kind::Delete;
    op.keyColumn = "ANUL";
    op.keyValue = year;
    op.amongColumn = "IDID";
    op.among = std::move(ids);
    return op;
}

// 2010 -> 2011: the first semester opens with the end of the last year.
BulkOperation copyYear(std::vector<qint64> ids)
{
    // Copies are taken from the 2010 rows. In each pair of fromColumns, the first column takes the
    // value of the second. Household 3 in 2010 has SEMII9 300, so its copy gets SEMI1 300, SEMII1
    // 0, SEMII9 300 and ANUL 2011, as the expected rows show.
    BulkOperation op = deleteYear(2010, std::move(ids));
    op.kind = BulkOperation::Kind::Copy;
    op.constants = {{"ANUL", 2011}, {"SEMII1", 0}};
    op.fromColumns = {{"SEMI1", "SEMII9"}, {"SEMII9", "SEMII9"}};
    return op;
}

} // namespace

// Deleting and copying many records at once on their bytes: what the
// statements would do, inside the same transaction.
class BulkRecordsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void copyOfAYearReplacesTheTargetYear()
    {
        fixture::Folder f;
        makeChapter(f.db);
        QVERIFY(f.db.transaction());
        BulkOperation removal = deleteYear(2011, {4, 2, 3});
        QVERIFY2(f.db.bulk("Cap8", &removal), qPrintable(f.db.lastError()));
        // Each of households 4, 2 and 3 has one 2011 row, so done is 3.
        QCOMPARE(removal.done, 3);
        BulkOperation copy = copyYear({3, 2});
        QVERIFY2(f.db.bulk("Cap8", &copy), qPrintable(f.db.lastError()));
        // Household 2 has two 2010 rows, so copying households 3 and 2 writes three rows.
        QCOMPARE(copy.done, 3);
        // Household 4 lost its 2011 without a copy; 1 and 5 are untouched.
        const QStringList expected{"1|2011|1|1.25|10|101|n1-2011", "2|2011|1|200|0|200|n2-2010",
                                   "2|2011|2|9|0|9|doi", "3|2011|1|300|0|300|n3-2010",
                                   "5|2011|1|5.25|50|501|n5-2011"};
        const QString query =
            "SELECT IDID, ANUL, RAND, SEMI1, SEMII1, SEMII9, NOTA FROM Cap8 WHERE ANUL = 2011 "
            "ORDER BY IDID, RAND";
        // The transaction's own reads see it; another connection does not yet.
        QCOMPARE(fixture::rows(f.db, query), expected);
        dbase::Database other;
        QVERIFY(other.open(f.dir.path()));
        // This count is 5 both before and after the commit, so the full row comparison after the
        // commit is what shows the change.
        QCOMPARE(fixture::rows(other, "SELECT COUNT(*) FROM Cap8 WHERE ANUL = 2011"), QStringList{"5"});
        QVERIFY(f.db.commit());
        QCOMPARE(fixture::rows(other, query), expected);
        QCOMPARE(fixture::rows(other, "SELECT COUNT(*) FROM Cap8 WHERE ANUL = 2010"), QStringList{"6"});
        // Found again by their keys.
        QCOMPARE(fixture::rows(other, "SELECT SEMI1 FROM Cap8 WHERE IDID = 3 AND ANUL = 2011"),
                 QStringList{"300"});
    }

    void rolledBackLeavesTheFileAsItWas()
    {
        fixture::Folder f;
        makeChapter(f.db);
        // The raw file bytes are kept here, so rollback is checked against the file itself and not
        // only against query results.
        const QByteArray before = fixture::readFile(f.path("Cap8.dbf"));
        QVERIFY(f.db.transaction());
        BulkOperation removal = deleteYear(2011, {1, 2, 3, 4, 5});
        BulkOperation copy = copyYear({1, 2, 3, 4, 5});
        QVERIFY(f.db.bulk("Cap8", &removal) && f.db.bulk("Cap8", &copy));
        QVERIFY(f.db.rollback());
        QCOMPARE(fixture::readFile(f.path("Cap8.dbf")), before);
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM Cap8"), QStringList{"11"});
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("sql");
        // Both rows write zavok_bulk_op through plain SQL, which must fail without inserting
        // anything.
        QTest::newRow("column written without an operation") << "INSERT INTO Cap8 (zavok_bulk_op) VALUES (1)";
        QTest::newRow("a row with it") << "INSERT INTO Cap8 (IDID, zavok_bulk_op) VALUES (9, 1)";
    }

    void refusals()
    {
        QFETCH(QString, sql);
        fixture::Folder f;
        makeChapter(f.db);
        QVERIFY(!f.db.exec(sql));
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM Cap8"), QStringList{"11"});
        // Not part of the table's columns.
        QCOMPARE(fixture::rows(f.db, "SELECT * FROM Cap8 LIMIT 1").value(0).count('|'), 6);
    }

    void wrongOperations()
    {
        fixture::Folder f;
        makeChapter(f.db);
        BulkOperation byText = deleteYear(2011, {1});
        // NOTA is a text field, and an among column of text is refused.
        byText.amongColumn = "NOTA";
        QVERIFY(!f.db.bulk("Cap8", &byText));
        BulkOperation unknown = copyYear({1});
        unknown.fromColumns = {{"SEMI1", "NUEXISTA"}};
        QVERIFY(!f.db.bulk("Cap8", &unknown));
        BulkOperation tooWide = copyYear({1});
        // The value 12345678 has eight digits, more than the width of 6 declared for ANUL.
        tooWide.constants = {{"ANUL", 12345678}};
        QVERIFY(!f.db.bulk("Cap8", &tooWide));
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM Cap8"), QStringList{"11"});
    }
};

ZAVOK_TEST(BulkRecordsTest)
#include "bulk_records_test.moc"
