/*
 * Tests the population-record window TEviPop on a small register that Desk builds for each test. A
 * zero timer queued before the modal ShowPopulationRecord reads and sets the dialog's combos and
 * dates, presses Enter and records whether the progress window showed. After that call returns,
 * the test checks the single scripted message, the paths handed to the opener and, through
 * names(), the persons written. The lists without a dialog run directly from a table of lambdas
 * picked by the data row.
 */
#include "documents/ui/population_dialog.h"
#include "report_desk.h"
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <QComboBox>
#include <QDateEdit>

using common::ui::ShownMessage;
using documents::ui::TEviPop;

namespace {

// ARINI (type 1) with a household of a man born 1960 and a woman born 1985
// with land, a dwelling and a street; VALEA is of type 3.
struct Desk : ReportDesk
{
    // Two volumes, but only ARINI (IDVOL 1) receives a household; VALEA has none, and the locality
    // combo is expected to leave it out.
    Desk()
    {
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                        "VALUES (1, 'ARINI', 1, '', 1, 100, 1), (2, 'VALEA', 3, '', 1, 100, 1)"));
        // Position 1 of volume 1; household() returns 0 and logs why when CreatePosition fails, so
        // the check stops the setup there.
        const qint64 id = household(1, 1);
        QVERIFY(id != 0);
        // These statements update 2013 rows rather than insert them, so they rely on the new
        // position already holding rows for that year.
        QVERIFY(
            db.exec("UPDATE IDENTIFICARE SET NUME1 = 'POP ION', STRADA1 = 'Unirii' WHERE IDID = ?", {id}));
        QVERIFY(db.exec("UPDATE CAP1 SET NUME = 'POP', INIT = 'I', PRENUME = 'Ion', CODSEX = '1', "
                        "DATAN = '1960-01-01' WHERE IDID = ? AND ANUL = 2013",
                        {id}));
        // Row 2 adds the woman born 1985, the one person the "women" and "born since 1970" rows
        // expect.
        QVERIFY(db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, INIT, PRENUME, CODSEX, DATAN, DECEDAT) "
                        "VALUES (?, 2013, 2, 'POP', 'I', 'Ana', '2', '1985-01-01', 'NU')",
                        {id}));
        QVERIFY(db.exec("UPDATE CAP2A SET INTRA1 = 10000 WHERE IDID = ? AND ANUL = 2013", {id}));
        QVERIFY(db.exec("UPDATE CAP11 SET S1 = 8000 WHERE IDID = ? AND ANUL = 2013", {id}));
    }

    std::unique_ptr<TEviPop> window()
    {
        // The year callback answers 2013 to match the rows above, and opener() records each
        // workbook path in desk.opened instead of opening it.
        return std::make_unique<TEviPop>(
            db, feedback, state, [] { return 2013; }, opener());
    }
};

// The names listed in column C of the population record.
QStringList names(const QString& file)
{
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    QStringList listed;
    // Reads sheet 1 from row 1 to its last row; if the workbook cannot be opened, book is null,
    // the loop never runs and the empty list fails the comparison.
    for (int r = 1; book && r <= book->lastRow(1); ++r) {
        // A positive number in column A marks a person row, so headings and blank rows are
        // skipped.
        if (book->cell(1, r, 1).number > 0) {
            // Column C holds NUME, INIT with a dot, then PRENUME: 'POP', 'I', 'Ana' gives "POP I.
            // Ana".
            listed << book->cell(1, r, 3).toText();
        }
    }
    return listed;
}

} // namespace

