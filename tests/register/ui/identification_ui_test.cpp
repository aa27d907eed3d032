/*
 * Drives the two identification dialogs and the identification page with simulated typing, clicks
 * and keys, then checks what reached the IDENTIFICARE, CAP1 and VOLUME tables and which messages
 * the feedback recorded. IdentDesk builds a register with one position of each type, plus a
 * neighbour whose stored CNPs, localities and codes feed the duplicate checks and the lookups.
 * Each dialog test calls Run through runDriven. A zero-delay timer there runs a drive lambda
 * inside the open modal dialog, then rejects the dialog if it is still open. Database checks come
 * only after Run has returned. Page tests build an IdentificationPage on a FakeHost and call
 * showPosition before each loadPosition.
 */
#include "clerk_keys.h"
#include "register/ui/cnp_edit.h"
#include "register/ui/entity_identification_dialog.h"
#include "register/ui/identification_dialog.h"
#include "register/ui/identification_page.h"
#include "register_ui_fixture.h"
#include "store/admin_settings.h"
#include "test_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using common::ResultDa;
using common::ResultNu;
using reg::ui::TModiIdentif;
using reg::ui::TModiIdentif2;

namespace {

constexpr qint64 Person = 10;    // type 1, SAT volume 1 position 5
constexpr qint64 Domicile = 11;  // type 2
constexpr qint64 Entity = 12;    // type 3, DEAL
constexpr qint64 Subunit = 13;   // type 4, DEAL
constexpr qint64 Neighbour = 14; // type 1, SAT volume 1 position 6
// NeighbourCnp belongs to Neighbour's row 3 member, so typing it for Person raises the duplicate
// question. NeighbourHeadCnp is both Neighbour's row 1 CNP and its stored CNP1, so saving
// Neighbour unchanged asks nothing.
const QString NeighbourCnp = QStringLiteral("2701231700120");
const QString NeighbourHeadCnp = QStringLiteral("1800101221144");

// A register with one position of each type, the settings holding the
// council's county, and the two dialogs.
struct IdentDesk : fixture::RegisterDesk
{
    // persons handles types 1 and 2 and entities handles types 3 and 4; each dialog refuses the
    // other types without showing itself. Both are built from the inherited services, which the
    // base class constructs before these members.
    TModiIdentif persons{services};
    TModiIdentif2 entities{services};

    IdentDesk()
    {
        store::AdminFields council;
        // The index of BRAILA in the county list is stored as the council's county. The dialogs
        // then offer BRAILA in Jud3 and Jud4 even where a position stores another county.
        council.judet = store::CountyNames().indexOf(QStringLiteral("BRAILA"));
        QVERIFY(store::StoreAdminFields(state.settings(), &council));

        // All inserts and updates below share one transaction, and its commit is verified. A
        // failed QVERIFY here records the failure and returns from the constructor, leaving the
        // desk partly filled.
        dbase::Transaction tx(db);
        // Volumes 1 and 2 lie in locality SAT with SIRUTA 12345, and volumes 3 and 4 in DEAL with
        // 54321. The unit test expects Loc3 and Siruta3 to come from here, and the page test
        // expects SIRUTA 12345 for Person.
        addVolume(1, "SAT", 1, "12345");
        addVolume(2, "SAT", 2, "12345");
        addVolume(3, "DEAL", 3, "54321");
        addVolume(4, "DEAL", 4, "54321");
        addPosition(Person, 1, 5, "POPESCU ION");
        addPosition(Neighbour, 1, 6, "IONESCU ANA");
        addPosition(Domicile, 2, 1, "");
        // Entity's JUD3 is set to ALBA below. The unit test sees it replaced by the council's
        // BRAILA on save, and the fiscal code test sees ALBA kept when the save is refused.
        addPosition(Entity, 3, 1, "");
        addPosition(Subunit, 4, 1, "");
        // Every position but Neighbour gets a row 1 member with surname NUME, given names Prenume
        // and no CNP. This is why a save that rebuilds the name gives "NUME Maria" and the page
        // test gives "VASILESCU Prenume".
        for (const qint64 idid : {Person, Domicile, Entity, Subunit}) {
            addMember(idid, 1, "NUME", "Prenume", QString());
        }
        // The head's CNP matches the CNP1 set just below, so the own-head check finds only the
        // position's own member.
        addMember(Neighbour, 1, "IONESCU", "Ana", NeighbourHeadCnp);
        // Neighbour's stored localities pair each name with a code: BUCURESTI 179132, VALE 777 and
        // DEALU MARE 888. The lookup tests expect these codes when the clerk types those names in
        // another position.
        addMember(Neighbour, 3, "IONESCU", "Elena", NeighbourCnp);
        set(Neighbour, "CNP1", NeighbourHeadCnp);
        set(Neighbour, "LOC2", "BUCURESTI");
        set(Neighbour, "SIRUTA2", "179132");
        set(Neighbour, "LOC3", "VALE");
        set(Neighbour, "SIRUTA3", "777");
        set(Neighbour, "LOCR", "DEALU MARE");
        set(Neighbour, "SIRUTAR", "888");
        set(Entity, "NUME3", "AGRO SRL");
        set(Entity, "JUD3", "ALBA");
        set(Subunit, "NUME3", "FERMA SA");
        QVERIFY(tx.commit());
    }

