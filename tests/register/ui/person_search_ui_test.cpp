/*
 * Tests the person search dialog TOmFind by driving its widgets the way a user would. SearchDesk
 * fills the register tables for the fixture's year with one position of each of four volume types
 * and their members. search() then arms a zero-interval timer that runs a test's actions inside
 * the modal dialog once it is visible, while FindPerson blocks in the same stack frame. The names,
 * selection and counter helpers read what the grid shows, so they see the current filter and
 * order. Each desk must be fully built, rows included, before search is called, because FindPerson
 * reads the tables when it runs.
 */
#include "register/ui/cnp_edit.h"
#include "register/ui/person_search_dialog.h"
#include "register/ui/persons_model.h"
#include "register_ui_fixture.h"
#include "test_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

using reg::PersonChoice;
using reg::ui::PersonsModel;
using reg::ui::TOmFind;

namespace {

// One position of each register type with their members in 2011: in SAT a
// type 1 volume (POPESCU at position 7, POPA at 3) and a type 2 volume
// (IONESCU, living in BUCURESTI), in DEAL a company and a subunit.
struct SearchDesk : fixture::RegisterDesk
{
    // Members are initialised before the constructor body runs, so the dialog exists before any
    // rows are inserted. That still works because the rows are read per search: dropping a table
    // before search() makes the search fail.
    TOmFind dialog{services};

