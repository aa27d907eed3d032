/*
 * Exercises the file helpers and the trace log, each test in a fresh temporary folder. Temporary
 * names are made inside a TmpZavok subfolder from a prefix, a counter and an extension. Work
 * folders are made as PLM plus a counter under a given base. Each maker reuses a leftover by
 * deleting or emptying it, and skips any entry it cannot clear. Other cases check that
 * MoveFileByCopy keeps both files when it fails, that DropProductionIndex changes one header byte
 * and removes one index file, and that the trace is emptied before lines are appended with CRLF
 * endings.
 */
#include "common/files.h"
#include "common/trace.h"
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

} // namespace

class FilesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // emplace destroys the previous test's QTemporaryDir and builds a new one, so every test
    // starts in an empty folder; isValid fails the test if the folder could not be created.
    void init() { QVERIFY(m_dir.emplace().isValid()); }

    void newTempFileNameTakesFirstFreeName()
    {
        const QString folder = m_dir->filePath(QStringLiteral("TmpZavok"));
        // The counter starts at 0, and the call itself creates the TmpZavok folder under the base
        // path, which the isDir check then confirms.
        QCOMPARE(common::NewTempFileName(m_dir->path(), QStringLiteral("FindTmp"), QStringLiteral(".dbf")),
                 folder + QStringLiteral("/FindTmp0.dbf"));
        QVERIFY(QFileInfo(folder).isDir());

        // A leftover file is deleted and its name reused; one that cannot be
        // deleted (here a folder) is passed over.
        QVERIFY(writeFile(folder + QStringLiteral("/FindTmp0.dbf"), "old"));
        // A folder named Tmp0.dbf blocks counter 0 only for the Tmp prefix; FindTmp0.dbf is not
        // affected because its prefix differs.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("Tmp0.dbf")));
        QCOMPARE(common::NewTempFileName(m_dir->path(), QStringLiteral("FindTmp"), QStringLiteral(".dbf")),
                 folder + QStringLiteral("/FindTmp0.dbf"));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/FindTmp0.dbf")));
        // For prefix Tmp, counter 0 is the folder that cannot be deleted, so the search moves on
        // and returns Tmp1.dbf.
        QCOMPARE(common::NewTempFileName(m_dir->path(), QStringLiteral("Tmp"), QStringLiteral(".dbf")),
                 folder + QStringLiteral("/Tmp1.dbf"));

        // An empty base path yields an empty name, not a path in the current directory.
        QVERIFY(common::NewTempFileName(QString(), QStringLiteral("Tmp"), QStringLiteral(".dbf")).isEmpty());
    }

    void workFoldersAreMadeEmptyAndRemoved()
    {
        const QString temp = m_dir->filePath(QStringLiteral("Temp"));
        // The Temp base does not exist yet; the first work folder is PLM0 beneath it.
        const QString first = common::NewWorkFolder(temp);
        QCOMPARE(first, temp + QStringLiteral("/PLM0"));
        QVERIFY(writeFile(first + QStringLiteral("/CAP1.DBF"), "data"));

        // PLM0 is emptied for reuse; a file in the way of PLM1 is passed over.
        QCOMPARE(common::NewWorkFolder(temp), first);
        QVERIFY(QDir(first).isEmpty());
        // Removing PLM0 and writing a file under its name forces the next call past counter 0, to
        // PLM1.
        QVERIFY(QDir(temp).rmdir(QStringLiteral("PLM0")));
        QVERIFY(writeFile(temp + QStringLiteral("/PLM0"), "in the way"));
        QCOMPARE(common::NewWorkFolder(temp), temp + QStringLiteral("/PLM1"));

        // RemoveWorkFolders is expected to delete PLM1 and PLM100 with its nested subfolder, and
        // to leave the file PLM0, the folder PLM101 and the unrelated Other folder in place.
        QVERIFY(QDir(temp).mkpath(QStringLiteral("PLM100/sub")));
        QVERIFY(QDir(temp).mkdir(QStringLiteral("PLM101")));
        QVERIFY(QDir(temp).mkdir(QStringLiteral("Other")));
        common::RemoveWorkFolders(temp);
        QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("Other"), QStringLiteral("PLM0"), QStringLiteral("PLM101")}));

        // An empty base yields an empty result, as with NewTempFileName.
        QVERIFY(common::NewWorkFolder(QString()).isEmpty());
    }

    void moveFileByCopy()
    {
        const QString source = m_dir->filePath(QStringLiteral("TmpSv0.sav"));
        const QString target = m_dir->filePath(QStringLiteral("backup.zvk"));
        // A 250000-byte body makes a truncated copy show up in the comparison.
        const QByteArray content(250000, 'x');
        QVERIFY(writeFile(source, content));
        // The target already exists, so the move must overwrite it.
        QVERIFY(writeFile(target, "old backup"));
        QString error;
        QVERIFY(common::MoveFileByCopy(source, target, &error));
        QCOMPARE(readFile(target), content);
        QVERIFY(!QFile::exists(source));
        // Only the target remains, so no intermediate copy is left behind in the folder.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("backup.zvk")});
    }

    void moveFileByCopyKeepsFilesOnFailure()
    {
        const QString source = m_dir->filePath(QStringLiteral("a.sav"));
        const QString target = m_dir->filePath(QStringLiteral("b.zvk"));
        QString error;
        // The source does not exist: the call fails, fills the error text and creates no target.
        QVERIFY(!common::MoveFileByCopy(source, target, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(target));

        QVERIFY(writeFile(source, "data"));
        // The target's folder is missing; the failed copy must leave the source untouched.
        QVERIFY(!common::MoveFileByCopy(source, m_dir->filePath(QStringLiteral("missing/b.zvk")), &error));
        QCOMPARE(readFile(source), QByteArray("data"));

        // Moving a file onto itself must not delete it.
        QVERIFY(common::MoveFileByCopy(source, source, &error));
        QCOMPARE(readFile(source), QByteArray("data"));
    }

    void dropProductionIndexClearsOnlyTheFlag()
    {
        const QString table = m_dir->filePath(QStringLiteral("Cap1.dbf"));
        // A 64-byte header of 0x5A bytes; after the call only byte 28 may differ, and it must be
        // 0.
        QByteArray header(64, '\x5A');
        QVERIFY(writeFile(table, header));
        // Cap1.MDX matches the table name regardless of case and is deleted; Cap2.mdx has another
        // base name and stays.
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("Cap1.MDX")), "index"));
        QVERIFY(writeFile(m_dir->filePath(QStringLiteral("Cap2.mdx")), "other index"));

        QString error;
        QVERIFY(common::DropProductionIndex(table, &error));
        header[28] = 0;
        QCOMPARE(readFile(table), header);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("Cap1.dbf"), QStringLiteral("Cap2.mdx")}));
    }

    void dropProductionIndexRefusesWhatIsNoTable_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("missing") << false << QByteArray();
        QTest::newRow("empty") << true << QByteArray();
        // 29 bytes is refused as too short, while the 64-byte header in the previous test is
        // accepted.
        QTest::newRow("shorter than a header") << true << QByteArray(29, '\x01');
    }
    void dropProductionIndexRefusesWhatIsNoTable()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        const QString table = m_dir->filePath(QStringLiteral("Cap1.dbf"));
        const QString index = m_dir->filePath(QStringLiteral("Cap1.mdx"));
        if (exists) {
            QVERIFY(writeFile(table, content));
        }
        QVERIFY(writeFile(index, "index"));
        QString error;
        QVERIFY(!common::DropProductionIndex(table, &error));
        QVERIFY(!error.isEmpty());
        // On refusal the table is neither created nor changed, and the index beside it is kept.
        QCOMPARE(QFile::exists(table), exists);
        if (exists) {
            QCOMPARE(readFile(table), content);
        }
        QVERIFY(QFile::exists(index));
    }

    void traceAppendsLinesAndIsEmptiedAtStart()
    {
        const QString log = m_dir->filePath(QStringLiteral("Log.txt"));
        QVERIFY(writeFile(log, "previous run\r\n"));
        // ClearTrace truncates Log.txt in the given folder to zero bytes.
        QVERIFY(common::ClearTrace(m_dir->path()));
        QCOMPARE(readFile(log), QByteArray());
        QVERIFY(common::WriteTrace(m_dir->path(), QStringLiteral("Creaza baza.")));
        QVERIFY(common::WriteTrace(m_dir->path(), QStringLiteral("Extrage modele.")));
        // Each WriteTrace appends one line ending in CRLF, in call order.
        QCOMPARE(readFile(log), QByteArray("Creaza baza.\r\nExtrage modele.\r\n"));
        // A folder that does not exist makes WriteTrace return false.
        QVERIFY(!common::WriteTrace(m_dir->filePath(QStringLiteral("missing")), QStringLiteral("x")));
    }

private:
    // Held in std::optional so that init can replace the directory before each test.
    std::optional<QTemporaryDir> m_dir;
};

ZAVOK_TEST(FilesTest)
#include "files_test.moc"