    // Any failing statement is reported with the database's last error. The helpers return void,
    // so the macro's early return only leaves the helper, and the caller carries on.
    void exec(const QString& sql, const QVariantList& values)
    {
        QVERIFY2(db.exec(sql, values), qPrintable(db.lastError()));
    }
    // TIPRA takes the position type. VOLUM, NRFILE and POZSTART are fixed, since no test reads
    // them.
    void addVolume(qint64 idvol, const char* locality, int type, const char* siruta)
    {
        exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
             "VALUES (?, ?, ?, ?, 1, 100, 1)",
             {idvol, locality, type, siruta});
    }
    // Every position is inserted with ROL '0', page 0 and ANULAT 'NU'. Its name goes to NUME1, and
    // the empty names leave NUME1 blank.
    void addPosition(qint64 idid, qint64 idvol, int position, const char* name)
    {
        exec("INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, ROL, PAG, ANULAT, NUME1) "
             "VALUES (?, ?, ?, '0', 0, 'NU', ?)",
             {idid, idvol, position, name});
    }
    // Row 1 gets COD "1" and every other row "3". The desk's year is written to ANUL here and
    // filtered on in rowOne, so the two agree.
    void addMember(qint64 idid, int row, const char* surname, const char* givenNames, const QString& cnp)
    {
        exec("INSERT INTO CAP1 (IDID, ANUL, RAND, DECEDAT, NUME, PRENUME, CNP, CODSEX, COD) "
             "VALUES (?, ?, ?, 'NU', ?, ?, ?, '1', ?)",
             {idid, year, row, surname, givenNames, cnp, row == 1 ? "1" : "3"});
    }
    // Lets C-string literals go through the same UPDATE, read as Latin-1.
    void set(qint64 idid, const char* column, const char* value)
    {
        set(idid, column, QString::fromLatin1(value));
    }
    void set(qint64 idid, const char* column, const QString& value)
    {
        // Only the value is bound. The column name is spliced into the statement text, so callers
        // pass fixed column names.
        exec(QStringLiteral("UPDATE IDENTIFICARE SET %1 = ? WHERE IDID = ?").arg(column), {value, idid});
    }

    QString stored(const QString& column, qint64 idid)
    {
        // A NULL column gives an empty QString, which is how tests compare a never-set column with
        // QString().
        return db.scalar(QStringLiteral("SELECT %1 FROM IDENTIFICARE WHERE IDID = ?").arg(column), {idid})
            .toString();
    }
    QString rowOne(const QString& columns, qint64 idid)
    {
        // Reads row 1 of the desk's year. The expected strings show columns separated by '|' and
        // an empty value written as '~', as in "POPESCU|~|Ion Vasile". Several rows would be
        // joined with '/'.
        return fixture::rows(db,
                             QStringLiteral("SELECT %1 FROM CAP1 WHERE IDID = ? AND RAND = 1 AND ANUL = ?")
                                 .arg(columns),
                             {idid, year})
            .join(u'/');
    }
    // Everything but the identification row and Cap1 row 1 of `idid`.
    QStringList allBut(qint64 idid)
    {
        // Tests take this snapshot before a dialog runs and compare it afterwards. The save must
        // then have touched only the position's own identification row and its Cap1 row 1, and no
        // volume.
        return fixture::rows(db, "SELECT * FROM IDENTIFICARE WHERE IDID <> ? ORDER BY IDID", {idid}) +
               fixture::rows(db, "SELECT * FROM CAP1 WHERE NOT (IDID = ? AND RAND = 1) ORDER BY IDID, RAND",
                             {idid}) +
               fixture::rows(db, "SELECT * FROM VOLUME ORDER BY IDVOL");
    }
};

template <typename T> T* control(QWidget* dialog, const char* name)
{
    // Returns null after a warning instead of failing. Callers decide whether a missing control
    // fails the test.
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found) {
        qWarning("no control %s", name);
    }
    return found;
}

QString textOf(QWidget* dialog, const char* name)
{
    QWidget* w = control<QWidget>(dialog, name);
    // Tries combo box, line edit and label in that order. Any other widget, or a missing one
    // (qobject_cast of null gives null), yields "?", which never equals an expected value.
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        return combo->currentText();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit->text();
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text();
    }
    return QStringLiteral("?");
}

// Replaces the text of a field by typing, key by key.
void typeInto(QWidget* dialog, const char* name, const QString& text)
{
    QWidget* w = control<QWidget>(dialog, name);
    QVERIFY(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // A combo box's editor is emptied directly.
        combo->lineEdit()->clear();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A line edit is emptied by selecting all and pressing Backspace. The clearing then
        // arrives as a key event, the way the clerk's would.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    // The keys go to the widget itself; for a combo box they then reach its line edit.
    QTest::keyClicks(w, text);
}

// Enter on a field, as the clerk presses it there.
void enterOn(QWidget* dialog, const char* name)
{
    QWidget* w = control<QWidget>(dialog, name);
    QVERIFY(w);
    w->setFocus();
    // Return goes to whatever focusWidget() reports after setFocus, which can be a child such as a
    // combo box's editor.
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
}

// Types the digits of a date into a birth date box over what it shows.
void typeDate(QWidget* dialog, const char* name, const QString& digits)
{
    auto* box = control<reg::ui::BirthDateEdit>(dialog, name);
    QVERIFY(box);
    // The date is typed into the box's line editor. Delete over the full selection first removes
    // the date it showed, so only the typed digits remain.
    QLineEdit* edit = box->editor();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, digits);
}

void clickMemoreaza(QWidget* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        // Matches the caption with its '&' mnemonic, the same text Alt+M relies on. QFAIL only
        // returns from this helper.
        if (b->text() == QLatin1String("&Memoreaza")) {
            b->click();
            return;
        }
    }
    QFAIL("no &Memoreaza");
}

