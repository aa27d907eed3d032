/*
 * Tests the register check dialog TVerificare on two households that Desk seeds with one fault
 * each in 2012. A zero timer queued before the modal ShowRegisterCheck records the preselected
 * year and the volume list, sets year, locality, type and volume, clicks VerificaB and watches for
 * the progress window. After the call returns, the single message, the opened path and, through
 * reportRows(), the findings written are compared with the data row.
 */
#include "documents/ui/register_check_dialog.h"
#include "report_desk.h"
#include "sheets/workbook_reader.h"
#include "test_registry.h"

#include <QComboBox>

using common::ui::ShownMessage;
using documents::ui::TVerificare;

namespace {

// Volume 1 of ARINI (type 1) and volume 7 of VALEA (type 2), one household
// each; in 2012 the first has a negative Cap.3 row 17, the second no head.
struct Desk : ReportDesk
{
    Desk()
    {
        // VALEA's volume number is 7 while its IDVOL is 2; the Volum combo is expected to list
        // volume numbers, "1" and "7".
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                        "VALUES (1, 'ARINI', 1, '', 1, 100, 1), (2, 'VALEA', 2, '', 7, 100, 1)"));
        const qint64 a = household(1, 1);
        // Position 3 of IDVOL 2, which becomes the position column of faultB.
        const qint64 b = household(2, 3);
        QVERIFY(a != 0 && b != 0);
        // A negative S17 in 2012 is the finding "cap3-negativ".
        QVERIFY(db.exec("UPDATE CAP3 SET S17 = -5 WHERE IDID = ? AND ANUL = 2012", {a}));
        // Setting COD to '2' on its 2012 CAP1 row is what leaves the second household without a
        // head, reported as "fara-cap".
        QVERIFY(db.exec("UPDATE CAP1 SET COD = '2' WHERE IDID = ? AND ANUL = 2012", {b}));
    }

    std::unique_ptr<TVerificare> dialog()
    {
        // Year 2012 is what the Anul combo must preselect.
        return std::make_unique<TVerificare>(
            db, feedback, state, [] { return 2012; }, opener());
    }
};

// Columns 2 to 8 of each data row of the report: locality to rule.
QStringList reportRows(const QString& file)
{
    QString error;
    const auto book = sheets::openWorkbook(file, &error);
    if (!book) {
        // A workbook that cannot be opened yields its error as the single row, so the mismatch
        // shows the reason.
        return {error};
    }
    QStringList rows;
    for (int r = 1; r <= book->lastRow(1); ++r) {
        // Only rows whose column H text has a hyphen count as findings, as both rule names here
        // have one; header rows are skipped.
        if (book->cell(1, r, 8).toText().contains(u'-')) {
            QStringList cells;
            for (int c = 2; c <= 8; ++c) {
                cells << book->cell(1, r, c).toText().trimmed();
            }
            // Cells are trimmed and joined with spaces, so an empty cell leaves two spaces, as in
            // faultB.
            rows << cells.join(u' ');
        }
    }
    return rows;
}

} // namespace

// TVerificare: the clerk picks the year and the positions, presses
// "&Verifica"; the progress window runs, the workbook of the findings opens
// and a message says how many there are and where they are.
class RegisterCheckDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksTheChosenPositions_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QStringList>("rows");

        const QString any = QStringLiteral("* indiferent *");
        // Reads locality, type, volume, position, chapter 3, row 17 and the rule; faultB has
        // chapter 1 and an empty row cell.
        const QString faultA = QStringLiteral("ARINI 1 1 1 3 17 cap3-negativ");
        const QString faultB = QStringLiteral("VALEA 2 7 3 1  fara-cap");
        // An empty year leaves the preselected one in place.
        QTest::newRow("the main window's year, everything")
            << "" << any << any << any << QStringList{faultA, faultB};
        QTest::newRow("one locality") << ""
                                      << "VALEA" << any << any << QStringList{faultB};
        QTest::newRow("one type") << "" << any << "1" << any << QStringList{faultA};
        QTest::newRow("one volume") << "" << any << any << "7" << QStringList{faultB};
        // The faults were set only in 2012 rows, so 2013 gives no findings and no workbook.
        QTest::newRow("a clean year") << "2013" << any << any << any << QStringList{};
    }

    void checksTheChosenPositions()
    {
        QFETCH(QString, year);
        QFETCH(QString, locality);
        QFETCH(QString, type);
        QFETCH(QString, volume);
        QFETCH(QStringList, rows);
        Desk desk;
        auto dialog = desk.dialog();
        QString preselected;
        QStringList volumes;
        bool progressSeen = false;
        // Fires inside the modal dialog's event loop; the combos are read before any of them is
        // changed.
        QTimer::singleShot(0, [&] {
            auto* anul = dialog->findChild<QComboBox*>("Anul");
            auto* volum = dialog->findChild<QComboBox*>("Volum");
            preselected = anul->currentText();
            for (int i = 0; i < volum->count(); ++i) {
                volumes << volum->itemText(i);
            }
            if (!year.isEmpty()) {
                anul->setCurrentText(year);
            }
            dialog->findChild<QComboBox*>("Localit")->setCurrentText(locality);
            dialog->findChild<QComboBox*>("TipRA")->setCurrentText(type);
            volum->setCurrentText(volume);
            ProgressWatch watch(desk.feedback);
            dialog->findChild<QPushButton*>("VerificaB")->click();
            // The watch sampled the progress window while VerificaB ran the check; a dialog still
            // open is then rejected so ShowRegisterCheck returns.
            progressSeen = watch.seen();
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        dialog->ShowRegisterCheck();
        QCOMPARE(preselected, QString("2012"));
        QCOMPARE(volumes, (QStringList{"* indiferent *", "1", "7"}));
        QVERIFY(!desk.feedback.contorVisible());
        QCOMPARE(desk.feedback.shown().size(), 1);
        const ShownMessage message = desk.feedback.shown().first();
        QCOMPARE(message.title, QString("Verificare registru"));
        if (rows.isEmpty()) {
            QCOMPARE(message.text, QString("Nu am gasit nicio neconcordanta in registru."));
            QVERIFY(desk.opened.isEmpty());
            return;
        }
        const QString file = desk.firstReport();
        QCOMPARE(desk.opened, QStringList{file});
        // %1 is the count of expected rows, e.g. 2 for the first data row, and %2 the native path
        // of Rap0.xlsx.
        QCOMPARE(message.text, QString("Am gasit %1 neconcordante.\rRaportul a fost scris in\r%2")
                                   .arg(rows.size())
                                   .arg(QDir::toNativeSeparators(file)));
        QCOMPARE(reportRows(file), rows);
        QVERIFY(progressSeen);
    }

    void renuntClosesWithoutReport()
    {
        Desk desk;
        auto dialog = desk.dialog();
        QTimer::singleShot(0, [&] { buttonWith(dialog.get(), "&Renunt")->click(); });
        dialog->ShowRegisterCheck();
        QVERIFY(desk.feedback.shown().isEmpty());
        QVERIFY(desk.opened.isEmpty());
        QVERIFY(QDir(desk.home.path()).entryList({"Rap*"}).isEmpty());
    }
};

ZAVOK_TEST(RegisterCheckDialogTest)
#include "register_check_dialog_test.moc"
