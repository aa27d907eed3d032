/*
 * Checks that store::UpgradeDatabase brings an older data folder up to the table catalogue's
 * layouts and keeps its rows. OldFolder first creates the tables the upgrade steps change with
 * older layouts, then lets CreateDatabase add the rest, and inserts sample rows. checkUpgraded
 * then compares every layout, row, file count, Log.txt trace and progress call with fixed
 * expectations. Further cases cover a second run on a current folder, a folder CreateDatabase
 * made, a run cut short with or without a saved step backup, a step whose arithmetic overflows a
 * column, and damaged table files that stop some or all steps.
 */
#include "../dbase/fixture.h"
#include "dbase/table_files.h"
#include "store/folders.h"
#include "store/schema.h"
#include "store/schema_setup.h"
#include "store/upgrade.h"
#include "store/upgrade_backup.h"
#include "test_registry.h"

#include <QtEndian>

using dbase::FieldList;
using dbase::FieldSpec;

namespace {

// Every run writes these lines to Log.txt before any step. Each expected trace starts with them,
// and a run with nothing to do adds only the exit line.
const QStringList ProbeLines{"Start Upgrade.", "Upgrade pas 1.", "Upgrade pas 2.",
                             "Upgrade pas 3.", "Upgrade pas 4.", "Upgrade pas 5."};
// The tables saved in the step 1 backup when a crash inside that step is simulated. Their files
// are found by name through OldFolder::file.
const QStringList StepOneTables{"CAP2B", "CAP2BPOZE", "CAP2BTITULARI", "CAP10A", "CAP10B"};
// NUME1 of the one position fills the 40 characters of the old column.
const QString HeadName = QStringLiteral("POPESCU ION GHEORGHE VASILE CONSTANTIN X");

// Takes the list by value, so the catalogue layout passed in is left as it is. Every field whose
// name is listed is dropped, and the others keep their order.
FieldList without(FieldList fields, const QStringList& names)
{
    fields.removeIf([&](const FieldSpec& f) { return names.contains(f.name); });
    return fields;
}

// Gives each named field the given width and leaves every other field, and the order, unchanged.
FieldList withWidth(FieldList fields, const QStringList& names, int width)
{
    for (FieldSpec& f : fields) {
        if (names.contains(f.name)) {
            f.width = width;
        }
    }
    return fields;
}

// Turns each progress callback into one string so the whole sequence can be compared at once.
// begin gives its text and maximum, such as "Actualizare Poze... 3", advance gives its value, and
// end gives "end".
class Recorder : public store::UpgradeProgress
{
public:
    void begin(const QString& text, int maximum) override
    {
        calls << QStringLiteral("%1 %2").arg(text).arg(maximum);
    }
    void advance(int value) override { calls << QString::number(value); }
    void end() override { calls << QStringLiteral("end"); }
    QStringList calls;
};

// A program folder with an older data folder in Data/: every table current
// but the ones the upgrade steps change.
struct OldFolder
{
    // A temporary program folder that is removed with the object. Log.txt is read from here and
    // the tables live under Data/.
    QTemporaryDir home;
    store::Folders folders;

    // Points both folders at the temporary directory and creates Data/ before any table is built
    // in it.
    OldFolder()
    {
        QVERIFY(home.isValid());
        folders.programDir = home.path();
        folders.dataDir = home.filePath("Data");
        QVERIFY(QDir().mkpath(folders.dataDir));
    }

    // The path of a table's file in the data folder as FindTableFile reports it. Tests use it to
    // read, damage or back up a table by name.
    QString file(const QString& table) const { return store::FindTableFile(folders.dataDir, table); }

    // Reads Log.txt as Latin-1 and splits it at CRLF, dropping empty pieces, so a final line break
    // adds no empty entry.
    QStringList trace() const
    {
        const QString text = QString::fromLatin1(fixture::readFile(home.filePath("Log.txt")));
        return text.split("\r\n", Qt::SkipEmptyParts);
    }

    // Maps each plain file in the data folder to its bytes. Comparing two snapshots shows whether
    // a run changed, added or removed any file. Subfolders are not listed, so the tests check them
    // separately.
    QHash<QString, QByteArray> snapshot() const
    {
        QHash<QString, QByteArray> files;
        const QDir dir(folders.dataDir);
        for (const QString& name : dir.entryList(QDir::Files)) {
            files.insert(name, fixture::readFile(dir.filePath(name)));
        }
        return files;
    }