// Runs `run`, which shows `dialog` modally, and drives the shown dialog with
// `drive`; a dialog still open afterwards is closed, so a failed step never
// blocks the test. `shown` tells whether the dialog was shown at all.
bool runDriven(QDialog& dialog, const std::function<bool()>& run, const std::function<void()>& drive,
               bool* shown = nullptr)
{
    bool wasShown = false;
    // Zero-delay single shot: it fires once run() enters the dialog's modal event loop, so drive
    // acts on an open dialog. If run() returns without opening one, the local timer is destroyed
    // unfired and wasShown stays false.
    QTimer timer;
    timer.setSingleShot(true);
    // Using the dialog as the context object ties the connection to the dialog. drive runs only
    // when this dialog is the active modal widget, not some other window.
    QObject::connect(&timer, &QTimer::timeout, &dialog, [&] {
        wasShown = QApplication::activeModalWidget() == &dialog;
        if (wasShown) {
            drive();
        }
        if (dialog.isVisible()) {
            // Rejecting ends the modal loop, so a drive that failed midway cannot leave Run
            // waiting forever.
            dialog.reject();
        }
    });
    timer.start(0);
    const bool result = run();
    if (shown) {
        *shown = wasShown;
    } else if (!wasShown) {
        // qFail is called directly because QFAIL's bare return cannot compile in a function
        // returning bool.
        QTest::qFail("the dialog was not shown", __FILE__, __LINE__);
    }
    return result;
}

bool runPersons(IdentDesk& d, qint64 idid, int type, const std::function<void()>& drive)
{
    // Passes the type with the IDID, so the dialog chooses its form by the caller's type rather
    // than looking it up.
    return runDriven(
        d.persons, [&] { return d.persons.Run(idid, type); }, drive);
}

bool runEntities(IdentDesk& d, qint64 idid, int type, const std::function<void()>& drive)
{
    return runDriven(
        d.entities, [&] { return d.entities.Run(idid, type); }, drive);
}

} // namespace

