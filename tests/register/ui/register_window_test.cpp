/*
 * Tests the register window TEvidente through RegisterWindowDesk. Each test builds volumes and
 * positions with the desk helpers, opens the window, and drives it by clicking command buttons,
 * pressing keys or calling its accessors. A modal dialog is handled by arming onModal before the
 * action that opens it. Any questions the window asks take their answers, in order, from a queue
 * filled on the scripted feedback beforehand. Results are checked through the grid rows, combos,
 * header text, messages shown, LOG history and table snapshots. RegisterWindowTest covers mouse
 * and widget calls; RegisterKeysTest drives the same dialogs by keyboard, in a window made active
 * first.
 */
#include "clerk_keys.h"
#include "common/ui/feedback.h"
#include "register/ui/identification_dialog.h"
#include "register/ui/index_order_dialog.h"
#include "register/ui/member_dialog.h"
#include "register/ui/position_dialog.h"
#include "register/ui/volume_dialog.h"
#include "register_window_desk.h"
#include "sheets/xlsx_workbook.h"
#include "test_registry.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using common::ResultDa;
using common::ResultNu;
using fixture::child;
using fixture::onModal;
using fixture::RegisterWindowDesk;
using reg::ui::TModiROL;
using reg::ui::TVolAdd;

namespace {

// A page that counts how often it was loaded and for which household.
class CountingPage : public reg::ui::RegisterPage
{
public:
    // Stores the IDID of the position loaded, or 0 when the window passes none, so tests can tell
    // which household each page showed.
    void loadPosition(const reg::ui::PositionRecord* position) override
    {
        ++loads;
        shown = position ? position->idid() : 0;
    }
    void closePage() override { ++closes; }
    void applyReadOnly(bool readOnly) override { this->readOnly = readOnly; }
    int loads = 0;
    int closes = 0;
    qint64 shown = 0;
    bool readOnly = false;
};

// The editable combos have their text cleared before typing, so the typed text replaces whatever
// the dialog put there. The type is chosen with setCurrentText instead. Each line edit is cleared
// and then filled by key clicks, so the dialog's input rules apply as they would to typing; an
// empty string leaves a field empty.
void typeVolume(TVolAdd* dialog, const QString& locality, const QString& type, const QString& siruta,
                const QString& volume, const QString& positions, const QString& first)
{
    auto* localitC = child<QComboBox>(dialog, "LocalitC");
    localitC->setEditText(QString());
    QTest::keyClicks(localitC->lineEdit(), locality);
    child<QComboBox>(dialog, "TipRAC")->setCurrentText(type);
    auto* sirutaC = child<QComboBox>(dialog, "SirutaC");
    sirutaC->setEditText(QString());
    QTest::keyClicks(sirutaC->lineEdit(), siruta);
    for (const auto& [name, text] :
         {std::pair{"VolumE", volume}, {"NrFileE", positions}, {"PozStartE", first}}) {
        auto* edit = child<QLineEdit>(dialog, name);
        edit->clear();
        QTest::keyClicks(edit, text);
    }
}

} // namespace

