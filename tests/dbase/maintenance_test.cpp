/*
 * Checks the maintenance calls on folders built with fixture::Folder. packTable and packFolder
 * must drop deleted records and leftover temporary files, restructureTable must keep rows or
 * refuse the change, and checkFolder must report each table. MaintenanceTest drives the engine
 * in-process. CliTest starts the command-line tool named by ZAVOK_CLI through QProcess and checks
 * its exit code and printed text. Every slot builds its own temporary folder, so slots share no
 * state.
 */
#include "dbase/dbf_table.h"
#include "dbase/maintenance.h"
#include "fixture.h"
#include "test_registry.h"

#include <QProcess>

using dbase::FieldSpec;

// Pack and restructure keep every row that is not deleted, with its values.
class MaintenanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void packRemovesDeletedRecords()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "A"}, {2, 2010, 1, "B"}, {3, 2010, 1, "C"}, {4, 2010, 1, "D"}});
        QVERIFY(f.db.exec("DELETE FROM CAP1 WHERE IDID IN (1, 3)"));
        // Each record of peopleFields takes 76 bytes here, so packing the two deleted records must
        // shrink the file by 152 bytes.
        const qint64 before = QFileInfo(f.path("Cap1.dbf")).size();
        QVERIFY2(f.db.packTable("cap1"), qPrintable(f.db.lastError()));
        QCOMPARE(QFileInfo(f.path("Cap1.dbf")).size(), before - 2 * 76);
        QCOMPARE(fixture::rows(f.db, "SELECT IDID, NUME FROM CAP1"), QStringList({"2|B", "4|D"}));
        // The packed table must still take a new row, and that row must be found exactly once.
        QVERIFY(f.db.exec("INSERT INTO CAP1 (IDID) VALUES (5)"));
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1 WHERE IDID=5"), QStringList{"1"});
        // No temporary file of the pack may remain in the folder.
        QVERIFY(QDir(f.dir.path()).entryList({"*.tmp"}).isEmpty());
    }

    // A pack cut short leaves its new file beside the table: the next opening
    // or pack removes it, unless a pack still running holds it.
    void leftoverPackFilesAreRemoved_data()
    {
        QTest::addColumn<bool>("byPack");
        QTest::newRow("opening the folder") << false;
        QTest::newRow("the next pack") << true;
    }

    void leftoverPackFilesAreRemoved()
    {
        QFETCH(bool, byPack);
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "A"}});
        const QByteArray copy = fixture::readFile(f.path("Cap1.dbf"));
        QVERIFY(fixture::writeFile(f.path("Cap1.dbf.0badf00d.tmp"), copy.left(100)));
        QVERIFY(fixture::writeFile(f.path("Cap1.dbf.0000beef.tmp"), copy.left(100)));
        QVERIFY(fixture::writeFile(f.path("notes.tmp"), "a clerk's file"));
        QFile running(f.path("Cap1.dbf.0000beef.tmp"));
        QVERIFY(running.open(QIODevice::ReadWrite));
        // An exclusive lock on byte 0 of the second leftover stands for a pack still running. It
        // stays held while running is open, which covers the cleanup below.
        QVERIFY(platform::lockRange(running.handle(), 0, 1, platform::LockKind::Exclusive, 0));
        if (byPack) {
            QString error;
            QVERIFY2(dbase::packFolder(f.dir.path(), nullptr, &error), qPrintable(error));
        } else {
            dbase::Database again;
            QVERIFY(again.open(f.dir.path()));
        }
        // Only the unlocked leftover is removed; the locked one stays, and notes.tmp, whose name
        // is not built from a table file, stays too.
        QCOMPARE(QDir(f.dir.path()).entryList({"*.tmp"}, QDir::Files, QDir::Name),
                 QStringList({"Cap1.dbf.0000beef.tmp", "notes.tmp"}));
        // The cleanup must leave the table's own data untouched.
        QCOMPARE(fixture::rows(f.db, "SELECT NUME FROM CAP1"), QStringList{"A"});
    }

    void restructureKeepsRows()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, QString::fromUtf8("Ţăran")}, {2, 2011, 2, "Popa"}, {3, 2012, 3, "Gone"}});
        // Row 1 gets a date and a two-decimal SUPRAF; row 3 is deleted and must not reach the new
        // layout.
        QVERIFY(f.db.exec("UPDATE CAP1 SET DATAN = '1970-01-02', SUPRAF = 12.25 WHERE IDID = 1"));
        QVERIFY(f.db.exec("DELETE FROM CAP1 WHERE IDID = 3"));
        // Widen NUME, drop ACTIV, add FISIER, rename RAND to NR, make SUPRAF whole.
        const dbase::FieldList fields{FieldSpec::number("IDID", 10), FieldSpec::number("ANUL", 6),
                                      FieldSpec::number("NR", 8),    FieldSpec::text("NUME", 68),
                                      FieldSpec::date("DATAN"),      FieldSpec::number("SUPRAF", 12),
                                      FieldSpec::text("FISIER", 240)};
        // The map goes from new name to old name, so NR takes RAND's values; afterwards the fields
        // must equal the new list exactly.
        QVERIFY2(f.db.restructureTable("CAP1", fields, {{"NR", "RAND"}}), qPrintable(f.db.lastError()));
        QCOMPARE(f.db.fields("CAP1"), fields);
        // 12.25 becomes 12 in the whole-number SUPRAF, the new FISIER is NULL, and only rows 1 and
        // 2 remain.
        QCOMPARE(fixture::rows(f.db, "SELECT IDID, ANUL, NR, NUME, DATAN, SUPRAF, FISIER FROM CAP1"),
                 QStringList({QString::fromUtf8("1|2010|1|Ţăran|1970-01-02|12|~"), "2|2011|2|Popa|~|~|~"}));
        // Numbers kept as text and back.
        QVERIFY(f.db.restructureTable("CAP1", {FieldSpec::text("IDID", 10), FieldSpec::text("NUME", 20)}));
        // Once IDID is text it can be concatenated with NUME; converted back to a number of width
        // 4, the IDID values sum to 1 + 2 = 3.
        QCOMPARE(fixture::rows(f.db, "SELECT IDID || '/' || NUME FROM CAP1"),
                 QStringList({QString::fromUtf8("1/Ţăran"), "2/Popa"}));
        QVERIFY(f.db.restructureTable("CAP1", {FieldSpec::number("IDID", 4), FieldSpec::text("NUME", 20)}));
        QCOMPARE(fixture::rows(f.db, "SELECT SUM(IDID) FROM CAP1"), QStringList{"3"});
    }

    void restructureThatLosesValuesIsRefused()
    {
        fixture::Folder f;
        f.addPeople({{123456, 2010, 1, "A"}});
        const QByteArray before = fixture::readFile(f.path("Cap1.dbf"));
        // 123456 has six digits and cannot fit a number of width 4, so the whole change is
        // refused.
        QVERIFY(!f.db.restructureTable("CAP1", {FieldSpec::number("IDID", 4)}));
        QVERIFY2(f.db.lastError().contains("nu incape"), qPrintable(f.db.lastError()));
        // A refused restructure leaves the table file byte for byte as it was, and the old value
        // still reads back.
        QCOMPARE(fixture::readFile(f.path("Cap1.dbf")), before);
        QCOMPARE(fixture::rows(f.db, "SELECT IDID FROM CAP1"), QStringList{"123456"});
    }

    void restructureSeenByOtherConnections()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "A"}});
        dbase::Database other;
        QVERIFY(other.open(f.dir.path()));
        // The other connection reads first, so it holds the old layout when the table is
        // rewritten.
        QCOMPARE(fixture::rows(other, "SELECT NUME FROM CAP1"), QStringList{"A"});
        QVERIFY(f.db.restructureTable("CAP1", {FieldSpec::number("IDID", 10), FieldSpec::text("NUME", 40)}));
        // The other connection must not read the new file with the old layout.
        const QStringList seen = fixture::rows(other, "SELECT NUME FROM CAP1");
        QVERIFY2(seen.size() == 1 && seen.first().startsWith("ERROR") && seen.first().contains("structura"),
                 qPrintable(seen.join(' ')));
        // refresh() lets the other connection take up the new layout; it then reads the same row
        // and sees two fields.
        QVERIFY(other.refresh());
        QCOMPARE(fixture::rows(other, "SELECT NUME FROM CAP1"), QStringList{"A"});
        QCOMPARE(other.fields("CAP1").size(), 2);
    }

    void restructureNeverCutsText()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "Popescu"}});
        // "Popescu" has seven characters: a width of 5 is refused and a width of 7 just holds it.
        QVERIFY(!f.db.restructureTable("CAP1", {FieldSpec::number("IDID", 10), FieldSpec::text("NUME", 5)}));
        QVERIFY2(f.db.lastError().contains("nu incape"), qPrintable(f.db.lastError()));
        QVERIFY(f.db.restructureTable("CAP1", {FieldSpec::number("IDID", 10), FieldSpec::text("NUME", 7)}));
        QCOMPARE(fixture::rows(f.db, "SELECT NUME FROM CAP1"), QStringList{"Popescu"});
    }

    void checkAndPackFolder()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "A"}, {2, 2010, 1, "B"}});
        QVERIFY(f.db.exec("DELETE FROM CAP1 WHERE IDID = 1"));
        QVERIFY(fixture::writeFile(f.path("Rupt.dbf"), "not a table at all, really not"));
        QStringList notes;
        // Here Cap1.dbf comes first and Rupt.dbf second; records also counts deleted records, so
        // Cap1 shows 2 with 1 deleted.
        QList<dbase::TableReport> reports = dbase::checkFolder(f.dir.path(), &notes);
        QCOMPARE(reports.size(), 2);
        QCOMPARE(reports[0].file, QString("Cap1.dbf"));
        QCOMPARE(reports[0].records, 2u);
        QCOMPARE(reports[0].deleted, 1u);
        QVERIFY(reports[0].problems.isEmpty());
        QVERIFY(!reports[1].opened);
        QVERIFY(reports[1].problems.join(' ').contains("Rupt.dbf"));

        // The damaged file is removed before packing; packFolder then lists Cap1.dbf as packed,
        // and a fresh check counts the single live record.
        QFile::remove(f.path("Rupt.dbf"));
        QStringList packed;
        QString error;
        QVERIFY(dbase::packFolder(f.dir.path(), &packed, &error));
        QCOMPARE(packed, QStringList{"Cap1.dbf"});
        reports = dbase::checkFolder(f.dir.path(), &notes);
        QCOMPARE(reports[0].records, 1u);
    }
};

