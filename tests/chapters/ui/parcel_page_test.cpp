/*
 * Drives the parcel page of the register UI end to end against a fixture database, through clicks,
 * typed keys and timers rather than direct calls. ParcelDesk inserts a volume and two households,
 * builds the page over a fake host, and hooks the page's household search, file picker and opener
 * to lambdas that read or record its own fields. Each test sets those fields before pressing a
 * button, then checks the dialog's widgets, the balloons and messages the desk's feedback
 * collects, and the rows left in the database. Modal dialogs are handled by a zero-delay timer
 * that runs inside the dialog's event loop.
 */
#include "../../register/ui/register_ui_fixture.h"
#include "chapters/parcel_recalc.h"
#include "chapters/parcel_record.h"
#include "chapters/ui/parcel_dialog.h"
#include "chapters/ui/parcel_page.h"
#include "chapters/ui/recalc_dialog.h"
#include "common/ui/balloon.h"
#include "common/ui/numeric_edit.h"
#include "register/positions.h"
#include "test_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using chapters::ui::ParcelPage;
using chapters::ui::TParcelaAdd;

namespace {

// A register with two households of one volume and the parcel page over the
// first.
struct ParcelDesk
{
    // Holds the database, the state with its settings and read-only flag, and the feedback that
    // collects balloons and shown messages.
    fixture::RegisterDesk desk;
    // Declared after desk because members are constructed in declaration order, and the host is
    // built over it.
    fixture::FakeHost host{desk};
    // IDID of the households at positions 7 and 8; zero until the constructor creates them.
    qint64 first = 0;
    qint64 second = 0;
    // Created in the constructor body, after the households and members exist, so its first load
    // already sees them.
    std::unique_ptr<ParcelPage> page;
    // A negative value makes the search callback return false, which the page sees as no household
    // chosen.
    qint64 searched = -1; // what the person search chooses
    // Each file dialog takes the first remaining entry; once the list is empty it gets an empty
    // string.
    QStringList picked;   // what the open-file dialog answers, in turn
    // Every path the page hands to its opener, appended in call order.
    QStringList opened;

    ParcelDesk()
    {
        // The volume row with IDVOL 1 goes in first; the positions below are created with 1 as
        // their fourth argument, and the recalculation test expects the locality 'Sat'
        // preselected.
        QVERIFY2(desk.db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                              "VALUES (1, 'Sat', 1, '', 3, 100, 1)"),
                 qPrintable(desk.db.lastError()));
        // Position 7 is the one the recalculation dialog is expected to preselect.
        first = addHousehold(7, "POP ION");
        second = addHousehold(8, "ARENDAS VASILE");
        // Two members of the first household for 2011 in RAND order; the add dialog turns them
        // into the titulars "POP I. ION" and "POP V. MARIA".
        QVERIFY(desk.db.exec(
            "INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, INIT, PRENUME) VALUES (?, 2011, 1, 'POP', "
            "'I', 'ION'), (?, 2011, 2, 'POP', 'V', 'MARIA')",
            {first, first}));
        page = std::make_unique<ParcelPage>(host);
        // Writes the chosen IDID and its tenant name through the out pointers. It reports success
        // only when searched is non-negative.
        page->setHouseholdSearch([this](qint64* idid, QString* name) {
            *idid = searched;
            *name = chapters::TenantName(desk.db, searched);
            return searched >= 0;
        });
        // Both string arguments are ignored; answers come only from picked.
        page->setFilePicker([this](const QString&, const QString&) {
            return picked.isEmpty() ? QString() : picked.takeFirst();
        });
        page->setOpener([this](const QString& path) { opened << path; });
        // Shown so that isVisible on child widgets can be true, since Qt reports a child invisible
        // while any ancestor is hidden.
        page->resize(1100, 650);
        page->show();
        // Every test starts on the first household.
        open(first);
    }

    // Creates a position in volume 1 with the given position number. It then sets NUME1 so the
    // tenant name lookup and the tenant label return the given name.
    qint64 addHousehold(int position, const QString& name)
    {
        QString error;
        const qint64 id = reg::CreatePosition(desk.db, desk.state.settings(), 1, position,
                                              QStringLiteral("NU"), QStringLiteral("0"), 0, &error);
        desk.db.exec("UPDATE IDENTIFICARE SET NUME1 = ? WHERE IDID = ?", {name, id});
        return id;
    }

