/*
 * Tests the conversion of the other vendor's tables into an empty register. makeFolders builds a
 * new numbered folder pair: an empty register in Data and the vendor tables in vendor. options
 * points the import at them. The tests check the rows and next ids written, that the source folder
 * is left byte for byte unchanged, and that a register in use or a folder without the tables is
 * refused. The proceed hook lets a test stop the import at a chosen call and confirm that nothing
 * stays behind.
 */
#include "../dbase/fixture.h"
#include "store/identifiers.h"
#include "store/schema_setup.h"
#include "test_registry.h"
#include "transfer/vendor_import.h"
#include "vendor_tables.h"

namespace {

using vendor::writeVendorTables;

// Maps each file name in the folder, subfolders skipped, to its bytes, so a before and after pair
// proves the import changed no file there.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files)) {
        files.insert(name, fixture::readFile(QDir(folder).filePath(name)));
    }
    return files;
}

} // namespace

// The other vendor's tables converted into an empty register, whole or not at all.
class VendorImportTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Numbers each makeFolders base so data rows never share folders.
    int m_next = 0;
    QString m_data;
    QString m_source;

    void makeFolders()
    {
        const QString base = m_root.filePath(QString::number(++m_next));
        m_data = base + "/Data";
        m_source = base + "/vendor";
        QDir().mkpath(m_data);
        QDir().mkpath(m_source);
        dbase::Database db;
        QStringList damaged;
        QVERIFY(db.open(m_data));
        QVERIFY(store::CreateDatabase(db, &damaged, nullptr));
        writeVendorTables(m_source);
    }

    // proceed is left unset here; only the failure test supplies one.
    transfer::VendorImportOptions options() const
    {
        transfer::VendorImportOptions options;
        options.dataDir = m_data;
        options.sourceDir = m_source;
        options.userTag = "test - clerk";
        return options;
    }

