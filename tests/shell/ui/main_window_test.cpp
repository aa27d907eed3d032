/*
 * Exercises the main window TForm3 of a fully started program, rebuilt for every test through the
 * Machine and Program fixtures so each test has its own temporary home, settings and clock. Tests
 * replace the window's openers, password check and copy hooks with lambdas that record what ran.
 * They then click toolbar buttons or trigger menu actions found by their text, and read back the
 * process state, the visibility of the buttons, and the titles and texts recorded by the scripted
 * Feedback. typePassword must be called before the click that opens the password dialog, because
 * that click blocks inside the modal dialog.
 */
#include "platform/file_ops.h"
#include "program_fixture.h"
#include "shell/ui/password_dialog.h"
#include "store/settings_lock.h"
#include "test_registry.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

using fixture::Machine;
using fixture::Program;

namespace {

// Refusal expected when a gated action is tried in read-only mode; the leading carriage return is
// part of the compared text.
const QString kNoPassword = QStringLiteral("\rNu puteti umbla aici fara parola!");

// Types into the password dialog once it is up; "<Esc>" closes it.
void typePassword(Program& program, const QString& typed)
{
    // Runs once the modal dialog's event loop is running; typed is captured by value because this
    // function returns before the lambda runs, while program is captured by reference and must
    // outlive the dialog.
    QTimer::singleShot(0, [&program, typed] {
        shell::ui::TForm5& dialog = *program.app->windows().form5;
        auto* edit = dialog.findChild<QLineEdit*>("Edit1");
        // "<Esc>" means dismiss without typing, with the key sent to the dialog itself.
        if (typed == "<Esc>") {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    });
}

} // namespace

// The bar: login, access, the menus and the keys.
class MainWindowTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Machine comes first so the environment and clock are redirected before the program
        // starts; cleanup resets in reverse order, removing the program before the environment is
        // restored.
        m_machine.emplace();
        m_program.emplace();
    }

    void cleanup()
    {
        m_program.reset();
        m_machine.reset();
    }

    // Before login only the administration and ModelF buttons show; the year combo holds five
    // entries ending with 2014, and the bar is 78 high.
    void lockedAtFirst()
    {
        Program& p = *m_program;
        for (const char* hidden : {"MBut1", "MButP", "MBut2", "MBut3"}) {
            QVERIFY2(p.button(hidden)->isHidden(), hidden);
        }
        QVERIFY(!p.button("MButAdm")->isHidden());
        QVERIFY(!p.button("ModelF")->isHidden());
        QCOMPARE(p.button("MBut1")->text(), QString("Evidenta"));
        QCOMPARE(p.button("MBut3")->toolTip(),
                 QString("Operatii cu datele. Sugestii. Explicatii. Legislatie."));
        QCOMPARE(p.main().height(), 78);
        auto* year = p.main().findChild<QComboBox*>("Anul");
        QCOMPARE(year->count(), 5);
        QCOMPARE(year->itemText(4), QString("2014"));
    }

    // With no password stored, the first MButAdm click logs in with full access and shows one
    // warning instead of opening the administration; only the second click reaches the admin
    // opener, and it adds no message.
    void noPasswordGivesFullAccess()
    {
        Program& p = *m_program;
        int adminOpened = 0;
        p.main().setAdminOpener([&adminOpened] { ++adminOpened; });
        p.button("MButAdm")->click();
        QCOMPARE(p.titles(), QStringList{"Administrare"});
        QCOMPARE(p.feedback().shown().first().text, QString("        ATENTIE!\r\nNu aveti nicio parola!"));
        QVERIFY(p.state().unlocked && !p.state().readOnlyMode);
        for (const char* shown : {"MBut1", "MButP", "MBut2", "MBut3", "MButAdm"}) {
            QVERIFY2(!p.button(shown)->isHidden(), shown);
        }
        QCOMPARE(adminOpened, 0);
        p.button("MButAdm")->click();
        QCOMPARE(adminOpened, 1);
        QCOMPARE(p.feedback().shown().size(), 1);
    }

    // With a password stored: the accepted text unlocks fully, an empty one unlocks read-only with
    // a welcome, a text differing only in letter case stays locked with "Greseala!", and closing
    // stays locked with no message.
    void passwordLogin_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("right") << "Secret 1" << true << false << QStringList();
        QTest::newRow("empty") << "" << true << true << QStringList{"Bine ati venit!"};
        QTest::newRow("wrong") << "secret 1" << false << false << QStringList{"Greseala!"};
        QTest::newRow("closed") << "<Esc>" << false << false << QStringList();
    }

    void passwordLogin()
    {
        QFETCH(QString, typed);
        QFETCH(bool, unlocked);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, titles);
        Program& p = *m_program;
        // Any value under INIT/WIN makes the click ask for a password; the replaced check alone
        // decides, recording every text it receives.
        QVERIFY(store::WriteSetting(p.state().settings(), "INIT", "WIN", "$argon2id$v=19$stored"));
        QStringList checked;
        p.main().setPasswordCheck([&checked](const QString& text) {
            checked << text;
            return text == "Secret 1";
        });
        typePassword(p, typed);
        p.button("MButAdm")->click();
        QCOMPARE(p.state().unlocked, unlocked);
        QCOMPARE(p.state().readOnlyMode, readOnly);
        QCOMPARE(p.titles(), titles);
        QCOMPARE(p.button("MBut1")->isHidden(), !unlocked);
        // Read-only mode hides the administration button, while full access keeps it shown.
        QCOMPARE(p.button("MButAdm")->isHidden(), readOnly);
        // Only a typed password reaches the check.
        QCOMPARE(checked.isEmpty(), typed.isEmpty() || typed == "<Esc>");
        if (titles == QStringList{"Greseala!"}) {
            QCOMPARE(p.feedback().shown().first().text, QString("PAROLA INCORECTA !"));
        }
        // The field keeps nothing once the dialog is closed.
        QVERIFY(p.app->windows().form5->findChild<QLineEdit*>("Edit1")->text().isEmpty());
    }

    // With the default password check, even typing the exact stored text fails, because the stored
    // value is not compared as plain text.
    void passwordWithoutTheStoreConnected()
    {
        Program& p = *m_program;
        QVERIFY(store::WriteSetting(p.state().settings(), "INIT", "WIN", "stored"));
        typePassword(p, "stored");
        p.button("MButAdm")->click();
        QVERIFY(!p.state().unlocked);
        QCOMPARE(p.titles(), QStringList{"Greseala!"});
    }

    // Each unreadable case, a settings file filled with zero bytes or a folder at its path, is
    // crossed with a typed, an empty and a dismissed password; every row starts with an
    // "Administrare" message, a typed password never unlocks even with a check that accepts
    // anything, and an empty one still opens read-only.
    void unreadableSettingsNeverUnlock_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocked");
        QTest::addColumn<QStringList>("titles");
        const QStringList readOnly{"Administrare", "Bine ati venit!"};
        for (const bool damaged : {true, false}) {
            const QString file = damaged ? "damaged" : "unreadable";
            QTest::addRow("%s, password typed", qPrintable(file))
                << damaged << "parola" << false << QStringList{"Administrare", "Administrare"};
            QTest::addRow("%s, empty password", qPrintable(file)) << damaged << "" << true << readOnly;
            QTest::addRow("%s, closed", qPrintable(file))
                << damaged << "<Esc>" << false << QStringList{"Administrare"};
        }
    }

    void unreadableSettingsNeverUnlock()
    {
        QFETCH(bool, damaged);
        QFETCH(QString, typed);
        QFETCH(bool, unlocked);
        QFETCH(QStringList, titles);
        Program& p = *m_program;
        const QString settings = p.state().settings().settingsFile();
        // The file is removed, then either rewritten as 2048 zero bytes or replaced by a
        // directory, so the path exists but cannot be read as settings.
        QVERIFY(QFile::remove(settings));
        if (damaged) {
            QFile file(settings);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(2048, '\0'));
        } else {
            QVERIFY(QDir().mkpath(settings));
        }
        // Even a check that would take any password.
        p.main().setPasswordCheck([](const QString&) { return true; });
        typePassword(p, typed);
        p.button("MButAdm")->click();
        QCOMPARE(p.titles(), titles);
        const QString told = p.feedback().shown().first().text;
        // The first message must name the unreadable file by its full path.
        QVERIFY2(told.startsWith("Setarile programului nu pot fi citite:\r") && told.contains(settings),
                 qPrintable(told));
        QCOMPARE(p.state().unlocked, unlocked);
        // fullAccess stays false in every row, including the empty-password row that unlocks.
        QVERIFY(!p.state().fullAccess());
        // Nothing opens the administration.
        int adminOpened = 0;
        p.main().setAdminOpener([&adminOpened] { ++adminOpened; });
        // The button is clicked only when it is shown and the state is unlocked, and even then the
        // admin opener must not run.
        if (!p.button("MButAdm")->isHidden() && unlocked) {
            p.button("MButAdm")->click();
        }
        QCOMPARE(adminOpened, 0);
    }

    void everyWindowIsConnected()
    {
        Program& p = *m_program;
        // Logs in without a password and checks that each listed menu action exists and is
        // enabled; item returns nullptr for unknown text.
        p.logIn();
        // the statistical form, the parcel and title lists
        for (const char* text : {"Formular statistic R.AGR.", "Borderou Acte de proprietate - Total"}) {
            QAction* item = p.item(text);
            QVERIFY2(item, text);
            QVERIFY2(item->isEnabled(), text);
        }
        QVERIFY(p.button("MBut1")->isEnabled());
        QVERIFY(p.item("Istoricul modificarii datelor")->isEnabled());
        QVERIFY(p.item("Salvare / Incarcare baza de date")->isEnabled());
        QVERIFY(p.item("Listeaza Zavok")->isEnabled());
        QVERIFY(p.item("Verificare registru")->isEnabled());
        for (const char* text :
             {"Totaluri pe capitole", "Liste dupa bunuri in proprietate", "Repertoar Pozitii"}) {
            QVERIFY2(p.item(text)->isEnabled(), text);
        }
        for (const char* text : {"Adaugare date dintr-o salvare", "Copie datele de pe un An pe altul",
                                 "Cap.2 a) - Copie Total vie (04) la Vie pe rod (05)."}) {
            QVERIFY2(p.item(text)->isEnabled(), text);
        }
        // population lists, PAID, accounting
        for (const char* text :
             {"Evidenta populatiei", "Lista persoane dupa varsta", "Centralizator Familii - Numar membri",
              "Dupa gospodarii", "Dupa strazi", "PAID - Lista Constructiilor cu destinatia locuinta",
              "Cumulat", "Terenuri", "Constructii"}) {
            QVERIFY2(p.item(text)->isEnabled(), text);
        }
        // The suggestion dialog is connected, and the documents are carried.
        for (const char* text :
             {"Condica de sugestii", "Manual de utilizare", "HG 175/2007", "Ordinul 153/06.07.2010"}) {
            QVERIFY2(p.item(text) && p.item(text)->isEnabled(), text);
        }
    }

    void readOnlyGating_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("full access") << false;
        QTest::newRow("read-only") << true;
    }

    // Records which actions really run under full access and under read-only; the backup opener
    // returns false so the program does not finish, and two yes answers are queued for the
    // confirmations the actions may ask.
    void readOnlyGating()
    {
        QFETCH(bool, readOnly);
        Program& p = *m_program;
        QStringList opened;
        // Builds, per name, a callback that appends that name to opened when its action fires.
        const auto opener = [&opened](const QString& name) { return [&opened, name] { opened << name; }; };
        shell::ui::TForm3& main = p.main();
        main.setBackupOpener([&opened] {
            opened << "backup";
            return false;
        });
        main.setAddFromSave([&opened] {
            opened << "add";
            return true;
        });
        main.setOpener(shell::ui::MainAction::PrintRegister, opener("print"));
        main.setOpener(shell::ui::MainAction::TotalsPerChapter, opener("totals"));
        main.setOpener(shell::ui::MainAction::StatisticalForm, opener("statistics"));
        main.setOpener(shell::ui::MainAction::Parcels, opener("parcels"));
        main.setYearCopy(
            [](QString* from, QString* to) {
                *from = "2010";
                *to = "2011";
                return true;
            },
            [&opened](const QString& from, const QString& to) { opened << "copy " + from + " " + to; });
        main.setVineCopy([&opened](const QString& year) { opened << "vine " + year; });
        QVERIFY(store::WriteSetting(p.state().settings(), "INIT", "WIN", "stored"));
        main.setPasswordCheck([](const QString& typed) { return typed == "parola"; });
        // An empty password enters read-only mode; "parola", the only text the check accepts,
        // gives full access.
        typePassword(p, readOnly ? "" : "parola");
        p.button("MButAdm")->click();
        // Login messages are dropped so the message indexes below count only what the actions
        // show.
        p.feedback().clearShown();
        p.feedback().queueAnswers({common::ResultDa, common::ResultDa});

        // These three are enabled only with full access, yet are triggered in both modes; under
        // read-only none of them records an open.
        for (const char* text :
             {"Salvare / Incarcare baza de date", "Adaugare date dintr-o salvare", "Listeaza Zavok"}) {
            QCOMPARE(p.item(text)->isEnabled(), !readOnly);
            p.item(text)->trigger();
        }
        // These stay enabled in both modes; under read-only only the statistical form opens, while
        // totals, both copies and the parcels button just show their titled messages.
        for (const char* text :
             {"Totaluri pe capitole", "Formular statistic R.AGR.", "Copie datele de pe un An pe altul",
              "Cap.2 a) - Copie Total vie (04) la Vie pe rod (05)."}) {
            QVERIFY2(p.item(text)->isEnabled(), text);
            p.item(text)->trigger();
        }
        p.button("MButP")->click();

        if (readOnly) {
            QCOMPARE(opened, QStringList{"statistics"});
            QCOMPARE(p.titles(),
                     QStringList({"Totaluri pe capitole", "Copiere An", "Copiere Vie", "Parcele"}));
            QCOMPARE(p.feedback().shown().at(0).text, kNoPassword);
            QCOMPARE(p.feedback().shown().at(1).text, QString("Nu aveti dreptul sa va jucati aici!"));
        } else {
            // Entries follow the triggering order, and the year copy passes on the 2010 and 2011
            // supplied by its chooser.
            QCOMPARE(opened, QStringList({"backup", "add", "print", "totals", "statistics", "copy 2010 2011",
                                          "vine 2010", "parcels"}));
            QCOMPARE(p.titles(), QStringList({" Adaugare date din salvare", "Copiere An",
                                              "Copie Cap.2a) Rand 04 pe 05"}));
            QCOMPARE(
                p.feedback().shown().at(1).text,
                QString("Atentie!! Datele din Anul 2011 se pierd!\rDoriti sa copiati datele din anul 2010 "
                        "in anul 2011?"));
        }
    }

    void restoreEndsTheProgram()
    {
        Program& p = *m_program;
        // When the backup opener reports true, the program finishes at once and hides the bar
        // again, asking nothing and writing no backup into the configured folder.
        p.main().setBackupOpener([] { return true; });
        const QString backups = m_machine->path("Salvari");
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(store::WriteMachineSetting(m_machine->machineSettings(), "CALESALVARI", backups));
        p.logIn();
        p.item("Salvare / Incarcare baza de date")->trigger();
        QVERIFY(p.finished);
        QVERIFY(p.button("MBut1")->isHidden());
        // Nothing asked, nothing saved over the restored data.
        QVERIFY(p.feedback().shown().isEmpty());
        QVERIFY(QDir(backups).isEmpty());
    }

    void unwrittenStartAndEndAreTold_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("start") << true << QStringList{"Istoric modificari date"};
        QTest::newRow("end: the year and the history line")
            << false << QStringList{"Inchidere program", "Istoric modificari date"};
    }

    void unwrittenStartAndEndAreTold()
    {
        QFETCH(bool, atStart);
        QFETCH(QStringList, titles);
        Program& p = *m_program;
        // Another machine holds the settings longer than a writer waits.
        QFile lock(store::SettingsLock::lockFileOf(p.state().settings().settingsFile()));
        QVERIFY(lock.open(QIODevice::ReadWrite));
        QVERIFY(platform::lockRange(lock.handle(), 0, 1, platform::LockKind::Exclusive, 0));
        store::SetSettingsLockWaitForTesting(100);
        const auto restoreWait = qScopeGuard([] { store::SetSettingsLockWaitForTesting(0); });
        if (atStart) {
            p.main().RunMainWindow();
        } else {
            p.main().close();
        }
        // Closing adds an "Inchidere program" message before the history one; starting shows only
        // the history one, and the last message names the failed write and another user.
        QCOMPARE(p.titles(), titles);
        QVERIFY2(p.feedback().shown().last().text.contains("nu a putut fi scrisa in istoric:\r") &&
                     p.feedback().shown().last().text.contains("alt utilizator"),
                 qPrintable(p.feedback().shown().last().text));
    }

    void keys()
    {
        Program& p = *m_program;
        int registers = 0;
        p.main().setOpener(shell::ui::MainAction::Register, [&registers] { ++registers; });
        QApplication::setActiveWindow(&p.main());
        // Key clicks need the window active; F1 reaches the register opener only after login.
        QVERIFY(QTest::qWaitForWindowActive(&p.main()));
        QTest::keyClick(&p.main(), Qt::Key_F1);
        QCOMPARE(registers, 0);
        p.logIn();
        QTest::keyClick(&p.main(), Qt::Key_F1);
        QCOMPARE(registers, 1);
        QTest::keyClick(&p.main(), Qt::Key_F2);
        auto* menu = p.main().findChild<QMenu*>("PopupMenu1");
        QVERIFY(menu->isVisible());
        // The popup opened by F2 is hidden by hand so Escape reaches the main window and ends the
        // program.
        menu->hide();
        QTest::keyClick(&p.main(), Qt::Key_Escape);
        QVERIFY(p.finished);
    }

    void councilNameCheckComesFirst()
    {
        Program& p = *m_program;
        int registers = 0;
        bool named = false;
        p.main().setOpener(shell::ui::MainAction::Register, [&registers] { ++registers; });
        // The council name check runs before the register opener; while it returns false the click
        // opens nothing.
        p.main().setCouncilNameCheck([&named] { return named; });
        p.logIn();
        p.button("MBut1")->click();
        QCOMPARE(registers, 0);
        named = true;
        p.button("MBut1")->click();
        QCOMPARE(registers, 1);
    }

    void legislationIsWrittenOutAndOpened()
    {
        Program& p = *m_program;
        const QString pdf = m_machine->home() + "/Pop3.pdf";
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        p.logIn();
        // A second TForm3 built after login is searched, item keeping the last action titled
        // "Ordinul 431/2008"; triggering it must log the empty Pop3.pdf's path in the open log set
        // by the Machine fixture.
        shell::ui::TForm3 fresh(p.state(), p.app->database(), p.app->windows());
        QAction* item = nullptr;
        for (QMenu* menu : fresh.findChildren<QMenu*>()) {
            for (QAction* action : menu->actions()) {
                item = action->text() == "Ordinul 431/2008" ? action : item;
            }
        }
        QVERIFY(item && item->isEnabled());
        item->trigger();
        QFile log(m_machine->path("opened.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll().trimmed(), pdf.toUtf8());
    }

private:
    // Held as optionals so init and cleanup control when each is built and destroyed, in order,
    // for every test.
    std::optional<Machine> m_machine;
    std::optional<Program> m_program;
};

ZAVOK_TEST(MainWindowTest)
#include "main_window_test.moc"
