/*
 * Tests the totals dialog TTotalCap on two households with Cap.3 row 01 areas in 2013. A zero
 * timer queued before the modal ShowTotals lists the localities, sets locality and type, then
 * presses Enter twice: once to move focus to the type, once to total. After ShowTotals returns,
 * the single message, the opened path and, through cap3Row1(), the total shown for row 01 are
 * compared with the data row; with nothing matching, no workbook opens.
 */
#include "documents/ui/totals_dialog.h"
#include "report_desk.h"
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <QComboBox>

using common::ui::ShownMessage;
using documents::ui::TTotalCap;

namespace {

// Two volumes: ARINI type 1 with a household holding 2.5 ha of Cap.3 row 01,
// VALEA type 2 with one holding 1 ha.
struct Desk : ReportDesk
{
    Desk()
    {
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                        "VALUES (1, 'ARINI', 1, '', 1, 100, 1), (2, 'VALEA', 2, '', 1, 100, 1)"));
        // S1 is stored so that 25000 shows as 2.5 and 10000 as 1 in the report, a factor of 10000.
        for (const auto& [idvol, area] : {std::pair{1, 25000}, std::pair{2, 10000}}) {
            const qint64 id = household(idvol, 1);
            QVERIFY(id != 0);
            QVERIFY(db.exec("INSERT INTO CAP3 (IDID, ANUL, S1) VALUES (?, 2013, ?)", {id, area}));
        }
    }

    std::unique_ptr<TTotalCap> dialog()
    {
        return std::make_unique<TTotalCap>(
            db, feedback, state, [] { return 2013; }, opener());
    }
};

// What the Cap.3 sheet shows for row 01.
QString cap3Row1(const QString& file)
{
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    if (!book) {
        return error;
    }
    // indexOf is 0-based and the reader's sheets 1-based; a missing sheet gives -1 + 1 = 0.
    const int sheet = int(book->sheetNames().indexOf("Cap.3")) + 1;
    for (int r = 1; r <= book->lastRow(sheet); ++r) {
        // Row code "01" sits in column B and its value in column C; no such row gives an empty
        // string.
        if (book->cell(sheet, r, 2).toText() == QLatin1String("01")) {
            return book->cell(sheet, r, 3).toText().trimmed();
        }
    }
    return {};
}

} // namespace

// TTotalCap: the clerk picks a locality and a type, presses "&Totalizeaza";
// the progress window runs, the workbook opens and a message names it.
class TotalsDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totalsTheChosenHouseholds_data()
    {
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        // 2.5 + 1 = 3.5 when neither filter applies.
        QTest::newRow("every household") << "* indiferent *"
                                         << "* indiferent *"
                                         << "3.5";
        QTest::newRow("one locality") << "ARINI"
                                      << "* indiferent *"
                                      << "2.5";
        // Type 2 selects VALEA alone, so just its 1 ha counts.
        QTest::newRow("one type") << "* indiferent *"
                                  << "2"
                                  << "1";
        // ARINI is type 1, so the pair matches no household and the empty value selects the
        // no-report branch.
        QTest::newRow("nothing matches") << "ARINI"
                                         << "2"
                                         << "";
    }

    void totalsTheChosenHouseholds()
    {
        QFETCH(QString, locality);
        QFETCH(QString, type);
        QFETCH(QString, shown);
        Desk desk;
        auto dialog = desk.dialog();
        QStringList localities;
        bool progressSeen = false;
        bool focusMoved = false;
        // Runs inside the modal dialog's event loop; the localities are listed before the combos
        // are set.
        QTimer::singleShot(0, [&] {
            auto* localit = dialog->findChild<QComboBox*>("Localit");
            auto* tipRA = dialog->findChild<QComboBox*>("TipRA");
            for (int i = 0; i < localit->count(); ++i) {
                localities << localit->itemText(i);
            }
            localit->setCurrentText(locality);
            tipRA->setCurrentText(type);
            // the progress window runs while the report reads the register
            ProgressWatch watch(desk.feedback);
            // Enter moves from the locality to the type, then totals
            QTest::keyClick(localit, Qt::Key_Return);
            // Focus is checked between the two presses, since the first Enter must only move it.
            focusMoved = dialog->focusWidget() == tipRA;
            QTest::keyClick(tipRA, Qt::Key_Return);
            progressSeen = watch.seen();
            // A dialog still open is rejected so ShowTotals returns.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        dialog->ShowTotals();
        // Both localities are listed because each has a household.
        QCOMPARE(localities, (QStringList{"* indiferent *", "ARINI", "VALEA"}));
        QVERIFY(focusMoved);
        QVERIFY(!desk.feedback.contorVisible());
        QCOMPARE(desk.feedback.shown().size(), 1);
        const ShownMessage message = desk.feedback.shown().first();
        QCOMPARE(message.title, QString("Totalizare"));
        if (shown.isEmpty()) {
            QCOMPARE(message.text, QString("Nu exista gospodarii de totalizat!"));
            QVERIFY(desk.opened.isEmpty());
            return;
        }
        const QString file = desk.firstReport();
        QCOMPARE(desk.opened, QStringList{file});
        QCOMPARE(message.text, "Totalurile au fost scrise in\r" + QDir::toNativeSeparators(file));
        QCOMPARE(cap3Row1(file), shown);
        QVERIFY(progressSeen);
    }

    void renuntClosesWithoutReport()
    {
        Desk desk;
        auto dialog = desk.dialog();
        // buttonWith compares the caption with its '&' mnemonic, as QPushButton::text() returns
        // it.
        QTimer::singleShot(0, [&] { buttonWith(dialog.get(), "&Renunt")->click(); });
        dialog->ShowTotals();
        QVERIFY(desk.feedback.shown().isEmpty());
        QVERIFY(desk.opened.isEmpty());
        // Reports are named Rap*, so an empty match means Renunt wrote nothing.
        QVERIFY(QDir(desk.home.path()).entryList({"Rap*"}).isEmpty());
    }
};

ZAVOK_TEST(TotalsDialogTest)
#include "totals_dialog_test.moc"