// TModiIdentif: the head of household and the addresses of types 1 and 2.
class IdentificationDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void headNameTypedAndSaved()
    {
        // The Nume2 label previews the full name as typed. With an initial it shows "POPESCU V."
        // and the stored given names; without one it shows the typed given names in the case they
        // were typed in.
        IdentDesk d;
        QWidget* w = &d.persons;
        const bool saved = runPersons(d, Person, 1, [&] {
            typeInto(w, "Nume1", "popescu");
            typeInto(w, "Init1", "v");
            QCOMPARE(textOf(w, "Nume2"), QString("POPESCU V. Prenume"));
            typeInto(w, "Init1", "");
            typeInto(w, "Prenume1", "ion vasile");
            QCOMPARE(textOf(w, "Nume2"), QString("POPESCU ion vasile"));
            // the birth date ends the form of a type 1 household
            enterOn(w, "DataN1");
        });
        QVERIFY(saved);
        QCOMPARE(d.stored("NUME1", Person), QString("POPESCU Ion Vasile"));
        QCOMPARE(d.rowOne("NUME, INIT, PRENUME", Person), QString("POPESCU|~|Ion Vasile"));
        // No message or question was shown during the whole run.
        QCOMPARE(d.shown(), QStringList());
    }

    void enterMovesOnAndEscLeaves()
    {
        IdentDesk d;
        QWidget* w = &d.persons;
        const bool saved = runPersons(d, Domicile, 2, [&] {
            // A type 2 form opens with focus on Strada1, and Enter moves focus to the next field,
            // Nr1.
            QCOMPARE(w->focusWidget()->objectName(), QString("Strada1"));
            enterOn(w, "Strada1");
            QCOMPARE(w->focusWidget()->objectName(), QString("Nr1"));
            // type 2 goes on past the birth date to the domicile
            enterOn(w, "DataN1");
            // On a type 2 form, Enter on the birth date does not save; focus moves to Jud2 of the
            // domicile block.
            QVERIFY(w->isVisible());
            QCOMPARE(w->focusWidget()->objectName(), QString("Jud2"));
            typeInto(w, "Strada1", "Morii");
            // Escape closes the dialog, and the typed street never reaches STRADA1.
            QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        QVERIFY(!saved);
        QCOMPARE(d.stored("STRADA1", Domicile), QString());
    }

    void domicileLocalityRequiredForType2_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("shown");
        // Domicile has no LOC2 stored, so only its type 2 save is refused. Person saves the same
        // edit with no message.
        QTest::newRow("type 2") << Domicile << 2
                                << QStringList{"balloon|Lipseste Localitatea domiciliului stabil!"};
        QTest::newRow("type 1") << Person << 1 << QStringList();
    }
    void domicileLocalityRequiredForType2()
    {
        QFETCH(qint64, idid);
        QFETCH(int, type);
        QFETCH(QStringList, shown);
        IdentDesk d;
        QWidget* w = &d.persons;
        bool openAfterSave = false;
        const bool saved = runPersons(d, idid, type, [&] {
            typeInto(w, "Strada1", "Morii");
            clickMemoreaza(w);
            // Read inside drive, before runDriven's reject, so it tells whether Memoreaza itself
            // left the dialog open.
            openAfterSave = w->isVisible();
        });
        QCOMPARE(d.shown(), shown);
        QCOMPARE(saved, shown.isEmpty());
        QCOMPARE(openAfterSave, !shown.isEmpty());
        // A refused save writes nothing, so STRADA1 stays empty. An accepted one stores the typed
        // street.
        QCOMPARE(d.stored("STRADA1", idid), shown.isEmpty() ? QString("Morii") : QString());
    }

    void duplicateCnpAsked()
    {
        IdentDesk d;
        QWidget* w = &d.persons;
        const QStringList before = d.allBut(Person);
        const bool saved = runPersons(d, Person, 1, [&] {
            typeInto(w, "CNP1", NeighbourCnp);
            // The answer is queued before the click because the question is asked during the click
            // itself.
            d.feedback.queueAnswers({ResultNu});
            clickMemoreaza(w);
            QVERIFY(w->isVisible());
            // The question names the member who owns the CNP (row 3 of Neighbour), the volume
            // locality SAT and Neighbour's type, volume and position. The search therefore reaches
            // members beyond row 1.
            QCOMPARE(d.shown(),
                     QStringList{"Verificare CNP/CUI|CNP/CUI mai exista la IONESCU Elena loc. SAT, "
                                 "TIP 1\rvolumul 1 pozitia 6!\rMemoram datele asa?"});
            // Answering Nu keeps the dialog open and writes neither CNP1 nor the row 1 CNP.
            QCOMPARE(d.stored("CNP1", Person), QString());
            QCOMPARE(d.rowOne("CNP", Person), QString("~"));
            d.feedback.clearShown();
            // After the shown list is cleared, the same check asks once more. This time Da lets
            // the save through, as the single message counted after Run shows.
            d.feedback.queueAnswers({ResultDa});
            clickMemoreaza(w);
        });
        QVERIFY(saved);
        QCOMPARE(d.shown().size(), 1);
        QCOMPARE(d.stored("CNP1", Person), NeighbourCnp);
        QCOMPARE(d.rowOne("CNP", Person), NeighbourCnp);
        // The duplicate stays where it was: Neighbour's rows and every other row are unchanged.
        QCOMPARE(d.allBut(Person), before);
    }

    void ownHeadCnpNotAsked()
    {
        IdentDesk d;
        const bool saved = runPersons(d, Neighbour, 1, [&] {
            // Loads Neighbour with its head's own CNP and saves it unchanged. No duplicate
            // question may appear.
            QCOMPARE(textOf(&d.persons, "CNP1"), NeighbourHeadCnp);
            clickMemoreaza(&d.persons);
        });
        QVERIFY(saved);
        QCOMPARE(d.shown(), QStringList());
    }

    void cnpGivesSexAndDateButStoredOnesLoad()
    {
        IdentDesk d;
        // a woman's CNP, while row 1 says a man born on another day
        d.set(Person, "CNP1", NeighbourCnp);
        d.exec("UPDATE CAP1 SET CODSEX = '1', DATAN = ? WHERE IDID = ? AND RAND = 1",
               {QDate(1971, 2, 3), Person});
        QWidget* w = &d.persons;
        runPersons(d, Person, 1, [&] {
            // On load the form shows row 1's stored sex and date as they are, not what the CNP
            // would give.
            QCOMPARE(textOf(w, "Sex1"), QString("M"));
            QCOMPARE(control<reg::ui::BirthDateEdit>(w, "DataN1")->date(), QDate(1971, 2, 3));
            // Typing a CNP replaces sex and date with what the code gives. The test expects M and
            // 1980-01-01 for the head's code, and F and 1970-12-31 for NeighbourCnp.
            typeInto(w, "CNP1", NeighbourHeadCnp);
            QCOMPARE(textOf(w, "Sex1"), QString("M"));
            QCOMPARE(control<reg::ui::BirthDateEdit>(w, "DataN1")->date(), QDate(1980, 1, 1));
            typeInto(w, "CNP1", NeighbourCnp);
            QCOMPARE(textOf(w, "Sex1"), QString("F"));
            QCOMPARE(control<reg::ui::BirthDateEdit>(w, "DataN1")->date(), QDate(1970, 12, 31));
        });
    }

    void localityLookupFillsOrEmptiesSiruta()
    {
        IdentDesk d;
        // a code of its own, not the one the lookup would give
        d.set(Domicile, "LOC2", "BUCURESTI");
        // Domicile stores a code that differs from Neighbour's for the same name, so the load
        // check can tell the stored code from a looked-up one.
        d.set(Domicile, "SIRUTA2", "179141");
        QWidget* w = &d.persons;
        runPersons(d, Domicile, 2, [&] {
            // On load the stored 179141 is shown, not the 179132 the lookup would give.
            QCOMPARE(textOf(w, "Siruta2"), QString("179141"));
            auto* loc2 = control<QComboBox>(w, "Loc2");
            QVERIFY(loc2->findText("BUCURESTI") >= 0);
            // Lowercase typing matches BUCURESTI and fills in 179132, the code stored with that
            // name on Neighbour.
            typeInto(w, "Loc2", "bucuresti");
            QCOMPARE(textOf(w, "Siruta2"), QString("179132"));
            // Appending X leaves no known locality, so the code is emptied rather than kept.
            QTest::keyClicks(loc2, "X");
            QCOMPARE(textOf(w, "Siruta2"), QString());
            // Choosing the entry from the list fills the code again, just as typing the name did.
            loc2->setCurrentIndex(loc2->findText("BUCURESTI"));
            QCOMPARE(textOf(w, "Siruta2"), QString("179132"));
        });
    }

    // A SIRUTA code takes digits only, eight at most; the "0" a cleared
    // numeric field shows is stored as no code.
    void sirutaCodeTakesDigitsOnly()
    {
        IdentDesk d;
        d.set(Domicile, "LOC2", "BUCURESTI");
        d.set(Domicile, "SIRUTA2", "179141");
        QWidget* w = &d.persons;
        const bool saved = runPersons(d, Domicile, 2, [&] {
            // Worked case: the minus, letter and dot are dropped and the digits are cut at eight,
            // so "-12a3.456789" becomes "12345678".
            typeInto(w, "Siruta2", "-12a3.456789");
            QCOMPARE(textOf(w, "Siruta2"), QString("12345678"));
            typeInto(w, "Siruta2", "");
            QCOMPARE(textOf(w, "Siruta2"), QString("0"));
            clickMemoreaza(w);
        });
        QVERIFY(saved);
        // After the "0" seen on the cleared field is saved, SIRUTA2 reads back empty.
        QCOMPARE(d.stored("SIRUTA2", Domicile), QString());
    }

    // Both identification dialogs: a date the clerk has not finished typing,
    // or one that does not exist, never replaces the stored birth date.
    void unreadableBirthDateIsRefused_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // DATAN afterwards; empty when refused
        // Birth dates are typed day, month and year, so "03041975" is stored as 1975-04-03. Six
        // digits for DataN1 or four for DataNR leave the date unfinished.
        QTest::newRow("head, half typed") << Person << 1 << "DataN1"
                                          << "120519"
                                          << "";
        QTest::newRow("head, 31 February") << Person << 1 << "DataN1"
                                           << "31021980"
                                           << "";
        // A blank box is accepted. It stores an empty date, which rowOne shows as '~'.
        QTest::newRow("head, blank box") << Person << 1 << "DataN1"
                                         << ""
                                         << "~";
        QTest::newRow("head, whole date") << Person << 1 << "DataN1"
                                          << "03041975"
                                          << "1975-04-03";
        QTest::newRow("representative, half typed") << Entity << 3 << "DataNR"
                                                    << "1205"
                                                    << "";
        QTest::newRow("representative, 30 February") << Entity << 3 << "DataNR"
                                                     << "30022001"
                                                     << "";
        QTest::newRow("representative, blank box") << Entity << 3 << "DataNR"
                                                   << ""
                                                   << "~";
    }
    void unreadableBirthDateIsRefused()
    {
        QFETCH(qint64, idid);
        QFETCH(int, type);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        IdentDesk d;
        // A known date is stored first, so a refused save can be told apart: row 1 must still read
        // 1971-02-03.
        d.exec("UPDATE CAP1 SET DATAN = ? WHERE IDID = ? AND RAND = 1", {QDate(1971, 2, 3), idid});
        // Types 1 and 2 go to the household dialog and types 3 and 4 to the entity dialog. The
        // same choice picks the given-names field.
        QDialog& dialog = type < 3 ? static_cast<QDialog&>(d.persons) : static_cast<QDialog&>(d.entities);
        const char* given = type < 3 ? "Prenume1" : "PrenumeR";
        bool open = false;
        const bool saved = runDriven(
            dialog, [&] { return type < 3 ? d.persons.Run(idid, type) : d.entities.Run(idid, type); },
            [&] {
                // Given names are typed too. Whether they are written shows whether the refusal
                // stopped the whole save or only the date.
                typeInto(&dialog, given, "maria");
                typeDate(&dialog, qPrintable(box), typed);
                clickMemoreaza(&dialog);
                open = dialog.isVisible();
            });
        const bool refused = stored.isEmpty();
        QCOMPARE(saved, !refused);
        QCOMPARE(open, refused);
        QCOMPARE(d.shown(), refused ? QStringList{"balloon|Data nasterii e aiurea!"} : QStringList());
        QCOMPARE(d.rowOne("DATAN, PRENUME", idid),
                 refused ? QString("1971-02-03|Prenume") : stored + QString("|Maria"));
        // nothing is written while the date is refused
        QCOMPARE(d.stored(type < 3 ? "NUME1" : "NUMER", idid),
                 refused ? QString(type < 3 ? "POPESCU ION" : "") : QString("NUME Maria"));
    }

    void onlyHouseholdTypes()
    {
        IdentDesk d;
        bool shown = true;
        // A type 3 position given to the household dialog returns false without showing it or any
        // message. Passing &shown stops runDriven from failing on a dialog that never opened.
        const bool saved = runDriven(
            d.persons, [&] { return d.persons.Run(Entity, 3); }, [] {}, &shown);
        QVERIFY(!saved);
        QVERIFY(!shown);
        QCOMPARE(d.shown(), QStringList());
    }
};

