/*
 * Tests the settings behind the administration screen. It covers the county and locality lists,
 * the county index kept in CONST/JUDET, and how the identity fields are loaded, cleaned and
 * stored. It also covers the check that refuses a server folder, the writable-folder probe and the
 * helpers for shown paths. init rebuilds a local-mode Folders under a temporary root, with
 * prog/Data as both data folders and machine as the machine folder; only the data folder is
 * created. Raw ReadSetting and WriteSetting calls go through m_folders.settings(), and
 * LoadAdminFields reads back what they wrote.
 */
#include "store/admin_settings.h"
#include "store/schema.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes the content to a new file. A failing QVERIFY here returns from this helper only, and the
// failure is still recorded for the running test.
void touch(const QString& path, const QByteArray& content = "x")
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class AdminSettingsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    store::Folders m_folders;

private Q_SLOTS:
    void init()
    {
        QDir(m_root.path()).removeRecursively();
        m_folders.programDir = m_root.filePath("prog");
        m_folders.dataDir = m_root.filePath("prog/Data");
        m_folders.localDataDir = m_folders.dataDir;
        m_folders.windowsDir = m_root.filePath("machine");
        m_folders.mode = store::WorkMode::Local;
        QDir().mkpath(m_folders.dataDir);
    }

    void countiesKeepTheirStoredOrder()
    {
        // 48 names in a fixed order: the county is stored as its index, so moving a name would
        // change what every stored index means.
        QCOMPARE(store::CountyNames().size(), 48);
        QCOMPARE(store::CountyNames().at(8), QString("BRAILA"));
        QCOMPARE(store::CountyNames().indexOf("SECTOR 6"), 47);
        QCOMPARE(store::LocalityKinds(), QStringList({"COMUNA", "ORASUL", "MUNICIPIUL"}));
    }

    void councilCountyIsTheStoredOne_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("county");
        // With nothing stored, and with an index outside 0..47, the county falls back to ALBA; 47
        // is the last name.
        QTest::newRow("none stored") << QString() << "ALBA";
        QTest::newRow("Braila") << "8"
                                << "BRAILA";
        QTest::newRow("the last") << "47"
                                  << "SECTOR 6";
        QTest::newRow("past the list") << "48"
                                       << "ALBA";
        QTest::newRow("negative") << "-1"
                                  << "ALBA";
    }

    void councilCountyIsTheStoredOne()
    {
        QFETCH(QString, stored);
        const store::SettingsLocation where = m_folders.settings();
        if (!stored.isEmpty()) {
            // The index is stored as text, the way the settings file holds it.
            QVERIFY(store::WriteSetting(where, "CONST", "JUDET", stored));
        }
        // QTEST compares the result with the county column of the current row.
        QTEST(store::CouncilCounty(where), "county");
    }

    void missingSettingsGiveDefaults()
    {
        // Nothing has been written yet; the second argument is the home folder under which the
        // default backup path is built.
        const store::AdminFields f = store::LoadAdminFields(m_folders, m_root.filePath("home"));
        QCOMPARE(f.tipLoc, 0);
        QCOMPARE(f.judet, 0);
        QVERIFY(f.comuna.isEmpty());
        QVERIFY(f.autoArenda);
        // A dash marks that no path is set, which NoPathShown below recognises.
        QCOMPARE(f.serverPath, QString("-"));
        QCOMPARE(f.backupPath, m_root.filePath("home/Salvari_Zavok2010"));
    }

    void identityRoundTrip()
    {
        const store::SettingsLocation where = m_folders.settings();
        store::AdminFields f;
        f.tipLoc = 2;
        f.judet = 47;
        // Blanks at the ends are trimmed, inner runs of blanks collapse to one, and double quotes
        // become single quotes.
        f.comuna = "  SAT   \"NOU\" ";
        f.cfe = " 4221306 ";
        f.primar = "Ion  Popescu";
        f.secretar = "Ana";
        f.autoArenda = false;
        // StoreAdminFields cleans the fields in place as it stores them, so f.comuna is checked
        // right after the call.
        QVERIFY(store::StoreAdminFields(where, &f));
        QCOMPARE(f.comuna, QString("SAT 'NOU'"));
        QCOMPARE(store::ReadSetting(where, "CONST", "JUDET"), QString("47"));
        QCOMPARE(store::ReadSetting(where, "CONST", "TIPLOC"), QString("2"));
        // False is written as NU, and numbers are written as plain digits.
        QCOMPARE(store::ReadSetting(where, "CONST", "AUTOARENDA"), QString("NU"));

        // Reading back gives the cleaned values; the double blank in primar is now a single one.
        const store::AdminFields read = store::LoadAdminFields(m_folders, m_root.filePath("home"));
        QCOMPARE(read.judet, 47);
        QCOMPARE(read.tipLoc, 2);
        QCOMPARE(read.comuna, QString("SAT 'NOU'"));
        QCOMPARE(read.cfe, QString("4221306"));
        QCOMPARE(read.primar, QString("Ion Popescu"));
        QVERIFY(!read.autoArenda);
    }

    void indexOutOfRangeFallsBackToTheFirst()
    {
        // Index 48 is one past the last county, so loading falls back to 0.
        QVERIFY(store::WriteSetting(m_folders.settings(), "CONST", "JUDET", "48"));
        QCOMPARE(store::LoadAdminFields(m_folders, m_root.filePath("home")).judet, 0);
    }

    void serverFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("tables");
        QTest::addColumn<int>("check");
        // The program's own data folder is refused with all 26 tables present, whatever the case
        // of its letters and with or without a trailing slash.
        QTest::newRow("data folder") << "prog/Data" << 26 << int(store::ServerFolderCheck::DataFolder);
        QTest::newRow("data folder, other case")
            << "PROG/data/" << 26 << int(store::ServerFolderCheck::DataFolder);
        // 25 of the 26 tables is Incomplete; all 26 in a folder of its own is Accepted.
        QTest::newRow("25 tables") << "server" << 25 << int(store::ServerFolderCheck::Incomplete);
        QTest::newRow("all tables") << "server" << 26 << int(store::ServerFolderCheck::Accepted);
    }
    void serverFolder()
    {
        QFETCH(QString, folder);
        QFETCH(int, tables);
        QFETCH(int, check);
        const QString server = m_root.filePath("server");
        QDir().mkpath(server);
        const QStringList names = store::tableNames();
        // The first tables of the catalogue go into both the server folder and the data folder, so
        // in the data-folder rows every table is there and the refusal comes from which folder it
        // is.
        for (int i = 0; i < tables; ++i) {
            touch(server + "/" + names.at(i) + ".dbf");
            touch(m_folders.dataDir + "/" + names.at(i) + ".dbf");
        }
        // The enum is compared as an int, matching the column type.
        QCOMPARE(int(store::CheckServerFolder(m_folders, m_root.filePath(folder))), check);
    }

    void dataFolderOfAServerIsRefusedToo()
    {
        // In server mode the data folder is the server, yet the local prog/Data, still
        // localDataDir from init, is refused as well, and the backup folder may not be changed.
        m_folders.mode = store::WorkMode::Server;
        m_folders.dataDir = m_root.filePath("server");
        QCOMPARE(store::CheckServerFolder(m_folders, m_root.filePath("prog/Data")),
                 store::ServerFolderCheck::DataFolder);
        QVERIFY(!store::BackupFolderChangeAllowed(m_folders));
    }

    void writableFolderTestLeavesNothingBehind()
    {
        const QString folder = m_root.filePath("backups");
        QDir().mkpath(folder);
        // A writable folder passes and the probe leaves no test.txt behind; a missing folder
        // fails.
        QVERIFY(store::CanWriteIn(folder));
        QVERIFY(!QFile::exists(folder + "/test.txt"));
        QVERIFY(!store::CanWriteIn(m_root.filePath("missing")));
        // A test.txt of the user's stays as it was.
        touch(folder + "/test.txt", "mine");
        // With the user's own test.txt present, the check still passes and the file keeps its
        // content.
        QVERIFY(store::CanWriteIn(folder));
        QFile mine(folder + "/test.txt");
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
    }

    void shownPaths_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("none");
        QTest::newRow("dash") << "-" << true;
        // Blanks around the dash make no difference.
        QTest::newRow("blanks and dash") << "  -" << true;
        QTest::newRow("dash and blanks") << " -   " << true;
        QTest::newRow("folder") << "/srv/zavok" << false;
    }
    void shownPaths()
    {
        QFETCH(QString, shown);
        QFETCH(bool, none);
        QCOMPARE(store::NoPathShown(shown), none);
    }

    void trailingSeparatorIsRemoved()
    {
        QCOMPARE(store::WithoutTrailingSeparator("/srv/zavok/"), QString("/srv/zavok"));
        QCOMPARE(store::WithoutTrailingSeparator("D:\\Salvari\\"), QString("D:\\Salvari"));
        // A lone root separator is kept, so the root never becomes an empty path.
        QCOMPARE(store::WithoutTrailingSeparator("/"), QString("/"));
    }
};

ZAVOK_TEST(AdminSettingsTest)
#include "admin_settings_test.moc"
