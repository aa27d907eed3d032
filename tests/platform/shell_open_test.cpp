/*
 * Tests the platform shell-open helpers without launching any program. Before each test, init
 * points the ZAVOK_OPEN_LOG environment variable at a file in a fresh temporary folder, so
 * openWithShell writes each path it is given into that file, and the tests read the file back. The
 * last test checks that isOpenForEditing notices an editor lock file placed beside a document.
 */
#include "platform/shell_open.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

class ShellOpenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // emplace destroys the previous test's folder and creates a new one, so each test function
        // starts with an empty folder.
        QVERIFY(m_dir.emplace().isValid());
        m_log = m_dir->filePath(QStringLiteral("opened.log"));
        // The caller's value is saved so that cleanup can restore it after the test.
        m_savedLog = qgetenv("ZAVOK_OPEN_LOG");
        qputenv("ZAVOK_OPEN_LOG", m_log.toLocal8Bit());
    }

    void cleanup() { qputenv("ZAVOK_OPEN_LOG", m_savedLog); }

    void recorderAppendsEachPathAsALine()
    {
        const QString first = m_dir->filePath(QStringLiteral("Adeverinţă 1.rtf"));
        // A bare name that begins with a dash must be recorded exactly as given, as the comparison
        // below requires.
        const QString second = QStringLiteral("-raport.xlsx");
        QVERIFY(platform::openWithShell(first));
        QVERIFY(platform::openWithShell(second));

        QFile log(m_log);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // Paths are written as UTF-8, one per line, in call order; the non-ASCII first name checks
        // the encoding.
        QCOMPARE(QString::fromUtf8(log.readAll()), first + u'\n' + second + u'\n');
    }

    void failuresAreReported()
    {
        QString error;
        QVERIFY(!platform::openWithShell(QString(), &error));
        QVERIFY(!error.isEmpty());

        // The log path names a folder: nothing can be recorded.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("opened.log")));
        error.clear();
        // The error must name the log path, because the folder created above blocks writing to it.
        QVERIFY(!platform::openWithShell(m_dir->filePath(QStringLiteral("a.rtf")), &error));
        QVERIFY(error.contains(m_log));
    }

    void editorLockFileMarksAnOpenDocument()
    {
        const QString document = m_dir->filePath(QStringLiteral("Adev0.rtf"));
        QVERIFY(!platform::isOpenForEditing(document));
        // The lock name is ".~lock." followed by the document's file name and "#", in the same
        // folder as the document.
        QFile lock(m_dir->filePath(QStringLiteral(".~lock.Adev0.rtf#")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        QVERIFY(platform::isOpenForEditing(document));
        QVERIFY(!platform::isOpenForEditing(m_dir->filePath(QStringLiteral("Adev1.rtf"))));
    }

private:
    std::optional<QTemporaryDir> m_dir;
    QString m_log;
    QByteArray m_savedLog;
};

ZAVOK_TEST(ShellOpenTest)
#include "shell_open_test.moc"
