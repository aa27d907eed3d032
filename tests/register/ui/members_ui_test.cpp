/*
 * Drives the members page and its modal member dialog through real widgets and key and mouse
 * events, as a clerk would, then checks the CAP1 and IDENTIFICARE rows, the change log and the
 * fake host's counters. MembersDesk builds each scenario. It seeds one volume, two households and
 * their members into the fixture database, then loads household 10 into the shown page before any
 * test body runs. Work inside the dialog goes through inDialog. It arms a zero-interval timer
 * before the modal dialog opens, so the test's steps run inside the dialog's own event loop.
 * Replies to the page's questions are queued on the shared feedback object beforehand, and
 * desk.shown() is compared with the messages and balloons that appeared, as "title|text" or
 * "balloon|text" lines.
 */
#include "../register_fixture.h"
#include "clerk_keys.h"
#include "register/ui/birth_date_edit.h"
#include "register/ui/cnp_edit.h"
#include "register/ui/member_dialog.h"
#include "register/ui/members_page.h"
#include "register/ui/position_record.h"
#include "register_ui_fixture.h"
#include "sheets/xlsx_workbook.h"
#include "store/change_log.h"
#include "test_registry.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

using common::ResultDa;
using common::ResultNu;
using reg::ui::BirthDateEdit;
using reg::ui::TCNPEdit;
using reg::ui::TOmAdd;

namespace {

// IDID of the household the page shows, at position 5. Its members fill rows 1 up to the count
// given to MembersDesk.
constexpr qint64 Household = 10;
// IDID of the other household, at position 6. Tests count its two rows to see that work on
// household 10 left them alone.
constexpr qint64 Neighbour = 20;
// Built by the fixture from twelve digits plus a control digit, and stored for Vasile in household
// 20, so adding it again in household 10 raises the duplicate-CNP question that names him.
const QString VasileCnp = fixture::cnpWithControl("500101040001");

// Volume 1 of SAT, type 1: household 10 at position 5 with a head born in
// 1980, his wife and children; household 20 at position 6 with a head and a
// son. The page shows household 10.
struct MembersDesk : fixture::RegisterDesk
{
    // The tests compare this host's memoRefreshes and requeries counters to tell a plain member
    // change from one that rereads the positions list.
    fixture::FakeHost host{*this};
    // Shares the desk's feedback, so answers queued there reply to the dialog's questions and its
    // balloons show up in desk.shown().
    TOmAdd dialog{feedback};
    // Declared after host and dialog because members are built in declaration order, and the page
    // is built from both of them.
    reg::ui::MembersPage page{host, dialog};

    // members is the number of rows in household 10. Row 1 is the head, row 2 the wife and later
    // rows children named from the list below. With 5, Eva becomes row 5. The list holds four
    // names, so members must lie between 1 and 5.
    explicit MembersDesk(int members = 4)
    {
        // The locality, type, volume and position seeded here are the values the log lines later
        // quote, as in "loc.SAT TIP 1 vol.1 poz.5".
        exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
             "VALUES (1, 'SAT', 1, '', 1, 100, 1)");
        // The household's name and CNP1 are its head's. The new-head tests expect both fields to
        // be rewritten.
        exec("INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, ROL, PAG, ANULAT, NUME1, CNP1) "
             "VALUES (10, 1, 5, '0', 0, 'NU', 'POPESCU G. Ion', '1800101221144')");
        exec("INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, ROL, PAG, ANULAT, NUME1) "
             "VALUES (20, 1, 6, '0', 0, 'NU', 'IONESCU Gheorghe')");
        // The head is the only seeded member with a birth date, so the grid shows "01.01.1980" for
        // him and "-" for everyone else.
        addMember(Household, 1, "POPESCU", "G", "Ion", "1", "cap de gospodarie", "1800101221144",
                  QDate(1980, 1, 1));
        const QStringList family{"Maria", "Dan", "Ana", "Eva"};
        for (int row = 2; row <= members; ++row) {
            // Row 2 is the wife with COD 2; every later row is a child with COD 3.
            const bool wife = row == 2;
            addMember(Household, row, "POPESCU", "", family.at(row - 2), wife ? "2" : "3",
                      wife ? "sot/sotie" : "fiu/fiica");
        }
        addMember(Neighbour, 1, "IONESCU", "", "Gheorghe", "1", "cap de gospodarie");
        // Vasile carries the shared CNP that the duplicate question is checked against.
        addMember(Neighbour, 2, "IONESCU", "", "Vasile", "3", "fiu/fiica", VasileCnp);
        // The host must show the position first, because the page is loaded from
        // host.currentPosition().
        host.showPosition(Household);
        page.loadPosition(host.currentPosition());
        page.resize(900, 480);
        // Showing the page and waiting for it to be exposed lets clicks, visibility checks and
        // focus checks act on real windows.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        // The database's last error becomes the failure message, so a bad seed statement says why
        // it failed.
        QVERIFY2(db.exec(sql, values), qPrintable(db.lastError()));
    }

    void addMember(qint64 idid, int row, const QString& surname, const QString& initial, const QString& given,
                   const QString& cod, const QString& kinship, const QString& cnp = {},
                   const QDate& born = {})
    {
        // Every row is stored for the desk's current year, living ("NU") and with CODSEX 1. The
        // CNP and birth date keep their defaults when not given.
        exec("INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, INIT, PRENUME, CNP, CODSEX, COD, DENUM, "
             "DATAN) VALUES (?, ?, ?, 'NU', ?, ?, ?, ?, '1', ?, ?, ?)",
             {idid, year, row, surname, initial, given, cnp, cod, kinship, born});
    }