// The register window: filters, list, header, pages, and the commands on
// volumes and positions driven through their dialogs.
class RegisterWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyRegisterOffersImportAndOpensEmpty()
    {
        RegisterWindowDesk desk;
        int offers = 0;
        // The import offer runs while the window prepares an empty register. Returning false lets
        // it open with no localities, a count of 0, page 1 shown and only chapter 1 enabled.
        desk.window.setPredecessorImport([&offers] {
            ++offers;
            return false;
        });
        desk.open();
        QCOMPARE(offers, 1);
        QCOMPARE(desk.window.localityCombo()->count(), 0);
        QCOMPARE(desk.window.shownCount(), QStringLiteral("0"));
        QVERIFY(desk.window.chapterButton(1)->isEnabled());
        for (int n = 2; n <= reg::ui::TEvidente::PageCount; ++n) {
            QVERIFY(!desk.window.chapterButton(n)->isEnabled());
        }
        QCOMPARE(desk.window.currentPage(), 1);

        // An import carried out: the window is not shown this time.
        RegisterWindowDesk imported;
        // An import reported as done makes prepare() return false, so the window is not shown.
        imported.window.setPredecessorImport([] { return true; });
        QVERIFY(!imported.window.prepare());
    }

    void cascadeListsNameAndAddress()
    {
        RegisterWindowDesk desk;
        // ARINI gets type 1 volume 1 and type 2 volumes 4 and 3, created in that order, and BRAZI
        // gets type 3 volume 7. ARINI is therefore the first locality shown and has two types.
        const qint64 a1 = desk.volume("ARINI", 1, 1, {1, 2});
        desk.volume("ARINI", 2, 4, {1});
        desk.volume("ARINI", 2, 3, {1, 2, 3});
        desk.volume("BRAZI", 3, 7, {5});
        desk.name(a1, 1, "POPESCU ION");
        QVERIFY(desk.db.exec(
            "UPDATE IDENTIFICARE SET STRADA1 = 'MORII', NR1 = '12' WHERE IDVOL = ? AND POZ = 1", {a1}));
        desk.open();
        QCOMPARE(desk.window.localityCombo()->currentText(), QStringLiteral("ARINI"));
        QCOMPARE(desk.window.typeCombo()->count(), 2);
        QCOMPARE(desk.listed(), (QStringList{"1|POPESCU ION", "2|"}));
        QCOMPARE(desk.window.grid()->model()->index(0, 3).data().toString(),
                 QStringLiteral("str.MORII nr.12"));
        // The header joins name, locality, type, volume and position with '|', followed by the
        // volume's size; here it is 10, the volume() default.
        QCOMPARE(desk.window.headerText(), QStringLiteral("POPESCU ION|ARINI|1|1|1  (10 pozitii )"));

        // The keyboard stays where it was through the cascade's progress.
        desk.window.typeCombo()->setFocus();
        desk.window.typeCombo()->setCurrentText("2");
        QCOMPARE(desk.window.focusWidget(), desk.window.typeCombo());
        // Volumes in numeric order, the first one listed.
        QCOMPARE(desk.window.volumeCombo()->itemText(0), QStringLiteral("3"));
        QCOMPARE(desk.window.shownCount(), QStringLiteral("3"));

        desk.window.localityCombo()->setCurrentText("BRAZI");
        // BRAZI has only type 3, so changing the locality also resets the type.
        QCOMPARE(desk.window.typeCombo()->currentText(), QStringLiteral("3"));
        QCOMPARE(desk.listed(), QStringList{"5|"});

        desk.window.SelectVolume("ARINI", 2, 4);
        QCOMPARE(desk.window.volumeCombo()->currentText(), QStringLiteral("4"));
        QCOMPARE(desk.listed(), QStringList{"1|"});
    }

    void cursorReloadsMemoAndPage()
    {
        RegisterWindowDesk desk;
        const qint64 idvol = desk.volume("ARINI", 1, 1, {1, 2});
        const qint64 first = desk.db.scalar("SELECT IDID FROM IDENTIFICARE WHERE POZ = 1").toLongLong();
        const qint64 second = desk.db.scalar("SELECT IDID FROM IDENTIFICARE WHERE POZ = 2").toLongLong();
        // The UPDATE relies on each position already having a CAP1 row for 2011. With INIT set,
        // the first line of the memo reads "POPESCU I. Ion".
        QVERIFY(
            desk.db.exec("UPDATE CAP1 SET NUME = 'POPESCU', INIT = 'I', PRENUME = 'Ion' WHERE IDID = ? AND "
                         "ANUL = 2011",
                         {first}));
        QVERIFY(desk.db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, PRENUME) VALUES (?, 2011, 2, "
                             "'POPESCU', 'Maria')",
                             {first}));
        Q_UNUSED(idvol);
        auto* identification = new CountingPage;
        auto* chapter = new CountingPage;
        // The pages are swapped in before open(), so the window loads the counting pages in slots
        // 2 and 7.
        desk.window.setPage(2, identification);
        desk.window.setPage(7, chapter);
        desk.open();
        QCOMPARE(desk.window.membersMemo()->toPlainText(),
                 QStringLiteral("1. POPESCU I. Ion\n2. POPESCU Maria"));

        desk.window.chapterButton(7)->click();
        QCOMPARE(desk.window.currentPage(), 7);
        QCOMPARE(chapter->shown, first);
        QTest::keyClick(desk.window.grid(), Qt::Key_Down);
        // Moving the cursor closes the page shown once and loads it with the second position. That
        // position's only member row is empty, so the memo reads "1.  ".
        QCOMPARE(chapter->shown, second);
        QCOMPARE(chapter->closes, 1);
        QCOMPARE(desk.window.membersMemo()->toPlainText(), QStringLiteral("1.  "));

        desk.window.chapterButton(2)->click();
        QCOMPARE(desk.window.currentPage(), 2);
        QCOMPARE(chapter->closes, 2);
        QTest::keyClick(desk.window.grid(), Qt::Key_Up);
        QCOMPARE(identification->shown, first);
        // The loads count stays at 2 after Up, so the chapter page, no longer shown, is not loaded
        // for the new cursor position.
        QCOMPARE(chapter->loads, 2);
    }

    void readOnlyHidesCommands()
    {
        RegisterWindowDesk desk;
        // Read-only mode is set before open(), because the buttons and pages take it when the
        // window opens.
        desk.state.readOnlyMode = true;
        auto* page = new CountingPage;
        desk.window.setPage(3, page);
        desk.volume("ARINI", 1, 1, {1});
        desk.open();
        for (const char* name : {"AddVolB", "ModiVolB", "DelVolB", "RenumB", "AdevB", "OpisB", "AddPozB",
                                 "ModiPozB", "DelPozB"}) {
            QVERIFY2(!desk.window.commandButton(name)->isVisible(), name);
        }
        QVERIFY(desk.window.commandButton("FindB")->isVisible());
        QVERIFY(page->readOnly);
        // Delete in the grid does nothing while the command is hidden.
        QTest::keyClick(desk.window.grid(), Qt::Key_Delete);
        // No message at all and the unchanged row count show the Delete key did nothing while the
        // delete command is hidden.
        QVERIFY(desk.feedback.shown().isEmpty());
        QCOMPARE(desk.listed().size(), 1);
    }

    void addVolumeThroughDialog()
    {
        RegisterWindowDesk desk;
        desk.volume("ARINI", 1, 1, {1});
        desk.open();

        // The same locality, type and number: refused, the dialog stays open.
        bool stayedOpen = false;
        onModal<TVolAdd>([&](TVolAdd* dialog) {
            // ARINI type 1 volume 1 already exists, so saving is refused with a balloon. onModal
            // then rejects the dialog it left open.
            typeVolume(dialog, "ARINI", "1", "1234", "1", "25", "1");
            child<QPushButton>(dialog, "MemoreazaB")->click();
            stayedOpen = dialog->isVisible();
        });
        desk.click("AddVolB");
        QVERIFY(stayedOpen);
        QCOMPARE(desk.shown(), QStringList{"balloon|Volumul exista deja !!"});
        // The messages are cleared so that the next comparison sees only the second command's
        // messages.
        desk.feedback.clearShown();

        // A first position above 1 asks; Da goes on. Enter moves field to
        // field and the locality is typed in capitals.
        desk.feedback.queueAnswers({ResultDa});
        onModal<TVolAdd>([&](TVolAdd* dialog) {
            typeVolume(dialog, "sat nou", "2", "5555", "3", "25", "");
            auto* first = child<QLineEdit>(dialog, "PozStartE");
            child<QLineEdit>(dialog, "NrFileE")->setFocus();
            // Return from NrFileE moves focus to PozStartE, where the 101 is typed.
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            QCOMPARE(dialog->focusWidget(), first);
            QTest::keyClicks(first, "101");
            child<QPushButton>(dialog, "MemoreazaB")->click();
        });
        desk.click("AddVolB");
        QCOMPARE(desk.shown(), (QStringList{"Memorare Volum|Dupa lege, volumul se numeroteaza incepand cu "
                                            "pozitia 001.\rContinuam asa cum ati ales?",
                                            "Adaugare volum|Volumul a fost adaugat cu succes!"}));
        QCOMPARE(desk.window.localityCombo()->currentText(), QStringLiteral("SAT NOU"));
        QCOMPARE(desk.window.typeCombo()->currentText(), QStringLiteral("2"));
        QCOMPARE(desk.window.volumeCombo()->currentText(), QStringLiteral("3"));
        // The window moves to the new volume, and the list shows it starting at position 101.
        // Chapter 5 becomes enabled now that a position is listed.
        QCOMPARE(desk.listed(), QStringList{"101|"});
        QVERIFY(desk.window.chapterButton(5)->isEnabled());
        QCOMPARE(desk.history().last(), QStringLiteral("Adaugare volum 3 tip 2 loc.SAT NOU, 25 pozitii."));
    }

    void modifyVolumeRenumbers()
    {
        RegisterWindowDesk desk;
        // Positions 1, 3 and 4 leave a gap that renumbering from first position 1 closes.
        const qint64 idvol = desk.volume("ARINI", 1, 1, {1, 3, 4});
        desk.open();
        onModal<TVolAdd>([&](TVolAdd* dialog) {
            QCOMPARE(child<QLineEdit>(dialog, "VolumE")->text(), QStringLiteral("1"));
            QVERIFY(child<QCheckBox>(dialog, "RenumC")->isVisible());
            auto* first = child<QLineEdit>(dialog, "PozStartE");
            first->clear();
            QTest::keyClicks(first, "1");
            child<QLineEdit>(dialog, "VolumE")->setText("2");
            child<QCheckBox>(dialog, "RenumC")->setChecked(true);
            child<QPushButton>(dialog, "MemoreazaB")->click();
        });
        desk.click("ModiVolB");
        QCOMPARE(desk.window.volumeCombo()->currentText(), QStringLiteral("2"));
        QCOMPARE(desk.listed(), (QStringList{"1|", "2|", "3|"}));
        // The same IDVOL now carries volume number 2, so the volume was changed in place.
        QCOMPARE(fixture::rows(desk.db, "SELECT VOLUM FROM VOLUME WHERE IDVOL = ?", {idvol}),
                 QStringList{"2"});
    }

    void addPositionAtOccupiedNumber()
    {
        RegisterWindowDesk desk;
        const qint64 idvol = desk.volume("ARINI", 1, 1, {1, 2, 3});
        desk.name(idvol, 2, "DOI");
        desk.open();
        desk.feedback.queueAnswers({ResultDa});
        onModal<TModiROL>([&](TModiROL* dialog) {
            // When adding, the locality cannot be changed, and focus starts on the position
            // number.
            QVERIFY(!child<QComboBox>(dialog, "LocalitC")->isEnabled());
            auto* position = child<QLineEdit>(dialog, "PozitiaE");
            QCOMPARE(dialog->focusWidget(), position);
            position->clear();
            QTest::keyClicks(position, "2");
            auto* rol = child<QLineEdit>(dialog, "ROLE");
            rol->clear();
            // The double quote is typed on purpose: it is stored as an apostrophe and the letters
            // in capitals, giving "R'1;'".
            QTest::keyClicks(rol, "r'1;\"");
            child<QPushButton>(dialog, "MemoreazaB")->click();
        });
        desk.click("AddPozB");
        QCOMPARE(desk.shown(),
                 QStringList{"Verificare pozitie|Pozitia 2 exista deja!\rDoriti sa inseram pozitia "
                             "in acel loc ?"});
        // With ResultDa to the question, the positions at 2 and above move up by one, so DOI goes
        // from 2 to 3 and the new position takes 2.
        QCOMPARE(desk.listed(), (QStringList{"1|", "2|", "3|DOI", "4|"}));
        // The cursor is on the new position, whose ROL is stored as typed,
        // in capitals and with the double quote made an apostrophe.
        QCOMPARE(desk.window.currentPosition()->text("ROL"), QStringLiteral("R'1;'"));
        QCOMPARE(desk.window.currentPosition()->position(), 2);
    }

    // Position and page are whole numbers of six digits at most.
    void positionAndPageTakeDigitsOnly()
    {
        RegisterWindowDesk desk;
        desk.volume("ARINI", 1, 1, {1});
        desk.open();
        onModal<TModiROL>([&](TModiROL* dialog) {
            for (const char* name : {"PozitiaE", "PagE"}) {
                auto* edit = child<QLineEdit>(dialog, name);
                // Selecting everything first makes the typed text replace the prefilled value.
                edit->selectAll();
                QTest::keyClicks(edit, "-1a2.3456789");
                // From "-1a2.3456789" the minus, the letter and the dot are refused, and digits
                // stop after six, leaving "123456".
                QCOMPARE(edit->text(), QStringLiteral("123456"));
            }
        });
        desk.click("AddPozB");
    }

    void movingTheOnlyPositionDeletesItsVolume()
    {
        RegisterWindowDesk desk;
        const qint64 from = desk.volume("ARINI", 1, 1, {1});
        desk.volume("ARINI", 1, 2, {1, 2});
        desk.name(from, 1, "MUTAT");
        desk.open();
        // Moves the only position of volume 1 to position 3 of volume 2.
        onModal<TModiROL>([&](TModiROL* dialog) {
            QCOMPARE(child<QComboBox>(dialog, "LocalitC")->currentText(), QStringLiteral("ARINI"));
            child<QComboBox>(dialog, "VolumC")->setCurrentText("2");
            child<QLineEdit>(dialog, "PozitiaE")->setText("3");
            child<QPushButton>(dialog, "MemoreazaB")->click();
        });
        // The first click selects the name cell of row 0, and the double click opens the position
        // dialog that the onModal above handles.
        const QPoint cell = desk.window.grid()->visualRect(desk.window.grid()->model()->index(0, 1)).center();
        QTest::mouseClick(desk.window.grid()->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(desk.window.grid()->viewport(), Qt::LeftButton, {}, cell);
        QCOMPARE(desk.window.volumeCombo()->currentText(), QStringLiteral("2"));
        QCOMPARE(desk.listed(), (QStringList{"1|", "2|", "3|MUTAT"}));
        QCOMPARE(desk.currentName(), QStringLiteral("MUTAT"));
        // Moving out its only position deletes the source volume, so one volume is left in the
        // combo.
        QCOMPARE(fixture::rows(desk.db, "SELECT COUNT(*) FROM VOLUME WHERE IDVOL = ?", {from}),
                 QStringList{"0"});
        QCOMPARE(desk.window.volumeCombo()->count(), 1);
    }

    void deletePosition_data()
    {
        QTest::addColumn<int>("renumber");
        QTest::addColumn<QStringList>("after");
        // Positions 1 to 4, with CINCI at 4, and position 2 deleted: ResultDa renumbers to 1, 2,
        // 3, while ResultNu keeps the gap as 1, 3, 4.
        QTest::newRow("renumbered") << int(ResultDa) << QStringList{"1|", "2|", "3|CINCI"};
        QTest::newRow("gap kept") << int(ResultNu) << QStringList{"1|", "3|", "4|CINCI"};
    }
    void deletePosition()
    {
        QFETCH(int, renumber);
        RegisterWindowDesk desk;
        const qint64 idvol = desk.volume("ARINI", 1, 1, {1, 2, 3, 4});
        desk.name(idvol, 4, "CINCI");
        desk.open();
        desk.window.grid()->setCurrentIndex(desk.window.grid()->model()->index(1, 0));
        // The first answer confirms the deletion, and the second is the reply to the renumbering
        // question.
        desk.feedback.queueAnswers({ResultDa, renumber});
        QTest::keyClick(desk.window.grid(), Qt::Key_Delete);
        QTEST(desk.listed(), "after");
        // The cursor went to the following position.
        QCOMPARE(desk.window.grid()->currentIndex().row(), 1);
        QCOMPARE(desk.history().last(), QStringLiteral("Stergere Pozitie 2 Vol.1 loc.ARINI"));
    }

    void deletingTheOnlyPositionDeletesTheVolume()
    {
        RegisterWindowDesk desk;
        desk.volume("ARINI", 1, 1, {1});
        desk.volume("BRAZI", 1, 1, {1});
        desk.open();
        // ResultNu to the second question keeps the volume, so its single position stays listed.
        desk.feedback.queueAnswers({ResultDa, ResultNu});
        desk.click("DelPozB");
        QCOMPARE(desk.listed().size(), 1);
        desk.feedback.clearShown();
        // Answering both volume questions with ResultDa deletes ARINI's only volume and with it
        // the locality, so BRAZI becomes the current one.
        desk.feedback.queueAnswers({ResultDa, ResultDa});
        desk.click("DelPozB");
        QCOMPARE(desk.shown(), (QStringList{"Stergere volum|Doriti sa stergeti Volumul 1 din ARINI ??",
                                            "Stergere volum|ATENTIE !\rIl stergem de tot de tot !!\rSigur "
                                            "continuam ?"}));
        QCOMPARE(desk.window.localityCombo()->count(), 1);
        QCOMPARE(desk.window.localityCombo()->currentText(), QStringLiteral("BRAZI"));
        QCOMPARE(desk.listed().size(), 1);
    }

    void failedDeleteLeavesRegisterUnchanged()
    {
        RegisterWindowDesk desk;
        desk.volume("ARINI", 1, 1, {1, 2});
        desk.open();
        const QStringList before = desk.snapshot();
        // A chapter table late in the cascade is damaged: the cascade fails
        // half way and everything it did is taken back.
        const QString cap9 = store::FindTableFile(desk.state.folders.dataDir, "CAP9");
        QFile file(cap9);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() - 40));
        file.close();
        desk.feedback.queueAnswers({ResultDa, ResultDa});
        desk.click("DelPozB");
        // Three messages: the two questions and the failure report.
        QCOMPARE(desk.feedback.shown().size(), 3);
        QCOMPARE(desk.feedback.shown().last().title, QStringLiteral("Stergere pozitie"));
        QVERIFY(desk.feedback.shown().last().text.contains("Datele au ramas cum erau."));
        QCOMPARE(desk.listed().size(), 2);
        QStringList after = desk.snapshot();
        // Only the tables listed before CAP9 in store::tableNames() are compared, since CAP9's own
        // file was damaged on purpose.
        QCOMPARE(after.mid(0, after.indexOf("CAP9")), before.mid(0, before.indexOf("CAP9")));
        QCOMPARE(fixture::rows(desk.db, "SELECT COUNT(*) FROM CAP1"), QStringList{"10"});
    }

    void renumberFromSelectedVolume()
    {
        RegisterWindowDesk desk;
        // Both volumes have size 3; volume 1 holds positions 1 and 3, volume 2 holds position 2.
        desk.volume("X", 1, 1, {1, 3}, 3);
        desk.volume("X", 1, 2, {2}, 3);
        desk.open();
        desk.feedback.queueAnswers({ResultDa});
        desk.click("RenumB");
        QCOMPARE(desk.shown(),
                 (QStringList{"Renumerotare|Doriti sa renumerotati localitatea X TIP 1\rincepand cu "
                              "volumul 1?",
                              "Renumerotare|Renumerotarea s-a facut cu bine!"}));
        // After renumbering, the three positions are listed as 1, 2, 3 with the cursor on the
        // last. Only one volume remains for X type 1.
        QCOMPARE(desk.listed(), (QStringList{"1|", "2|", "3|"}));
        QCOMPARE(desk.window.grid()->currentIndex().row(), 2);
        desk.window.SelectVolume("X", 1, 1);
        QCOMPARE(desk.window.volumeCombo()->count(), 1);
    }

    void emptyListCommandsPointAtTheGrid()
    {
        RegisterWindowDesk desk;
        desk.open();
        desk.click("ModiVolB");
        desk.click("DelVolB");
        desk.click("ModiPozB");
        desk.click("OpisB");
        desk.click("AddPozB");
        // Each command on an empty register shows its own balloon, in the order the commands were
        // clicked.
        QCOMPARE(desk.shown(),
                 (QStringList{"balloon|Nu aveti ce modifica!", "balloon|Nu aveti ce sterge!",
                              "balloon|Alegeti mai intai o pozitie!", "balloon|Nu aveti ce exporta!",
                              "balloon|Adaugati mai intai un volum!"}));
    }

    void volumeIndexInBothOrders_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::addColumn<QStringList>("rows");
        const QString longName = QString(50, QLatin1Char('Z'));
        // The by-name rows expect the 50-character name cut to its first 40 characters, and the
        // double quotes kept.
        QTest::newRow("by position") << false
                                     << QStringList{"1|POPESCU ION", "2|" + longName, "3|ANTON \"VASILE\""};
        QTest::newRow("by name") << true
                                 << QStringList{"3|ANTON \"VASILE\"", "1|POPESCU ION",
                                                "2|" + longName.left(40)};
    }
    void volumeIndexInBothOrders()
    {
        QFETCH(bool, byName);
        RegisterWindowDesk desk;
        const qint64 idvol = desk.volume("ARINI", 1, 1, {1, 2, 3});
        desk.name(idvol, 1, "POPESCU ION");
        desk.name(idvol, 2, QString(50, QLatin1Char('Z')));
        desk.name(idvol, 3, "ANTON \"VASILE\"");
        desk.open();
        // Row 1 is made current before the export so that the final check shows the cursor did not
        // move.
        desk.window.grid()->setCurrentIndex(desk.window.grid()->model()->index(1, 0));
        onModal<reg::ui::TOpisOrd>([byName](reg::ui::TOpisOrd* dialog) {
            (byName ? dialog->byName() : dialog->byPosition())->setChecked(true);
            child<QPushButton>(dialog, "AmAlesB")->click();
        });
        desk.click("OpisB");
        // The desk records each document the program opens; exactly one workbook must have been
        // written and opened.
        QCOMPARE(desk.opened().size(), 1);
        QString error;
        const auto book = sheets::openXlsx(desk.opened().first(), &error);
        QVERIFY2(book, qPrintable(error));
        QStringList listed;
        // Rows are 1-based and on sheet 1; only rows whose first cell is a number are counted, so
        // heading rows are skipped.
        for (int row = 1; row <= book->lastRow(1); ++row) {
            if (book->cell(1, row, 1).kind == sheets::CellValue::Number) {
                listed << book->cell(1, row, 1).toText() + "|" + book->cell(1, row, 2).toText();
            }
        }
        QTEST(listed, "rows");
        // The cursor stays where it was.
        QCOMPARE(desk.window.grid()->currentIndex().row(), 1);
    }

    // A council's register from nothing, through the windows alone: a
    // volume, a position, its head and a member.
    void registerFromNothing()
    {
        RegisterWindowDesk desk;
        desk.open();
        onModal<TVolAdd>([](TVolAdd* dialog) {
            // Volume 1 of ARINI, with 100 positions from 1, is created with just position 1
            // listed; position 2 is added next.
            typeVolume(dialog, "ARINI", "1", "1234", "1", "100", "1");
            fixture::buttonCaptioned(dialog, "&Memoreaza")->click();
        });
        desk.click("AddVolB");
        onModal<TModiROL>([](TModiROL* dialog) {
            auto* position = child<QLineEdit>(dialog, "PozitiaE");
            position->clear();
            QTest::keyClicks(position, "2");
            fixture::buttonCaptioned(dialog, "&Memoreaza")->click();
        });
        desk.click("AddPozB");
        QCOMPARE(desk.listed(), (QStringList{"1|", "2|"}));

        desk.window.chapterButton(2)->click();
        onModal<reg::ui::TModiIdentif>([](reg::ui::TModiIdentif* dialog) {
            // The name is typed in lower case and shows in the header as "POPA Ion": surname in
            // capitals, given name with a capital first letter.
            QTest::keyClicks(child<QLineEdit>(dialog, "Nume1"), "popa");
            QTest::keyClicks(child<QLineEdit>(dialog, "Prenume1"), "ion");
            fixture::buttonCaptioned(dialog, "&Memoreaza")->click();
        });
        fixture::buttonCaptioned(&desk.window, "M&odifica Datele")->click();
        QVERIFY2(desk.window.headerText().startsWith("POPA Ion|ARINI|1|1|2"),
                 qPrintable(desk.window.headerText()));
        QCOMPARE(desk.window.membersMemo()->toPlainText(), QStringLiteral("1. POPA Ion"));

        desk.window.chapterButton(3)->click();
        onModal<reg::ui::TOmAdd>([](reg::ui::TOmAdd* dialog) {
            auto* surname = child<QLineEdit>(dialog, "Nume");
            // The surname field is cleared first, so the typed text replaces anything it holds.
            surname->clear();
            QTest::keyClicks(surname, "popa");
            QTest::keyClicks(child<QLineEdit>(dialog, "Prenume"), "maria");
            fixture::buttonCaptioned(dialog, "&Memoreaza")->click();
        });
        fixture::buttonCaptioned(&desk.window, "Adau&ga persoana")->click();
        QCOMPARE(desk.window.membersMemo()->toPlainText(), QStringLiteral("1. POPA Ion\n2. POPA Maria"));
        desk.window.chapterButton(1)->click();
        QCOMPARE(desk.listed(), (QStringList{"1|", "2|POPA Ion"}));
        QCOMPARE(desk.currentName(), QStringLiteral("POPA Ion"));
        QVERIFY(desk.shown().contains("Adaugare volum|Volumul a fost adaugat cu succes!"));
    }

    void personSearchSelectsTheHousehold()
    {
        RegisterWindowDesk desk;
        desk.volume("ARINI", 1, 1, {1});
        const qint64 idvol = desk.volume("BRAZI", 2, 5, {1, 2, 3});
        desk.name(idvol, 3, "GASIT");
        // The injected search stands in for the dialog and picks BRAZI type 2 volume 5 position 3.
        // The window must then select that volume and position, and FindB stays enabled
        // afterwards.
        desk.window.setPersonSearch([](reg::PersonChoice* choice) {
            choice->locality = "BRAZI";
            choice->type = 2;
            choice->volume = 5;
            choice->position = 3;
            return true;
        });
        desk.open();
        desk.click("FindB");
        QCOMPARE(desk.currentName(), QStringLiteral("GASIT"));
        QVERIFY(desk.window.commandButton("FindB")->isEnabled());
    }
};