    // The previous Log.txt is removed first, so trace() holds only the lines of this run.
    bool upgrade(QString* message, store::UpgradeProgress* progress = nullptr)
    {
        QFile::remove(home.filePath("Log.txt"));
        return store::UpgradeDatabase(folders, progress, message);
    }

    // The tables with older layouts are created before CreateDatabase, which then adds the tables
    // still missing. The rows inserted afterwards are the ones checkUpgraded traces through the
    // upgrade.
    void build()
    {
        dbase::Database db;
        QVERIFY(db.open(folders.dataDir));
        const auto create = [&](const QString& name, const FieldList& fields) {
            QVERIFY2(db.createTable(name, fields), qPrintable(db.lastError()));
        };
        // The current CAP2C layout is kept so that ANUL can be placed right after its first field
        // to form the older layout.
        const FieldList cap2c = store::tableLayout("CAP2C");
        QStringList trees;
        // Collects R15, T15 through R23, T23, which is 18 names. The older CAP5A is built without
        // these columns, and they must read 0 after the upgrade.
        for (int n = 15; n <= 23; ++n) {
            trees << QStringLiteral("R%1").arg(n) << QStringLiteral("T%1").arg(n);
        }
        // The older CAP2B has no ANUL or FISIER, NRPARC is 20 wide and NRCAD is 16 wide.
        create("Cap2b",
               withWidth(withWidth(without(store::tableLayout("CAP2B"), {"ANUL", "FISIER"}), {"NRPARC"}, 20),
                         {"NRCAD"}, 16));
        // A separate photo table keyed by IDID and RAND. After the upgrade it must be gone, and
        // its paths must appear in CAP2B.FISIER.
        create("Cap2BPoze",
               {FieldSpec::number("IDID", 10), FieldSpec::number("RAND", 6), FieldSpec::text("FISIER", 240)});
        create("Cap1", without(store::tableLayout("CAP1"), {"ANUL"}));
        create("Identificare", withWidth(without(store::tableLayout("IDENTIFICARE"), {"PAG"}),
                                         {"NUME1", "NUME3", "NUMER", "NUME4"}, 40));
        create("Cap5a", without(store::tableLayout("CAP5A"), trees));
        // Here ANUL sits in the second position. The upgraded table must match the catalogue
        // layout and still hold the row.
        create("Cap2c", FieldList{cap2c.first(), FieldSpec::number("ANUL", 6)} + cap2c.mid(1));
        create("Cap11", without(store::tableLayout("CAP11"), {"FISIER"}));
        QStringList damaged;
        QString error;
        // Adds the tables not created above. damaged collects any table it reports, and the list
        // is not checked here.
        QVERIFY2(store::CreateDatabase(db, &damaged, &error), qPrintable(error));

        // Household 1 has two parcels and household 2 has one. Two photos match parcels, and one
        // (IDID 3, RAND 9) matches none. The CAP10A and CAP10B values let the scaling of those
        // columns be traced.
        const QList<std::pair<QString, QVariantList>> inserts{
            {"INSERT INTO CAP2B (IDID, RAND, NRPARC, NRCAD, SUPIN, DATAELIB) VALUES (?, ?, ?, ?, ?, ?)",
             {1, 1, "123/4", "CAD-77", 1500, "2008-05-06"}},
            {"INSERT INTO CAP2B (IDID, RAND, NRPARC, SUPIN) VALUES (?, ?, ?, ?)", {1, 2, "9", 300}},
            {"INSERT INTO CAP2B (IDID, RAND, NRPARC, SUPIN) VALUES (?, ?, ?, ?)", {2, 1, "55", 700}},
            {"INSERT INTO CAP2BPOZE VALUES (?, ?, ?)", {1, 1, "C:\\Poze\\p1.jpg"}},
            {"INSERT INTO CAP2BPOZE VALUES (?, ?, ?)", {2, 1, "C:\\Poze\\p2.jpg"}},
            {"INSERT INTO CAP2BPOZE VALUES (?, ?, ?)", {3, 9, "C:\\Poze\\fara parcela.jpg"}},
            {"INSERT INTO CAP2BTITULARI (IDID, RAND, TITULAR) VALUES (?, ?, ?)", {1, 1, "POPESCU ION"}},
            {"INSERT INTO CAP1 (IDID, RAND, NUME, PRENUME) VALUES (?, ?, ?, ?)", {1, 1, "POPESCU", "ION"}},
            {"INSERT INTO CAP1 (IDID, RAND, NUME, PRENUME) VALUES (?, ?, ?, ?)", {1, 2, "POPESCU", "MARIA"}},
            {"INSERT INTO IDENTIFICARE (IDID, POZ, NUME1, NUME3) VALUES (?, ?, ?, ?)",
             {1, 1, HeadName, "SC AGRO SRL"}},
            {"INSERT INTO CAP5A (IDID, R1, T1, R14, T14) VALUES (?, ?, ?, ?, ?)", {1, 5, 7, 3, 4}},
            {"INSERT INTO CAP2C (IDID, ANUL, RAND, PROPRIET, TOTAL) VALUES (?, ?, ?, ?, ?)",
             {1, 2010, 1, "OCOL", 500}},
            {"INSERT INTO CAP11 (IDID, ANUL, S1, DET1) VALUES (?, ?, ?, ?)", {1, 2010, 20, "casa"}},
            {"INSERT INTO CAP10A (IDID, ANUL, S1, S8, C1) VALUES (?, ?, ?, ?, ?)", {1, 2010, 120, 25, 7}},
            {"INSERT INTO CAP10B (IDID, ANUL, TS1, TC1, AZC3, POC20) VALUES (?, ?, ?, ?, ?, ?)",
             {1, 2010, 9, 5, 2, 3}},
        };
        // Each statement runs with its parameters, and the failing SQL is put into the failure
        // message.
        for (const auto& [sql, params] : inserts) {
            QVERIFY2(db.exec(sql, params), qPrintable(sql + ": " + db.lastError()));
        }
    }