    // "RAND|NUME|PRENUME|COD" of a household's members in the year.
    QStringList members(qint64 idid = Household)
    {
        // Ordered by RAND, so a comparison checks the renumbering as well as the content.
        return fixture::rows(
            db, "SELECT RAND, NUME, PRENUME, COD FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND",
            {idid, year});
    }

    QStringList history()
    {
        QList<store::LogLine> lines;
        // Keeps only each log line's action text, in the order ReadLog returns them.
        store::ReadLog(db, &lines);
        QStringList actions;
        for (const store::LogLine& line : lines) {
            actions << line.action;
        }
        return actions;
    }

    // The page's list as shown, one "cell|cell|..." line a row.
    QStringList grid() const
    {
        // Reads the view's model with the default display role, so the lines hold the texts as
        // shown, such as "-" for a missing birth date.
        const QAbstractItemModel* model = page.grid()->model();
        QStringList lines;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column) {
                cells << model->index(row, column).data().toString();
            }
            lines << cells.join('|');
        }
        return lines;
    }

    // rand is the member's 1-based row, while view rows start at 0: select(3) selects view row 2.
    // This matches only while the grid lists members in RAND order with no gaps, as it does for
    // the seeded rows.
    void select(int rand) { page.grid()->selectRow(rand - 1); }

    QPushButton* button(const QString& text) const
    {
        // Matches the full text, mnemonic ampersand included, and returns nullptr if no button
        // matches; callers click the result straight away.
        for (QPushButton* b : page.findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }

    // Runs `open`, which shows the member dialog modally, and `act` inside
    // the dialog once it shows. A dialog left open by `act` is closed; the
    // result says whether it was left open.
    bool inDialog(const std::function<void()>& open, const std::function<void(TOmAdd&)>& act)
    {
        // shown records that act ran at all; leftOpen records whether the dialog was still visible
        // once act finished.
        bool shown = false;
        bool leftOpen = false;
        QTimer timer;
        // A zero-interval timer fires on every pass of the event loop. Until the modal dialog is
        // visible the slot returns and the timer keeps polling, so act runs inside the dialog's
        // own loop.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!dialog.isVisible()) {
                return;
            }
            // Stopping before act keeps act from running twice if it spins the event loop itself,
            // for example through queued questions.
            timer.stop();
            shown = true;
            act(dialog);
            // Read straight after act, before the reject below hides the dialog.
            leftOpen = dialog.isVisible();
            if (leftOpen) {
                // Closing a dialog that act left open ends its modal loop, so open() returns and
                // the test goes on.
                dialog.reject();
            }
        });
        // Started before open() because open() blocks in the dialog's modal loop until the dialog
        // closes.
        timer.start(0);
        open();
        // The lambda holds QVERIFY2, whose failure path is a plain return that a bool function
        // cannot contain. A failure is recorded, and leftOpen is still returned.
        [&] { QVERIFY2(shown, "the member dialog did not open"); }();
        return leftOpen;
    }
};

template <class T> T* field(QWidget& dialog, const char* name)
{
    // Looks the control up by object name; a missing one fails the test and yields nullptr.
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    [&] { QVERIFY2(found, name); }();
    return found;
}

void retype(QLineEdit* edit, const QString& text)
{
    // Selecting all and pressing Delete clears the field through key events, so the new text is
    // typed, not set, and the field's handlers see it as typing.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void choose(QComboBox* list, const QString& text)
{
    // findText matches the whole text exactly and case-sensitively by default. A missing entry
    // fails and returns before the index changes.
    const int at = list->findText(text);
    QVERIFY2(at >= 0, qPrintable(text));
    list->setCurrentIndex(at);
}

void memoreaza(TOmAdd& d)
{
    // Clicks the save button by its mnemonic text, as the clerk's mouse would.
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String("&Memoreaza")) {
            b->click();
            return;
        }
    }
    QFAIL("no &Memoreaza");
}