// The register window and its volume and position dialogs under the
// clerk's keyboard.
class RegisterKeysTest : public QObject
{
    Q_OBJECT

    // Two localities with a volume each, ARINI coded 1111 and BRAZI 2222.
    static void twoLocalities(RegisterWindowDesk& desk)
    {
        desk.volume("ARINI", 1, 1, {1, 2});
        desk.volume("BRAZI", 1, 1, {1});
        // The SIRUTA codes are set directly so that each locality offered in the dialog has its
        // own code to take.
        QVERIFY(desk.db.exec("UPDATE VOLUME SET SIRUTA = '1111' WHERE LOCALIT = 'ARINI'"));
        QVERIFY(desk.db.exec("UPDATE VOLUME SET SIRUTA = '2222' WHERE LOCALIT = 'BRAZI'"));
    }

    // The window opened and the keyboard in it, as the clerk finds it.
    static void openActive(RegisterWindowDesk& desk)
    {
        desk.open();
        // The window must be active before any key presses, because they go to the focused widget.
        // QTRY_COMPARE keeps polling until the active window matches.
        QVERIFY(QTest::qWaitForWindowActive(&desk.window));
        QTRY_COMPARE(QApplication::activeWindow(), &desk.window);
    }

private Q_SLOTS:
    // Enter after Enter through "&Adauga Volum": each value lands in its
    // field, the locality offered or completed takes its own SIRUTA code, and
    // no other volume changes.
    void addVolumeWithEnter_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("added");
        // Going by the expected rows, the keys fill in the locality, type, SIRUTA, volume 2, 50
        // positions and first position 1. In the second row "br" completes to BRAZI, which brings
        // its code 2222.
        QTest::newRow("the locality offered") << "\n\n\n2\n50\n1\n\n"
                                              << "ARINI|1|1111|2|50|1";
        QTest::newRow("a locality completed") << "br\n\n\n2\n50\n1\n\n"
                                              << "BRAZI|1|2222|2|50|1";
    }
    void addVolumeWithEnter()
    {
        QFETCH(QString, keys);
        QFETCH(QString, added);
        RegisterWindowDesk desk;
        twoLocalities(desk);
        // The existing rows are read first, so the final check proves they are unchanged and only
        // the added row is appended.
        const QStringList before = fixture::rows(
            desk.db, "SELECT LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART FROM VOLUME ORDER BY IDVOL");
        openActive(desk);
        bool closed = false;
        onModal<TVolAdd>([&](TVolAdd* dialog) {
            QCOMPARE(fixture::focusedField(), QString("LocalitC"));
            fixture::typeKeys(keys);
            closed = !dialog->isVisible();
        });
        desk.click("AddVolB");
        QVERIFY(closed);
        QCOMPARE(desk.shown(), QStringList{"Adaugare volum|Volumul a fost adaugat cu succes!"});
        QCOMPARE(fixture::rows(desk.db, "SELECT LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART FROM VOLUME "
                                        "ORDER BY IDVOL"),
                 before + QStringList{added});
    }

    // Enter in the open list of a locality chooses it and moves on.
    void enterInAnOpenListMovesOn()
    {
        RegisterWindowDesk desk;
        twoLocalities(desk);
        openActive(desk);
        QString chosen;
        QString focus;
        onModal<TModiROL>([&](TModiROL* dialog) {
            auto* localitC = child<QComboBox>(dialog, "LocalitC");
            QCOMPARE(fixture::focusedField(), QString("LocalitC"));
            // F4 opens the locality list; Down moves from ARINI to BRAZI, and Return chooses it
            // and moves focus on to TipRAC.
            fixture::press(Qt::Key_F4);
            QVERIFY(localitC->view()->isVisible());
            fixture::press(Qt::Key_Down);
            fixture::press(Qt::Key_Return);
            chosen = localitC->currentText();
            focus = fixture::focusedField();
        });
        desk.click("ModiPozB");
        QCOMPARE(chosen, QString("BRAZI"));
        QCOMPARE(focus, QString("TipRAC"));
    }

    void refusalsKeepTheirBalloon_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mouse");
        // Each refusal is checked once with a mouse click on the save button and once with Alt+M.
        for (const bool mouse : {true, false}) {
            const char* how = mouse ? ", clicked" : ", Alt+M";
            QTest::addRow("volume without a number%s", how) << "AddVolB"
                                                            << "VolumE"
                                                            << "Lipseste numarul volumului!" << mouse;
            QTest::addRow("position without a number%s", how) << "AddPozB"
                                                              << "PozitiaE"
                                                              << "Nu ati scris nicio pozitie!" << mouse;
        }
    }
    void refusalsKeepTheirBalloon()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, mouse);
        RegisterWindowDesk desk;
        twoLocalities(desk);
        openActive(desk);
        // The dialog must stay open with a balloon pointing at the empty field. After onModal
        // rejects the dialog, the balloon must be hidden as well.
        const auto act = [&](QDialog* dialog) {
            fixture::pressMemoreaza(dialog, mouse ? fixture::Press::Mouse : fixture::Press::Keyboard,
                                    desk.feedback);
            QVERIFY(dialog->isVisible());
            fixture::checkBalloon(desk.feedback, child<QWidget>(dialog, qPrintable(field)), text);
        };
        if (command == "AddVolB") {
            onModal<TVolAdd>(act);
        } else {
            onModal<TModiROL>(act);
        }
        desk.click(command);
        QCOMPARE(desk.shown(), QStringList{"balloon|" + text});
        QVERIFY(!desk.feedback.balloon().isVisible());
    }

    // Ctrl+PgDn and Ctrl+PgUp go round the pages that can be shown; Tab
    // reaches the chapter of the page shown, and the arrows go from there.
    void chaptersByKeyboard()
    {
        RegisterWindowDesk desk;
        twoLocalities(desk);
        openActive(desk);
        QCOMPARE(desk.window.currentPage(), 1);
        fixture::press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(desk.window.currentPage(), 2);
        QVERIFY(desk.window.chapterButton(2)->isChecked());
        fixture::press(Qt::Key_PageUp, Qt::ControlModifier);
        // Two presses of Ctrl+PgUp from page 2 pass page 1 and wrap round to 23, the last page;
        // Ctrl+PgDn then wraps back to 1.
        fixture::press(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(desk.window.currentPage(), 23);
        fixture::press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(desk.window.currentPage(), 1);

        desk.window.grid()->setFocus();
        QStringList visited;
        // The loop is capped at 30 Tabs and stops at the first focused widget whose name starts
        // with "But".
        for (int i = 0; i < 30 && !fixture::focusedField().startsWith("But"); ++i) {
            fixture::press(Qt::Key_Tab);
            visited << fixture::focusedField();
        }
        QCOMPARE(fixture::focusedField(), QString("But1"));
        // Down on a chapter button shows the next page and moves focus to its button.
        fixture::press(Qt::Key_Down);
        QCOMPARE(desk.window.currentPage(), 2);
        QCOMPARE(fixture::focusedField(), QString("But2"));
        fixture::press(Qt::Key_Tab);
        QVERIFY2(!fixture::focusedField().startsWith("But"), qPrintable(fixture::focusedField()));

        // With no position listed only the list can be shown.
        desk.window.chapterButton(1)->click();
        // No volume "NIMIC" exists, so the list is empty and only page 1 can be shown, whatever
        // keys are pressed.
        desk.window.SelectVolume("NIMIC", 1, 1);
        QCOMPARE(desk.window.currentPage(), 1);
        fixture::press(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(desk.window.currentPage(), 1);
    }

    // Read-only, "&Cautare om" keeps the place and size it has among the
    // commands.
    void readOnlyFindKeepsItsSize()
    {
        QRect normal;
        {
            // The normal geometry is measured inside its own scope, so that desk is destroyed
            // before the read-only one is built.
            RegisterWindowDesk desk;
            twoLocalities(desk);
            openActive(desk);
            normal = desk.window.commandButton("FindB")->geometry();
        }
        RegisterWindowDesk desk;
        desk.state.readOnlyMode = true;
        twoLocalities(desk);
        openActive(desk);
        QPushButton* find = desk.window.commandButton("FindB");
        QVERIFY(find->isVisible());
        QCOMPARE(find->geometry(), normal);
        QVERIFY(find->width() < desk.window.grid()->width() / 3);
    }
};

ZAVOK_TEST(RegisterWindowTest)
ZAVOK_TEST(RegisterKeysTest)
#include "register_window_test.moc"
