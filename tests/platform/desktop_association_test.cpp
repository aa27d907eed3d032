/*
 * Tests platform::RegisterArchiveType, which registers a file type under XDG_DATA_HOME. It writes
 * a desktop entry under `applications`, a MIME package under `mime/packages` and, when given, PNG
 * icons into the hicolor theme, and returns false when writing fails. Each test gets a fresh
 * temporary XDG_DATA_HOME, and cleanup restores the saved value, so the tests never touch the real
 * user folders.
 */
#include "platform/desktop_association.h"
#include "platform/file_ops.h"
#include "test_files.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

using testing::readFile;

} // namespace

// The .zvk archives open with the program from the desktop.
class DesktopAssociationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // emplace destroys the previous test's folder and creates a new one, so no files carry over.
    void init()
    {
        QVERIFY(m_dir.emplace().isValid());
        m_saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir->path().toUtf8());
    }

    void cleanup() { qputenv("XDG_DATA_HOME", m_saved); }

    // `executable` is the program path passed in; `exec` is the Exec line expected in the file. A
    // '%' in the path is doubled. A path with a blank is wrapped in double quotes. Inside quotes,
    // '$' and '"' get a backslash that is itself doubled in the file, giving `\\$` and `\\\"`. "
    // %f" always follows the path.
    void entryAndMimeType_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        // Unquoted: xdg-open without a desktop session cannot start a quoted program.
        QTest::newRow("plain") << "/opt/zavok/zavok2010"
                               << "Exec=/opt/zavok/zavok2010 %f";
        QTest::newRow("percent") << "/opt/zavok%1/zavok2010"
                                 << "Exec=/opt/zavok%%1/zavok2010 %f";
        QTest::newRow("blank") << "/opt/zavok 2010/zavok2010"
                               << "Exec=\"/opt/zavok 2010/zavok2010\" %f";
        // The desktop must not read the path's characters as its own.
        QTest::newRow("special") << "/opt/a$b\"c%d/z"
                                 << "Exec=\"/opt/a\\\\$b\\\\\"c%%d/z\" %f";
    }

    // The entry is named after the extension and declares the MIME type
    // application/x-zavok2010-zvk. The package binds that type to the glob `*.zvk`.
    void entryAndMimeType()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        QVERIFY(platform::RegisterArchiveType("zvk", executable));
        const QString entry = QString::fromUtf8(readFile(applications() + "/zavok2010-zvk.desktop"));
        QVERIFY2(entry.contains(exec + "\n"), qPrintable(entry));
        QVERIFY(entry.contains("MimeType=application/x-zavok2010-zvk;\n"));
        const QString package =
            QString::fromUtf8(readFile(m_dir->filePath("mime/packages/zavok2010-zvk.xml")));
        QVERIFY(package.contains("<mime-type type=\"application/x-zavok2010-zvk\">"));
        QVERIFY(package.contains("<glob pattern=\"*.zvk\"/>"));
    }

    // Registering again with the same program leaves the entry's file stamp unchanged. Registering
    // a different program must produce a file with a new inode holding the new path.
    void writtenOnce()
    {
        const QString entry = applications() + "/zavok2010-zvk.desktop";
        QVERIFY(platform::RegisterArchiveType("zvk", "/opt/zavok/zavok2010"));
        // A rewrite puts a new file in place.
        const platform::FileStamp first = platform::stampOf(entry);
        QVERIFY(platform::RegisterArchiveType("zvk", "/opt/zavok/zavok2010"));
        QCOMPARE(platform::stampOf(entry), first);
        QVERIFY(platform::RegisterArchiveType("zvk", "/usr/bin/zavok2010"));
        QVERIFY(platform::stampOf(entry).inode != first.inode);
        QVERIFY(readFile(entry).contains("/usr/bin/zavok2010"));
    }

    // The map gives PNG bytes by pixel size. Each size is written twice, as the application icon
    // and as the MIME type icon, both byte for byte. The entry and the package name those icons.
    void iconOfTheEntryAndTheFileType()
    {
        const QMap<int, QByteArray> icons{{16, "png of 16"}, {256, "png of 256"}};
        QVERIFY(platform::RegisterArchiveType("zvk", "/opt/zavok/zavok2010", icons));
        QVERIFY(readFile(applications() + "/zavok2010-zvk.desktop").contains("\nIcon=zavok2010\n"));
        QVERIFY(readFile(m_dir->filePath("mime/packages/zavok2010-zvk.xml"))
                    .contains("<icon name=\"application-x-zavok2010-zvk\"/>"));
        for (const auto& [size, name] : {std::pair{16, "apps/zavok2010"},
                                         {16, "mimetypes/application-x-zavok2010-zvk"},
                                         {256, "apps/zavok2010"},
                                         {256, "mimetypes/application-x-zavok2010-zvk"}}) {
            const QString path = m_dir->filePath(QString("icons/hicolor/%1x%1/%2.png").arg(size).arg(name));
            QCOMPARE(readFile(path), icons.value(size));
        }
        // An icon gone from the theme is put back.
        QVERIFY(QFile::remove(m_dir->filePath("icons/hicolor/16x16/apps/zavok2010.png")));
        QVERIFY(platform::RegisterArchiveType("zvk", "/opt/zavok/zavok2010", icons));
        QVERIFY(QFileInfo::exists(m_dir->filePath("icons/hicolor/16x16/apps/zavok2010.png")));
    }

    // With XDG_DATA_HOME pointing at a regular file, no folder can be created under it.
    // Registration must then return false rather than stop the program; cleanup restores the
    // variable.
    void failureIsReportedNotFatal()
    {
        // The data folder is a file: nothing can be written under it.
        const QString file = m_dir->filePath("file");
        QFile blocker(file);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        qputenv("XDG_DATA_HOME", file.toUtf8());
        QVERIFY(!platform::RegisterArchiveType("zvk", "/opt/zavok/zavok2010"));
    }

private:
    QString applications() const { return m_dir->filePath("applications"); }

    // std::optional lets init replace the temporary folder for every test.
    std::optional<QTemporaryDir> m_dir;
    QByteArray m_saved;
};

ZAVOK_TEST(DesktopAssociationTest)
#include "desktop_association_test.moc"