// A double click as the mouse makes it: a click, then the second press.
void doubleClick(QTableView* grid, int row)
{
    // Aims at the center of column 1, the name cell, of view row `row`, which starts at 0: row 3
    // is RAND 4.
    const QPoint at = grid->visualRect(grid->model()->index(row, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The widget that takes the focus for a control.
QWidget* focusOf(QWidget* control)
{
    // Controls with a focus proxy hand the focus on to it, so focus comparisons must use the
    // proxy, not the control.
    return control->focusProxy() ? control->focusProxy() : control;
}

} // namespace

// Page 3 and the member dialog, driven as the clerk drives them.
class MembersPageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Checks the column titles and each cell as displayed, including the dotted date, "-" for no
    // date and the name built from surname, initial and given name.
    void listsTheMembersOfTheYear()
    {
        MembersDesk desk;
        QTableView* grid = desk.page.grid();
        QStringList titles;
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            titles << grid->model()->headerData(column, Qt::Horizontal).toString();
        }
        QCOMPARE(titles, QStringList({"Rand", "Nume si prenume", "CNP", "Cod sex", "Denumire", "Cod",
                                      "Data nasterii", "Decedat"}));
        QCOMPARE(desk.grid(),
                 QStringList({"1|POPESCU G. Ion|1800101221144|1|cap de gospodarie|1|01.01.1980|NU",
                              "2|POPESCU Maria||1|sot/sotie|2|-|NU", "3|POPESCU Dan||1|fiu/fiica|3|-|NU",
                              "4|POPESCU Ana||1|fiu/fiica|3|-|NU"}));
        // After a load, the cursor starts on row 1.
        QCOMPARE(desk.page.currentRand(), 1);

        // Another year has its own members.
        desk.year = 2012;
        // The page reads CAP1 by ANUL, so a year with no rows leaves the grid empty.
        desk.page.loadPosition(desk.host.currentPosition());
        QVERIFY(desk.grid().isEmpty());
        desk.year = 2011;
        desk.page.loadPosition(desk.host.currentPosition());
        // closePage empties the list even after the members were loaded again.
        desk.page.closePage();
        QVERIFY(desk.grid().isEmpty());
    }

    void remarksFollowTheSelectedMember()
    {
        MembersDesk desk;
        // Only row 3 gets a remark. Reloading afterwards lets the page read it.
        desk.exec("UPDATE CAP1 SET MENTIUNI = 'plecat in Italia' WHERE IDID = 10 AND RAND = 3");
        desk.page.loadPosition(desk.host.currentPosition());
        auto* remarks = desk.page.findChild<QPlainTextEdit*>("Mentiuni");
        // The page's remarks box only shows the selected member's remark; editing happens in the
        // dialog.
        QVERIFY(remarks->isReadOnly());
        QCOMPARE(remarks->toPlainText(), QString());
        desk.select(3);
        QCOMPARE(remarks->toPlainText(), QString("plecat in Italia"));
        // Moving from a member with a remark to one without clears the box and leaves no stale
        // text.
        desk.select(4);
        QCOMPARE(remarks->toPlainText(), QString());
    }

    void addPutsTheMemberAtTheTypedRow()
    {
        MembersDesk desk;
        // The cursor stays on row 3 while the dialog proposes row 5, one past the four members,
        // and takes the surname from the member under the cursor.
        desk.select(3);
        const QString cnp = fixture::cnpWithControl("295031540001");
        const bool leftOpen =
            desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                          [&](TOmAdd& d) {
                              QCOMPARE(d.windowTitle(), QString("Componenta gospodariei"));
                              QCOMPARE(field<QLabel>(d, "Header")->text(), QString("Adaugare persoana"));
                              auto* nrRand = field<QLineEdit>(d, "NrRand");
                              QVERIFY(nrRand->isEnabled());
                              // NrRand is enabled for a new member and has the focus, so the clerk
                              // can type the row first.
                              QCOMPARE(nrRand->text(), QString("5"));
                              QCOMPARE(d.focusWidget(), nrRand);
                              // the surname of the member under the cursor, a spouse by default
                              QCOMPARE(field<QLineEdit>(d, "Nume")->text(), QString("POPESCU"));
                              // A new member defaults to "sot/sotie"; the test changes this later.
                              QCOMPARE(field<QComboBox>(d, "Denum")->currentText(), QString("sot/sotie"));
                              // Typing 2 inserts the new member at row 2, which pushes Maria, Dan
                              // and Ana down to rows 3 to 5.
                              retype(nrRand, "2");
                              // The double space and lower case are typed on purpose: the stored
                              // value is expected as "Elena Maria".
                              QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "elena  maria");
                              // Typing the CNP fills in the sex and the birth date; the test
                              // expects F and 15 March 1995 for this code.
                              QTest::keyClicks(field<TCNPEdit>(d, "CNP"), cnp);
                              // the CNP gives the sex and the birth date
                              QCOMPARE(field<QComboBox>(d, "Sex")->currentText(), QString("F"));
                              QCOMPARE(field<BirthDateEdit>(d, "DataN")->date(), QDate(1995, 3, 15));
                              // The expected rows show this relationship stored with COD 4.
                              choose(field<QComboBox>(d, "Denum"), "nepot/nepoata");
                              QTest::keyClicks(field<QPlainTextEdit>(d, "Mentiuni"), "locuieste la bunici");
                              memoreaza(d);
                          });
        QVERIFY(!leftOpen);
        QCOMPARE(desk.members(), QStringList({"1|POPESCU|Ion|1", "2|POPESCU|Elena Maria|4",
                                              "3|POPESCU|Maria|2", "4|POPESCU|Dan|3", "5|POPESCU|Ana|3"}));
        // The stored row keeps the CNP as typed, CODSEX 2 for F, the ISO date, living status and
        // the remark.
        QCOMPARE(fixture::rows(desk.db, "SELECT CNP, CODSEX, DENUM, DATAN, DECEDAT, MENTIUNI FROM CAP1 "
                                        "WHERE IDID = 10 AND RAND = 2"),
                 QStringList{cnp + "|2|nepot/nepoata|1995-03-15|NU|locuieste la bunici"});
        // The cursor and the remarks box follow the new member to its row 2.
        QCOMPARE(desk.page.currentRand(), 2);
        QCOMPARE(desk.page.findChild<QPlainTextEdit*>("Mentiuni")->toPlainText(),
                 QString("locuieste la bunici"));
        // Adding a member who is not the head refreshes the memo once and does not reread the
        // positions list.
        QCOMPARE(desk.host.memoRefreshes, 1);
        QCOMPARE(desk.host.requeries, 0);
        QCOMPARE(desk.history(),
                 QStringList{"Adaugare persoana POPESCU Elena Maria, loc.SAT TIP 1 vol.1 poz.5"});
        // The other household still has its two members.
        QCOMPARE(desk.members(Neighbour).size(), 2);
    }

    void modifyMovesTheMemberToItsNewRow()
    {
        // Five members, so Eva in row 5 shows that rows below the old place are left as they were.
        MembersDesk desk(5);
        const bool leftOpen =
            desk.inDialog([&] { doubleClick(desk.page.grid(), 3); },
                          [&](TOmAdd& d) {
                              QCOMPARE(field<QLabel>(d, "Header")->text(), QString("Modificare date"));
                              QCOMPARE(field<QLineEdit>(d, "Prenume")->text(), QString("Ana"));
                              // Ana moves from row 4 to row 2. The expected rows show Maria and
                              // Dan shifting down to 3 and 4 to fill the gap, while Eva stays at
                              // 5.
                              retype(field<QLineEdit>(d, "NrRand"), "2");
                              memoreaza(d);
                          });
        QVERIFY(!leftOpen);
        QCOMPARE(desk.members(), QStringList({"1|POPESCU|Ion|1", "2|POPESCU|Ana|3", "3|POPESCU|Maria|2",
                                              "4|POPESCU|Dan|3", "5|POPESCU|Eva|3"}));
        // The cursor follows Ana to her new row, and the grid, reloaded, shows her there.
        QCOMPARE(desk.page.currentRand(), 2);
        QCOMPARE(desk.grid().at(1).section('|', 1, 1), QString("POPESCU Ana"));
        QCOMPARE(desk.host.memoRefreshes, 1);
        QCOMPARE(desk.host.requeries, 0);
        QCOMPARE(desk.history(), QStringList{"Modifica persoana POPESCU Ana, loc.SAT TIP 1 vol.1 poz.5"});
    }

    void modifyShowsTheStoredValuesAndEnterMovesOn()
    {
        MembersDesk desk;
        // sex and date as stored, not as the CNP would give them
        desk.exec("UPDATE CAP1 SET CODSEX = '2', DATAN = '1979-05-05', DECEDAT = 'DA' WHERE IDID = 10 AND "
                  "RAND = 1");
        // The page is reloaded so it sees the stored values changed by the UPDATE.
        desk.page.loadPosition(desk.host.currentPosition());
        desk.select(1);
        const bool leftOpen = desk.inDialog(
            [&] { desk.button("Modi&fica persoana")->click(); },
            [&](TOmAdd& d) {
                // Row 1, the head's row, cannot be changed, so NrRand is disabled.
                QVERIFY(!field<QLineEdit>(d, "NrRand")->isEnabled());
                QCOMPARE(field<QLineEdit>(d, "NrRand")->text(), QString("1"));
                QCOMPARE(field<TCNPEdit>(d, "CNP")->text(), QString("1800101221144"));
                // Stored CODSEX 2 shows as F although the CNP is unchanged, so the dialog shows
                // what is stored and does not derive it from the CNP.
                QCOMPARE(field<QComboBox>(d, "Sex")->currentText(), QString("F"));
                QCOMPARE(field<BirthDateEdit>(d, "DataN")->date(), QDate(1979, 5, 5));
                QCOMPARE(field<QComboBox>(d, "Decedat")->currentText(), QString("DA"));
                QCOMPARE(field<QLineEdit>(d, "Init")->text(), QString("G"));
                // the row of the head cannot change: the surname has the focus
                QCOMPARE(d.focusWidget(), field<QLineEdit>(d, "Nume"));
                // The order in which Enter walks the fields, from the initial after the surname to
                // the remarks box.
                const char* order[] = {"Init",  "Prenume", "CNP",     "Sex",
                                       "DataN", "Denum",   "Decedat", "Mentiuni"};
                for (const char* next : order) {
                    // Each Return moves the focus to the next field without saving, so the dialog
                    // stays visible. This includes the Return in the remarks box, which moves on
                    // instead of adding a line.
                    QTest::keyClick(d.focusWidget(), Qt::Key_Return);
                    QCOMPARE(d.focusWidget(), focusOf(field<QWidget>(d, next)));
                    QVERIFY(d.isVisible());
                }
                // One more Return from the remarks box lands on the save button.
                QTest::keyClick(d.focusWidget(), Qt::Key_Return);
                QCOMPARE(qobject_cast<QPushButton*>(d.focusWidget())->text(), QString("&Memoreaza"));
                // Escape closes the dialog without saving, so nothing is logged and the memo is
                // not refreshed.
                QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
            });
        QVERIFY(!leftOpen);
        QVERIFY(desk.history().isEmpty());
        QCOMPARE(desk.host.memoRefreshes, 0);
    }

    // Each case deletes Maria in row 2. With Da, Dan and Ana move up to rows 2 and 3 and the
    // cursor goes to 1. With Nu, all four rows stay and the cursor stays on 2.
    void deleteAsksThenRenumbers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<int>("cursor");
        QTest::newRow("Da") << int(ResultDa)
                            << QStringList{"1|POPESCU|Ion|1", "2|POPESCU|Dan|3", "3|POPESCU|Ana|3"} << 1;
        QTest::newRow("Nu") << int(ResultNu)
                            << QStringList{"1|POPESCU|Ion|1", "2|POPESCU|Maria|2", "3|POPESCU|Dan|3",
                                           "4|POPESCU|Ana|3"}
                            << 2;
    }
    void deleteAsksThenRenumbers()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, members);
        QFETCH(int, cursor);
        MembersDesk desk;
        desk.select(2);
        // Queued before the click, because the confirmation is asked while the click is handled.
        desk.feedback.queueAnswers({answer});
        // The question names the member as surname plus given name, "POPESCU Maria".
        desk.button("St&erge persoana")->click();
        QCOMPARE(desk.shown(), QStringList{"Stergere persoana|Doriti sa stergeti pe POPESCU Maria?"});
        QCOMPARE(desk.members(), members);
        QCOMPARE(desk.grid().size(), members.size());
        QCOMPARE(desk.page.currentRand(), cursor);
        // Only a delete that went through refreshes the memo.
        QCOMPARE(desk.host.memoRefreshes, answer == ResultDa ? 1 : 0);
    }

    void theHeadCannotBeDeleted()
    {
        MembersDesk desk;
        desk.select(1);
        // Deleting the head is refused with an error of kind KindEroare and no question, so no
        // answer is queued.
        desk.button("St&erge persoana")->click();
        QCOMPARE(desk.shown(), QStringList{"Stergere persoana|Nu puteti sterge Capul de gospodarie!"});
        QCOMPARE(desk.feedback.shown().first().kind, int(common::KindEroare));
        QCOMPARE(desk.members().size(), 4);
    }

    // Two questions, each answered both ways: a second living "sot/sotie" next to Maria, and a CNP
    // already held by Vasile, whose household location the question quotes.
    void questionsKeepTheDialogOpenOnNu_data()
    {
        QTest::addColumn<QString>("kinship");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        const QString spouse = "Verificare persoana|Legile Romaniei nu permit mai multe sotii vii!!\r"
                               "Sunteti sigur ca e bine asa?";
        const QString duplicate =
            "Adaugare membru|CNP-ul deja exista loc.SAT TIP 1 Vol. 1 Poz. 6, IONESCU Vasile\r"
            "Continuam asa ?";
        // Empty CNP, so only the spouse question can be asked.
        QTest::newRow("second living spouse, Nu") << "sot/sotie"
                                                  << "" << int(ResultNu) << spouse;
        QTest::newRow("second living spouse, Da") << "sot/sotie"
                                                  << "" << int(ResultDa) << spouse;
        // The relationship is fiu/fiica, so only the duplicate-CNP question can be asked.
        QTest::newRow("CNP of another household, Nu")
            << "fiu/fiica" << VasileCnp << int(ResultNu) << duplicate;
        QTest::newRow("CNP of another household, Da")
            << "fiu/fiica" << VasileCnp << int(ResultDa) << duplicate;
    }
    void questionsKeepTheDialogOpenOnNu()
    {
        QFETCH(QString, kinship);
        QFETCH(QString, cnp);
        QFETCH(int, answer);
        QFETCH(QString, question);
        MembersDesk desk;
        const bool leftOpen = desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                                            [&](TOmAdd& d) {
                                                QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "Ioana");
                                                QTest::keyClicks(field<TCNPEdit>(d, "CNP"), cnp);
                                                choose(field<QComboBox>(d, "Denum"), kinship);
                                                // Queued just before saving, so the single question
                                                // gets this answer.
                                                desk.feedback.queueAnswers({answer});
                                                memoreaza(d);
                                            });
        QCOMPARE(desk.shown(), QStringList{question});
        // Nu keeps the dialog open for correction, while Da saves and closes it.
        QCOMPARE(leftOpen, answer == ResultNu);
        // Only Da stores the fifth member and writes its single log line.
        QCOMPARE(desk.members().size(), answer == ResultDa ? 5 : 4);
        QCOMPARE(desk.history().size(), answer == ResultDa ? 1 : 0);
    }

    void newHeadOfHousehold_data()
    {
        QTest::addColumn<bool>("headDeceased");
        QTest::newRow("while the head lives") << false;
        QTest::newRow("once the head died") << true;
    }
    // A second "cap de gospodarie" is refused while the head is alive. Once the head has died, the
    // new head replaces him.
    void newHeadOfHousehold()
    {
        QFETCH(bool, headDeceased);
        MembersDesk desk;
        if (headDeceased) {
            // The head is marked dead in the table only. The page is not reloaded here, so the
            // check happens against the stored rows when saving.
            desk.exec("UPDATE CAP1 SET DECEDAT = 'DA' WHERE IDID = 10 AND RAND = 1");
        }
        const QString cnp = fixture::cnpWithControl("175060740001");
        const bool leftOpen = desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                                            [&](TOmAdd& d) {
                                                QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "radu");
                                                QTest::keyClicks(field<TCNPEdit>(d, "CNP"), cnp);
                                                // Makes the new member a head, which is what the
                                                // check protects.
                                                choose(field<QComboBox>(d, "Denum"), "cap de gospodarie");
                                                memoreaza(d);
                                                if (!headDeceased) {
                                                    // When refused, the focus goes back to the
                                                    // relationship list that caused it.
                                                    QCOMPARE(d.focusWidget(), field<QComboBox>(d, "Denum"));
                                                }
                                            });
        QCOMPARE(leftOpen, !headDeceased);
        // Refused: the balloon is the only message, nothing is stored, and the positions list is
        // not reread.
        if (!headDeceased) {
            QCOMPARE(desk.shown(), QStringList{"balloon|Exista deja un cap de gospodarie in viata!"});
            QCOMPARE(desk.members().size(), 4);
            QCOMPARE(desk.host.requeries, 0);
            return;
        }
        QVERIFY(desk.shown().isEmpty());
        // The dead head stays in row 1 but his COD becomes 5 and his DENUM "neinrudit". Radu is
        // added as row 5 with COD 1.
        QCOMPARE(desk.members(), QStringList({"1|POPESCU|Ion|5", "2|POPESCU|Maria|2", "3|POPESCU|Dan|3",
                                              "4|POPESCU|Ana|3", "5|POPESCU|Radu|1"}));
        QCOMPARE(fixture::rows(desk.db, "SELECT DENUM FROM CAP1 WHERE IDID = 10 AND RAND = 1"),
                 QStringList{"neinrudit"});
        // The household record now names the new head and carries his CNP.
        QCOMPARE(fixture::rows(desk.db, "SELECT NUME1, CNP1 FROM IDENTIFICARE WHERE IDID = 10"),
                 QStringList{"POPESCU Radu|" + cnp});
        // the positions list was read again and shows the new head
        QCOMPARE(desk.host.requeries, 1);
        // The reread positions list gives the current position the new head's name in NUMEAF.
        QCOMPARE(desk.host.currentPosition()->text("NUMEAF"), QString("POPESCU Radu"));
        QCOMPARE(desk.page.currentRand(), 5);
        // Fields 4 and 5 of the grid line are the Denumire and Cod columns of Radu's row.
        QCOMPARE(desk.grid().at(4).section('|', 4, 5), QString("cap de gospodarie|1"));
    }

    // The head dies, a son takes his place; from then on the son is the head
    // the checks protect, and the former head is a member like the others.
    void replacingTheHeadOfHousehold()
    {
        MembersDesk desk;
        desk.select(1);
        // Marking the head dead through the dialog is enough for the next add to accept a new
        // head.
        QVERIFY(!desk.inDialog([&] { desk.button("Modi&fica persoana")->click(); },
                               [&](TOmAdd& d) {
                                   choose(field<QComboBox>(d, "Decedat"), "DA");
                                   memoreaza(d);
                               }));
        const QString cnp = fixture::cnpWithControl("175060740001");
        QVERIFY(!desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                               [&](TOmAdd& d) {
                                   QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "radu");
                                   QTest::keyClicks(field<TCNPEdit>(d, "CNP"), cnp);
                                   choose(field<QComboBox>(d, "Denum"), "cap de gospodarie");
                                   memoreaza(d);
                               }));
        // The same replacement result as adding a head after the head's death was stored directly.
        const QStringList replaced{"1|POPESCU|Ion|5", "2|POPESCU|Maria|2", "3|POPESCU|Dan|3",
                                   "4|POPESCU|Ana|3", "5|POPESCU|Radu|1"};
        QCOMPARE(desk.members(), replaced);
        QVERIFY(desk.shown().isEmpty());

        // a second head while Radu lives
        QVERIFY(desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                              [&](TOmAdd& d) {
                                  // The second attempt has no CNP, so only the living-head check
                                  // can refuse it.
                                  QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "vlad");
                                  choose(field<QComboBox>(d, "Denum"), "cap de gospodarie");
                                  memoreaza(d);
                              }));
        QCOMPARE(desk.shown(), QStringList{"balloon|Exista deja un cap de gospodarie in viata!"});
        // Cleared so the later checks see only their own messages.
        desk.feedback.clearShown();

        // a remark for the former head, in row 1
        desk.select(1);
        // Ion's relationship shows as "neinrudit", and saving a remark for him neither renumbers
        // anyone nor touches the household record.
        QVERIFY(!desk.inDialog([&] { desk.button("Modi&fica persoana")->click(); },
                               [&](TOmAdd& d) {
                                   QCOMPARE(field<QComboBox>(d, "Denum")->currentText(),
                                            QString("neinrudit"));
                                   QTest::keyClicks(field<QPlainTextEdit>(d, "Mentiuni"), "decedat in 2011");
                                   memoreaza(d);
                               }));
        QVERIFY(desk.shown().isEmpty());
        QCOMPARE(desk.members(), replaced);
        // Saving leaves DENUM as "neinrudit" and adds the remark.
        QCOMPARE(fixture::rows(desk.db, "SELECT DENUM, MENTIUNI FROM CAP1 WHERE IDID = 10 AND RAND = 1"),
                 QStringList{"neinrudit|decedat in 2011"});
        QCOMPARE(fixture::rows(desk.db, "SELECT NUME1, CNP1 FROM IDENTIFICARE WHERE IDID = 10"),
                 QStringList{"POPESCU Radu|" + cnp});

        // Radu cannot be deleted; the former head can
        desk.select(5);
        // Radu is now the protected head, so deleting him is refused.
        desk.button("St&erge persoana")->click();
        QCOMPARE(desk.shown(), QStringList{"Stergere persoana|Nu puteti sterge Capul de gospodarie!"});
        desk.feedback.clearShown();
        desk.select(1);
        // Ion is no longer head, so his deletion only asks for confirmation, answered Da.
        desk.feedback.queueAnswers({ResultDa});
        desk.button("St&erge persoana")->click();
        // Everyone below row 1 moves up one, and Radu keeps COD 1 as row 4.
        QCOMPARE(desk.members(), QStringList({"1|POPESCU|Maria|2", "2|POPESCU|Dan|3", "3|POPESCU|Ana|3",
                                              "4|POPESCU|Radu|1"}));
        // Deleting the former head leaves the household record on Radu.
        QCOMPARE(fixture::rows(desk.db, "SELECT NUME1 FROM IDENTIFICARE WHERE IDID = 10"),
                 QStringList{"POPESCU Radu"});
    }

    void wrongFieldsShowABalloonThere_data()
    {
        QTest::addColumn<QString>("name");  // the field changed
        QTest::addColumn<QString>("typed"); // what is typed into it
        QTest::addColumn<QString>("text");
        // Each case types one bad value into one field of an otherwise valid new member; the save
        // is refused with a balloon on that field.
        QTest::newRow("wrong control digit") << "CNP"
                                             << "1800101221145"
                                             << "CNP incorect!";
        QTest::newRow("twelve digits") << "CNP"
                                       << "180010122114"
                                       << "CNP incorect!";
        // A new member cannot be typed into row 1.
        QTest::newRow("row 1 from another row") << "NrRand"
                                                << "1"
                                                << "Nu puteti inlocui linia 1!";
        QTest::newRow("short surname") << "Nume"
                                       << "PO"
                                       << "Nume incorect!";
        // A date only partly typed is refused, while an empty date is accepted.
        QTest::newRow("half typed birth date") << "DataN"
                                               << "1503"
                                               << "Data nasterii e aiurea!";
    }
    void wrongFieldsShowABalloonThere()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        MembersDesk desk;
        const bool leftOpen = desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                                            [&](TOmAdd& d) {
                                                QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "Ioana");
                                                choose(field<QComboBox>(d, "Denum"), "fiu/fiica");
                                                // name is the control's object name; for a control
                                                // with a focus proxy, the text goes to the proxy.
                                                auto* control = d.findChild<QWidget*>(name);
                                                QVERIFY(control);
                                                retype(qobject_cast<QLineEdit*>(focusOf(control)), typed);
                                                memoreaza(d);
                                                // After the refusal the focus is on the field that
                                                // failed.
                                                QCOMPARE(d.focusWidget(), focusOf(control));
                                            });
        // The dialog stays open and nothing is stored.
        QVERIFY(leftOpen);
        QCOMPARE(desk.shown(), QStringList{"balloon|" + text});
        QCOMPARE(desk.members().size(), 4);
    }

    // An Enter that picks a relationship from the open list also moves on.
    void enterInTheOpenListMovesOn()
    {
        MembersDesk desk;
        // The dialog's default relationship is "sot/sotie", so one Down in the open list reaches
        // "fiu/fiica".
        desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                      [&](TOmAdd& d) {
                          auto* denum = field<QComboBox>(d, "Denum");
                          denum->setFocus();
                          // F4 opens the combo box's list; its view must be visible before the
                          // keys pick an entry.
                          fixture::press(Qt::Key_F4);
                          QVERIFY(denum->view()->isVisible());
                          fixture::press(Qt::Key_Down);
                          // This Return both picks the entry and closes the list, and also moves
                          // the focus on to Decedat.
                          fixture::press(Qt::Key_Return);
                          QCOMPARE(denum->currentText(), QString("fiu/fiica"));
                          QVERIFY(!denum->view()->isVisible());
                          QCOMPARE(fixture::focusedField(), QString("Decedat"));
                          // A typed newline from Decedat moves on to the remarks box.
                          fixture::typeKeys("\n");
                          QCOMPARE(fixture::focusedField(), QString("Mentiuni"));
                      });
    }

    // A refusal's balloon stays up however "&Memoreaza" was pressed, though
    // the focus goes to the field.
    void refusalsKeepTheirBalloon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mouse");
        // Each refusal runs twice, once pressing the button with the mouse and once with its Alt+M
        // mnemonic.
        for (const bool mouse : {true, false}) {
            const char* how = mouse ? ", clicked" : ", Alt+M";
            // Emptying the given names after typing "Ioana" is refused.
            QTest::addRow("no given names%s", how) << "Prenume"
                                                   << ""
                                                   << "Prenume incorect!" << mouse;
            QTest::addRow("half typed birth date%s", how) << "DataN"
                                                          << "1205"
                                                          << "Data nasterii e aiurea!" << mouse;
        }
    }
    void refusalsKeepTheirBalloon()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, mouse);
        MembersDesk desk;
        const bool leftOpen = desk.inDialog(
            [&] { desk.button("Adau&ga persoana")->click(); },
            [&](TOmAdd& d) {
                QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "Ioana");
                choose(field<QComboBox>(d, "Denum"), "fiu/fiica");
                auto* control = field<QWidget>(d, qPrintable(name));
                retype(qobject_cast<QLineEdit*>(focusOf(control)), typed);
                // The fixture presses the save button the chosen way, passing the feedback object
                // whose balloon is checked next.
                fixture::pressMemoreaza(&d, mouse ? fixture::Press::Mouse : fixture::Press::Keyboard,
                                        desk.feedback);
                // The focus goes to the failing field, yet the balloon stays up after the save was
                // pressed.
                QCOMPARE(d.focusWidget(), focusOf(control));
                fixture::checkBalloon(desk.feedback, control, text);
            });
        QVERIFY(leftOpen);
        // Rejecting the dialog afterwards hides the balloon.
        QVERIFY(!desk.feedback.balloon().isVisible());
        QCOMPARE(desk.members().size(), 4);
    }

    void cnpBoxShowsTheWholeCode()
    {
        MembersDesk desk;
        // Hands the CNP editor to the fixture's check that the whole code is visible in it.
        desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                      [&](TOmAdd& d) { fixture::checkWholeCnpShows(field<TCNPEdit>(d, "CNP")); });
    }

    void emptyBirthDateIsStoredEmptyAndShownAsDash()
    {
        MembersDesk desk;
        desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                      [&](TOmAdd& d) {
                          QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "Ioana");
                          choose(field<QComboBox>(d, "Denum"), "fiu/fiica");
                          // A new member starts with no valid birth date; saving without typing
                          // one is accepted.
                          QVERIFY(!field<BirthDateEdit>(d, "DataN")->date().isValid());
                          memoreaza(d);
                      });
        // The test expects fixture::rows to read the stored empty date back as "~", while the grid
        // shows "-".
        QCOMPARE(fixture::rows(desk.db, "SELECT DATAN FROM CAP1 WHERE IDID = 10 AND RAND = 5"),
                 QStringList{"~"});
        // The new member gets row 5, one past the four seeded members.
        QCOMPARE(desk.grid().at(4), QString("5|POPESCU Ioana||1|fiu/fiica|3|-|NU"));
    }

    void remarksStopAt240Characters()
    {
        MembersDesk desk;
        desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                      [&](TOmAdd& d) {
                          auto* remarks = field<QPlainTextEdit>(d, "Mentiuni");
                          // 230 a's followed by 20 b's: only 10 b's fit before the 240-character
                          // limit, 230 + 10 = 240.
                          QTest::keyClicks(remarks, QString(230, u'a'));
                          QTest::keyClicks(remarks, QString(20, u'b'));
                          QCOMPARE(remarks->toPlainText(), QString(230, u'a') + QString(10, u'b'));
                      });
    }

    void sqlCharactersAreStoredAsTyped()
    {
        MembersDesk desk;
        const bool leftOpen =
            desk.inDialog([&] { desk.button("Adau&ga persoana")->click(); },
                          [&](TOmAdd& d) {
                              // Retyped because the surname starts prefilled from the member under
                              // the cursor.
                              retype(field<QLineEdit>(d, "Nume"), "o'brien\"; drop table cap1; --");
                              QTest::keyClicks(field<QLineEdit>(d, "Init"), "\\");
                              QTest::keyClicks(field<QLineEdit>(d, "Prenume"), "ana'); DROP TABLE CAP1;--");
                              choose(field<QComboBox>(d, "Denum"), "alte rude");
                              // Quotes, backslashes and semicolons typed into every text field.
                              QTest::keyClicks(field<QPlainTextEdit>(d, "Mentiuni"),
                                               "x' OR '1'='1; \\ DROP TABLE LOG; \"q\"");
                              memoreaza(d);
                          });
        QVERIFY(!leftOpen);
        // The stored values show how each field is normalised. The surname is upper-cased and its
        // double quote becomes a single one. Each word of the given names is capitalised, so "DROP
        // TABLE" becomes "Drop Table". Double quotes in the remark turn into single ones. The
        // backslash initial is kept.
        QCOMPARE(fixture::rows(desk.db,
                               "SELECT NUME, INIT, PRENUME, MENTIUNI FROM CAP1 WHERE IDID = 10 AND RAND = 5"),
                 QStringList{"O'BRIEN'; DROP TABLE CAP1; --|\\|Ana'); Drop Table Cap1;--|"
                             "x' OR '1'='1; \\ DROP TABLE LOG; 'q'"});
        // The grid builds the name as surname, initial with a dot, then given names: "O'BRIEN...--
        // \. Ana'...".
        QCOMPARE(desk.grid().at(4).section('|', 1, 1),
                 QString("O'BRIEN'; DROP TABLE CAP1; -- \\. Ana'); Drop Table Cap1;--"));
        // The other household's rows and the single log line are still there after the save.
        QCOMPARE(desk.members(Neighbour).size(), 2);
        QCOMPARE(desk.history().size(), 1);
    }

    void readOnlyHidesThePersonCommands()
    {
        MembersDesk desk;
        // Read-only hides the three person commands and keeps printing.
        desk.page.applyReadOnly(true);
        QVERIFY(!desk.button("Adau&ga persoana")->isVisible());
        QVERIFY(!desk.button("Modi&fica persoana")->isVisible());
        QVERIFY(!desk.button("St&erge persoana")->isVisible());
        QVERIFY(desk.button("Tipareste")->isVisible());
        // nor does a double click change a member
        bool opened = false;
        QTimer guard;
        // Single-shot with a zero interval: if the double click opened a modal dialog, the timer
        // fires inside its loop once and closes it. Otherwise the timer does not get to run before
        // the check.
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        guard.start(0);
        // View row 1 is Maria, not the head, so a dialog here could not be refused because of the
        // head's row.
        doubleClick(desk.page.grid(), 1);
        QVERIFY(!opened);
        // Leaving read-only shows the commands again.
        desk.page.applyReadOnly(false);
        QVERIFY(desk.button("Adau&ga persoana")->isVisible());
    }

    void printWritesTheMembersWorkbook()
    {
        MembersDesk desk;
        desk.select(3);
        // Printing asks nothing, shows no message and opens one workbook in the program folder.
        desk.button("Tipareste")->click();
        QVERIFY(desk.shown().isEmpty());
        const QStringList opened = desk.opened();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().endsWith(".xlsx"));
        QCOMPARE(QFileInfo(opened.first()).absolutePath(),
                 QFileInfo(desk.state.folders.programDir).absoluteFilePath());
        // After printing, the cursor is back on row 1, though row 3 was selected.
        QCOMPARE(desk.page.currentRand(), 1);

        QString error;
        // The workbook is read back, and its first sheet is turned into "cell|cell" lines with
        // 1-based rows and columns, as the page's grid is.
        const auto book = sheets::openXlsx(opened.first(), &error);
        QVERIFY2(book, qPrintable(error));
        QStringList lines;
        for (int row = 1; row <= book->lastRow(1); ++row) {
            QStringList cells;
            for (int column = 1; column <= book->lastColumn(1); ++column) {
                cells << book->cell(1, row, column).toText();
            }
            lines << cells.join('|');
        }
        // The header lines keep their empty cells as empty fields. Only presence is checked, so
        // the order of rows and any other rows do not matter.
        for (const QString& line :
             {QString("|Localitatea|SAT||Volumul|1||"), QString("|Tip|1||Pozitia|5||"),
              QString("1|POPESCU G. Ion|1800101221144|1|cap de gospodarie|1|01.01.1980|NU"),
              QString("4|POPESCU Ana||1|fiu/fiica|3|-|NU")}) {
            // On failure, the message lists every line read, to show what the sheet held.
            QVERIFY2(lines.contains(line), qPrintable(line + " in\n" + lines.join('\n')));
        }
    }
};

ZAVOK_TEST(MembersPageTest)
#include "members_ui_test.moc"