// TModiIdentif2: the legal entity, its representative and the subunit.
class EntityIdentificationDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void unitGetsCouncilCountyAndVolumeLocality()
    {
        IdentDesk d;
        QWidget* w = &d.entities;
        // Starts true so the check fails if drive never ran. For type 3 the Part4 group is hidden.
        bool part4Shown = true;
        const bool saved = runEntities(d, Entity, 3, [&] {
            part4Shown = control<QGroupBox>(w, "Part4")->isVisible();
            // Jud3 shows the council's county over Entity's stored ALBA. Loc3 and Siruta3 come
            // from volume 3, and focus starts on Nume3.
            QCOMPARE(textOf(w, "Jud3"), QString("BRAILA"));
            QCOMPARE(textOf(w, "Loc3"), QString("DEAL"));
            QCOMPARE(textOf(w, "Siruta3"), QString("54321"));
            QCOMPARE(w->focusWidget()->objectName(), QString("Nume3"));
            typeInto(w, "PrenumeR", "maria");
            // the representative's fiscal code ends the form of type 3
            enterOn(w, "CUIR");
        });
        QVERIFY(saved);
        QVERIFY(!part4Shown);
        QCOMPARE(d.stored("JUD3", Entity), QString("BRAILA"));
        QCOMPARE(d.stored("LOC3", Entity), QString("DEAL"));
        QCOMPARE(d.stored("NUMER", Entity), QString("NUME Maria"));
        QCOMPARE(d.rowOne("PRENUME", Entity), QString("Maria"));
    }

    void firstSaveFillsSubunit()
    {
        IdentDesk d;
        QWidget* w = &d.entities;
        const bool saved = runEntities(d, Subunit, 4, [&] {
            // For type 4 the subunit block is visible, and its county defaults to the council's
            // county too.
            QVERIFY(control<QGroupBox>(w, "Part4")->isVisible());
            QCOMPARE(textOf(w, "Jud4"), QString("BRAILA"));
            control<QComboBox>(w, "Jud3")->setCurrentText("ARGES");
            // Enter on the farm code, the end of a type 4 form
            enterOn(w, "CodExpl4");
            QVERIFY(w->isVisible());
            QCOMPARE(textOf(w, "Nume4"), QString("FERMA SA"));
            QCOMPARE(textOf(w, "Jud4"), QString("ARGES"));
            QCOMPARE(textOf(w, "Loc4"), QString("DEAL"));
            QCOMPARE(d.stored("NUME4", Subunit), QString());
            // Only the second Enter saves, storing the copied name and county without any message.
            enterOn(w, "CodExpl4");
        });
        QVERIFY(saved);
        QCOMPARE(d.shown(), QStringList());
        QCOMPARE(d.stored("NUME4", Subunit), QString("FERMA SA"));
        QCOMPARE(d.stored("JUD4", Subunit), QString("ARGES"));
    }

    void localityLookups_data()
    {
        QTest::addColumn<QString>("locality");
        QTest::addColumn<QString>("siruta");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        // A locality already stored with a code gives that code: VALE 777 for the unit and DEALU
        // MARE 888 for the representative. A new name, or a mere prefix such as "dealu", empties
        // the code.
        QTest::newRow("unit, used before") << "Loc3"
                                           << "Siruta3"
                                           << "vale"
                                           << "777";
        QTest::newRow("unit, new") << "Loc3"
                                   << "Siruta3"
                                   << "vale noua"
                                   << "";
        QTest::newRow("representative, used before") << "LocR"
                                                     << "SirutaR"
                                                     << "dealu mare"
                                                     << "888";
        QTest::newRow("representative, new") << "LocR"
                                             << "SirutaR"
                                             << "dealu"
                                             << "";
    }
    void localityLookups()
    {
        QFETCH(QString, locality);
        QFETCH(QString, siruta);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        IdentDesk d;
        QWidget* w = &d.entities;
        runEntities(d, Entity, 3, [&] {
            // The code field is set to "1" first, so an emptied field cannot be confused with one
            // that was never filled.
            typeInto(w, qPrintable(siruta), "1");
            typeInto(w, qPrintable(locality), typed);
            QCOMPARE(textOf(w, qPrintable(siruta)), expected);
        });
    }

    void fiscalCodeOfRepresentativeChecked()
    {
        IdentDesk d;
        QWidget* w = &d.entities;
        bool open = false;
        const bool saved = runEntities(d, Entity, 3, [&] {
            // Thirteen digits that differ from NeighbourHeadCnp only in the last digit are refused
            // as neither a CNP nor a CUI.
            typeInto(w, "CUIR", "1800101221145");
            clickMemoreaza(w);
            open = w->isVisible();
        });
        QVERIFY(!saved);
        QVERIFY(open);
        QCOMPARE(d.shown(), QStringList{"balloon|Asta nu e nici CNP, nici CUI!"});
        // The balloon is the only message recorded, both in the desk's list and in the feedback
        // itself.
        QCOMPARE(d.feedback.shown().size(), 1);
        // Nothing is written on refusal: JUD3 keeps ALBA although the form showed BRAILA.
        QCOMPARE(d.stored("JUD3", Entity), QString("ALBA"));
    }

    void onlyEntityTypes()
    {
        IdentDesk d;
        bool shown = true;
        // A type 1 position given to the entity dialog returns false and never shows it.
        QVERIFY(!runDriven(
            d.entities, [&] { return d.entities.Run(Person, 1); }, [] {}, &shown));
        QVERIFY(!shown);
    }
};