    // What every upgrade of the folder built above must give.
    void checkUpgraded() const
    {
        dbase::Database db;
        QVERIFY(db.open(folders.dataDir));
        // The field lists must compare equal, so names, kinds, widths and order must all match the
        // catalogue.
        for (const store::TableDef& table : store::tableCatalogue()) {
            QVERIFY2(db.fields(table.name) == table.fields, qPrintable(table.name));
        }
        // Nothing else is left in the data folder: no photo table, copies or work files.
        QCOMPARE(QDir(folders.dataDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 26);

        // Each CAP2B row must appear once for every year from 2010 to 2014, so 3 parcels × 5 years
        // gives 15 rows. Only the 2010 copies carry the photo paths, matched by IDID and RAND. The
        // later years expect ~ in FISIER, and the photo without a parcel is not kept.
        QStringList parcels;
        for (int year = 2010; year <= 2014; ++year) {
            const QString first = year == 2010 ? QStringLiteral("C:\\Poze\\p1.jpg") : QStringLiteral("~");
            const QString second = year == 2010 ? QStringLiteral("C:\\Poze\\p2.jpg") : QStringLiteral("~");
            parcels << QStringLiteral("%1|1|1|123/4|%2").arg(year).arg(first)
                    << QStringLiteral("%1|1|2|9|~").arg(year)
                    << QStringLiteral("%1|2|1|55|%2").arg(year).arg(second);
        }
        QCOMPARE(
            fixture::rows(db, "SELECT ANUL, IDID, RAND, NRPARC, FISIER FROM CAP2B ORDER BY ANUL, IDID, RAND"),
            parcels);
        // The other parcel columns are copied into each year's row, so the first parcel's values
        // appear 5 times.
        QCOMPARE(fixture::rows(db, "SELECT COUNT(*) FROM CAP2B WHERE NRCAD = 'CAD-77' AND SUPIN = 1500 "
                                   "AND DATAELIB = '2008-05-06'"),
                 QStringList{"5"});
        // The single owner row is likewise repeated for each of the five years.
        QCOMPARE(fixture::rows(db, "SELECT ANUL, TITULAR FROM CAP2BTITULARI ORDER BY ANUL"),
                 QStringList({"2010|POPESCU ION", "2011|POPESCU ION", "2012|POPESCU ION", "2013|POPESCU ION",
                              "2014|POPESCU ION"}));
        // Both CAP1 members are expected in every year from 2010 to 2014, which makes 10 rows.
        QStringList members;
        for (int year = 2010; year <= 2014; ++year) {
            members << QStringLiteral("%1|1|POPESCU|ION").arg(year)
                    << QStringLiteral("%1|2|POPESCU|MARIA").arg(year);
        }
        QCOMPARE(fixture::rows(db, "SELECT ANUL, RAND, NUME, PRENUME FROM CAP1 ORDER BY ANUL, RAND"),
                 members);
        // HeadName fills all 40 characters of the old column and must come back whole. The added
        // PAG reads 0.
        QCOMPARE(fixture::rows(db, "SELECT NUME1, NUME3, PAG FROM IDENTIFICARE"),
                 QStringList{HeadName + "|SC AGRO SRL|0"});
        // The old tree counts are kept, and the added R15 to T23 columns read 0.
        QCOMPARE(fixture::rows(db, "SELECT R1, T1, R14, T14, R15, T15, R23, T23 FROM CAP5A"),
                 QStringList{"5|7|3|4|0|0|0|0"});
        // ANUL is not selected because CAP2C must now match the catalogue. The row's other values
        // stay as inserted.
        QCOMPARE(fixture::rows(db, "SELECT IDID, RAND, PROPRIET, TOTAL FROM CAP2C"),
                 QStringList{"1|1|OCOL|500"});
        // CAP11 gains FISIER, which is empty for the existing row.
        QCOMPARE(fixture::rows(db, "SELECT S1, DET1, FISIER FROM CAP11"), QStringList{"20|casa|~"});
        // Areas to a tenth, rounded; the other columns as they were.
        QCOMPARE(fixture::rows(db, "SELECT S1, S8, C1 FROM CAP10A"), QStringList{"12|3|7"});
        // TC1, AZC3 and POC20 are multiplied by ten (5 to 50, 2 to 20, 3 to 30), while TS1 stays
        // 9.
        QCOMPARE(fixture::rows(db, "SELECT TS1, TC1, AZC3, POC20 FROM CAP10B"), QStringList{"9|50|20|30"});
    }
};

// Writes count as a little-endian 32-bit value at byte 4 of the table file, the record count of
// the dBASE header. With 1000 the header claims more rows than the file holds, yet the header
// stays readable.
void setRecordCount(const QString& path, quint32 count)
{
    QByteArray bytes = fixture::readFile(path);
    qToLittleEndian<quint32>(count, bytes.data() + 4);
    QVERIFY(fixture::writeFile(path, bytes));
}

} // namespace

class UpgradeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first run must succeed with an empty message, log the steps in this order, and report
    // progress as three advances up to a maximum of 3, the number of photo rows inserted.
    void upgradesOlderFolder()
    {
        OldFolder f;
        f.build();
        Recorder progress;
        QString message;
        QVERIFY2(f.upgrade(&message, &progress), qPrintable(message));
        QVERIFY2(message.isEmpty(), qPrintable(message));
        f.checkUpgraded();
        const QStringList steps{"Upgrade MustUp1.", "Upgrade MustUp2.", "Upgrade MustUp3.",
                                "Upgrade MustUp4.", "Upgrade MustUp5.", "Upgrade MustUp8.",
                                "Iesire UpGrade."};
        QCOMPARE(f.trace(), ProbeLines + steps);
        QCOMPARE(progress.calls, QStringList({"Actualizare Poze... 3", "1", "2", "3", "end"}));

        // The folder is now current: a further run changes nothing.
        const auto before = f.snapshot();
        QVERIFY2(f.upgrade(&message), qPrintable(message));
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(f.trace(), ProbeLines + QStringList{"Iesire UpGrade."});
    }

