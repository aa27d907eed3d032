/*
 * Tests the administrator password kept under INIT/WIN in the settings. MemoPass stores a salted
 * hash of the password, CheckAdminPassword tests an attempt against it, and AdminPasswordSet and
 * AdminPasswordState tell whether the program is locked. A value left by the older scrambling
 * (CodeazaBytes, CodeazaStr) still opens the program with the right password, and that check
 * replaces it with a hash. Settings that exist but cannot be read report Unreadable and keep the
 * program locked. Each test starts from an empty temporary root that holds only a Data folder.
 */
#include "dbase/codepage.h"
#include "store/admin_password.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The section and key under which the password is stored.
const QString kInit = QStringLiteral("INIT");
const QString kWin = QStringLiteral("WIN");

} // namespace

class AdminPasswordTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Rebuilt in init: the Data folder first, then a machine folder that is never created.
    store::SettingsLocation m_where;

private Q_SLOTS:
    void init()
    {
        // Removes the temporary root itself, with everything the previous test left; mkpath below
        // makes it again with Data inside.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.filePath("Data"));
        m_where = {m_root.filePath("Data"), m_root.filePath("machine")};
    }

    // Values a password set by an older version left in INIT.WIN.
    void legacyScrambling_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("scrambled");
        QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("572c2a48574fa1");
        QTest::newRow("one letter") << QByteArray("a") << QByteArray::fromHex("962e968b733bb4ae61");
        QTest::newRow("word") << QByteArray("primarie2010")
                              << QByteArray::fromHex("8f7731653236694b696d615d727247308f7030");
        QTest::newRow("Windows-1250 letter")
            << QByteArray("\xaa"
                          "tefan")
            << QByteArray::fromHex(
                   "655574757241aa7d483c98964d65ab96887220237d74a2319e669e793964549e4c615f82616e");
    }
    void legacyScrambling()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, scrambled);
        // Both sides are compared as hex, so a mismatch prints readable bytes.
        QCOMPARE(store::CodeazaBytes(password).toHex(), scrambled.toHex());
        // The string form must agree with the byte form once both are read through Windows-1250.
        const dbase::CodePage& ansi = dbase::CodePage::windows1250();
        const QString text = ansi.toUnicode(password.constData(), int(password.size()));
        QCOMPARE(store::CodeazaStr(text), ansi.toUnicode(scrambled.constData(), int(scrambled.size())));
    }

    void hashIsStoredAndChecked()
    {
        QVERIFY(!store::AdminPasswordSet(m_where));
        QVERIFY(store::MemoPass(m_where, "Parola1"));
        const QString stored = store::ReadSetting(m_where, kInit, kWin);
        QVERIFY(store::IsAdminPasswordHash(stored));
        // The stored text is a hash, not the plain password.
        QVERIFY(!stored.contains("Parola1"));
        QVERIFY(store::AdminPasswordSet(m_where));
        QVERIFY(store::CheckAdminPassword(m_where, "Parola1"));
        // The comparison is case-sensitive.
        QVERIFY(!store::CheckAdminPassword(m_where, "parola1"));
        // An empty attempt does not open a password that is set.
        QVERIFY(!store::CheckAdminPassword(m_where, ""));
        // The old scrambled form of the password is not accepted in its place.
        QVERIFY(!store::CheckAdminPassword(m_where, store::CodeazaStr("Parola1")));
        // Salted: the same password never gives the same text twice.
        QVERIFY(store::MemoPass(m_where, "Parola1"));
        QVERIFY(store::ReadSetting(m_where, kInit, kWin) != stored);
    }

    void legacyValueIsAcceptedThenReplaced()
    {
        // A value scrambled the old way, from a password with a letter outside ASCII, is written
        // straight into INIT/WIN.
        const QString legacy = store::CodeazaStr(QString::fromUtf8("veche\u0219"));
        QVERIFY(store::WriteSetting(m_where, kInit, kWin, legacy));
        QVERIFY(store::AdminPasswordSet(m_where));
        // A wrong password fails and leaves the old value in place; ReadSetting returns values
        // trimmed, so it is compared with legacy.trimmed().
        QVERIFY(!store::CheckAdminPassword(m_where, "veche"));
        QCOMPARE(store::ReadSetting(m_where, kInit, kWin), legacy.trimmed());

        // The right password opens it and rewrites the setting as a hash, which the same password
        // opens afterwards.
        QVERIFY(store::CheckAdminPassword(m_where, QString::fromUtf8("veche\u0219")));
        QVERIFY(store::IsAdminPasswordHash(store::ReadSetting(m_where, kInit, kWin)));
        QVERIFY(store::CheckAdminPassword(m_where, QString::fromUtf8("veche\u0219")));
        // The scrambled text itself no longer opens anything.
        QVERIFY(!store::CheckAdminPassword(m_where, legacy));
    }

    void emptyPasswordRemovesIt()
    {
        QVERIFY(store::MemoPass(m_where, "x"));
        // Storing an empty password succeeds and clears the setting, so no password is set.
        QVERIFY(store::MemoPass(m_where, ""));
        QVERIFY(!store::AdminPasswordSet(m_where));
        QVERIFY(store::ReadSetting(m_where, kInit, kWin).isEmpty());
    }

    void unreadableSettingsKeepTheProgramLocked_data()
    {
        QTest::addColumn<QByteArray>("content");
        // A folder where the settings file should be: it exists and cannot be read.
        QTest::newRow("folder in its place") << QByteArray();
        // A crash left the file's blocks full of zeros.
        QTest::newRow("zeros") << QByteArray(4096, '\0');
        // Readable lines followed by zero bytes still count as unreadable.
        QTest::newRow("zeros after the lines")
            << QByteArray("[CONST]\r\nCOMUNA=ARINI\r\n") + QByteArray(512, '\0');
    }

    void unreadableSettingsKeepTheProgramLocked()
    {
        QFETCH(QByteArray, content);
        // An empty content marks the folder row: a directory is made at the path of the settings
        // file.
        if (content.isEmpty()) {
            QVERIFY(QDir().mkpath(m_where.settingsFile()));
        } else {
            QFile file(m_where.settingsFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        QString problem;
        // The state is Unreadable, and the message names the settings file.
        QCOMPARE(store::AdminPasswordState(m_where, &problem), store::PasswordState::Unreadable);
        QVERIFY2(problem.contains(m_where.settingsFile()), qPrintable(problem));
        // With unreadable settings a password counts as set, and no attempt opens the program, not
        // even an empty one.
        QVERIFY(store::AdminPasswordSet(m_where));
        QVERIFY(!store::CheckAdminPassword(m_where, ""));
        QVERIFY(!store::CheckAdminPassword(m_where, "x"));
    }

    void soundSettingsTellWhetherAPasswordIsSet()
    {
        // With no settings file at all, no password is set.
        QCOMPARE(store::AdminPasswordState(m_where), store::PasswordState::None);
        QVERIFY(store::WriteSetting(m_where, "CONST", "COMUNA", "ARINI\tNOU"));
        // Other keys in the file, but none under INIT/WIN: still None.
        QCOMPARE(store::AdminPasswordState(m_where), store::PasswordState::None);
        QVERIFY(store::MemoPass(m_where, "x"));
        QCOMPARE(store::AdminPasswordState(m_where), store::PasswordState::Set);
    }
};

ZAVOK_TEST(AdminPasswordTest)
#include "admin_password_test.moc"
