#include "dbase/read_snapshot.h"
#include "fixture.h"
#include "test_registry.h"

#include <optional>

using dbase::FieldSpec;

namespace {

// Two tables a command always changes together.
void makeTables(dbase::Database& db)
{
    for (const char* name : {"Cap2a", "Cap3"}) {
        QVERIFY(db.createTable(name, {FieldSpec::number("IDID", 10), FieldSpec::number("S1", 12)}));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 VALUES (1, 100)").arg(name)));
    }
}

// The command: both tables raised in one transaction.
bool raiseBoth(dbase::Database& db)
{
    return db.transaction() && db.exec("UPDATE CAP2A SET S1 = S1 + 1") &&
           db.exec("UPDATE CAP3 SET S1 = S1 + 1") && db.commit();
}

} // namespace

// A report of several statements under a ReadSnapshot reads one state: a
// command of another connection waits until the report ends, or gives up
// with its message after its lock timeout, and then commits whole.
class ReadSnapshotTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statementsReadOneState_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("statement by statement") << false;
        QTest::newRow("in a snapshot") << true;
    }

    void statementsReadOneState()
    {
        QFETCH(bool, held);
        fixture::Folder f;
        makeTables(f.db);
        dbase::Database writer;
        QVERIFY(writer.open(f.dir.path()));
        writer.setLockTimeout(200);

        std::optional<dbase::ReadSnapshot> snapshot;
        if (held) {
            snapshot.emplace(f.db);
            QVERIFY2(snapshot->isHeld(), qPrintable(snapshot->error()));
        }
        const QStringList first = fixture::rows(f.db, "SELECT S1 FROM CAP2A");
        const bool committed = raiseBoth(writer);
        const QStringList second = fixture::rows(f.db, "SELECT S1 FROM CAP3");
        QCOMPARE(first, QStringList{"100"});
        // the report's two statements agree only under the snapshot
        QCOMPARE(second, QStringList{held ? "100" : "101"});
        QCOMPARE(committed, !held);
        if (held) {
            QVERIFY2(writer.lastError().contains("incercati din nou"), qPrintable(writer.lastError()));
            writer.rollback();
            snapshot.reset();
            // once the report is done the command goes through whole
            QVERIFY2(raiseBoth(writer), qPrintable(writer.lastError()));
        }
        QCOMPARE(fixture::rows(f.db, "SELECT (SELECT S1 FROM CAP2A) - (SELECT S1 FROM CAP3)"),
                 QStringList{"0"});
    }

    // Snapshots nest: the folders stay held until the outer one ends.
    void nestedSnapshots()
    {
        fixture::Folder f;
        makeTables(f.db);
        dbase::Database writer;
        QVERIFY(writer.open(f.dir.path()));
        writer.setLockTimeout(200);
        {
            dbase::ReadSnapshot outer(f.db);
            {
                dbase::ReadSnapshot inner(f.db);
                QVERIFY(inner.isHeld());
            }
            QCOMPARE(fixture::rows(f.db, "SELECT S1 FROM CAP3"), QStringList{"100"});
            QVERIFY(!raiseBoth(writer));
            writer.rollback();
        }
        QVERIFY2(raiseBoth(writer), qPrintable(writer.lastError()));
    }
};

ZAVOK_TEST(ReadSnapshotTest)
#include "read_snapshot_test.moc"