// The command-line tool, as a clerk's technician uses it.
class CliTest : public QObject
{
    Q_OBJECT

    static int run(const QStringList& args, QString* out, QString* err = nullptr)
    {
        // Starts the tool and waits up to 30 seconds. Standard output is always read as UTF-8,
        // standard error only when err is given, and the process's exit code is returned.
        QProcess p;
        p.start(ZAVOK_CLI, args);
        p.waitForFinished(30000);
        *out = QString::fromUtf8(p.readAllStandardOutput());
        if (err) {
            *err = QString::fromUtf8(p.readAllStandardError());
        }
        return p.exitCode();
    }

private Q_SLOTS:
    void sqlPrintsRows()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, QString::fromUtf8("Ştefan")}, {2, 2010, 1, "Ana"}});
        QString out;
        QCOMPARE(run({"sql", f.dir.path(), "SELECT IDID, NUME, DATAN FROM CAP1 ORDER BY IDID"}, &out), 0);
        // The output is a tab-separated header line followed by one line per row; the NULL DATAN
        // prints as an empty cell, not as "~".
        QCOMPARE(out, QString::fromUtf8("IDID\tNUME\tDATAN\n1\tŞtefan\t\n2\tAna\t\n"));
    }

    void sqlWritesOnlyWhenAsked()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "A"}});
        QString out, err;
        // Without --write a DELETE exits with 1 and an error that mentions SELECT; an unknown
        // table also exits with 1 and names that table.
        QCOMPARE(run({"sql", f.dir.path(), "DELETE FROM CAP1"}, &out, &err), 1);
        QVERIFY(err.contains("SELECT"));
        QCOMPARE(run({"sql", f.dir.path(), "SELECT * FROM NOSUCH"}, &out, &err), 1);
        QVERIFY(err.contains("NOSUCH"));
        // With --write before the folder the same DELETE runs; the emptied table is then seen
        // through the fixture's own open connection.
        QCOMPARE(run({"sql", "--write", f.dir.path(), "DELETE FROM CAP1"}, &out), 0);
        QCOMPARE(fixture::rows(f.db, "SELECT COUNT(*) FROM CAP1"), QStringList{"0"});
    }

    void checkReportsDamage()
    {
        fixture::Folder f;
        f.addPeople({{1, 2010, 1, "A"}});
        QString out;
        QCOMPARE(run({"check", f.dir.path()}, &out), 0);
        // check prints each table with its record count, separated by a tab.
        QCOMPARE(out, QString("Cap1.dbf\t1\n"));
        QByteArray bytes = fixture::readFile(f.path("Cap1.dbf"));
        // Cutting the last 10 bytes leaves the one 76-byte record incomplete, so check exits with
        // 1 and reports the damage.
        QVERIFY(fixture::writeFile(f.path("Cap1.dbf"), bytes.left(bytes.size() - 10)));
        QCOMPARE(run({"check", f.dir.path()}, &out), 1);
        QVERIFY2(out.contains("fisierul le cuprinde doar pe primele 0"), qPrintable(out));
        // After pack, check passes again and counts 0 records.
        QCOMPARE(run({"pack", f.dir.path()}, &out), 0);
        QCOMPARE(run({"check", f.dir.path()}, &out), 0);
        QCOMPARE(out, QString("Cap1.dbf\t0\n"));
    }
};

ZAVOK_TEST(MaintenanceTest)
ZAVOK_TEST(CliTest)
#include "maintenance_test.moc"
