#include "store/folders.h"
#include "test_registry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Where the program keeps its data when nothing says otherwise.
class ProgramHomeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void systemFolders_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("system");
        QTest::newRow("installed") << "/usr/bin" << true;
        QTest::newRow("local install") << "/usr/local/bin" << true;
        QTest::newRow("opt") << "/opt/zavok2010/bin" << true;
        QTest::newRow("trailing slash") << "/usr/bin/" << true;
        QTest::newRow("a build") << "/home/clerk/zavok/build/src/app" << false;
        QTest::newRow("usr-like name") << "/usrdata/zavok" << false;
    }
    void systemFolders()
    {
        QFETCH(QString, folder);
        QFETCH(bool, system);
        QCOMPARE(store::IsSystemFolder(folder), system);
    }

    // A writable folder of its own keeps the data beside the program; an
    // installed one never does, even for root, who may write there.
    void programHome()
    {
        const QByteArray saved = qgetenv("ZAVOK_HOME");
        qunsetenv("ZAVOK_HOME");
        QTemporaryDir own;
        QCOMPARE(store::DefaultProgramDir(own.path()), own.path());
        QCOMPARE(store::DefaultProgramDir(QStringLiteral("/usr/bin")),
                 QDir::homePath() + QStringLiteral("/.local/share/Zavok2010"));
        if (!saved.isNull()) {
            qputenv("ZAVOK_HOME", saved);
        }
    }
};

ZAVOK_TEST(ProgramHomeTest)
#include "program_home_test.moc"