private Q_SLOTS:
    void convertsTheTables()
    {
        makeFolders();
        // Snapshot of the vendor tables taken before the import, to compare with the folder
        // afterwards.
        const QMap<QString, QByteArray> vendor = folderContents(m_source);
        const transfer::VendorImportResult result = transfer::ImportVendorTables(options());
        QVERIFY2(result.done, qPrintable(result.message));
        QCOMPARE(result.message, QString("Gata!"));
        // The vendor tables hold 2 volumes, 3 positions, 5 members and 3 parcels.
        QCOMPARE(result.volumes, 2);
        QCOMPARE(result.positions, 3);
        QCOMPARE(result.members, 5);
        QCOMPARE(result.parcels, 3);
        QCOMPARE(folderContents(m_source), vendor);

        dbase::Database db;
        QVERIFY(db.open(m_data));
        QCOMPARE(fixture::rows(db,
                               "SELECT IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART FROM VOLUME "
                               "ORDER BY IDVOL"),
                 QStringList({"1|Deal|3|54321|1|1|1", "2|Valea|1|54321|2|2|5"}));
        QCOMPARE(fixture::rows(db,
                               "SELECT IDID, IDVOL, POZ, ROL, NUME1, NR1, CNP1, NUME3, JUD3, LOC3, SIRUTA3, "
                               "NR3, NUMER, CUIR FROM IDENTIFICARE ORDER BY IDID"),
                 QStringList({QString::fromUtf8("101|2|5|0|Ştefan ion mihai|12A|1800101221144|~|~|~|~|~|~|~"),
                              "205|2|6|0|Marin Gheorghe|12A|~|~|~|~|~|~|~|~",
                              "310|1|1|0|~|~|~|SC Agro SRL|Brasov|Codlea|40223|3|Ionescu Dan|RO123"}));
        QCOMPARE(
            fixture::rows(db, "SELECT IDID, RAND, DECEDAT, NUME, PRENUME, CNP, CODSEX, COD, DENUM, DATAN, "
                              "MENTIUNI FROM CAP1 WHERE ANUL = 2010 ORDER BY IDID, RAND"),
            QStringList({QString::fromUtf8("101|1|NU|ŞTEFAN|Ion Mihai|1800101221144|1|1|cap de gospodarie|"
                                           "1980-01-01|Are teren in Şercaia"),
                         "101|2|NU|POPA|Ana|~|2|2|sot/sotie|~|vaduva",
                         "101|3|NU|STEFAN|Radu|5100101221149|1|3|fiu/fiica|2010-01-01|~",
                         "205|1|NU|MARIN|Gheorghe|~|1|1|cap de gospodarie|~|~",
                         "310|1|NU|IONESCU|Dan|~|1|1|cap de gospodarie|~|~"}));
        QCOMPARE(
            fixture::rows(db, "SELECT IDID, ANUL, RAND, TARLA, CATEG, NRCAD, BLOCF, NRTARLA, IDCINEL, SUPIN, "
                              "SUPEX FROM CAP2B ORDER BY IDID, RAND"),
            QStringList({"101|2010|1|La pod|1|CAD101|B1|T5|-1|0|5000",
                         "101|2010|2|Livada|5|CAD101|B1|T5|-1|1200|0",
                         "205|2010|1|Sub deal|7|CAD205|B1|T5|-1|0|300"}));
        // The next ids follow the highest ones imported: IDID 310 gives 311 and IDVOL 2 gives 3.
        const store::SettingsLocation where{m_data, {}};
        QCOMPARE(store::PeekId(where, "IDID"), 311);
        QCOMPARE(store::PeekId(where, "IDVOL"), 3);
    }

    void refusesARegisterInUse()
    {
        makeFolders();
        dbase::Database db;
        QVERIFY(db.open(m_data));
        // One VOLUME row is enough to make the register count as in use.
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) VALUES (1, 'X', "
                        "1, 1, 1, 1)"));
        // Closed before the snapshot and the import, so the comparison covers the files as
        // written.
        db.close();
        const QMap<QString, QByteArray> before = folderContents(m_data);
        const transfer::VendorImportResult result = transfer::ImportVendorTables(options());
        QVERIFY(!result.done);
        QVERIFY2(result.message.startsWith("Preluarea se face doar intr-un registru gol!"),
                 qPrintable(result.message));
        // The refusal leaves every file in Data unchanged.
        QCOMPARE(folderContents(m_data), before);
    }

    void refusesAFolderWithoutTheTables()
    {
        makeFolders();
        // With IDG2.DBF gone, both the folder check and the import refuse.
        QVERIFY(QFile::remove(QDir(m_source).filePath("IDG2.DBF")));
        QVERIFY(!transfer::VendorFolderHasTables(m_source));
        const transfer::VendorImportResult result = transfer::ImportVendorTables(options());
        QVERIFY(!result.done);
        QCOMPARE(result.message, QString("In dosarul ales nu se afla tabela idg2.dbf!"));
    }

    void failureHalfWayLeavesTheRegisterEmpty_data()
    {
        // The proceed call that returns false; the rows place it at points spread across the
        // import.
        QTest::addColumn<int>("calls");
        QTest::newRow("after the first position") << 1;
        QTest::newRow("among the addresses") << 5;
        QTest::newRow("among the members") << 9;
        QTest::newRow("at the last parcel") << 14;
    }

    void failureHalfWayLeavesTheRegisterEmpty()
    {
        QFETCH(int, calls);
        makeFolders();
        transfer::VendorImportOptions failing = options();
        int count = 0;
        // Returns true for the first calls - 1 calls and false at call `calls`; with 5, calls 1 to
        // 4 go on and the fifth stops the import.
        failing.proceed = [&count, calls] { return ++count < calls; };
        const transfer::VendorImportResult result = transfer::ImportVendorTables(failing);
        QVERIFY(!result.done);
        // The count equals calls, so the import stopped at the first false and did not call
        // proceed again.
        QCOMPARE(count, calls);
        dbase::Database db;
        QVERIFY(db.open(m_data));
        // Every table the import writes is still empty after the stop.
        for (const char* table : {"VOLUME", "IDENTIFICARE", "CAP1", "CAP2A", "CAP2B", "CAP11"}) {
            QCOMPARE(fixture::rows(db, QString("SELECT COUNT(*) FROM ") + table), QStringList{"0"});
        }
        // The register can then be converted whole.
        db.close();
        QVERIFY(transfer::ImportVendorTables(options()).done);
    }
};

ZAVOK_TEST(VendorImportTest)

#include "vendor_import_test.moc"
