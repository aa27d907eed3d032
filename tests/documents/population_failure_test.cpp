/*
 * Runs each person, dwelling and accounting report twice on a fresh register. The first run has an
 * unreadable file standing in the data folder under the template's name, and expects a Failed
 * status and no report file; the second runs after that file is deleted and expects success.
 * writer maps each template file name to a call that makes that report for 2011, so each data row
 * is just a file name.
 */
#include "documents/accounting.h"
#include "documents/paid.h"
#include "documents/population.h"
#include "report_fixture.h"
#include "test_registry.h"

#include <functional>

using documents::ReportResult;

namespace {

using Writer = std::function<ReportResult(Register&)>;

// An unknown name gives an empty Writer, which QVERIFY(write) in the test then rejects.
Writer writer(const QString& name)
{
    // reportOf binds one AccountingReport value, so the three accounting templates share one call
    // for year 2011.
    const auto reportOf = [](documents::AccountingReport report) {
        return [report](Register& r) {
            return documents::WriteAccountingReport(r.db, r.places(), 2011, report, nullptr, {});
        };
    };
    const QHash<QString, Writer> writers{
        {"EviPop.xlsx",
         [](Register& r) {
             return documents::WritePopulationRecord(r.db, r.places(), 2011,
                                                     {{}, documents::PersonSex::Any, {}, QDate(2011, 12, 31)},
                                                     nullptr, {});
         }},
        {"ListaPers.xlsx",
         [](Register& r) {
             return documents::WritePersonsByBirth(r.db, r.places(), 2011, QDate(1900, 1, 1),
                                                   QDate(2011, 1, 1), nullptr, {});
         }},
        {"NrMem.xlsx",
         [](Register& r) { return documents::WriteFamilySizes(r.db, r.places(), 2011, nullptr, {}); }},
        {"NomStradal.xlsx",
         [](Register& r) {
             return documents::WriteStreetsByHousehold(r.db, r.places(), r.where, nullptr, {});
         }},
        {"NomStradal2.xlsx",
         [](Register& r) { return documents::WriteStreets(r.db, r.places(), r.where, nullptr, {}); }},
        {"Paid.xlsx",
         [](Register& r) { return documents::WritePaidList(r.db, r.places(), r.where, 2011, nullptr, {}); }},
        {"Contab.xlsx", reportOf(documents::AccountingReport::LandAndBuildings)},
        {"CCT.xlsx", reportOf(documents::AccountingReport::Land)},
        {"CCC.xlsx", reportOf(documents::AccountingReport::Buildings)},
    };
    return writers.value(name);
}

} // namespace

// Every list of persons, dwellings and accounts fails whole when the
// council's copy of its template cannot be read: it says what failed and
// leaves no workbook behind. With the template as the program carries it,
// the same list is written.
class PopulationFailureTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failsWholeOnABadTemplate_data()
    {
        QTest::addColumn<QString>("model");
        for (const char* name : {"EviPop.xlsx", "ListaPers.xlsx", "NrMem.xlsx", "NomStradal.xlsx",
                                 "NomStradal2.xlsx", "Paid.xlsx", "Contab.xlsx", "CCT.xlsx", "CCC.xlsx"}) {
            QTest::newRow(name) << QString(name);
        }
    }

    void failsWholeOnABadTemplate()
    {
        QFETCH(QString, model);
        // Each data row gets a fresh Register, so a bad template or a report left by one row
        // cannot reach the next.
        Register reg;
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'POP ANA', STRADA1 = 'Unirii' WHERE IDID = ?", {reg.a});
        reg.exec(
            "UPDATE CAP1 SET NUME = 'POP', PRENUME = 'Ana', DATAN = '1990-01-01' WHERE IDID = ? AND RAND = 1",
            {reg.a});
        reg.set("CAP11", reg.a, 2011, "S1", 5000);
        const Writer write = writer(model);
        QVERIFY(write);

        // A file in the data folder under the template's name is read instead of the built-in
        // template; the bytes written make it unreadable as a workbook.
        QFile bad(QDir(reg.data).filePath(model));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a workbook");
        bad.close();
        ReportResult result = write(reg);
        QCOMPARE(result.status, common::CommandStatus::Failed);
        QVERIFY(result.notice.text.startsWith("Raportul nu s-a putut face:"));
        // No file whose name starts with Rap may remain in home after the failure.
        QVERIFY(QDir(reg.home.path()).entryList({"Rap*"}).isEmpty());

        // With the bad copy gone, the same writer succeeds.
        QVERIFY(bad.remove());
        result = write(reg);
        QVERIFY2(result.done(), qPrintable(result.notice.text));
        QVERIFY(QFileInfo::exists(result.file));
    }
};

ZAVOK_TEST(PopulationFailureTest)
#include "population_failure_test.moc"