    // Order matters: the host moves first, then the page loads the host's current position, and
    // only then is the read-only mode applied, so a flag set before open takes effect.
    void open(qint64 idid)
    {
        host.showPosition(idid);
        page->loadPosition(host.currentPosition());
        page->applyReadOnly(desk.state.readOnlyMode);
    }

    // The page keeps one dialog that is reused for both adding and modifying.
    TParcelaAdd& dialog() { return page->dialog(); }
    // Looks up a child by object name and returns null when none matches.
    template <typename T> T* field(const QString& name) { return dialog().findChild<T*>(name); }

    // Replaces a field's text as the clerk types it.
    void type(const QString& name, const QString& text)
    {
        QWidget* w = dialog().findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        // Focus goes first so the key events reach the widget the way a clerk's would.
        w->setFocus();
        // An editable combo is typed through its inner line edit.
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            w = combo->lineEdit();
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Selecting all and pressing Backspace clears the old text through key events. Widgets
            // that are neither line edits nor plain text edits get the new text appended.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            memo->selectAll();
            QTest::keyClick(memo, Qt::Key_Backspace);
        }
        QTest::keyClicks(w, text);
    }

    // Clicks `button` of the page; `inDialog` runs once the parcel dialog
    // shows (and closes it unless it did).
    void withDialog(const QString& button, const std::function<void()>& inDialog)
    {
        bool ran = false;
        // A zero-delay timer fires only when an event loop runs. The click below blocks in the
        // dialog's own loop, so the lambda runs while the dialog is open.
        QTimer::singleShot(0, [&] {
            ran = true;
            inDialog();
            // Rejecting a dialog the callback left open lets click() return.
            if (dialog().isVisible()) {
                dialog().reject();
            }
        });
        page->button(button)->click();
        // Fails when the button never entered an event loop, for example when no dialog opened.
        QVERIFY(ran);
    }

    // Memoreaza is the dialog's save button.
    void save() { field<QPushButton>("Memoreaza")->click(); }

    // Reads the display text of a cell in the page's parcel list.
    QString cell(int row, int column) const
    {
        return page->list()->model()->index(row, column).data().toString();
    }
};

} // namespace

class ParcelPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every control in the order of the tab key.
    void tabOrder()
    {
        // Starting from Rand, the test follows nextInFocusChain 25 times. It skips widgets that
        // take no focus, have no name, or are Qt's own internal children named qt_*.
        ParcelDesk d;
        QStringList order;
        d.withDialog("AdaugaParcela", [&] {
            QWidget* w = d.field<QWidget>("Rand");
            for (int i = 0; i < 25; ++i) {
                order << w->objectName();
                w = w->nextInFocusChain();
                while (w->focusPolicy() == Qt::NoFocus || w->objectName().isEmpty() ||
                       w->objectName().startsWith("qt_")) {
                    w = w->nextInFocusChain();
                }
            }
            // At opening, focus is on Act; when it sits on the combo's unnamed inner line edit,
            // the parent's name is compared instead.
            QWidget* focus = d.dialog().focusWidget();
            QVERIFY(focus);
            QCOMPARE(focus->objectName().isEmpty() ? focus->parentWidget()->objectName()
                                                   : focus->objectName(),
                     QStringLiteral("Act"));
        });
        // The expected 25 names in tab order, ending with the three command buttons.
        QCOMPARE(order, (QStringList{"Rand",         "Act",           "NrAct",     "DataElib", "Titulari",
                                     "Mentiuni",     "Tarla",         "Incadrare", "NrTarla",  "NrParc",
                                     "NrCad",        "BlocF",         "Categ",     "Ha",       "Ari",
                                     "mp",           "VecN",          "VecE",      "VecS",     "VecV",
                                     "AlegeArendas", "StergeArendas", "Memoreaza", "Inchide",  "Goleste"}));
    }

    // The first parcel: the members as titulars, RAND 1, validation
    // balloons in their order, then the list shows it; the second keeps
    // act, date, titulars, tarla and neighbours and proposes RAND 2.
    void addTwoParcelsCarriesOver()
    {
        ParcelDesk d;
        d.withDialog("AdaugaParcela", [&] {
            QCOMPARE(d.field<QLabel>("Titlu")->text(), QStringLiteral("Adaugare parcela"));
            QCOMPARE(d.field<QPlainTextEdit>("Titulari")->toPlainText(),
                     QStringLiteral("POP I. ION\nPOP V. MARIA"));
            QCOMPARE(d.field<QLineEdit>("Rand")->text(), QStringLiteral("1"));
            QCOMPARE(d.field<QLabel>("Arendas")->text(), QStringLiteral("* nearendat *"));
            // Area is left out on purpose: the first save is refused with a balloon and the dialog
            // stays open.
            d.type("Act", "titlu");
            d.field<QDateEdit>("DataElib")->setDate(QDate(2004, 3, 2));
            d.type("Tarla", "la moara");
            d.type("VecN", "drum");
            d.save();
            QVERIFY(d.dialog().isVisible());
            QCOMPARE(d.desk.feedback.balloon().text(), QStringLiteral("Nu ati scris suprafata!"));
            // 1 ha, 5 ari and 20 mp with Incadrare index 1 are stored in SUPEX as 10000 + 500 + 20
            // = 10520 square metres.
            d.type("Ha", "1");
            d.type("Ari", "5");
            d.type("mp", "20");
            d.field<QComboBox>("Incadrare")->setCurrentIndex(1);
            d.save();
            QVERIFY(!d.dialog().isVisible());
        });
        QCOMPARE(d.page->parcels().size(), 1);
        // The list shows the same area in hectares with four decimals: 10520 / 10000 = 1.0520.
        QCOMPARE(d.desk.db.scalar("SELECT SUPEX FROM CAP2B WHERE IDID = ?", {d.first}).toLongLong(), 10520);
        // The tarla typed in lower case is stored and listed in upper case, like the act and the
        // neighbours.
        QCOMPARE(d.cell(0, 0), QStringLiteral("LA MOARA"));
        QCOMPARE(d.cell(0, 3), QStringLiteral("1.0520"));
        QCOMPARE(d.page->detail("DetAct"), QStringLiteral("TITLU"));
        // The date set as 2 March 2004 appears in the details as dd.MM.yyyy.
        QCOMPARE(d.page->detail("DetData"), QStringLiteral("02.03.2004"));

        // The second dialog carries over the act, date, titulars, tarla and north neighbour. It
        // resets the area to 0 and proposes the next RAND.
        d.withDialog("AdaugaParcela", [&] {
            QCOMPARE(d.field<QLineEdit>("Rand")->text(), QStringLiteral("2"));
            QCOMPARE(d.field<QComboBox>("Act")->currentText(), QStringLiteral("TITLU"));
            QCOMPARE(d.field<QDateEdit>("DataElib")->date(), QDate(2004, 3, 2));
            QCOMPARE(d.field<QPlainTextEdit>("Titulari")->toPlainText(),
                     QStringLiteral("POP I. ION\nPOP V. MARIA"));
            QCOMPARE(d.field<QComboBox>("Tarla")->currentText(), QStringLiteral("LA MOARA"));
            QCOMPARE(d.field<QLineEdit>("VecN")->text(), QStringLiteral("DRUM"));
            QCOMPARE(d.field<QLineEdit>("Ha")->text(), QStringLiteral("0"));
            // Typing an existing RAND makes the save fail with a balloon; after it is changed back
            // to 2, the save succeeds.
            d.type("Rand", "1");
            d.type("mp", "300");
            d.save();
            QCOMPARE(d.desk.feedback.balloon().text(), QStringLiteral("Acest Cod Rand exista deja !"));
            d.type("Rand", "2");
            d.save();
        });
        QCOMPARE(d.page->parcels().size(), 2);
        // The new parcel becomes the current row, the second one.
        QCOMPARE(d.page->currentRow(), 1);
    }

    // Modifying shows the stored parcel: 1 ha 5 ari 20 mp extravilan, the
    // tenant chosen with "Alege" (never the owner itself).
    void modifyShowsTheParcel()
    {
        ParcelDesk d;
        // Stored as 10520 mp in SUPEX with no tenant (IDCINEL -1). The dialog splits it into 10520
        // / 10000 = 1 ha, then 520 / 100 = 5 ari, leaving 20 mp.
        QVERIFY(d.desk.db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, ACT, SUPIN, SUPEX, CATEG, IDCINEL) "
                               "VALUES (?, 2011, 1, 'ACT', 0, 10520, 3, -1)",
                               {d.first}));
        // B is inserted before A, and the details keep that order instead of sorting.
        QVERIFY(
            d.desk.db.exec("INSERT INTO CAP2BTITULARI (IDID, ANUL, RAND, TITULAR) VALUES (?, 2011, 1, 'B'), "
                           "(?, 2011, 1, 'A')",
                           {d.first, d.first}));
        d.open(d.first);
        QCOMPARE(d.page->detail("DetTitulari"), QStringLiteral("B\nA"));
        d.withDialog("ModificaParcela", [&] {
            QCOMPARE(d.field<QLabel>("Titlu")->text(), QStringLiteral("Modificare parcela"));
            QCOMPARE(d.field<QLineEdit>("Ha")->text(), QStringLiteral("1"));
            QCOMPARE(d.field<QLineEdit>("Ari")->text(), QStringLiteral("5"));
            QCOMPARE(d.field<QLineEdit>("mp")->text(), QStringLiteral("20"));
            QCOMPARE(d.field<QComboBox>("Incadrare")->currentText(), QStringLiteral("EXTRAVILAN"));
            // CATEG 3 shows as combo index 2.
            QCOMPARE(d.field<QComboBox>("Categ")->currentIndex(), 2);
            // Choosing the owner household itself is refused with a message and leaves the tenant
            // label unchanged.
            d.searched = d.first;
            d.field<QPushButton>("AlegeArendas")->click();
            QCOMPARE(d.desk.feedback.shown().last().text,
                     QStringLiteral("Nu puteti alege Arendasul tot persoana care arendeaza!"));
            QCOMPARE(d.field<QLabel>("Arendas")->text(), QStringLiteral("* nearendat *"));
            d.searched = d.second;
            d.field<QPushButton>("AlegeArendas")->click();
            QCOMPARE(d.field<QLabel>("Arendas")->text(), QStringLiteral("ARENDAS VASILE"));
            d.save();
        });
        QCOMPARE(d.page->detail("DetArendas"), QStringLiteral("ARENDAS VASILE"));
        QCOMPARE(d.page->detail("DetTitulari"), QStringLiteral("B\nA"));
        // The tenant is stored as the second household's IDID.
        QCOMPARE(d.desk.db.scalar("SELECT IDCINEL FROM CAP2B WHERE IDID = ?", {d.first}).toLongLong(),
                 d.second);
    }

    // Delete asks, selects the neighbour and tells; move takes the parcel
    // to the household chosen.
    void deleteAndMove()
    {
        ParcelDesk d;
        // Three parcels with RAND 1 to 3.
        for (int r = 1; r <= 3; ++r) {
            QVERIFY(d.desk.db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, SUPIN, SUPEX, CATEG, IDCINEL) "
                                   "VALUES (?, 2011, ?, 100, 0, 1, -1)",
                                   {d.first, r}));
        }
        d.open(d.first);
        // Row 1 is the parcel with RAND 2, which the question below names.
        d.page->list()->setCurrentIndex(d.page->list()->model()->index(1, 0));
        // Cleared so that the count below holds only the messages from this delete.
        d.desk.feedback.clearShown();
        d.page->button("StergeParcela")->click();
        // Two messages are expected: the question, then the confirmation.
        QCOMPARE(d.desk.feedback.shown().size(), 2);
        QCOMPARE(d.desk.feedback.shown().at(0).text,
                 QStringLiteral("Doriti sa stergeti parcela de la randul 2?"));
        QCOMPARE(d.desk.feedback.shown().at(1).text, QStringLiteral("Parcela a fost stearsa!"));
        // After the delete, the following parcel (RAND 3) is current.
        QCOMPARE(d.cell(d.page->currentRow(), 1), QStringLiteral("3"));

        // The move target comes from the household search.
        d.searched = d.second;
        d.page->button("MutaParcela")->click();
        QCOMPARE(d.page->parcels().size(), 1);
        // The parcel moved was the current one (RAND 3), so only RAND 1 is left. It arrives in the
        // second household as RAND 1.
        QCOMPARE(d.cell(d.page->currentRow(), 1), QStringLiteral("1"));
        QCOMPARE(d.desk.db.scalar("SELECT RAND FROM CAP2B WHERE IDID = ?", {d.second}).toLongLong(), 1);
    }

    // Read-only access leaves the list, the details and "Arata poza".
    void readOnly()
    {
        ParcelDesk d;
        // Set before open because applyReadOnly runs inside open.
        d.desk.state.readOnlyMode = true;
        d.open(d.first);
        // The command panel and the print and photo-editing buttons are hidden; showing the photo
        // and the list stay available.
        QVERIFY(!d.page->findChild<QWidget*>("Comenzi")->isVisible());
        QVERIFY(!d.page->button("Tipareste")->isVisible());
        QVERIFY(!d.page->button("AlegePoza")->isVisible());
        QVERIFY(!d.page->button("StergePoza")->isVisible());
        QVERIFY(d.page->button("ArataPoza")->isVisible());
        QVERIFY(d.page->list()->isVisible());
    }

    // A photo whose folder moved: Da twice relinks it.
    void showMovedPhoto()
    {
        ParcelDesk d;
        // A real empty p.jpg in a temporary folder, while FISIER still points at a path under
        // /gone.
        QTemporaryDir moved;
        QFile file(moved.filePath("p.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(d.desk.db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, SUPIN, SUPEX, CATEG, IDCINEL, FISIER) "
                               "VALUES (?, 2011, 1, 100, 0, 1, -1, '/gone/poze/p.jpg')",
                               {d.first}));
        d.open(d.first);
        QVERIFY(d.page->button("ArataPoza")->isEnabled());
        // The file dialog will answer with the file's new location.
        d.picked << moved.filePath("p.jpg");
        d.desk.feedback.clearShown();
        d.page->button("ArataPoza")->click();
        // The first click does not open anything: it relinks the photo and the details show the
        // new path.
        QCOMPARE(d.desk.feedback.shown().last().text,
                 QStringLiteral("Pozele cu pricina au fost redirectionate."));
        QCOMPARE(d.page->detail("DetPoza"), moved.filePath("p.jpg"));
        // The second click opens the relinked file exactly once through the opener.
        d.page->button("ArataPoza")->click();
        QCOMPARE(d.opened, QStringList{moved.filePath("p.jpg")});
    }

    // The recalculation dialog: the household shown preselected, a run
    // with neither chapter refused, then a run.
    void recalcDialog()
    {
        ParcelDesk d;
        // One parcel of 3000 in SUPIN, which the recalculation is expected to carry into CAP2A
        // LOC1.
        QVERIFY(d.desk.db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, SUPIN, SUPEX, CATEG, IDCINEL) "
                               "VALUES (?, 2011, 1, 3000, 0, 1, -1)",
                               {d.first}));
        bool ran = false;
        // The recalculation dialog is a modal child of the page, so the checks run from a timer
        // inside its event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = d.page->findChild<chapters::ui::TRecalcSelect*>();
            QVERIFY(dialog);
            ran = true;
            QCOMPARE(dialog->findChild<QComboBox*>("Localit")->currentText(), QStringLiteral("Sat"));
            QCOMPARE(dialog->findChild<QComboBox*>("Poz")->currentText(), QStringLiteral("7"));
            // With both chapters unchecked, the run is refused with a balloon.
            dialog->findChild<QCheckBox*>("Cap2aR")->setChecked(false);
            dialog->findChild<QCheckBox*>("Cap3R")->setChecked(false);
            dialog->findChild<QPushButton*>("Recalculeaza")->click();
            QCOMPARE(d.desk.feedback.balloon().text(),
                     QStringLiteral("Trebuie sa alegeti macar un capitol de recalculat!"));
            dialog->findChild<QCheckBox*>("Cap2aR")->setChecked(true);
            dialog->findChild<QPushButton*>("Recalculeaza")->click();
            QCOMPARE(d.desk.feedback.shown().last().text,
                     QStringLiteral("Recalcularea s-a incheiat cu succes!"));
            dialog->reject();
        });
        d.page->button("Recalculeaza")->click();
        QVERIFY(ran);
        // Only chapter 2a ran: LOC1 gets the 3000 of SUPIN, while CAP3 S1 stays 0.
        QCOMPARE(
            d.desk.db.scalar("SELECT LOC1 FROM CAP2A WHERE IDID = ? AND ANUL = 2011", {d.first}).toLongLong(),
            3000);
        QCOMPARE(
            d.desk.db.scalar("SELECT S1 FROM CAP3 WHERE IDID = ? AND ANUL = 2011", {d.first}).toLongLong(),
            0);
        // The checkbox choices are saved in the settings, so cap3 reads back as false.
        QCOMPARE(chapters::LoadRecalcChoice(d.desk.state.settings()).cap3, false);
    }
};

// Registers the class with the test registry; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
ZAVOK_TEST(ParcelPageTest)
#include "parcel_page_test.moc"
