/*
 * Checks the Romanian letter order used by CompareRomanian, SortRomanian and the ROMANIAN
 * collation in SQL. In that order, Ă and Â follow A, Î follows I, Ş follows S and Ţ follows T,
 * each before the next plain letter. The two forms of Ş sort together but still compare unequal.
 * pairs checks each pair both ways, and the list tests go through memory and through the engine's
 * ORDER BY.
 */
#include "dbase/collation.h"
#include "fixture.h"
#include "test_registry.h"

namespace {

// Localities as a council writes them, in code order (Windows-1250 keeps
// the cedilla letters).
const QStringList Localities{"ZĂVOI", "ŞIRNA", "ŢIGĂNEŞTI", "ÎNTORSURA", "ĂRMAŞ", "ALBA"};
// This is the expected sort of Localities. Each accented capital sits right after its base letter.
const QStringList RomanianOrder{"ALBA", "ĂRMAŞ", "ÎNTORSURA", "ŞIRNA", "ŢIGĂNEŞTI", "ZĂVOI"};

} // namespace

// The Romanian order of texts the clerk reads in lists, in memory and in
// the engine's SQL.
class CollationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pairs_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("A, Ă") << "ARAD"
                              << "ĂRMAŞ";
        QTest::newRow("Ă, Â") << "ĂRMAŞ"
                              << "ÂNGHEL";
        QTest::newRow("Â, B") << "ÂNGHEL"
                              << "BAIA";
        QTest::newRow("I, Î") << "IAŞI"
                              << "ÎNTORSURA";
        QTest::newRow("Î, J") << "ÎNTORSURA"
                              << "JIBOU";
        QTest::newRow("S, Ş") << "SZEKELY"
                              << "ŞIRNA";
        QTest::newRow("Ş, T") << "ŞIRNA"
                              << "TÂRGU";
        QTest::newRow("T, Ţ") << "TUŞNAD"
                              << "ŢIGĂNEŞTI";
        QTest::newRow("Ţ, U") << "ŢIGĂNEŞTI"
                              << "URZICENI";
        // The comma-below form also sorts after S, like the cedilla form.
        QTest::newRow("comma-below Ș beside cedilla Ş") << "SZEKELY"
                                                        << "ȘIRNA";
        QTest::newRow("inside a word") << "DEALU"
                                       << "DEĂLU";
        // A text that is a prefix of another sorts before it.
        QTest::newRow("a prefix first") << "SAT"
                                        << "SAT NOU";
    }
    void pairs()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QVERIFY(dbase::CompareRomanian(before, after) < 0);
        // The reversed call is checked too, so a result that ignores argument order cannot pass.
        QVERIFY(dbase::CompareRomanian(after, before) > 0);
    }

    void onlyEqualTextsCompareEqual()
    {
        QCOMPARE(dbase::CompareRomanian("ŞIRNA", "ŞIRNA"), 0);
        // the two forms of Ş sort together but stay two texts
        QVERIFY(dbase::CompareRomanian("ŞIRNA", "ȘIRNA") != 0);
    }

    void sortsAList()
    {
        QStringList list = Localities;
        dbase::SortRomanian(&list);
        QCOMPARE(list, RomanianOrder);
    }

    void sqlOrdersByTheCollation()
    {
        fixture::Folder f;
        QList<QVariantList> people;
        for (int i = 0; i < Localities.size(); ++i) {
            people << QVariantList{i + 1, 2011, 1, Localities.at(i)};
        }
        f.addPeople(people);
        // Without the COLLATE clause this order would not be guaranteed. The last query shows that
        // rows come back in insertion order.
        QCOMPARE(fixture::rows(f.db, "SELECT NUME FROM CAP1 ORDER BY NUME COLLATE ROMANIAN"), RomanianOrder);
        // With DISTINCT and DESC, the query must return the exact reverse of the Romanian order.
        QCOMPARE(fixture::rows(f.db, "SELECT DISTINCT NUME FROM CAP1 ORDER BY 1 COLLATE ROMANIAN DESC"),
                 QStringList(RomanianOrder.rbegin(), RomanianOrder.rend()));
        // stored as written: the table keeps its own order
        QCOMPARE(fixture::rows(f.db, "SELECT NUME FROM CAP1"), Localities);
    }
};

ZAVOK_TEST(CollationTest)
#include "collation_test.moc"