    SearchDesk()
    {
        // Volumes 1 and 2 are types 1 and 2 in SAT, and volumes 3 and 4 are types 3 and 4 in DEAL.
        // Each has 100 positions starting at 1 and an empty SIRUTA.
        exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) VALUES "
             "(1, 'SAT', 1, '', 1, 100, 1), (2, 'SAT', 2, '', 1, 100, 1), (3, 'DEAL', 3, '', 4, 100, 1), "
             "(4, 'DEAL', 4, '', 2, 100, 1)");
        // Each type fills its own set of columns: types 1 and 2 use NUME1, STRADA1 and NR1 (LOC2
        // only for BUCURESTI), type 3 uses NUME3, LOC3, STRADA3 and NR3, and type 4 uses NUME4 and
        // LOC4. The street and number filters, and the localities offered in LocDom, are matched
        // against these.
        exec(
            "INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, ROL, PAG, ANULAT, NUME1, STRADA1, NR1, LOC2, NUME3, "
            "LOC3, STRADA3, NR3, NUME4, LOC4) VALUES "
            "(10, 1, 7, '0', 0, 'NU', 'POPESCU ION', 'Morii', '12', '', '', '', '', '', '', ''), "
            "(11, 1, 3, '0', 0, 'NU', 'POPA DAN', 'Garii', '1', '', '', '', '', '', '', ''), "
            "(20, 2, 1, '0', 0, 'NU', 'IONESCU VASILE', 'Lunga', '', 'BUCURESTI', '', '', '', '', '', ''), "
            "(30, 3, 2, '0', 0, 'NU', '', '', '', '', 'SC AGRO SRL', 'CLUJ', 'Fabricii', '1', '', ''), "
            "(40, 4, 9, '0', 0, 'NU', '', '', '', '', '', '', '', '', 'FERMA 2', 'VALE')");
        // COD "1" marks the head of the position; the Heads list below is exactly the members
        // added with cod "1".
        addMember(10, 1, "POPESCU", "Ion", "1", "1800101221144");
        addMember(10, 2, "POPESCU", "Maria", "2", "2701231700120");
        // This is the only deceased member and has no CNP, so it appears only once SiDecedati is
        // ticked.
        addMember(10, 3, "POPESCU", "Vasile", "3", {}, "DA");
        addMember(11, 1, "POPA", "Dan", "1");
        addMember(11, 2, "POPA", "Ana", "3");
        addMember(20, 1, "IONESCU", "Vasile", "1", "1900101700016");
        addMember(30, 1, "GEORGESCU", "Radu", "1");
        addMember(40, 1, "MARIN", "Ilie", "1");
    }

    // On failure this records the database's last error text as the message.
    void exec(const QString& sql, const QVariantList& values = {})
    {
        QVERIFY2(db.exec(sql, values), qPrintable(db.lastError()));
    }

    // Members are written for the desk's current year with CODSEX fixed to '1'. An empty cnp
    // stores an empty value, and deceased defaults to "NU".
    void addMember(qint64 idid, int row, const QString& surname, const QString& given, const QString& cod,
                   const QString& cnp = {}, const QString& deceased = QStringLiteral("NU"))
    {
        exec("INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, PRENUME, CNP, CODSEX, COD) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, '1', ?)",
             {idid, year, row, deceased, surname, given, cnp, cod});
    }

    // Runs a search and `act` inside the dialog once it shows (the list is
    // made first, while events run); a dialog left open is closed with
    // "&Inchide".
    bool search(PersonChoice* choice, const std::function<void(TOmFind&)>& act,
                TOmFind::Boxes boxes = TOmFind::Boxes::AsLeft)
    {
        // The timer and the lambda's reference captures stay valid because FindPerson runs the
        // dialog modally inside this call. A zero interval fires on every pass of the event loop,
        // returning early until the dialog is shown. The timer is stopped before act runs so that
        // events processed by act cannot run it again. Any dialog still open afterwards is closed
        // with "&Inchide", so FindPerson returns and no test hangs.
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!dialog.isVisible()) {
                return;
            }
            timer.stop();
            act(dialog);
            if (dialog.isVisible()) {
                button("&Inchide")->click();
            }
        });
        timer.start(0);
        // Returns whether a person was chosen. With AsLeft the check boxes keep their state from
        // the last search; with BothTicked both are ticked, as filtersStayForTheNextSearch checks.
        return dialog.FindPerson(choice, boxes);
    }

    // Compares the full caption, including the '&' mnemonic marker, and returns nullptr when no
    // button matches.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }

    template <class T> T* child(const char* name) const
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }

    // The member names of the list, in its order.
    QStringList names() const
    {
        // Reading through the view's own model yields the rows as filtered and sorted on screen,
        // not the stored order.
        const QAbstractItemModel* model = dialog.grid()->model();
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row) {
            out << model->index(row, PersonsModel::NumeP).data().toString();
        }
        return out;
    }

    // With no current index the row is -1, the index is invalid and the result is an empty string.
    QString selectedName() const
    {
        return dialog.grid()
            ->model()
            ->index(dialog.grid()->currentIndex().row(), PersonsModel::NumeP)
            .data()
            .toString();
    }

    QString counter() const { return child<QLabel>("LiniiAfisate")->text(); }

    void selectName(const QString& name)
    {
        // A name missing from the list fails the test with that name as the message. The row
        // selected is the one in the current order.
        const int at = names().indexOf(name);
        QVERIFY2(at >= 0, qPrintable(name));
        dialog.grid()->selectRow(at);
    }
};

// The seven living members in name order, which is how every search first lists them; POPESCU
// VASILE is missing because he is deceased.
const QStringList Living{"GEORGESCU RADU", "IONESCU VASILE", "MARIN ILIE",   "POPA ANA",
                         "POPA DAN",       "POPESCU ION",    "POPESCU MARIA"};
const QStringList Heads{"GEORGESCU RADU", "IONESCU VASILE", "MARIN ILIE", "POPA DAN", "POPESCU ION"};

// Fields are joined with '|' in the order locality, type, volume, position, idid, member name. For
// example, choosing IONESCU gives "SAT|2|1|1|20|IONESCU VASILE".
QString describe(const PersonChoice& c)
{
    return QStringList{c.locality,
                       QString::number(c.type),
                       QString::number(c.volume),
                       QString::number(c.position),
                       QString::number(c.idid),
                       c.memberName}
        .join('|');
}

} // namespace

