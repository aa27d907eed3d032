/*
 * Tests store::IniFile against a settings file left in an untidy state. Reads match sections and
 * keys without regard to case, decode Windows-1250 and trim spaces. Writes rewrite the whole file
 * with CRLF line ends but keep every unrelated line byte for byte. A write that would break the
 * file's structure is refused and leaves the file as it was. Each test starts in a fresh temporary
 * folder made by init, writes its starting bytes there, makes one IniFile call and compares what
 * is on disk.
 */
#include "store/ini_file.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

using testing::readFile;
using testing::writeFile;

// A file as another program or a person may have left it: a comment, lines
// that are neither sections nor keys, bytes Windows-1250 leaves undefined,
// a bare LF and no line end at the very end.
const QByteArray kMessy = "; setari\r\n"
                          "garbage line \x81\x98\r\n"
                          "[Const]\r\n"
                          "Comuna = SEC\xAA"
                          "ENI \r\n"
                          "noequals\n"
                          "JUDET=3\r\n"
                          "\r\n"
                          "[INDEX]\r\n"
                          "IDVOL=12";

} // namespace

class IniFileTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // emplace destroys the previous QTemporaryDir, removing its folder, so every test function
        // and data row starts from an empty folder; isValid fails the test if the folder could not
        // be made.
        QVERIFY(m_dir.emplace().isValid());
        // The file is not created here: tests that need content write it themselves, and
        // missingFileHasNoKeys depends on it being absent.
        m_path = m_dir->filePath(QStringLiteral("Zavok2010.set"));
    }

    void readsKeysWithoutRegardToCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        // "[Const]" and "Comuna " must match "CONST" and "comuna"; the stored value ends with a
        // space, which the expected value shows is trimmed after decoding.
        QTest::newRow("other case, trimmed, Windows-1250") << "CONST"
                                                           << "comuna" << true << "SECŞENI";
        QTest::newRow("after a garbage line") << "const"
                                              << "Judet" << true << "3";
        // IDVOL=12 is the last line and has no line end, so the parser must still take it.
        QTest::newRow("last line without line end") << "index"
                                                    << "IDVOL" << true << "12";
        // JUDET exists only under [Const], so a lookup under INDEX must not find it.
        QTest::newRow("key of another section") << "INDEX"
                                                << "JUDET" << false << "";
        QTest::newRow("missing section") << "VENIT"
                                         << "HCL" << false << "";
        // A line starting with ';' is a comment and never yields a key, even when asked for by its
        // full text.
        QTest::newRow("comment is no key") << "CONST"
                                           << "; setari" << false << "";
    }
    void readsKeysWithoutRegardToCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, found);
        QFETCH(QString, value);
        QVERIFY(writeFile(m_path, kMessy));
        QString actual;
        // actualFound starts true and actual empty, so a not-found row proves read clears the
        // flag.
        bool actualFound = true;
        // The return value reports whether reading worked; whether the key exists comes back
        // separately through actualFound.
        QVERIFY(store::IniFile(m_path).read(section, key, &actual, &actualFound));
        QCOMPARE(actualFound, found);
        QCOMPARE(actual, value);
    }

    void missingFileHasNoKeys()
    {
        const store::IniFile ini(m_path);
        // "stale" and true prove that read resets both outputs when the file does not exist, while
        // still reporting success.
        QString value = QStringLiteral("stale");
        bool found = true;
        QVERIFY(ini.read(QStringLiteral("CONST"), QStringLiteral("COMUNA"), &value, &found));
        QVERIFY(!found);
        QVERIFY(value.isEmpty());
        // value() returns its third argument when the key is absent.
        QCOMPARE(ini.value(QStringLiteral("CONST"), QStringLiteral("AUTOARENDA"), QStringLiteral("DA")),
                 QStringLiteral("DA"));
        // Neither read nor value may create the file.
        QVERIFY(!QFile::exists(m_path));
    }

    void writeKeepsEveryOtherLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("expected");
        // The key keeps its own spelling, case and trailing space, "Comuna "; only the text after
        // '=' is replaced. The expected bytes also show the bare LF after noequals turned into
        // CRLF and a CRLF added after the last line.
        QTest::newRow("existing key keeps its spelling")
            << "CONST"
            << "COMUNA"
            << "BUZĂU"
            << QByteArray("; setari\r\ngarbage line \x81\x98\r\n[Const]\r\nComuna "
                          "=BUZ\xC3U\r\nnoequals\r\nJUDET=3\r\n\r\n"
                          "[INDEX]\r\nIDVOL=12\r\n");
        // "const" finds "[Const]", and the new key goes after JUDET, the section's last key line,
        // ahead of the blank line before [INDEX].
        QTest::newRow("new key before the blank line")
            << "const"
            << "PRIMAR"
            << "Ion Pop"
            << QByteArray("; setari\r\ngarbage line \x81\x98\r\n[Const]\r\nComuna = SEC\xAA"
                          "ENI \r\nnoequals\r\nJUDET=3\r\nPRIMAR=Ion Pop\r\n\r\n[INDEX]\r\nIDVOL=12\r\n");
        // A missing section is appended at the end under the name as given, once the last line has
        // its CRLF.
        QTest::newRow("new section at the end")
            << "43"
            << "VER"
            << "1.0138"
            << QByteArray("; setari\r\ngarbage line \x81\x98\r\n[Const]\r\nComuna = SEC\xAA"
                          "ENI \r\nnoequals\r\nJUDET=3\r\n\r\n[INDEX]\r\nIDVOL=12\r\n[43]\r\nVER=1.0138\r\n");
    }
    void writeKeepsEveryOtherLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, expected);
        QVERIFY(writeFile(m_path, kMessy));
        QString error;
        // qPrintable(error) prints the write's message if it fails.
        QVERIFY2(store::IniFile(m_path).write(section, key, value, &error), qPrintable(error));
        QCOMPARE(readFile(m_path), expected);
        // No temporary file left; the lock file of the writers stays.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{QStringLiteral("Zavok2010.lck"), QStringLiteral("Zavok2010.set")}));
    }

    // The folder "new" does not exist, so write has to create both the folder and the file.
    void writesWindows1250WithCedillas()
    {
        // S and T with comma below are stored as the cedilla letters the code page has.
        store::IniFile ini(m_dir->filePath(QStringLiteral("new/PLM.dII")));
        // Uses the write overload that takes no error pointer.
        QVERIFY(ini.write(QStringLiteral("CONST"), QStringLiteral("COMUNA"),
                          QStringLiteral("ȘTEFĂNEȘTI-ȚARA îâ")));
        // A new file holds just the header and the key, each ending in CRLF.
        QCOMPARE(readFile(ini.path()), QByteArray("[CONST]\r\nCOMUNA=\xAATEF\xC3NE\xAATI-\xDE"
                                                  "ARA \xEE\xE2\r\n"));
        // Reading back yields the cedilla letters, so S and T with comma below do not survive a
        // round trip unchanged.
        QCOMPARE(ini.value(QStringLiteral("const"), QStringLiteral("comuna")),
                 QStringLiteral("ŞTEFĂNEŞTI-ŢARA îâ"));
    }

    // Each row would change the file's structure if written: a CRLF in a value starts a new line
    // that reads as a section header, '=' splits the key, and ']' closes the header early.
    void refusesWhatWouldBreakTheFile_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("line break in value") << "CONST"
                                             << "HCL"
                                             << "a\r\n[INIT]";
        QTest::newRow("equals in key") << "CONST"
                                       << "A=B"
                                       << "x";
        // A single space counts as an empty key, so keys are trimmed before the check.
        QTest::newRow("empty key") << "CONST"
                                   << " "
                                   << "x";
        QTest::newRow("bracket in section") << "CO]NST"
                                            << "A"
                                            << "x";
    }
    void refusesWhatWouldBreakTheFile()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QVERIFY(writeFile(m_path, kMessy));
        QString error;
        // The write fails, must set a message, and the bytes on disk stay exactly kMessy.
        QVERIFY(!store::IniFile(m_path).write(section, key, value, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readFile(m_path), kMessy);
    }

    void eraseSectionRemovesEveryCopyOfIt()
    {
        // The same section appears twice in different case, and the second copy holds a comment
        // line.
        QVERIFY(
            writeFile(m_path, "[IMPORT]\r\nVOL=3\r\n[CONST]\r\nJUDET=3\r\n[import]\r\n;note\r\nPOZ=4\r\n"));
        store::IniFile ini(m_path);
        // "Import" matches both copies; each is removed with every line up to the next header, the
        // comment included, while [CONST] stays.
        QVERIFY(ini.eraseSection(QStringLiteral("Import")));
        QCOMPARE(readFile(m_path), QByteArray("[CONST]\r\nJUDET=3\r\n"));
        // Erasing a section that is not there still succeeds and leaves the file unchanged.
        QVERIFY(ini.eraseSection(QStringLiteral("MISSING")));
        QCOMPARE(readFile(m_path), QByteArray("[CONST]\r\nJUDET=3\r\n"));
    }

    // A writer killed between its write and its rename leaves its copy under
    // a name nobody reads: the next write, or an opening after the crash,
    // removes it, and nothing else of the folder.
    void abandonedCopiesAreRemoved_data()
    {
        // Picks which call has to do the cleanup: a write, or removeAbandonedCopies on its own.
        QTest::addColumn<bool>("byWrite");
        QTest::newRow("by the next write") << true;
        QTest::newRow("by an opening after a crash") << false;
    }

    void abandonedCopiesAreRemoved()
    {
        QFETCH(bool, byWrite);
        QVERIFY(writeFile(m_path, "[CONST]\r\nJUDET=3\r\n"));
        // These names must survive: the settings file itself, .bak, the seven-character suffix
        // .old123x, and a copy named after a different file. Removal is for the settings file's
        // name plus a dot and six letters and digits.
        const QStringList kept{"Zavok2010.set", "Zavok2010.set.bak", "Zavok2010.set.old123x",
                               "PLM.dII.Ab12Cd"};
        // mid(1) skips the settings file, already written above; the two extra names are the
        // abandoned copies.
        for (const QString& name :
             kept.mid(1) + QStringList{"Zavok2010.set.Ab12Cd", "Zavok2010.set.zz9ZZ9"}) {
            QVERIFY(writeFile(m_dir->filePath(name), "partial"));
        }
        store::IniFile ini(m_path);
        QVERIFY(byWrite ? ini.write(QStringLiteral("CONST"), QStringLiteral("JUDET"), QStringLiteral("4"))
                        : ini.removeAbandonedCopies());
        // Hidden is included so that files starting with a dot are listed too.
        QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
        // The lock file is dropped from the comparison; only which copies were removed is under
        // test here.
        names.removeAll(QStringLiteral("Zavok2010.lck"));
        QCOMPARE(names, QStringList({"PLM.dII.Ab12Cd", "Zavok2010.set", "Zavok2010.set.bak",
                                     "Zavok2010.set.old123x"}));
    }

private:
    // Held in an optional so that init can replace it with emplace.
    std::optional<QTemporaryDir> m_dir;
    QString m_path;
};

ZAVOK_TEST(IniFileTest)
#include "ini_file_test.moc"