// TEviPop: the clerk chooses the persons of the population record, or runs
// a list that asks nothing; the progress window runs, the workbook opens and
// a message names it, or says why there is none.
class PopulationDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheChosenPersons_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QStringList>("listed");
        // 1899-12-31 is the default that Data0 is checked for, so "everyone" keeps the lower
        // bound; Ana comes before Ion here even though Ion is row 1.
        QTest::newRow("everyone") << "* indiferent *" << QDate(1899, 12, 31)
                                  << QStringList{"POP I. Ana", "POP I. Ion"};
        QTest::newRow("women") << "feminin" << QDate(1899, 12, 31) << QStringList{"POP I. Ana"};
        // Ion, born 1960, falls before 1970; only Ana, born 1985, stays.
        QTest::newRow("born since 1970")
            << "* indiferent *" << QDate(1970, 1, 1) << QStringList{"POP I. Ana"};
        // The one man is born 1960, so no one matches and the test takes the no-match branch.
        QTest::newRow("nobody") << "masculin" << QDate(1970, 1, 1) << QStringList{};
    }

    void listsTheChosenPersons()
    {
        QFETCH(QString, sex);
        QFETCH(QDate, from);
        QFETCH(QStringList, listed);
        Desk desk;
        auto window = desk.window();
        QStringList localities;
        bool progressSeen = false;
        // Queued before the modal ShowPopulationRecord, this fires inside the dialog's event loop;
        // the locals it captures by reference live until that call returns.
        QTimer::singleShot(0, [&] {
            auto* localit = window->findChild<QComboBox*>("Localit");
            for (int i = 0; i < localit->count(); ++i) {
                localities << localit->itemText(i);
            }
            QCOMPARE(window->findChild<QDateEdit*>("Data0")->date(), QDate(1899, 12, 31));
            localit->setCurrentText("ARINI");
            window->findChild<QComboBox*>("Sex")->setCurrentText(sex);
            window->findChild<QDateEdit*>("Data0")->setDate(from);
            // Started just before Enter on Data1, so it samples the progress window while the
            // listing runs.
            ProgressWatch watch(desk.feedback);
            QTest::keyClick(window->findChild<QDateEdit*>("Data1"), Qt::Key_Return);
            progressSeen = watch.seen();
            // A dialog left open is rejected so ShowPopulationRecord returns and the test cannot
            // hang.
            if (window->isVisible()) {
                window->reject();
            }
        });
        window->ShowPopulationRecord();
        // the localities of households with domicile in the locality only
        QCOMPARE(localities, (QStringList{"* indiferent *", "ARINI"}));
        // The progress window must be hidden again, and each outcome shows exactly one message.
        QVERIFY(!desk.feedback.contorVisible());
        QCOMPARE(desk.feedback.shown().size(), 1);
        const ShownMessage message = desk.feedback.shown().first();
        if (listed.isEmpty()) {
            QCOMPARE(message.text, QString("Nu exista persoane care sa corespunda criteriilor alese!"));
            QVERIFY(desk.opened.isEmpty());
            return;
        }
        const QString file = desk.firstReport();
        QCOMPARE(desk.opened, QStringList{file});
        QCOMPARE(message.title, QString("Evidenta populatiei"));
        QCOMPARE(message.text, "Lista a fost scrisa in\r" + QDir::toNativeSeparators(file));
        QCOMPARE(names(file), listed);
        // Progress is required only when a workbook was written; the no-match branch returns
        // before this.
        QVERIFY(progressSeen);
    }

    void renuntMakesNothing()
    {
        Desk desk;
        auto window = desk.window();
        QTimer::singleShot(0, [&] { buttonWith(window.get(), "&Renunt")->click(); });
        window->ShowPopulationRecord();
        QVERIFY(desk.feedback.shown().isEmpty());
        QVERIFY(desk.opened.isEmpty());
        // Reports are named Rap*, so an empty match proves nothing was written.
        QVERIFY(QDir(desk.home.path()).entryList({"Rap*"}).isEmpty());
    }

    // The lists without a dialog: each writes its workbook and names it.
    void listsWithoutADialog_data()
    {
        // The index picks the lambda in the table of listsWithoutADialog, so these rows and that
        // table must keep the same order.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("persons by birth") << 0 << "Lista persoane dupa varsta"
                                          << "Lista a fost scrisa in";
        QTest::newRow("family sizes") << 1 << "Centralizator Familii"
                                      << "Lista a fost scrisa in";
        QTest::newRow("streets by household") << 2 << "Nomenclator stradal"
                                              << "Nomenclatorul a fost scris in";
        QTest::newRow("streets") << 3 << "Nomenclator stradal"
                                 << "Nomenclatorul a fost scris in";
        QTest::newRow("PAID")
            << 4 << "Raport PAID"
            << "Fisierul de Raportat este in Excel.\rSalvati-l unde vreti de la File > Save As.\r"
               "Modificarile pe care le faceti in el, NU se memoreaza in program!";
        QTest::newRow("accounting") << 5 << "Raport Contabilitate"
                                    << "Raportul a fost scris in";
        QTest::newRow("accounting, land") << 6 << "Raport Terenuri"
                                          << "Raportul a fost scris in";
        QTest::newRow("accounting, buildings") << 7 << "Raport Constructii"
                                               << "Raportul a fost scris in";
    }

    void listsWithoutADialog()
    {
        QFETCH(int, list);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Desk desk;
        auto window = desk.window();
        const QList<std::function<void()>> lists{
            [&] { window->ListPersonsByBirth(QDate(1950, 1, 1), QDate(2000, 1, 1)); },
            [&] { window->ListFamilySizes(); },
            [&] { window->ListStreetsByHousehold(); },
            [&] { window->ListStreets(); },
            [&] { window->MakePaidList(); },
            [&] { window->AccountingLandAndBuildings(); },
            [&] { window->AccountingLand(); },
            [&] { window->AccountingBuildings(); }};
        // Runs the chosen list directly; each is expected to write Rap0.xlsx, pass it to the
        // opener and show one message.
        lists.at(list)();
        const QString file = desk.firstReport();
        QCOMPARE(desk.opened, QStringList{file});
        QCOMPARE(desk.feedback.shown().size(), 1);
        QCOMPARE(desk.feedback.shown().first().title, title);
        QCOMPARE(desk.feedback.shown().first().text, text + "\r" + QDir::toNativeSeparators(file));
        QVERIFY(!desk.feedback.contorVisible());
    }

    // Nothing to list: the message says so and no workbook opens.
    void nothingToList()
    {
        Desk desk;
        auto window = desk.window();
        // No one in the register is born between 2001 and 2002, so nothing is written; the message
        // gives the dates as dd.MM.yyyy.
        window->ListPersonsByBirth(QDate(2001, 1, 1), QDate(2002, 1, 1));
        QVERIFY(desk.opened.isEmpty());
        QCOMPARE(desk.feedback.shown().size(), 1);
        QCOMPARE(desk.feedback.shown().first().text,
                 QString("Nu exista persoane nascute in perioada 01.01.2001 - 01.01.2002!"));
        QVERIFY(QDir(desk.home.path()).entryList({"Rap*"}).isEmpty());
    }
};

ZAVOK_TEST(PopulationDialogTest)
#include "population_dialog_test.moc"
