/*
 * Tests platform::fileNamesStartingWith. The rows show it returns the bare names of regular files
 * whose names start with the prefix in any letter case, hidden files included and folders
 * excluded. An empty prefix matches every file, and a missing folder gives an empty list. The
 * result is sorted before comparing, so the tests rely on no particular order.
 */
#include "platform/file_ops.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class FileOpsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fileNamesStartingWith_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("any case of the prefix")
            << "zavok-" << QStringList{"ZAVOK-b.journal", "zavok-a.journal"};
        QTest::newRow("hidden files too") << ".zavok" << QStringList{".zavok-commit.lck"};
        QTest::newRow("no folders") << "zavok-dir" << QStringList();
        QTest::newRow("nothing starts so") << "cap" << QStringList();
        QTest::newRow("empty prefix: every file")
            << ""
            << QStringList{".zavok-commit.lck", "Identificare.dbf", "ZAVOK-b.journal", "zavok-a.journal"};
    }

    void fileNamesStartingWith()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        for (const char* name :
             {"zavok-a.journal", "ZAVOK-b.journal", ".zavok-commit.lck", "Identificare.dbf"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir("zavok-dir"));
        // `zavok-dir` matches the prefix but is a folder, so it must never appear.
        QStringList names = platform::fileNamesStartingWith(dir.path(), prefix);
        names.sort();
        QCOMPARE(names, expected);
    }

    void fileNamesOfAMissingFolder()
    {
        QTemporaryDir dir;
        QCOMPARE(platform::fileNamesStartingWith(dir.filePath("gone"), "zavok-"), QStringList());
    }
};

ZAVOK_TEST(FileOpsTest)
#include "file_ops_test.moc"
