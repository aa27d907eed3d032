/*
 * Tests that the members list and the volume index fill the council's template from the data
 * folder. The program's own template, copied from the Qt resources, is used only when the data
 * folder has no such file. writeAdapted builds a council-style template by renaming one label.
 * texts reads every non-empty text cell of the first sheet, so the test can tell which template
 * the output came from. The open callback passed to the report functions records the produced path
 * instead of opening it.
 */
#include "register/members_list.h"
#include "register/volume_index.h"
#include "register_fixture.h"
#include "sheets/workbook_reader.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

using reg::CommandResult;
using reg::CommandStatus;

namespace {

// Household id and year shared by the fixture rows and the report calls.
constexpr qint64 Household = 10;
constexpr int Year = 2011;

// Every text cell of the first sheet.
QStringList texts(const QString& file)
{
    QString error;
    const auto book = sheets::openXlsx(file, &error);
    // An unreadable workbook yields a single "ERROR:" entry, so the failing check's message shows
    // why.
    if (!book) {
        return {"ERROR: " + error};
    }
    QStringList out;
    // Sheet, row and column numbers start at 1, and the loops read up to the last used row and
    // column of sheet 1.
    for (int row = 1; row <= book->lastRow(1); ++row) {
        for (int column = 1; column <= book->lastColumn(1); ++column) {
            const QString text = book->cell(1, row, column).toText();
            if (!text.isEmpty()) {
                out << text;
            }
        }
    }
    return out;
}

// The program's own template written into the folder, its label
// "Localitatea" renamed "Satul" as a council may do.
void writeAdapted(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    QVERIFY(QFile::copy(":/templates/" + name, path));
    // Qt copies a resource file as read-only, so owner write permission is set before the workbook
    // is saved over it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sheets::XlsxWorkbook book;
    QString error;
    QVERIFY2(book.open(path, &error), qPrintable(error));
    bool renamed = false;
    for (int row = 1; row <= book.lastRow(1); ++row) {
        for (int column = 1; column <= book.lastColumn(1); ++column) {
            if (book.cell(1, row, column).toText() == QLatin1String("Localitatea")) {
                QVERIFY(book.setText(1, row, column, "Satul"));
                renamed = true;
            }
        }
    }
    // Fails when the template has no such label, so the "adapted" rows really differ from the
    // program's own template.
    QVERIFY(renamed);
    QVERIFY2(book.save(path, &error), qPrintable(error));
}

} // namespace

// The reports of the register fill the council's templates: the one in the
// data folder, the program's own only when that file is missing.
class CouncilTemplatesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dataFolderFirst_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("file");
        // Only "adapted" and "damaged" put a file in the data folder; "missing" leaves it without
        // one.
        QTest::addColumn<QString>("inDataFolder"); // adapted, damaged or missing
        QTest::addColumn<QString>("label");        // the label the workbook shows; empty when it fails
        for (const auto& [report, file] :
             {std::pair{"members", "RapC1.xlsx"}, std::pair{"volume index", "ModelOpis.xlsx"}}) {
            QTest::addRow("%s, adapted", report) << report << file << "adapted"
                                                 << "Satul";
            QTest::addRow("%s, missing", report) << report << file << "missing"
                                                 << "Localitatea";
            QTest::addRow("%s, damaged", report) << report << file << "damaged"
                                                 << "";
        }
    }
    void dataFolderFirst()
    {
        QFETCH(QString, report);
        QFETCH(QString, file);
        QFETCH(QString, inDataFolder);
        QFETCH(QString, label);
        fixture::HouseholdRegister r;
        r.addVolume(1, "SAT", 1, 1);
        r.addPosition(Household, 1, 5, "POPESCU ION");
        r.addMember(Household, Year, 1, "POPESCU", "Ion", "1");
        QTemporaryDir program;
        const QString data = r.dir.path();
        const QString own = QDir(data).filePath(file);
        if (inDataFolder == "adapted") {
            writeAdapted(data, file);
        } else if (inDataFolder == "damaged") {
            // This content is not a valid workbook, so opening it must fail rather than fall back
            // to the program's template.
            QVERIFY(fixture::writeFile(own, "PK not a workbook"));
        }
        // The places are the program folder, the data folder and a "temp" folder under the program
        // folder; the checks at the end require "temp" to be empty.
        const common::ReportPlaces places{program.path(), data, program.filePath("temp")};
        QStringList opened;
        // Records the path instead of opening it; the test opens the produced workbook itself
        // through texts.
        const auto open = [&](const QString& path) { opened << path; };
        const CommandResult result =
            report == "members"
                ? reg::PrintMembersList(r.db, places, Household, Year, open)
                : reg::WriteVolumeIndex(r.db, places, {"SAT", 1, 1}, reg::IndexOrder::ByName, open);
        // A damaged council file makes the report fail and name that file; the program's template
        // is not used in its place.
        if (label.isEmpty()) {
            QCOMPARE(result.status, CommandStatus::Failed);
            QVERIFY2(result.notice.text.contains(own), qPrintable(result.notice.text));
            QVERIFY(opened.isEmpty());
        } else {
            QVERIFY2(result.done(), qPrintable(fixture::describe(result)));
            QCOMPARE(opened.size(), 1);
            const QStringList shown = texts(opened.first());
            // The output must show the expected label and "SAT", the locality of volume 1.
            QVERIFY2(shown.contains(label) && shown.contains("SAT"), qPrintable(shown.join('|')));
        }
        // the council's file is left as it was; a copy of the program's is gone
        QCOMPARE(QFileInfo::exists(own), inDataFolder != "missing");
        // No copy of the program's template may remain in the temp folder, whether or not it was
        // used.
        QCOMPARE(QDir(program.filePath("temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void missingWithoutRoomForACopy()
    {
        fixture::HouseholdRegister r;
        r.addVolume(1, "SAT", 1, 1);
        r.addPosition(Household, 1, 5, "POPESCU ION");
        QTemporaryDir program;
        QVERIFY(fixture::writeFile(program.filePath("file"), "x"));
        // The temp place lies under a regular file, so no folder can be created there. With the
        // data folder lacking RapC1.xlsx, the report must fail with the missing-template notice.
        const common::ReportPlaces places{program.path(), r.dir.path(), program.filePath("file/temp")};
        const CommandResult result =
            reg::PrintMembersList(r.db, places, Household, Year, [](const QString&) {});
        QCOMPARE(result.status, CommandStatus::Failed);
        QVERIFY2(result.notice.text.contains("Modelul RapC1.xlsx lipseste din"),
                 qPrintable(result.notice.text));
    }
};

ZAVOK_TEST(CouncilTemplatesTest)
#include "council_templates_test.moc"