// The clerk's keys in both identification dialogs.
class IdentificationKeysTest : public QObject
{
    Q_OBJECT

    static QDialog* dialogOf(IdentDesk& d, qint64 idid)
    {
        // Entity and Subunit go to the entity dialog, and every other position, Neighbour
        // included, to the household dialog.
        return idid == Entity || idid == Subunit ? static_cast<QDialog*>(&d.entities) : &d.persons;
    }
    static bool run(IdentDesk& d, qint64 idid, const std::function<void()>& drive)
    {
        // Derives the type from the desk's positions: Domicile 2, Entity 3, Subunit 4, anything
        // else 1. runDriven is then told which dialog to expect open.
        const int type = idid == Domicile ? 2 : idid == Entity ? 3 : idid == Subunit ? 4 : 1;
        return runDriven(
            *dialogOf(d, idid),
            [&] { return type >= 3 ? d.entities.Run(idid, type) : d.persons.Run(idid, type); }, drive);
    }

private Q_SLOTS:
    // Enter takes the completed suggestion and moves on: the next keys land
    // in the next field, not at the end of the suggestion.
    void enterTakesTheSuggestion_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("fields"); // "Name=text" after the keys
        QTest::addColumn<QString>("focus");
        // Each "\n" is an Enter. Worked case: "pr" completes to Principala, stored on Neighbour,
        // Enter accepts it and moves on, "7" lands in Nr1, and the second Enter leaves focus on
        // Bloc1.
        QTest::newRow("street, then its number") << Person << "Strada1"
                                                 << "pr\n7\n"
                                                 << QStringList{"Strada1=Principala", "Nr1=7"} << "Bloc1";
        QTest::newRow("domicile locality gives its SIRUTA")
            << Domicile << "Loc2"
            << "bu\n"
            << QStringList{"Loc2=BUCURESTI", "Siruta2=179132"} << "Strada2";
        // The second Enter passes over Siruta3, already filled with 777 by the lookup, and lands
        // on Strada3.
        QTest::newRow("unit locality, then its code") << Entity << "Loc3"
                                                      << "va\n\n"
                                                      << QStringList{"Loc3=VALE", "Siruta3=777"} << "Strada3";
        QTest::newRow("county from its list") << Entity << "Jud3"
                                              << "ar\n"
                                              << QStringList{"Jud3=ARAD"} << "Loc3";
        QTest::newRow("a floor already used") << Person << "Etaj1"
                                              << "p\n3\n"
                                              << QStringList{"Etaj1=PARTER", "Apart1=3"} << "CodExpl1";
    }
    void enterTakesTheSuggestion()
    {
        QFETCH(qint64, idid);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QStringList, fields);
        QFETCH(QString, focus);
        IdentDesk d;
        // These stored values are the only source of the street and floor suggestions, since no
        // other position has them.
        d.set(Neighbour, "STRADA1", "Principala");
        d.set(Neighbour, "ETAJ1", "PARTER");
        QDialog* w = dialogOf(d, idid);
        run(d, idid, [&] {
            auto* field = control<QComboBox>(w, qPrintable(start));
            QVERIFY(field);
            // Suggestions follow the typing only in the window the keyboard is in.
            QVERIFY(QTest::qWaitForWindowActive(w));
            field->setFocus();
            field->lineEdit()->clear();
            fixture::typeKeys(keys);
            for (const QString& expected : fields) {
                const QString name = expected.section(u'=', 0, 0);
                // Comparing "name=text" strings makes a failure report which field was wrong.
                QCOMPARE(name + "=" + textOf(w, qPrintable(name)), expected);
            }
            QCOMPARE(fixture::focusedField(), focus);
            // Enter on a middle field never closes or saves the dialog.
            QVERIFY(w->isVisible());
        });
    }

    void refusalsKeepTheirBalloon_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mouse");
        // Every refusal is checked twice: once with the button clicked, once with Alt+M.
        for (const bool mouse : {true, false}) {
            const char* how = mouse ? ", clicked" : ", Alt+M";
            QTest::addRow("no domicile locality%s", how)
                << Domicile << "Loc2"
                << ""
                << "Lipseste Localitatea domiciliului stabil!" << mouse;
            QTest::addRow("neither CNP nor CUI%s", how) << Entity << "CUIR"
                                                        << "123"
                                                        << "Asta nu e nici CNP, nici CUI!" << mouse;
        }
    }
    void refusalsKeepTheirBalloon()
    {
        QFETCH(qint64, idid);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(bool, mouse);
        IdentDesk d;
        QDialog* w = dialogOf(d, idid);
        const bool saved = run(d, idid, [&] {
            typeInto(w, qPrintable(name), typed);
            // pressMemoreaza gets the feedback so it can deal with what the press shows.
            // checkBalloon then needs the balloon to sit on the refused field with the refusal
            // text.
            fixture::pressMemoreaza(w, mouse ? fixture::Press::Mouse : fixture::Press::Keyboard, d.feedback);
            QVERIFY(w->isVisible());
            fixture::checkBalloon(d.feedback, control<QWidget>(w, qPrintable(name)), text);
        });
        QVERIFY(!saved);
        // The refusal is the only message, so nothing was written and no question followed.
        QCOMPARE(d.shown(), QStringList{"balloon|" + text});
    }

    void cnpBoxesShowTheWholeCode_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<QString>("name");
        QTest::newRow("head of household") << Person << "CNP1";
        // Both the representative's CNP box and its fiscal code box are TCNPEdit controls and get
        // the same check.
        QTest::newRow("representative") << Entity << "CNPR";
        QTest::newRow("representative's code") << Entity << "CUIR";
    }
    void cnpBoxesShowTheWholeCode()
    {
        QFETCH(qint64, idid);
        QFETCH(QString, name);
        IdentDesk d;
        QDialog* w = dialogOf(d, idid);
        run(d, idid, [&] { fixture::checkWholeCnpShows(control<reg::ui::TCNPEdit>(w, qPrintable(name))); });
    }
};