    // A folder made by CreateDatabase is already current. With a row in CAP1, the upgrade must
    // change no file and log only the exit line.
    void newFolderIsLeftAlone()
    {
        OldFolder f;
        {
            // The inner scope closes the Database before the snapshot reads the files and the
            // upgrade opens them.
            dbase::Database db;
            QVERIFY(db.open(f.folders.dataDir));
            QString error;
            QVERIFY(store::CreateDatabase(db, nullptr, &error));
            QVERIFY(db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME) VALUES (1, 2012, 1, 'ION')"));
        }
        const auto before = f.snapshot();
        QString message;
        QVERIFY2(f.upgrade(&message), qPrintable(message));
        QCOMPARE(f.snapshot(), before);
        QCOMPARE(f.trace(), ProbeLines + QStringList{"Iesire UpGrade."});
    }

    // One row saves the step 1 backup and half-applies the step. The other leaves only an
    // unfinished backup folder behind.
    void crashedStepIsRepairedByTheNextRun_data()
    {
        QTest::addColumn<bool>("markerWritten");
        QTest::newRow("cut short while changing the tables") << true;
        QTest::newRow("cut short while copying them") << false;
    }

    // Both rows use the StepBackup of step 1 in the data folder. Either way the next run must give
    // the full upgraded result and remove the backup folder.
    void crashedStepIsRepairedByTheNextRun()
    {
        QFETCH(bool, markerWritten);
        OldFolder f;
        f.build();
        store::StepBackup backup(f.folders.dataDir, 1);
        if (markerWritten) {
            QStringList files;
            for (const QString& table : StepOneTables) {
                files << f.file(table);
            }
            QString error;
            // The saved copies hold the tables as build() left them, and the run is expected to
            // restore them before running step 1 again.
            QVERIFY2(backup.save(files, &error), qPrintable(error));
            // Half of step 1 done when the program died.
            dbase::Database db;
            QVERIFY(db.open(f.folders.dataDir));
            // The partial changes would give wrong results if step 1 ran over them. CAP10A.S1 is
            // already 12 here, and dividing it again would give 1.2 instead of the expected 12.
            QVERIFY(db.restructureTable("CAP2B", without(store::tableLayout("CAP2B"), {"FISIER"})));
            QVERIFY(db.exec("UPDATE CAP2B SET ANUL = 2011"));
            QVERIFY(db.exec("UPDATE CAP10A SET S1 = S1 / 10"));
            QVERIFY(db.dropTable("CAP2BPOZE"));
        } else {
            // Copies that were never finished must not be put back.
            QVERIFY(QDir().mkpath(backup.folder()));
            QVERIFY(dbase::createTableFile(QDir(backup.folder()).filePath("Cap2b.dbf"),
                                           store::tableLayout("CAP2B"), nullptr));
        }

        QString message;
        QVERIFY2(f.upgrade(&message), qPrintable(message));
        f.checkUpgraded();
        QVERIFY(!QFileInfo::exists(backup.folder()));
    }

