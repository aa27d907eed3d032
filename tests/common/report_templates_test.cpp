/*
 * Opens each shipped spreadsheet template, replaces its header markers, fills it from a two-row
 * query, writes the report and reads the first sheet back. The data rows are built in SQL so that
 * every field holds v followed by its own name. This lets the scan tell filled cells apart from
 * leftovers.
 */
#include "../dbase/fixture.h"
#include "common/export_xls_model.h"
#include "dbase/query.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

#include <QTemporaryDir>

namespace {

QString templatePath(const QString& name)
{
    // Templates are found relative to the ZAVOK_FIXTURES folder compiled into the test, two levels
    // up and then under resources/templates.
    return QStringLiteral(ZAVOK_FIXTURES "/../../resources/templates/") + name;
}

} // namespace

// The templates the program ships carry the markers their reports set, and
// filling them leaves no marker behind.
class ReportTemplatesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fillsCompletely_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("headerMarkers");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("volume index") << "ModelOpis.xlsx" << QStringList{"#LOCALIT", "#TIP", "#VOLUM"}
                                      << QStringList{"POZ", "NUMEAF", "ROL", "ADRESAAF"};
        const QStringList position{"#LOCALITATEA", "#TIPUL", "#VOLUMUL", "#POZITIA"};
        QTest::newRow("members") << "RapC1.xlsx" << position
                                 << QStringList{"RAND",  "NUMEAF", "CNP",     "CODSEX",
                                                "DENUM", "COD",    "DATANAF", "DECEDAT"};
        QTest::newRow("parcels") << "RapC2b.xlsx" << position
                                 << QStringList{"TARLA",   "RAND",   "SUPINTXT", "SUPEXTXT",
                                                "NRTARLA", "NRPARC", "NRCAD",    "CATEGTXT",
                                                "BLOCF",   "ACT",    "NRACT",    "DATAELIBT",
                                                "VECN",    "VECS",   "VECE",     "VECV"};
    }

    void fillsCompletely()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, headerMarkers);
        QFETCH(QStringList, fields);
        QTemporaryDir home;
        fixture::Folder f;
        common::TExportXLSModel model(home.path());
        QString error;
        // QVERIFY2 reports the model's error text when the template cannot be opened.
        QVERIFY2(model.OpenTemplate(templatePath(file), &error), qPrintable(error));
        for (const QString& marker : headerMarkers) {
            // Every header marker gets the same value X, which the scan counts later.
            QVERIFY(model.ReplaceMarker(marker, "X"));
        }
        // two records whose every field holds "v" + its name
        QStringList columns;
        for (const QString& field : fields) {
            // Each column is a literal, e.g. field NRCAD becomes 'vNRCAD' AS NRCAD.
            columns << QStringLiteral("'v%1' AS %1").arg(field);
        }
        const QString row = "SELECT " + columns.join(", ");
        // UNION ALL of the same SELECT yields two identical records, so each field should fill two
        // cells.
        dbase::Query q = f.db.query(row + " UNION ALL " + row);
        QVERIFY(q.exec());
        QVERIFY2(model.FillFromDataset(q, &error), qPrintable(error));
        QVERIFY(model.FinishReport(false, &error));

        sheets::XlsxWorkbook book;
        QVERIFY(book.open(model.lastReportPath(), &error));
        QStringList seen;
        int filled = 0;
        // Only the value cells of sheet 1 are scanned; any text starting with # or % means a
        // marker was left in place.
        for (const sheets::CellPos& pos : book.valueCells(1)) {
            const QString text = book.cell(1, pos.row, pos.column).toText();
            QVERIFY2(!text.startsWith(u'#') && !text.startsWith(u'%'), qPrintable(text));
            if (text == "X") {
                seen << text;
            }
            if (text.startsWith(u'v') && fields.contains(text.mid(1))) {
                ++filled;
            }
        }
        // One X per marker holds only if each header marker sits in exactly one cell; the filled
        // count must be two per field.
        QCOMPARE(seen.size(), headerMarkers.size());
        QCOMPARE(filled, 2 * fields.size());
    }
};

ZAVOK_TEST(ReportTemplatesTest)
#include "report_templates_test.moc"
