/*
 * Tests the yearly totals report by filling a shared register with chapter values, running totals
 * for a locality and household type, and reading the written workbook back. The template is opened
 * beside each report, so markerCells can find where a marker stood and valueAt can read what the
 * report put in that cell. Other cases check the summary sheet and that no marker survives. They
 * also check that the temporary table and stray files are gone, and that a bad template in the
 * data folder fails the whole report.
 */
#include "documents/totals.h"
#include "documents/totals_layout.h"
#include "register/positions.h"
#include "report_fixture.h"
#include "sheets/workbook_reader.h"
#include "store/schema_setup.h"
#include "store/settings.h"
#include "test_registry.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// ZAVOK_FIXTURES must expand to a string literal, since it is joined to the rest of the path at
// compile time; the template sits two folders up, under resources/templates.
QString templatePath()
{
    return QStringLiteral(ZAVOK_FIXTURES "/../../resources/templates/ModelTotal.xlsx");
}

// Where each marker stands on each sheet of the program's template.
QHash<QString, Cell> markerCells(const sheets::WorkbookReader& book, int sheet)
{
    // Keys are the marker texts; if the same marker appears twice, insert keeps the last cell
    // scanned, row by row and then column by column.
    QHash<QString, Cell> cells;
    // Rows and columns are 1-based and run up to the sheet's last used ones, so an empty sheet
    // gives an empty hash.
    for (int r = 1; r <= book.lastRow(sheet); ++r) {
        for (int c = 1; c <= book.lastColumn(sheet); ++c) {
            const sheets::CellValue v = book.cell(sheet, r, c);
            // Only text cells that begin with '#' or '[' count as markers, matching forms such as
            // "#LOCT1" and "[ANUL]" used below.
            if (v.kind == sheets::CellValue::Text && (v.text.startsWith(u'#') || v.text.startsWith(u'['))) {
                cells.insert(v.text, {r, c});
            }
        }
    }
    return cells;
}

// What the report wrote where the template has `marker`: the shown text,
// "" for a blank cell.
QString valueAt(const sheets::WorkbookReader& model, const sheets::WorkbookReader& report, int sheet,
                const QString& marker)
{
    // The template is scanned again on every call; template and report must share sheet numbering
    // for the cell to line up.
    const QHash<QString, Cell> cells = markerCells(model, sheet);
    if (!cells.contains(marker)) {
        // A missing marker returns a readable text instead of failing here, so the QCOMPARE that
        // follows prints which marker was not found.
        return QStringLiteral("<no marker %1>").arg(marker);
    }
    const Cell at = cells.value(marker);
    // Trimmed so that padding around a written value does not fail the comparison.
    return report.cell(sheet, at.row, at.column).toText().trimmed();
}

} // namespace

// Totals per chapter: each chapter summed for the year over the chosen
// households in the units the sheets show, blanks for zero, Cap.11 by wall
// material; read back from the written workbook.
class TotalsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Register> m_reg;