    // POC20 is scaled by ten in step 1, so 999999999999 needs 13 digits. The step must fail, and
    // the run must report step and column, restore every file, leave no subfolder, and end its log
    // at step 1.
    void failedStepPutsTablesBack()
    {
        OldFolder f;
        f.build();
        {
            // Ten times this quantity no longer fits its 12 digits.
            dbase::Database db;
            QVERIFY(db.open(f.folders.dataDir));
            QVERIFY(db.exec("UPDATE CAP10B SET POC20 = 999999999999"));
        }
        const auto before = f.snapshot();

        QString message;
        QVERIFY(!f.upgrade(&message));
        QVERIFY2(message.contains("pasul 1") && message.contains("POC20"), qPrintable(message));
        QCOMPARE(f.snapshot(), before);
        // An empty list of subfolders shows that the step's backup folder was removed after the
        // tables were put back.
        QCOMPARE(QDir(f.folders.dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
        QCOMPARE(f.trace().last(), QStringLiteral("Upgrade MustUp1."));
    }

    // Each row gives the table to damage, whether its file stays readable, and whether CAP1 and
    // CAP5A must still reach the catalogue layout.
    void damagedTableIsLeftAsItIs_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("othersUpgraded");

        // The marker cannot be read: its steps wait, the others run.
        QTest::newRow("marker table unreadable") << "Cap2b" << false << true;
        // A table that step 1 changes: the step does not run, nor those after it.
        QTest::newRow("table of a step damaged") << "Cap10A" << true << false;
    }

    // A readable table gets a record count of 1000, while an unreadable one is replaced by 200 'x'
    // bytes. The run must fail naming the file, leave that file and Cap2b byte for byte, and keep
    // Cap2BPoze.
    void damagedTableIsLeftAsItIs()
    {
        QFETCH(QString, table);
        QFETCH(bool, readable);
        QFETCH(bool, othersUpgraded);
        OldFolder f;
        f.build();
        const QString path = f.file(table);
        if (readable) {
            setRecordCount(path, 1000);
        } else {
            QVERIFY(fixture::writeFile(path, QByteArray(200, 'x')));
        }
        const QByteArray damaged = fixture::readFile(path);
        // For the row that damages Cap2b, this is the damaged file itself, read after the damage.
        const QByteArray parcels = fixture::readFile(f.file("Cap2b"));

        QString message;
        QVERIFY(!f.upgrade(&message));
        QVERIFY2(message.contains(QFileInfo(path).fileName()), qPrintable(message));
        QCOMPARE(fixture::readFile(path), damaged);
        QCOMPARE(fixture::readFile(f.file("Cap2b")), parcels);
        // The photo table is still present because step 1, which removes it, did not complete.
        QVERIFY(QFileInfo::exists(f.file("Cap2BPoze")));

        dbase::Database db;
        QVERIFY(db.open(f.folders.dataDir));
        QCOMPARE(db.fields("CAP1") == store::tableLayout("CAP1"), othersUpgraded);
        QCOMPARE(db.fields("CAP5A") == store::tableLayout("CAP5A"), othersUpgraded);
        QCOMPARE(QDir(f.folders.dataDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
    }
};

ZAVOK_TEST(UpgradeTest)
#include "upgrade_test.moc"
