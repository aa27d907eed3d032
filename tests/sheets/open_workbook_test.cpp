/*
 * Checks that sheets::openWorkbook chooses its reader from a file's content rather than its
 * extension, and that the bundled templates are Qt resources holding zip data. byContent copies a
 * legacy fixture and a template into a temporary directory under each other's extensions, then
 * opens both, plus a text file and an absent path. The data-driven template test opens each
 * resource and checks its first bytes.
 */
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Workbooks are opened by what they hold, whatever their name says; the
// templates travel inside the program.
class OpenWorkbookTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void byContent()
    {
        QTemporaryDir dir;
        // An .xls saved under an .xlsx name, and the other way round.
        QVERIFY(QFile::copy(QStringLiteral(ZAVOK_FIXTURES "/registru.xls"), dir.filePath("a.xlsx")));
        // The template is read from the program's resources through the :/ path, so the copy also
        // proves it is bundled.
        QVERIFY(QFile::copy(QStringLiteral(":/templates/RapC1.xlsx"), dir.filePath("b.xls")));
        QString error;
        const auto xls = sheets::openWorkbook(dir.filePath("a.xlsx"), &error);
        QVERIFY2(xls, qPrintable(error));
        // The two files have different sheet counts, so each count also shows which file was
        // actually read.
        QVERIFY(xls->sheetCount() > 1);
        const auto xlsx = sheets::openWorkbook(dir.filePath("b.xls"), &error);
        QVERIFY2(xlsx, qPrintable(error));
        QCOMPARE(xlsx->sheetCount(), 1);

        QFile text(dir.filePath("c.xls"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Nume;Prenume\n");
        text.close();
        // A semicolon-separated text file under an .xls name is refused with the message checked
        // next.
        QVERIFY(!sheets::openWorkbook(dir.filePath("c.xls"), &error));
        QVERIFY(error.contains("nu este un registru Excel"));
        // An absent file fails too; its message is not checked.
        QVERIFY(!sheets::openWorkbook(dir.filePath("missing.xls"), &error));
    }

    void templatesAreResources_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("opis") << "ModelOpis.xlsx";
        QTest::newRow("members") << "RapC1.xlsx";
        QTest::newRow("parcels") << "RapC2b.xlsx";
    }

    void templatesAreResources()
    {
        QFETCH(QString, name);
        QFile resource(":/templates/" + name);
        QVERIFY(resource.open(QIODevice::ReadOnly));
        // Every .xlsx is a zip archive, and zip data starts with the bytes PK.
        QVERIFY(resource.readAll().startsWith("PK"));
    }
};

ZAVOK_TEST(OpenWorkbookTest)
#include "open_workbook_test.moc"
