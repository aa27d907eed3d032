#include "documents/ui/parcel_window.h"
#include "report_desk.h"
#include "test_registry.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using documents::ui::TParcele;

namespace {

// ARINI (type 1) with a household of three parcels, VALEA (type 2) with one
// of one parcel leased to the first.
struct Desk : ReportDesk
{
    Desk()
    {
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                        "VALUES (1, 'ARINI', 1, '', 1, 100, 1), (2, 'VALEA', 2, '', 1, 100, 1)"));
        const qint64 a = household(1, 1);
        const qint64 c = household(2, 1);
        QVERIFY(a != 0 && c != 0);
        QVERIFY(db.exec("UPDATE IDENTIFICARE SET NUME1 = 'POP ION' WHERE IDID = ?", {a}));
        const QString insert =
            "INSERT INTO CAP2B (IDID, ANUL, RAND, ACT, NRACT, TARLA, NRTARLA, NRPARC, CATEG, "
            "SUPIN, SUPEX, IDCINEL) VALUES (?, 2013, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        QVERIFY(db.exec(insert, {a, 1, "TP", "12", "LUNCA", "5", "10", 1, 0, 12345, -1}));
        QVERIFY(db.exec(insert, {a, 2, "TP", QVariant(), "LUNCA", "5", "11", 2, 500, 0, -1}));
        QVERIFY(db.exec(insert, {a, 3, "TP", "13", "DEAL", "1", "3", 2, 0, 10000, -1}));
        QVERIFY(db.exec(insert, {c, 1, "TP", "99", "VALE", "1", "1", 1, 1000, 0, a}));
    }

    std::unique_ptr<TParcele> window()
    {
        return std::make_unique<TParcele>(
            db, feedback, state, [] { return 2013; }, opener());
    }
};

QString text(TParcele& w, const char* name)
{
    return w.findChild<QLabel*>(name)->text();
}

// The grid's column of that title, row by row.
QStringList column(TParcele& w, int index)
{
    auto* grid = w.findChild<QTableView*>("SMDBGrid3");
    QStringList values;
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        values << grid->model()->index(r, index).data().toString();
    }
    return values;
}

} // namespace

// TParcele: the criteria narrow the grid and its counters at once; a title
// click sorts and keeps the chosen parcel; "&Listeaza" writes the workbook
// and names it; the working table goes when the window closes.
class ParcelWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void searchSortAndList()
    {
        Desk desk;
        auto w = desk.window();
        QStringList log;
        // the progress window lets events through while the window prepares:
        // act once it is shown
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!w->isVisible()) {
                return;
            }
            poll.stop();
            log << text(*w, "LiniiAfis") + " " + text(*w, "TotalSup");
            auto* localit = w->findChild<QComboBox*>("Localit");
            log << localit->itemText(0);
            localit->setCurrentText("ARINI");
            log << text(*w, "LiniiAfis") + " " + text(*w, "TotalSup");
            // an empty act number keeps the parcels without one
            auto* actNr = w->findChild<QComboBox*>("ActNr");
            actNr->setCurrentText("12");
            log << text(*w, "LiniiAfis");
            actNr->setEditText(QString());
            log << text(*w, "LiniiAfis") + " " + column(*w, 8).join(',');
            actNr->setCurrentIndex(0);
            // leased parcels, the tenant named by its own position
            w->findChild<QComboBox*>("Localit")->setCurrentIndex(0);
            w->findChild<QComboBox*>("CineL")->setCurrentText("DA");
            log << text(*w, "LiniiAfis") + " " + column(*w, 12).join(',');
            w->findChild<QComboBox*>("CineL")->setCurrentIndex(0);

            // sorting by "Extravilan" keeps the selected parcel selected
            auto* grid = w->findChild<QTableView*>("SMDBGrid3");
            grid->selectRow(2);
            const QString chosen = grid->model()->index(2, 8).data().toString();
            grid->horizontalHeader()->sectionClicked(11);
            log << column(*w, 11).join(',');
            log << QString(grid->model()->index(grid->currentIndex().row(), 8).data().toString() == chosen
                               ? "kept"
                               : "lost");

            w->findChild<QPushButton*>("ListBut")->click();
            w->findChild<QComboBox*>("TipRA")->setCurrentText("4");
            w->findChild<QPushButton*>("ListBut")->click();
            w->findChild<QPushButton*>("CloseBut")->click();
        });
        poll.start();
        w->ShowParcelLists();
        QCOMPARE(log, (QStringList{"4 2.3845", "* INDIFERENT *", "3 2.2845", "1", "1 11", "1 POP ION",
                                   "0.0000,0.0000,1.0000,1.2345", "kept"}));
        QCOMPARE(desk.opened.size(), 1);
        QCOMPARE(desk.feedback.shown().size(), 2);
        QCOMPARE(desk.feedback.shown().at(0).text,
                 "Lista a fost scrisa in\r" + QDir::toNativeSeparators(desk.opened.first()));
        QCOMPARE(desk.feedback.shown().at(1).text, QStringLiteral("Nu aveti ce lista!"));
        // the working table is gone with the window
        QVERIFY(!desk.db.exec("SELECT COUNT(*) FROM temp.ZAVOK_PARCELE"));
    }

    void propertyTitleListNamesItsFile()
    {
        Desk desk;
        auto w = desk.window();
        const QString file = w->MakePropertyTitleList();
        QVERIFY(!file.isEmpty());
        QCOMPARE(desk.opened, QStringList{file});
        QCOMPARE(desk.feedback.shown().size(), 1);
        QCOMPARE(desk.feedback.shown().at(0).text,
                 "Borderoul a fost scris in\r" + QDir::toNativeSeparators(file));
    }
};

ZAVOK_TEST(ParcelWindowTest)
#include "parcel_window_test.moc"