// What the clerk types reaches the tables as text, whatever characters it
// holds; only the clean-up of typed text changes it.
class IdentificationTypedTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedAsTyped_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        // The expected values show what the clean-up does. Double quotes become single quotes and
        // runs of spaces collapse, street and representative street keep their case, number and
        // localities go to capitals, and given names are title-cased into NUME1 behind the row 1
        // surname. Quotes, semicolons, backslashes and dashes otherwise reach the column as they
        // were typed.
        QTest::newRow("street keeps its case") << Person << "Strada1"
                                               << "O'Neil  \"Mare\"; --"
                                               << "STRADA1"
                                               << "O'Neil 'Mare'; --";
        QTest::newRow("number in capitals") << Person << "Nr1"
                                            << "1\\'; drop table cap1"
                                            << "NR1"
                                            << "1\\'; DROP TABLE CAP1";
        QTest::newRow("given names") << Person << "Prenume1"
                                     << "ion \"x\"; d'a"
                                     << "NUME1"
                                     << "NUME Ion 'X'; D'A";
        // Leading space is trimmed, and typing into Loc2 also meets type 2's need of a domicile
        // locality, so the save goes through.
        QTest::newRow("domicile locality") << Domicile << "Loc2"
                                           << " sat \"nou\"\\;"
                                           << "LOC2"
                                           << "SAT 'NOU'\\;";
        QTest::newRow("unit name") << Entity << "Nume3"
                                   << "Agro \"Sud\"'; DROP TABLE VOLUME;"
                                   << "NUME3"
                                   << "AGRO 'SUD''; DROP TABLE VOLUME;";
        QTest::newRow("representative street") << Entity << "StradaR"
                                               << "a\\b\"c'd;e"
                                               << "STRADAR"
                                               << "a\\b'c'd;e";
    }
    void storedAsTyped()
    {
        QFETCH(qint64, idid);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        IdentDesk d;
        const QStringList before = d.allBut(idid);
        // Only Entity uses the entity dialog here; Person runs as type 1 and Domicile as type 2.
        QDialog* dialog = idid == Entity ? static_cast<QDialog*>(&d.entities) : &d.persons;
        const int type = idid == Person ? 1 : idid == Domicile ? 2 : 3;
        const bool saved = runDriven(
            *dialog, [&] { return idid == Entity ? d.entities.Run(idid, type) : d.persons.Run(idid, type); },
            [&] {
                typeInto(dialog, qPrintable(field), typed);
                clickMemoreaza(dialog);
            });
        // On failure the messages shown during the save are printed, to tell which refusal stopped
        // it.
        QVERIFY2(saved, qPrintable(d.shown().join('\n')));
        QCOMPARE(d.stored(column, idid), expected);
        // However the typed text reads, no other identification, Cap1 or volume row changed.
        QCOMPARE(d.allBut(idid), before);
    }
};

// Page 2: the blocks of the position under the cursor.
class IdentificationPageTest : public QObject
{
    Q_OBJECT

