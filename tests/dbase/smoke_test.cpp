/*
 * Inserts three people through fixture::Folder, selects two of them by a bound IDID in RAND order,
 * and checks that a second connection on the same folder counts all three rows.
 */
#include "fixture.h"
#include "test_registry.h"

class EngineSmokeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertAndSelect()
    {
        fixture::Folder f;
        f.addPeople(
            {{1, 2010, 1, "Popescu Ion"}, {1, 2010, 2, "Popescu Maria"}, {2, 2010, 1, "Ionescu Ştefan"}});
        QCOMPARE(fixture::rows(f.db, "SELECT IDID, RAND, NUME FROM cap1 WHERE IDID=? ORDER BY RAND", {1}),
                 QStringList({"1|1|Popescu Ion", "1|2|Popescu Maria"}));
        dbase::Database again;
        QVERIFY(again.open(f.dir.path()));
        QCOMPARE(fixture::rows(again, "SELECT COUNT(*) FROM Cap1"), QStringList({"3"}));
    }
};

ZAVOK_TEST(EngineSmokeTest)
#include "smoke_test.moc"