private Q_SLOTS:
    // Runs once for the class: one Register serves every data row of sumsEveryChapterInItsUnits,
    // and those rows only read it.
    void initTestCase()
    {
        m_reg = std::make_unique<Register>();
        Register& reg = *m_reg;
        // Every value that should count is for 2011, the year the sheet shows; the single 2012
        // value of 99999 would change the hectare total if it were counted.
        reg.set("CAP2A", reg.a, 2011, "LOC1", 12345);
        reg.set("CAP2A", reg.b, 2011, "LOC1", 10000);
        reg.set("CAP2A", reg.c, 2011, "LOC1", 5000);
        reg.set("CAP2A", reg.a, 2012, "LOC1", 99999);
        reg.set("CAP4B", reg.a, 2011, "S1", 250);
        reg.set("CAP4B", reg.c, 2011, "S1", 125);
        reg.set("CAP10A", reg.b, 2011, "S1", 150);
        reg.set("CAP10A", reg.b, 2011, "C1", 2500);
        reg.set("CAP7", reg.a, 2011, "SEMI1", 3);
        reg.set("CAP7", reg.c, 2011, "SEMI1", 4);
        reg.set("CAP5A", reg.a, 2011, "T3", 40);
        // Cap.11 areas are kept in hundredths: the 5000 here is shown below as 50 m2 and B's 3000
        // as 30.
        reg.set("CAP11", reg.a, 2011, "S1", 5000);
        reg.set("CAP11", reg.a, 2011, "S2", 2);
        reg.set("CAP11", reg.b, 2011, "S4", 3000);
        reg.set("CAP11", reg.b, 2011, "S5", 0);
        reg.set("CAP11", reg.b, 2011, "S7", 0);
        reg.set("CAP11", reg.b, 2011, "S8", 1);
        reg.set("CAP11", reg.c, 2011, "S13", 1000);
    }

    void sumsEveryChapterInItsUnits_data()
    {
        QTest::addColumn<QString>("locality");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sheet");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("shown");
        const QString all;
        // A: LOC1 12345 m2, B: 10000 m2, C: 5000 m2; 2012 values of A never count
        QTest::newRow("m2 as hectares") << all << 0 << 2 << "#LOCT1"
                                        << "2.7345";
        // Nothing is set for #INTRAT1, so its zero total is written as a blank cell.
        QTest::newRow("zero is blank") << all << 0 << 2 << "#INTRAT1"
                                       << "";
        // ARINI holds A and B: 12345 + 10000 = 22345 m2, shown as 2.2345.
        QTest::newRow("one locality") << "ARINI" << 0 << 2 << "#LOCT1"
                                      << "2.2345";
        // Type 2 leaves only C: 5000 m2 is 0.5 ha, with trailing zeros not shown.
        QTest::newRow("one type") << all << 2 << 2 << "#LOCT1"
                                  << "0.5";
        QTest::newRow("locality and type disagree") << "ARINI" << 2 << 2 << "#LOCT1"
                                                    << "<none>";
        // CAP4B sums 250 + 125 = 375 hundredths of m2, shown as 3.75.
        QTest::newRow("hundredths of m2 as m2") << all << 0 << 5 << "#ST1"
                                                << "3.75";
        // On sheet 15, CAP10A's S1 value of 150 is shown as 1.5 and its C1 value of 2500 grams as
        // 2.5 kg.
        QTest::newRow("hectares x100") << all << 0 << 15 << "#ST1"
                                       << "1.5";
        QTest::newRow("grams as kg") << all << 0 << 15 << "#CT1"
                                     << "2.5";
        // CAP7 counts add without scaling: 3 + 4 = 7.
        QTest::newRow("counts") << all << 0 << 12 << "#SEMIT1"
                                << "7";
        QTest::newRow("counts, second field") << all << 0 << 12 << "#SEMIIT1"
                                              << "";
        QTest::newRow("trees") << all << 0 << 7 << "#TT3"
                               << "40";
        QTest::newRow("year on the sheet") << all << 0 << 2 << "[ANUL]"
                                           << "2011";
        // Cap.11: A's dwelling a) 50 m2 of material 2; B's b) 30 m2 of
        // material 0 (counted as 4) and c) of material 2 with no area; C's
        // stable 10 m2
        QTest::newRow("dwellings by material") << all << 0 << 17 << "#T2"
                                               << "1";
        QTest::newRow("dwelling area") << all << 0 << 17 << "#S2"
                                       << "50";
        QTest::newRow("unknown material as 4") << all << 0 << 17 << "#T4"
                                               << "1";
        QTest::newRow("unknown material area") << all << 0 << 17 << "#S4"
                                               << "30";
        QTest::newRow("no area, not counted") << all << 0 << 17 << "#T1"
                                              << "";
        QTest::newRow("other building") << all << 0 << 17 << "#T6"
                                        << "1";
        QTest::newRow("other building area") << all << 0 << 17 << "#S6"
                                             << "10";
        // C lies outside ARINI, so filtering by ARINI empties the other-building count.
        QTest::newRow("buildings of one locality") << "ARINI" << 0 << 17 << "#T6"
                                                   << "";
        // Sheet 1 carries the header texts: the council name in every case, and the locality and
        // type texts only when they are chosen.
        QTest::newRow("council") << all << 0 << 1 << "[Primaria]"
                                 << "BUCIUM";
        QTest::newRow("no locality chosen") << all << 0 << 1 << "[Localitatea]"
                                            << "";
        QTest::newRow("locality chosen") << "ARINI" << 0 << 1 << "[Localitatea]"
                                         << "Localitatea ARINI";
        QTest::newRow("type chosen") << all << 2 << 1 << "[TipRA]"
                                     << "TIP 2";
    }

    // Every run writes a new report into the shared register's home folder.
    void sumsEveryChapterInItsUnits()
    {
        QFETCH(QString, locality);
        QFETCH(int, type);
        QFETCH(int, sheet);
        QFETCH(QString, marker);
        QFETCH(QString, shown);
        Register& reg = *m_reg;
        // Existing report files are listed first, so a refused run can be checked to leave the
        // folder unchanged.
        const QStringList reports = QDir(reg.home.path()).entryList({"Rap*"});
        const documents::ReportResult result = reg.totals({locality, type});
        // Here only ARINI with type 2 selects no household; the result must be not done, carry the
        // message and write no file.
        if (shown == QLatin1String("<none>")) {
            QVERIFY(!result.done());
            QCOMPARE(result.notice.text, QStringLiteral("Nu exista gospodarii de totalizat!"));
            QCOMPARE(QDir(reg.home.path()).entryList({"Rap*"}), reports);
            return;
        }
        // The notice text is printed if the report fails where it should succeed.
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        // Every row expects the name Rap0.xlsx, including rows run after earlier reports in the
        // same register.
        QCOMPARE(QFileInfo(result.file).fileName(), QStringLiteral("Rap0.xlsx"));
        QString error;
        // Both opens share one error text; a template that fails to open fails the same check as
        // the report.
        const auto model = sheets::openWorkbook(templatePath(), &error);
        const auto report = sheets::openWorkbook(result.file, &error);
        QVERIFY2(model && report, qPrintable(error));
        QCOMPARE(valueAt(*model, *report, sheet, marker), shown);
    }

    // The summary lists the chosen volumes and their positions; no marker
    // of the template is left in the workbook.
    void summaryAndNothingLeft()
    {
        // Each of these tests builds its own Register; an empty selection still has to produce a
        // report.
        Register reg;
        const documents::ReportResult result = reg.totals({});
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QString error;
        const auto report = sheets::openWorkbook(result.file, &error);
        QVERIFY2(report, qPrintable(error));
        // The written sheets must match TotalsSheetNames in both names and order.
        QCOMPARE(report->sheetNames(), documents::TotalsSheetNames());
        QStringList rows;
        for (int r = 1; r <= report->lastRow(1); ++r) {
            QStringList cells;
            // Only the first five columns of sheet 1 are read, and rows are kept only when column
            // 2 names a volume's locality, which skips the headings.
            for (int c = 1; c <= 5; ++c) {
                cells << report->cell(1, r, c).toText();
            }
            if (cells.at(1) == QLatin1String("ARINI") || cells.at(1) == QLatin1String("VALEA")) {
                rows << cells.join(u' ');
            }
        }
        // One row per volume, with cells joined by spaces, in volume order.
        QCOMPARE(rows, (QStringList{"1 ARINI 1 1 2", "2 VALEA 2 4 1"}));
        // Sheets are 1-based, so the name of sheet s is at s - 1; any cell still starting with '#'
        // or '[' fails the test and is listed.
        for (int s = 1; s <= report->sheetCount(); ++s) {
            const QHash<QString, Cell> left = markerCells(*report, s);
            QVERIFY2(left.isEmpty(),
                     qPrintable(report->sheetNames().at(s - 1) + ": " + left.keys().join(u' ')));
        }
    }

    // The selection is a temporary table of the connection: gone after the
    // report, after a failed one too, and no file is left beside the data.
    void leavesNoWorkTable()
    {
        // Snapshots of the home and data folders taken before any report runs.
        Register reg;
        const QStringList before = QDir(reg.home.path()).entryList(QDir::Files);
        const QStringList dataFiles = QDir(reg.data).entryList(QDir::Files);
        // One successful run and one refused run, since the work table must go on both paths.
        QVERIFY(reg.totals({"ARINI", 0}).done());
        QVERIFY(!reg.totals({"NOWHERE", 0}).done());
        // The query fails once temp.ZAVOK_TOTAL no longer exists on this connection.
        QVERIFY(!reg.db.exec("SELECT COUNT(*) FROM temp.ZAVOK_TOTAL"));
        QStringList after = QDir(reg.home.path()).entryList(QDir::Files);
        // The successful run's workbook is the only new file allowed in the home folder.
        after.removeAll(QStringLiteral("Rap0.xlsx"));
        QCOMPARE(after, before);
        QCOMPARE(QDir(reg.data).entryList(QDir::Files), dataFiles);
    }

    // A damaged template in the data folder stops the report with a message;
    // no workbook is written and the work table is gone.
    void failsWholeOnABadTemplate()
    {
        Register reg;
        // The file takes the template's name in the data folder; the test expects it to be read
        // instead of the resources copy, so its bytes must stop the report.
        QFile bad(QDir(reg.data).filePath("ModelTotal.xlsx"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a workbook");
        bad.close();
        const documents::ReportResult result = reg.totals({});
        QVERIFY(!result.done());
        // A Failed status with a non-empty notice, unlike the refusal given when no household is
        // selected.
        QCOMPARE(result.status, common::CommandStatus::Failed);
        QVERIFY(!result.notice.text.isEmpty());
        QVERIFY(QDir(reg.home.path()).entryList({"Rap*"}).isEmpty());
        QVERIFY(!reg.db.exec("SELECT COUNT(*) FROM temp.ZAVOK_TOTAL"));
    }
};

ZAVOK_TEST(TotalsTest)
#include "totals_test.moc"