// The person search "Cautare", driven as the clerk drives it.
class PersonSearchDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typingKeepsTheNamesThatStartSo()
    {
        SearchDesk desk;
        PersonChoice choice;
        // The idid is preset to 99 so that the -1 expected afterwards shows FindPerson writes the
        // choice even when nothing is chosen.
        choice.idid = 99;
        const bool chosen = desk.search(&choice, [&](TOmFind& d) {
            QCOMPARE(d.windowTitle(), QString("Cautare"));
            QCOMPARE(desk.names(), Living);
            QCOMPARE(desk.counter(), QString("7"));
            auto* numeP = desk.child<QLineEdit>("NumeP");
            QCOMPARE(d.focusWidget(), numeP);
            // The keys are typed in lower case and the field holds them in capitals. The filter
            // keeps names starting with the text: "POP" keeps 4 of the 7 living members, and
            // "POPESCU M" keeps only POPESCU MARIA.
            QTest::keyClicks(numeP, "pop");
            QCOMPARE(numeP->text(), QString("POP"));
            QCOMPARE(desk.names(), QStringList({"POPA ANA", "POPA DAN", "POPESCU ION", "POPESCU MARIA"}));
            QCOMPARE(desk.counter(), QString("4"));
            QTest::keyClicks(numeP, "ESCU M");
            QCOMPARE(desk.names(), QStringList{"POPESCU MARIA"});
            // Enter walks the filter fields
            for (const char* next : {"NumeG", "Strada", "Nr", "CNP", "LocDom"}) {
                // Each Return moves focus one field on, in the order NumeP, NumeG, Strada, Nr,
                // CNP, LocDom.
                QTest::keyClick(d.focusWidget(), Qt::Key_Return);
                QCOMPARE(d.focusWidget()->objectName(), QString(next));
            }
            QVERIFY(d.isVisible());
        });
        QVERIFY(!chosen);
        QCOMPARE(describe(choice), QString("|0|0|0|-1|"));
        QVERIFY(!desk.feedback.contorVisible());
    }

    // "sc " (trailing space included) is matched against the position holder, so only GEORGESCU
    // RADU of "SC AGRO SRL" is kept. Nr "1" matches the number whole, keeping NR1 '1' and NR3 '1'
    // but not POPESCU at '12'. CNP "270" is a prefix of POPESCU MARIA's CNP only.
    void otherFilterFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("holder of the position") << "NumeG"
                                                << "sc " << QStringList{"GEORGESCU RADU"};
        QTest::newRow("street prefix") << "Strada"
                                       << "ga" << QStringList{"POPA ANA", "POPA DAN"};
        QTest::newRow("whole number") << "Nr"
                                      << "1" << QStringList{"GEORGESCU RADU", "POPA ANA", "POPA DAN"};
        QTest::newRow("CNP prefix") << "CNP"
                                    << "270" << QStringList{"POPESCU MARIA"};
    }
    void otherFilterFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        SearchDesk desk;
        PersonChoice choice;
        desk.search(&choice, [&](TOmFind& d) {
            auto* field = d.findChild<QLineEdit*>(name);
            QTest::keyClicks(field, typed);
            QCOMPARE(desk.names(), expected);
            // Clearing the field shows that emptying a filter brings back the full living list.
            field->clear();
            QCOMPARE(desk.names(), Living);
        });
    }

    void checkBoxes_data()
    {
        QTest::addColumn<bool>("onlyHeads");
        QTest::addColumn<bool>("withDeceased");
        QTest::addColumn<QStringList>("expected");
        QStringList everyone = Living;
        everyone.append("POPESCU VASILE");
        QTest::newRow("the living") << false << false << Living;
        QTest::newRow("only heads") << true << false << Heads;
        QTest::newRow("with the deceased") << false << true << everyone;
        // Both boxes together give the same rows as DoarCapi alone, because the only deceased
        // member has cod 3 and is no head.
        QTest::newRow("heads, deceased or not") << true << true << Heads;
    }
    void checkBoxes()
    {
        QFETCH(bool, onlyHeads);
        QFETCH(bool, withDeceased);
        QFETCH(QStringList, expected);
        SearchDesk desk;
        PersonChoice choice;
        desk.search(&choice, [&](TOmFind&) {
            // POPESCU ION is a living head, so he is in every expected list, which lets the row
            // stay selected through each re-filter.
            desk.selectName("POPESCU ION");
            if (onlyHeads) {
                desk.child<QCheckBox>("DoarCapi")->click();
            }
            if (withDeceased) {
                desk.child<QCheckBox>("SiDecedati")->click();
            }
            QCOMPARE(desk.names(), expected);
            QCOMPARE(desk.counter(), QString::number(expected.size()));
            // the person selected stays selected
            QCOMPARE(desk.selectedName(), QString("POPESCU ION"));
        });
    }

    void domicileFilterAndEnterChooses()
    {
        SearchDesk desk;
        PersonChoice choice;
        const bool chosen = desk.search(&choice, [&](TOmFind&) {
            auto* locDom = desk.child<QComboBox>("LocDom");
            QStringList items;
            for (int i = 0; i < locDom->count(); ++i) {
                items << locDom->itemText(i);
            }
            // Index 0 is the " * indiferent *" entry, followed by the localities in alphabetical
            // order.
            QCOMPARE(items, QStringList({" * indiferent *", "BUCURESTI", "CLUJ", "SAT", "VALE"}));
            QCOMPARE(locDom->currentIndex(), 0);
            locDom->setCurrentIndex(items.indexOf("BUCURESTI"));
            QCOMPARE(desk.names(), QStringList{"IONESCU VASILE"});
            locDom->setFocus();
            // With IONESCU the only row, Return in the combo chooses him: volume 2 is type 1... of
            // SAT type 2, volume 1, position 1, IDID 20.
            QTest::keyClick(locDom, Qt::Key_Return);
        });
        QVERIFY(chosen);
        QCOMPARE(describe(choice), QString("SAT|2|1|1|20|IONESCU VASILE"));
    }

    void aColumnTitleOrdersTheList()
    {
        SearchDesk desk;
        PersonChoice choice;
        desk.search(&choice, [&](TOmFind& d) {
            desk.selectName("POPESCU MARIA");
            QHeaderView* titles = d.grid()->horizontalHeader();
            QCOMPARE(d.grid()->model()->headerData(PersonsModel::Poz, Qt::Horizontal).toString(),
                     QString("Pozitia"));
            // The click lands in the middle of the Poz section, in the header's own viewport
            // coordinates.
            const int x = titles->sectionViewportPosition(PersonsModel::Poz) +
                          titles->sectionSize(PersonsModel::Poz) / 2;
            QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, QPoint(x, titles->height() / 2));
            // After the click, rows are ordered by position: 1, 2, 3, 3, 7, 7, 9. Within position
            // 3, POPA DAN (row 1) comes before POPA ANA (row 2), so within one position the order
            // is not by name.
            QCOMPARE(desk.names(), QStringList({"IONESCU VASILE", "GEORGESCU RADU", "POPA DAN", "POPA ANA",
                                                "POPESCU ION", "POPESCU MARIA", "MARIN ILIE"}));
            QCOMPARE(desk.selectedName(), QString("POPESCU MARIA"));
            QCOMPARE(titles->sortIndicatorSection(), int(PersonsModel::Poz));
        });
        // the next search starts ordered by name again
        desk.search(&choice, [&](TOmFind&) { QCOMPARE(desk.names(), Living); });
    }

    void choosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Am ales") << "button";
        QTest::newRow("double click") << "double click";
        QTest::newRow("Enter in the list") << "Enter";
    }
    void choosing()
    {
        QFETCH(QString, how);
        SearchDesk desk;
        PersonChoice choice;
        const bool chosen = desk.search(&choice, [&](TOmFind& d) {
            desk.selectName("POPESCU MARIA");
            QTableView* grid = d.grid();
            if (how == "button") {
                desk.button("&Am ales")->click();
            } else if (how == "double click") {
                // a click, then the second press
                const QPoint at = grid->visualRect(grid->currentIndex()).center();
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
            } else {
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Return);
            }
            // Each of the three ways closes the dialog itself, so search() never needs to press
            // "&Inchide".
            QVERIFY(!d.isVisible());
        });
        QVERIFY(chosen);
        // POPESCU MARIA belongs to IDID 10, which is position 7 of volume 1 of type 1 in SAT.
        QCOMPARE(describe(choice), QString("SAT|1|1|7|10|POPESCU MARIA"));
    }

    void anEmptyListChoosesNothing()
    {
        SearchDesk desk;
        PersonChoice choice;
        const bool chosen = desk.search(&choice, [&](TOmFind& d) {
            // No name starts with "NIMENI", so the counter drops to 0.
            QTest::keyClicks(desk.child<QLineEdit>("NumeP"), "NIMENI");
            QCOMPARE(desk.counter(), QString("0"));
            desk.button("&Am ales")->click();
            // On an empty list "&Am ales" only shows a balloon and leaves the dialog open;
            // search() then closes it, and FindPerson returns false.
            QVERIFY(d.isVisible());
        });
        QVERIFY(!chosen);
        QCOMPARE(desk.shown(), QStringList{"balloon|Nu ati ales nimic!"});
    }

    void filtersStayForTheNextSearch()
    {
        SearchDesk desk;
        PersonChoice choice;
        desk.search(&choice, [&](TOmFind&) {
            QTest::keyClicks(desk.child<QLineEdit>("NumeP"), "POP");
            desk.child<QCheckBox>("SiDecedati")->click();
            // Index 3 is SAT in the LocDom list checked in domicileFilterAndEnterChooses. The next
            // search expects index 0 again, so only the name text and the check boxes carry over.
            desk.child<QComboBox>("LocDom")->setCurrentIndex(3);
        });
        desk.search(&choice, [&](TOmFind&) {
            QCOMPARE(desk.child<QLineEdit>("NumeP")->text(), QString("POP"));
            QVERIFY(desk.child<QCheckBox>("SiDecedati")->isChecked());
            QCOMPARE(desk.child<QComboBox>("LocDom")->currentIndex(), 0);
            QCOMPARE(desk.names(),
                     QStringList({"POPA ANA", "POPA DAN", "POPESCU ION", "POPESCU MARIA", "POPESCU VASILE"}));
        });
        // the parcel dialogs look among the heads, the deceased too
        desk.exec("UPDATE CAP1 SET DECEDAT = 'DA' WHERE IDID = 11 AND RAND = 1");
        // The box is cleared on the dialog between searches, so the ticks seen next can only come
        // from BothTicked. With NumeP still "POP", only POPA DAN, now deceased, and POPESCU ION
        // remain as heads.
        desk.child<QCheckBox>("SiDecedati")->setChecked(false);
        desk.search(
            &choice,
            [&](TOmFind&) {
                QVERIFY(desk.child<QCheckBox>("DoarCapi")->isChecked());
                QVERIFY(desk.child<QCheckBox>("SiDecedati")->isChecked());
                QCOMPARE(desk.names(), QStringList({"POPA DAN", "POPESCU ION"}));
            },
            TOmFind::Boxes::BothTicked);
    }

    void aFailedLoadTellsAndShowsNothing()
    {
        SearchDesk desk;
        // Without IDENTIFICARE the load fails, so FindPerson must return false without ever
        // showing the dialog.
        QVERIFY(desk.db.dropTable("IDENTIFICARE"));
        bool opened = false;
        PersonChoice choice;
        const bool chosen = desk.search(&choice, [&](TOmFind&) { opened = true; });
        QVERIFY(!chosen);
        QVERIFY(!opened);
        // The message names the error file in the program folder and uses '\r' as its line break;
        // the file itself must exist afterwards.
        const QString errorFile = QDir(desk.state.folders.programDir).filePath("ZavokError.txt");
        QCOMPARE(desk.shown(),
                 QStringList{"Cautare om|Nu aveti oameni in anul selectat!\rVerificati " + errorFile + " !"});
        QVERIFY(QFile::exists(errorFile));
        QVERIFY(!desk.feedback.contorVisible());
    }
};

ZAVOK_TEST(PersonSearchDialogTest)
#include "person_search_ui_test.moc"
