/*
 * Tests the table maintenance functions on a dBASE table built fresh for each case. Folder creates
 * CAP2B.DBF through the schema setup, opens the folder as a database and inserts two rows: the
 * first fills every tested column and the second only NRPARC. Each test then reads, changes or
 * packs that table through the store functions and compares descriptors, rows and raw file bytes.
 * A refused change must leave the file byte for byte as it was, and a damaged header must stop
 * both packing and descriptor changes.
 */
#include "../dbase/fixture.h"
#include "store/schema_setup.h"
#include "store/table_maintenance.h"
#include "test_registry.h"

#include <QtEndian>

using dbase::FieldSpec;
using store::FieldDescriptor;

namespace {

// A folder whose one table was written by hand under a name in capitals.
struct Folder
{
    QTemporaryDir dir;
    dbase::Database db;

    // A failing QVERIFY here only records the failure and returns from the constructor, so the
    // test body still runs with a half-built Folder.
    Folder()
    {
        QVERIFY(dir.isValid());
        QVERIFY(store::CreateCap2bTable(dir.filePath("CAP2B.DBF")));
        QVERIFY(db.open(dir.path()));
        // SUPIN 12345 and TARLA LA PADURE are set only on RAND 1, so RAND 2 is blank in those
        // columns; the values column of the change rows depends on this.
        QVERIFY(
            db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, NRPARC, TARLA, SUPIN) VALUES (?, ?, ?, ?, ?, ?)",
                    {1, 2010, 1, "123/4", "LA PADURE", 12345}));
        QVERIFY(
            db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, NRPARC) VALUES (?, ?, ?, ?)", {1, 2010, 2, "7"}));
    }

    QString file() const { return dir.filePath("CAP2B.DBF"); }
};

QString describe(const FieldDescriptor& d)
{
    // Flattens a descriptor as name, type letter, width and decimals, for example NRPARC C 32 0,
    // so a whole descriptor compares as one string.
    return QStringLiteral("%1 %2 %3 %4").arg(d.name).arg(QLatin1Char(d.type)).arg(d.width).arg(d.decimals);
}

} // namespace

class TableMaintenanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readFieldDescriptor()
    {
        Folder f;
        FieldDescriptor d;
        QString error;
        // Table and column names match without regard to case: Cap2b and nrparc find CAP2B and
        // NRPARC.
        QVERIFY2(store::ReadFieldDescriptor(f.db, "Cap2b", "nrparc", &d, &error), qPrintable(error));
        QCOMPARE(describe(d), QStringLiteral("NRPARC C 32 0"));
        // An unknown column or an unknown table fails, and the error text names whichever was not
        // found.
        QVERIFY(!store::ReadFieldDescriptor(f.db, "Cap2b", "NRX", &d, &error));
        QVERIFY2(error.contains("NRX"), qPrintable(error));
        QVERIFY(!store::ReadFieldDescriptor(f.db, "Cap9", "N1", &d, &error));
        QVERIFY2(error.contains("Cap9"), qPrintable(error));
    }

    void changeFieldDescriptor_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        QTest::addColumn<char>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected"); // the new descriptor, empty when refused
        QTest::addColumn<QString>("values");

        // An empty name, a zero type and a zero width leave that part as it was; the renamed row
        // shows this by keeping C 32.
        QTest::newRow("text widened") << "TARLA"
                                      << "" << '\0' << 60 << 0 << "TARLA C 60 0"
                                      << "LA PADURE|~";
        // Narrowing to 5 is allowed because the longest NRPARC value, 123/4, is exactly 5
        // characters.
        QTest::newRow("text narrowed, all fits") << "NRPARC"
                                                 << "" << '\0' << 5 << 0 << "NRPARC C 5 0"
                                                 << "123/4|7";
        QTest::newRow("renamed") << "TARLA"
                                 << "SOLA" << '\0' << 0 << 0 << "SOLA C 32 0"
                                 << "LA PADURE|~";
        // SUPIN starts as N 12 0. Giving it two decimals keeps width 12, and 12345 still reads
        // back unchanged.
        QTest::newRow("number given decimals") << "SUPIN"
                                               << "" << '\0' << 0 << 2 << "SUPIN N 12 2"
                                               << "12345|~";
        QTest::newRow("number as text") << "SUPIN"
                                        << "" << 'C' << 8 << 0 << "SUPIN C 8 0"
                                        << "12345|~";
        // Refused rows: LA PADURE is 9 characters and cannot fit in 5, and 12345 needs 5
        // characters, so neither C 4 nor N 4 can hold it.
        QTest::newRow("text that would be cut") << "TARLA"
                                                << "" << '\0' << 5 << 0 << ""
                                                << "";
        QTest::newRow("number as text too short") << "SUPIN"
                                                  << "" << 'C' << 4 << 0 << ""
                                                  << "";
        QTest::newRow("number that no longer fits") << "SUPIN"
                                                    << "" << '\0' << 4 << 0 << ""
                                                    << "";
        QTest::newRow("no such column") << "NRX"
                                        << "" << '\0' << 60 << 0 << ""
                                        << "";
    }

    // Only the given parts change; no value is lost, or nothing changes.
    void changeFieldDescriptor()
    {
        QFETCH(QString, column);
        QFETCH(QString, name);
        QFETCH(char, type);
        QFETCH(int, width);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QFETCH(QString, values);

        Folder f;
        const dbase::FieldList before = f.db.fields("CAP2B");
        const QByteArray bytes = fixture::readFile(f.file());
        QString error;
        // The table is named in lower case here, so the change also resolves table names
        // regardless of case.
        const bool changed =
            store::ChangeFieldDescriptor(f.db, "cap2b", column, {name, type, width, decimals}, &error);
        if (expected.isEmpty()) {
            QVERIFY(!changed);
            QVERIFY(!error.isEmpty());
            // A refusal must not touch the file at all, not even its header.
            QCOMPARE(fixture::readFile(f.file()), bytes);
            return;
        }
        QVERIFY2(changed, qPrintable(error));
        const QString newName = name.isEmpty() ? column : name;
        FieldDescriptor d;
        QVERIFY(store::ReadFieldDescriptor(f.db, "CAP2B", newName, &d));
        QCOMPARE(describe(d), expected);
        const dbase::FieldList after = f.db.fields("CAP2B");
        QCOMPARE(after.size(), before.size());
        // Every field other than the changed one keeps its whole descriptor and its position.
        for (int i = 0; i < after.size(); ++i) {
            if (before.at(i).name != column) {
                QCOMPARE(after.at(i), before.at(i));
            }
        }
        QCOMPARE(
            fixture::rows(f.db, QStringLiteral("SELECT %1 FROM CAP2B ORDER BY RAND").arg(newName)).join('|'),
            values);
        // The other columns of the fully filled row must survive the rewrite.
        QCOMPARE(fixture::rows(f.db, "SELECT IDID, ANUL, RAND, NRPARC FROM CAP2B WHERE RAND = 1"),
                 QStringList{"1|2010|1|123/4"});
    }

    void packTableRemovesDeletedRows()
    {
        Folder f;
        QVERIFY(f.db.exec("DELETE FROM CAP2B WHERE RAND = 1"));
        // This size still counts the deleted row, so a smaller file after packing shows that the
        // rewrite dropped it.
        const qint64 size = QFileInfo(f.file()).size();
        QString error;
        QVERIFY2(store::PackTable(f.db, "Cap2b", &error), qPrintable(error));
        QVERIFY(QFileInfo(f.file()).size() < size);
        QCOMPARE(fixture::rows(f.db, "SELECT RAND, NRPARC FROM CAP2B"), QStringList{"2|7"});
    }

    // A rewrite would keep only what can still be read.
    void damagedTableIsNotPacked()
    {
        Folder f;
        // The database is closed while the file is patched and reopened afterwards, so what it
        // reads is the damaged header.
        f.db.close();
        QByteArray bytes = fixture::readFile(f.file());
        // Bytes 4 to 7 of a dBASE header hold the little-endian record count; 1000 claims far more
        // rows than the file holds.
        qToLittleEndian<quint32>(1000, bytes.data() + 4);
        QVERIFY(fixture::writeFile(f.file(), bytes));
        QVERIFY(f.db.open(f.dir.path()));
        QString error;
        QVERIFY(!store::PackTable(f.db, "CAP2B", &error));
        // The error names the file on disk, not only the table.
        QVERIFY2(error.contains("CAP2B.DBF"), qPrintable(error));
        // The same damage also refuses a widening that succeeds on an intact table, and neither
        // call changes a byte.
        QVERIFY(!store::ChangeFieldDescriptor(f.db, "CAP2B", "TARLA", {{}, 0, 60, 0}, &error));
        QCOMPARE(fixture::readFile(f.file()), bytes);
    }
};

ZAVOK_TEST(TableMaintenanceTest)
#include "table_maintenance_test.moc"
