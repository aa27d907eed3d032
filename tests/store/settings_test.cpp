/*
 * Checks the store settings functions against a new temporary folder for each test. init builds a
 * SettingsLocation with a data folder that exists and a machine folder that does not, and each
 * slot then writes and reads through the store functions. Numbers travel as decimal text with four
 * decimals, so the tests pin both directions of that conversion and what malformed or out-of-range
 * text reads as. Machine settings go to their own file under section 43, and SuccessorInstalled is
 * probed with hand-written machine files whose placeholders become real paths.
 */
#include "store/settings.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

using testing::writeFile;

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // emplace destroys the previous test's QTemporaryDir, which removes it by default, so each
        // test function starts with no settings files at all.
        QVERIFY(m_dir.emplace().isValid());
        m_where.dataDir = m_dir->filePath(QStringLiteral("Data"));
        m_where.machineDir = m_dir->filePath(QStringLiteral("machine"));
        // Only the data folder is created. The machine folder is left missing so that machine
        // reads hit the absent-file case, and successorInstalled creates it only when it writes a
        // file.
        QVERIFY(QDir().mkpath(m_where.dataDir));
    }

    void filesAreNamedAsTheProgramsAre()
    {
        QCOMPARE(m_where.settingsFile(), m_where.dataDir + QStringLiteral("/Zavok2010.set"));
        QCOMPARE(m_where.machineSettingsFile(), m_where.machineDir + QStringLiteral("/PLM.dII"));
    }

    void missingFileGivesDefaults()
    {
        // With no file yet, text reads come back empty and number reads fall back to the default,
        // which is 0 when omitted and 150000 when passed.
        QVERIFY(store::ReadSetting(m_where, QStringLiteral("CONST"), QStringLiteral("COMUNA")).isEmpty());
        QCOMPARE(store::ReadSettingNumber(m_where, QStringLiteral("INDEX"), QStringLiteral("IDVOL")), 0);
        QCOMPARE(store::ReadSettingNumber(m_where, QStringLiteral("VAR"), QStringLiteral("ALONJA1"), 150000),
                 150000);
        QVERIFY(store::ReadMachineSetting(m_where, QStringLiteral("SERVER")).isEmpty());
    }

    void numbersAreWrittenAsDecimalText_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        // Values are fixed point with four decimals: 10138 is written as 10138/10000 = 1.0138, and
        // trailing zeros are dropped, so 30000 gives 3 rather than 3.0000.
        QTest::newRow("version") << qint64(10138) << "1.0138";
        QTest::newRow("whole") << qint64(30000) << "3";
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("negative") << qint64(-25000) << "-2.5";
        // 1234567890000 / 10000 = 123456789 exactly, and the expected text shows plain digits with
        // no exponent.
        QTest::newRow("large counter") << qint64(1234567890000) << "123456789";
    }
    void numbersAreWrittenAsDecimalText()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        // Every row reuses the same key. The round trip through ReadSetting and ReadSettingNumber
        // checks that text and number agree, with -1 as a default that no row should hit.
        QVERIFY(store::WriteSettingNumber(m_where, QStringLiteral("43"), QStringLiteral("VER"), value));
        QCOMPARE(store::ReadSetting(m_where, QStringLiteral("43"), QStringLiteral("VER")), text);
        QCOMPARE(store::ReadSettingNumber(m_where, QStringLiteral("43"), QStringLiteral("VER"), -1), value);
    }

    void numbersAreReadAsFixedPoint_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("expected");
        // Reading multiplies by 10000 and rounds: 3.14159 gives 31415.9, which rounds to 31416,
        // and 1e2 is 100, which gives 1000000.
        QTest::newRow("rounded to four decimals") << "3.14159" << qint64(31416);
        QTest::newRow("exponent") << "1e2" << qint64(1000000);
        QTest::newRow("leading point") << ".5" << qint64(5000);
        // Every row from here on expects the -1 default, so the text counts as unreadable rather
        // than partly parsed or clamped; 1e300 times 10000 cannot fit a qint64.
        QTest::newRow("comma is malformed") << "1,5" << qint64(-1);
        QTest::newRow("letters are malformed") << "12abc" << qint64(-1);
        QTest::newRow("infinity is malformed") << "inf" << qint64(-1);
        QTest::newRow("too large") << "1e300" << qint64(-1);
        QTest::newRow("empty") << "" << qint64(-1);
    }
    void numbersAreReadAsFixedPoint()
    {
        QFETCH(QString, text);
        QFETCH(qint64, expected);
        // WriteSetting stores the raw text, which lets malformed numbers reach the reader.
        QVERIFY(store::WriteSetting(m_where, QStringLiteral("INDEX"), QStringLiteral("IDID"), text));
        QCOMPARE(store::ReadSettingNumber(m_where, QStringLiteral("INDEX"), QStringLiteral("IDID"), -1),
                 expected);
    }

    void eraseSectionKeepsTheOthers()
    {
        QVERIFY(store::WriteSetting(m_where, QStringLiteral("IMPORT"), QStringLiteral("VOL"),
                                    QStringLiteral("3")));
        QVERIFY(store::WriteSetting(m_where, QStringLiteral("CONST"), QStringLiteral("COMUNA"),
                                    QStringLiteral("X")));
        // Only the IMPORT section goes; CONST/COMUNA in the same file must still read X.
        QVERIFY(store::EraseSettingSection(m_where, QStringLiteral("IMPORT")));
        QVERIFY(store::ReadSetting(m_where, QStringLiteral("IMPORT"), QStringLiteral("VOL")).isEmpty());
        QCOMPARE(store::ReadSetting(m_where, QStringLiteral("CONST"), QStringLiteral("COMUNA")),
                 QStringLiteral("X"));
    }

    void machineSettingsLiveInSection43()
    {
        QVERIFY(store::WriteMachineSetting(m_where, QStringLiteral("SERVER"), QStringLiteral("/srv/zavok")));
        // Keys match without regard to case: written as SERVER, read as server.
        QCOMPARE(store::ReadMachineSetting(m_where, QStringLiteral("server")), QStringLiteral("/srv/zavok"));
        QFile file(m_where.machineSettingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The exact bytes are a [43] header, CRLF line endings and the key in the case it was
        // written.
        QCOMPARE(file.readAll(), QByteArray("[43]\r\nSERVER=/srv/zavok\r\n"));
        // The machine file is separate from the main settings file, so section 43 of the settings
        // file stays empty.
        QVERIFY(store::ReadSetting(m_where, QStringLiteral("43"), QStringLiteral("SERVER")).isEmpty());
    }

    void successorInstalled_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("installed");
        QTest::newRow("no machine file") << QByteArray() << false;
        // The value is trimmed before the check, and it counts only when it names an existing
        // folder.
        QTest::newRow("section 67") << QByteArray("[67]\r\nCALE= <folder> \r\n") << true;
        // A path in 67 that does not exist does not end the search; section 68 is tried next.
        QTest::newRow("section 68 after a missing 67")
            << QByteArray("[67]\r\nCALE=<missing>\r\n[68]\r\nCALE=<folder>\r\n") << true;
        QTest::newRow("blank") << QByteArray("[67]\r\nCALE=  \r\n") << false;
        QTest::newRow("a file, not a folder") << QByteArray("[67]\r\nCALE=<file>\r\n") << false;
        // Section 43 is not among the sections searched, so the same value there counts for
        // nothing.
        QTest::newRow("our own section") << QByteArray("[43]\r\nCALE=<folder>\r\n") << false;
    }
    void successorInstalled()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, installed);
        // Empty content means no machine file is written at all, rather than an empty file.
        if (!content.isEmpty()) {
            const QString file = m_dir->filePath(QStringLiteral("file.txt"));
            QVERIFY(writeFile(file, "x"));
            // Placeholders become real paths in the file-system encoding, so <folder> points at
            // the data folder created in init.
            content.replace("<folder>", QFile::encodeName(m_where.dataDir));
            content.replace("<file>", QFile::encodeName(file));
            content.replace("<missing>", QFile::encodeName(m_dir->filePath(QStringLiteral("gone"))));
            QVERIFY(QDir().mkpath(m_where.machineDir));
            QVERIFY(writeFile(m_where.machineSettingsFile(), content));
        }
        QCOMPARE(store::SuccessorInstalled(m_where), installed);
    }

private:
    // Held in an optional so that init can make a new directory for every test function instead of
    // sharing one across the class.
    std::optional<QTemporaryDir> m_dir;
    store::SettingsLocation m_where;
};

ZAVOK_TEST(SettingsTest)
#include "settings_test.moc"