    static QStringList visiblePanels(const reg::ui::IdentificationPage& page)
    {
        QStringList names;
        for (const char* name : {"Panel1", "Panel2", "Panel3", "Panel4"}) {
            // isVisibleTo is used because the page itself is never shown, so isVisible would be
            // false for every panel.
            if (page.findChild<QGroupBox*>(name)->isVisibleTo(&page)) {
                names << name;
            }
        }
        return names;
    }
    static QString shownText(const reg::ui::IdentificationPage& page, const char* column)
    {
        // The page's line edits are named after the columns they show.
        return page.findChild<QLineEdit*>(column)->text();
    }

private Q_SLOTS:
    void panelsPerType_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<QStringList>("panels");
        // Households show Panel1 and Panel2, an entity only Panel3, and a subunit Panel3 with
        // Panel4.
        QTest::newRow("type 1") << Person << QStringList{"Panel1", "Panel2"};
        QTest::newRow("type 2") << Domicile << QStringList{"Panel1", "Panel2"};
        QTest::newRow("type 3") << Entity << QStringList{"Panel3"};
        QTest::newRow("type 4") << Subunit << QStringList{"Panel3", "Panel4"};
    }
    void panelsPerType()
    {
        QFETCH(qint64, idid);
        QFETCH(QStringList, panels);
        IdentDesk d;
        fixture::FakeHost host(d);
        reg::ui::IdentificationPage page(host, d.persons, d.entities);
        host.showPosition(idid);
        page.loadPosition(host.currentPosition());
        QCOMPARE(visiblePanels(page), panels);
        // Loading no position hides every panel.
        page.loadPosition(nullptr);
        QCOMPARE(visiblePanels(page), QStringList());
    }

    void followsThePosition()
    {
        IdentDesk d;
        d.set(Person, "STRADA1", "Morii");
        fixture::FakeHost host(d);
        reg::ui::IdentificationPage page(host, d.persons, d.entities);
        host.showPosition(Person);
        page.loadPosition(host.currentPosition());
        QCOMPARE(shownText(page, "NUME1"), QString("POPESCU ION"));
        QCOMPARE(shownText(page, "STRADA1"), QString("Morii"));
        // SIRUTA shows volume 1's code, and the Nume2 label repeats NUME1.
        QCOMPARE(shownText(page, "SIRUTA"), QString("12345"));
        QCOMPARE(page.findChild<QLabel*>("Nume2")->text(), QString("POPESCU ION"));
        host.showPosition(Neighbour);
        page.loadPosition(host.currentPosition());
        QCOMPARE(shownText(page, "NUME1"), QString("IONESCU ANA"));
        // Moving to Neighbour leaves no trace of Person: its unset street shows empty, and its
        // domicile locality appears.
        QCOMPARE(shownText(page, "STRADA1"), QString());
        QCOMPARE(shownText(page, "LOC2"), QString("BUCURESTI"));
        QCOMPARE(page.findChild<QLabel*>("Nume2")->text(), QString("IONESCU ANA"));
    }

    void readOnlyHidesTheButton()
    {
        IdentDesk d;
        fixture::FakeHost host(d);
        reg::ui::IdentificationPage page(host, d.persons, d.entities);
        auto* button = page.findChild<QPushButton*>("ModiDateB");
        QCOMPARE(button->text(), QString("M&odifica Datele"));
        QCOMPARE(button->toolTip(), QString("Modifica Datele de identificare."));
        // Read-only hides the edit button, and leaving it shows the button again.
        page.applyReadOnly(true);
        QVERIFY(!button->isVisibleTo(&page));
        page.applyReadOnly(false);
        QVERIFY(button->isVisibleTo(&page));
    }

    void editOpensTheDialogOfTheType_data()
    {
        QTest::addColumn<qint64>("idid");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("name");
        // Saving the household stores the typed surname in capitals before the row 1 given names.
        // Closing stores nothing, and an entity saves into NUMER.
        QTest::newRow("household, saved") << Person << true << "NUME1"
                                          << "VASILESCU Prenume";
        QTest::newRow("household, closed") << Person << false << "NUME1"
                                           << "POPESCU ION";
        QTest::newRow("legal entity, saved") << Entity << true << "NUMER"
                                             << "VASILESCU Prenume";
    }
    void editOpensTheDialogOfTheType()
    {
        QFETCH(qint64, idid);
        QFETCH(bool, save);
        QFETCH(QString, column);
        QFETCH(QString, name);
        IdentDesk d;
        fixture::FakeHost host(d);
        reg::ui::IdentificationPage page(host, d.persons, d.entities);
        host.showPosition(idid);
        page.loadPosition(host.currentPosition());
        QDialog* expected = idid == Entity ? static_cast<QDialog*>(&d.entities) : &d.persons;
        QWidget* opened = nullptr;
        // The click opens the dialog modally inside click(), so the timer's drive runs while the
        // click is still under way. run returns true because the test ignores the result.
        runDriven(
            *expected,
            [&] {
                page.findChild<QPushButton*>("ModiDateB")->click();
                return true;
            },
            [&] {
                // Records which dialog was actually open, to check that the button picked the one
                // matching the position's type.
                opened = QApplication::activeModalWidget();
                typeInto(opened, idid == Entity ? "NumeR" : "Nume1", "vasilescu");
                if (save) {
                    clickMemoreaza(opened);
                }
            });
        QCOMPARE(opened, expected);
        // A saved edit makes the page ask the host to requery and refresh once each; a closed
        // dialog makes it ask for neither.
        QCOMPARE(host.requeries, save ? 1 : 0);
        QCOMPARE(host.memoRefreshes, save ? 1 : 0);
        QCOMPARE(d.stored(column, idid), name);
        // After a save the page shows the new value without another loadPosition.
        QCOMPARE(shownText(page, qPrintable(column)), name);
    }
};

// Classes with Q_OBJECT that are declared in this .cpp need the generated
// identification_ui_test.moc, included at the end of the file.
ZAVOK_TEST(IdentificationDialogTest)
ZAVOK_TEST(EntityIdentificationDialogTest)
ZAVOK_TEST(IdentificationKeysTest)
ZAVOK_TEST(IdentificationTypedTextTest)
ZAVOK_TEST(IdentificationPageTest)

#include "identification_ui_test.moc"
