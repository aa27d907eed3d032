/*
 * Drives the TForm4 administration dialog the way a user would and checks what it writes to the
 * settings files and which messages it raises. init rebuilds the folders under a temporary root,
 * creates a scripted Feedback that records every shown message and answers from a queue, and
 * builds a dialog whose folder chooser returns whatever m_chosen holds. Tests that need stored
 * settings write them first and call makeDialog again, because fields are read in LoadAdminFields.
 * Modal flows such as OpenAdministration and CheckCouncilName are driven by a zero-delay timer
 * that types and clicks once the dialog's own event loop runs.
 */
#include "common/ui/feedback.h"
#include "store/admin_password.h"
#include "store/schema.h"
#include "store/ui/admin_dialog.h"
#include "test_registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace common;
using namespace common::ui;
using store::ui::TForm4;

class AdminDialogTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    store::Folders m_folders;
    std::unique_ptr<Feedback> m_feedback;
    std::unique_ptr<TForm4> m_dialog;
    // The answer the stubbed folder chooser gives. It is cleared in init, and the empty value
    // stands for a cancelled choice in serverPathCancelledChangesNothing.
    QString m_chosen;

    // Finds widgets by object name and returns null when no child has that name, so renaming a
    // widget in the dialog breaks these lookups.
    template <typename T> T* field(const char* name) { return m_dialog->findChild<T*>(name); }

    // Buttons are matched by their full text including the & mnemonic marker, for example
    // &Memoreaza, and the result is nullptr when none matches.
    QPushButton* button(const QString& text)
    {
        for (QPushButton* b : m_dialog->findChildren<QPushButton*>()) {
            if (b->text() == text) {
                return b;
            }
        }
        return nullptr;
    }

    // Returns the most recent message, or a default ShownMessage when nothing has been shown, so
    // comparisons fail instead of reading an empty list.
    ShownMessage lastShown() const
    {
        return m_feedback->shown().isEmpty() ? ShownMessage{} : m_feedback->shown().constLast();
    }

    store::SettingsLocation where() const { return m_folders.settings(); }

    // Replaces any earlier dialog. LoadAdminFields gets the home folder, from which the default
    // backup folder home/Salvari_Zavok2010 follows.
    void makeDialog()
    {
        m_dialog = std::make_unique<TForm4>(*m_feedback, m_folders);
        m_dialog->setFolderChooser([this](const QString&, const QString&) { return m_chosen; });
        m_dialog->LoadAdminFields(m_root.filePath("home"));
    }

    // Creates empty files named after the first count table names with a .dbf suffix; only their
    // presence matters to the server check.
    void fillTables(const QString& folder, int count)
    {
        QDir().mkpath(folder);
        for (const QString& name : store::tableNames().mid(0, count)) {
            QFile file(folder + "/" + name + ".dbf");
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

private Q_SLOTS:
    void init()
    {
        // Wipes the shared root so that files written by an earlier test never reach the next one.
        QDir(m_root.path()).removeRecursively();
        m_folders = {};
        m_folders.programDir = m_root.filePath("prog");
        m_folders.dataDir = m_root.filePath("prog/Data");
        // The local data folder is the same as the data folder, which is what the local data
        // folder row of serverPath chooses.
        m_folders.localDataDir = m_folders.dataDir;
        m_folders.windowsDir = m_root.filePath("machine");
        QDir().mkpath(m_folders.dataDir);
        m_feedback = std::make_unique<Feedback>();
        // Scripted feedback records messages instead of opening real boxes, and queued answers go
        // to the questions that follow.
        m_feedback->setScripted(true);
        m_chosen.clear();
        makeDialog();
    }

    void cleanup()
    {
        // The dialog was built from a reference to the feedback, so it is released before the
        // feedback.
        m_dialog.reset();
        m_feedback.reset();
    }

    void fieldsFromTheSettings()
    {
        // These are written before the dialog is rebuilt, because fields are loaded only in
        // LoadAdminFields.
        QVERIFY(store::WriteSetting(where(), "CONST", "JUDET", "47"));
        QVERIFY(store::WriteSetting(where(), "CONST", "TIPLOC", "1"));
        QVERIFY(store::WriteSetting(where(), "CONST", "COMUNA", "VIISOARA"));
        QVERIFY(store::WriteSetting(where(), "CONST", "AUTOARENDA", "NU"));
        makeDialog();
        // Stored codes come back as display text: JUDET 47 shows SECTOR 6, TIPLOC 1 shows ORASUL,
        // and AUTOARENDA NU leaves the check box cleared.
        QCOMPARE(m_dialog->county(), QString("SECTOR 6"));
        QCOMPARE(m_dialog->localityKind(), QString("ORASUL"));
        QCOMPARE(m_dialog->councilName(), QString("VIISOARA"));
        QVERIFY(!m_dialog->autoArenda());
        // With no server set, the server label shows a dash.
        QCOMPARE(field<QLabel>("CaleServer")->text(), QString("-"));
        QCOMPARE(m_dialog->backupFolder(), m_root.filePath("home/Salvari_Zavok2010"));
        // The password box takes at most 32 characters and hides what is typed.
        QCOMPARE(field<QLineEdit>("Edit1")->maxLength(), 32);
        QCOMPARE(field<QLineEdit>("Edit1")->echoMode(), QLineEdit::Password);
    }

    void memoreazaStoresTheIdentity()
    {
        m_dialog->show();
        // Index 47 of the county list is saved as JUDET 47, the same value fieldsFromTheSettings
        // reads back as SECTOR 6.
        field<QComboBox>("JudetC")->setCurrentIndex(47);
        QTest::keyClicks(field<QLineEdit>("ComunaE"), "sat  nou ");
        // Typed text is upper-cased at once, but the spaces are kept as typed until saving.
        QCOMPARE(field<QLineEdit>("ComunaE")->text(), QString("SAT  NOU "));
        QTest::keyClicks(field<QLineEdit>("PrimarE"), "Ion \"Voda\"");
        field<QCheckBox>("AutoArenda")->setChecked(false);
        button("&Memoreaza")->click();
        // Memoreaza both saves and closes the dialog.
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(store::ReadSetting(where(), "CONST", "JUDET"), QString("47"));
        // On saving, the double space is collapsed and the trailing space trimmed; the next check
        // shows double quotes stored as single ones.
        QCOMPARE(store::ReadSetting(where(), "CONST", "COMUNA"), QString("SAT NOU"));
        QCOMPARE(store::ReadSetting(where(), "CONST", "PRIMAR"), QString("Ion 'Voda'"));
        QCOMPARE(store::ReadSetting(where(), "CONST", "AUTOARENDA"), QString("NU"));
        QCOMPARE(m_dialog->councilName(), QString("SAT NOU"));
    }

    void renuntDropsWhatWasTyped()
    {
        // OpenAdministration runs its own loop, so the typing and the Renunt click are queued to
        // run inside it.
        QTimer::singleShot(0, this, [this] {
            QTest::keyClicks(field<QLineEdit>("ComunaE"), "gresit");
            button("&Renunt")->click();
        });
        // Renunt gives false, keeps the typed council name out of the dialog's state and writes no
        // settings file.
        QVERIFY(!m_dialog->OpenAdministration());
        QVERIFY(m_dialog->councilName().isEmpty());
        QVERIFY(!QFile::exists(where().settingsFile()));
    }

    void passwordChange_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stored");
        // A mismatch shows an error under the completion title and stores nothing; matching
        // entries store the password and confirm it.
        QTest::newRow("different") << "abc"
                                   << "abd"
                                   << "Eroare la completare"
                                   << "Nu ati scris parola noua la fel in cele doua casute !" << false;
        QTest::newRow("same") << "abc"
                              << "abc"
                              << "Confirmare"
                              << "Parola a fost schimbata cu succes!" << true;
    }
    void passwordChange()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(bool, stored);
        m_dialog->show();
        QTest::keyClicks(field<QLineEdit>("Edit1"), first);
        QTest::keyClicks(field<QLineEdit>("Edit2"), second);
        button("&Schimba parola")->click();
        QCOMPARE(lastShown().title, title);
        QCOMPARE(lastShown().text, text);
        QCOMPARE(store::AdminPasswordSet(where()), stored);
        if (stored) {
            QVERIFY(store::CheckAdminPassword(where(), first));
            // INIT/WIN holds a hash rather than the typed text, and both boxes are cleared after
            // success.
            QVERIFY(store::IsAdminPasswordHash(store::ReadSetting(where(), "INIT", "WIN")));
            QVERIFY(field<QLineEdit>("Edit1")->text().isEmpty());
            QVERIFY(field<QLineEdit>("Edit2")->text().isEmpty());
        }
    }

    void emptyPasswordsSwitchThePasswordOff_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Da") << int(ResultDa) << false;
        QTest::newRow("Nu") << int(ResultNu) << true;
    }
    void emptyPasswordsSwitchThePasswordOff()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        // A password is stored first and both boxes stay empty, which the dialog takes as a
        // request to switch the password off.
        QVERIFY(store::MemoPass(where(), "veche"));
        m_feedback->queueAnswers({answer});
        button("&Schimba parola")->click();
        QCOMPARE(lastShown().title, QString("Eroare la completare"));
        QCOMPARE(lastShown().text, QString("ATENTIE !\r\nDoriti sa dezactivati parola de administrator?"));
        // The question comes under the error title with Da and Nu buttons; Da removes the stored
        // password and Nu keeps it.
        QCOMPARE(lastShown().buttons, ButtonDa | ButtonNu);
        QCOMPARE(store::AdminPasswordSet(where()), kept);
    }

    void enterMovesThroughThePasswordFields()
    {
        m_dialog->show();
        // Keys move focus only in an active window, so the test waits for activation before
        // pressing any.
        QApplication::setActiveWindow(m_dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        auto* edit1 = field<QLineEdit>("Edit1");
        auto* edit2 = field<QLineEdit>("Edit2");
        edit1->setFocus();
        QTest::keyClicks(edit1, "noua");
        // Return in the first password box moves to the second, and Return in the second submits
        // the change, as the success message and the stored password show.
        QTest::keyClick(edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit2);
        QTest::keyClicks(edit2, "noua");
        QTest::keyClick(edit2, Qt::Key_Return);
        QCOMPARE(lastShown().text, QString("Parola a fost schimbata cu succes!"));
        QVERIFY(store::CheckAdminPassword(where(), "noua"));
        // Enter elsewhere moves on and never closes the dialog.
        const QList<std::pair<QWidget*, QWidget*>> moves{
            {field<QComboBox>("TipLocC"), field<QComboBox>("JudetC")},
            {field<QLineEdit>("ComunaE"), field<QLineEdit>("CFE")},
            {field<QLineEdit>("SecretarE"), field<QCheckBox>("AutoArenda")},
            {field<QCheckBox>("AutoArenda"), edit1}};
        // Each pair is the widget where Return is pressed and the widget expected to take focus;
        // the last pair wraps from the check box back to the first password box.
        for (const auto& [from, to] : moves) {
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), to);
        }
        QVERIFY(m_dialog->isVisible());
    }

    // Enter that picks a county in the open list also moves on.
    void enterInTheOpenCountyListMovesOn()
    {
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog.get());
        QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
        auto* judet = field<QComboBox>("JudetC");
        judet->setFocus();
        const int before = judet->currentIndex();
        // F4 opens the combo list as a popup. Keys go to the popup's focus widget when it has one,
        // and to the popup itself otherwise.
        QTest::keyClick(judet, Qt::Key_F4);
        QWidget* list = QApplication::activePopupWidget();
        QVERIFY(list);
        QWidget* keys = list->focusWidget() ? list->focusWidget() : list;
        QTest::keyClick(keys, Qt::Key_Down);
        QTest::keyClick(keys, Qt::Key_Return);
        // One Down and Return selects the next county, closes the list and moves focus to ComunaE.
        QCOMPARE(judet->currentIndex(), before + 1);
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(QApplication::focusWidget(), field<QLineEdit>("ComunaE"));
    }

    void serverPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("tables");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // A folder inside the local data folder is refused as a place to save. A folder without
        // the 26th table, ADEVERINTE, fails the check, and one holding all 26 tables is accepted.
        QTest::newRow("local data folder") << "prog/Data/" << 26 << "Selectare Cale salvari"
                                           << "Nu puteti salva aici!";
        QTest::newRow("missing ADEVERINTE") << "server" << 25 << "Conectare server"
                                            << "Baza de date %1\rNU este corecta!\rVerificati ce-ati ales!";
        QTest::newRow("all tables") << "server/" << 26 << "Conectat la server"
                                    << "Conectarea la server a reusit!\rPorniti programul din nou !";
    }
    void serverPath()
    {
        QFETCH(QString, folder);
        QFETCH(int, tables);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The local data folder always has every table, so only the server folder decides the
        // outcome.
        fillTables(m_folders.dataDir, 26);
        fillTables(m_root.filePath("server"), tables);
        // With 25 tables, exactly the last name, ADEVERINTE, is left out, which the missing
        // ADEVERINTE row relies on.
        QCOMPARE(store::tableNames().at(25), QString("ADEVERINTE"));
        QSignalSpy end(m_dialog.get(), &TForm4::programEndRequested);
        m_chosen = m_root.filePath(folder);
        field<QToolButton>("ServerB")->click();
        QCOMPARE(lastShown().title, title);
        QCOMPARE(lastShown().text, text.contains("%1") ? text.arg(m_root.filePath("server")) : text);
        // Only the accepted case stores SERVER, without the trailing slash of the choice, and asks
        // the program to end through both the signal and endRequested.
        const bool accepted = title == "Conectat la server";
        QCOMPARE(store::ReadMachineSetting(where(), "SERVER"),
                 accepted ? m_root.filePath("server") : QString());
        QCOMPARE(end.count(), accepted ? 1 : 0);
        QCOMPARE(m_dialog->endRequested(), accepted);
    }

    void serverPathCancelledChangesNothing()
    {
        // m_chosen is still empty from init, standing for a cancelled chooser, so nothing is shown
        // and no SERVER value is written.
        field<QToolButton>("ServerB")->click();
        QVERIFY(m_feedback->shown().isEmpty());
        QVERIFY(!QFile::exists(where().machineSettingsFile()) ||
                store::ReadMachineSetting(where(), "SERVER").isEmpty());
    }

    void disconnectFromTheServer()
    {
        // With no server set, removal shows a problem balloon instead of asking.
        field<QToolButton>("ServerDelB")->click();
        QCOMPARE(lastShown().type, ShownMessage::ProblemBalloon);
        QCOMPARE(lastShown().text, QString("Nu aveti ce sterge."));

        QVERIFY(store::WriteMachineSetting(where(), "SERVER", "/srv/zavok"));
        // Rebuilt so that the dialog reads the SERVER value just written.
        makeDialog();
        QSignalSpy end(m_dialog.get(), &TForm4::programEndRequested);
        // Answering Nu keeps the server path and does not ask the program to end.
        m_feedback->queueAnswers({ResultNu});
        field<QToolButton>("ServerDelB")->click();
        QCOMPARE(lastShown().text, QString("Doriti sa va deconectati de la server?"));
        QCOMPARE(store::ReadMachineSetting(where(), "SERVER"), QString("/srv/zavok"));
        QCOMPARE(end.count(), 0);

        m_feedback->queueAnswers({ResultDa});
        field<QToolButton>("ServerDelB")->click();
        QCOMPARE(lastShown().title, QString("Deconectat de la server"));
        QCOMPARE(lastShown().text, QString("Sunteti deconectat de la server!\rPorniti programul din nou !"));
        QVERIFY(store::ReadMachineSetting(where(), "SERVER").isEmpty());
        // After disconnecting, the label shows two spaces and a dash, unlike the plain dash shown
        // when the dialog loads without a server.
        QCOMPARE(field<QLabel>("CaleServer")->text(), QString("  -"));
        QCOMPARE(end.count(), 1);
    }

    void backupFolderRefusedInServerMode()
    {
        // In server mode the backup folder cannot be changed here, the choice is ignored, and the
        // server label shows the data folder.
        m_folders.mode = store::WorkMode::Server;
        m_folders.dataDir = m_root.filePath("server");
        makeDialog();
        m_chosen = m_root.filePath("elsewhere");
        const QString before = m_dialog->backupFolder();
        field<QToolButton>("SalvariB")->click();
        QCOMPARE(lastShown().title, QString("Salvare Automata"));
        QCOMPARE(lastShown().text, QString("Numai Serverul poate salva automat!"));
        QCOMPARE(m_dialog->backupFolder(), before);
        QCOMPARE(field<QLabel>("CaleServer")->text(), m_root.filePath("server"));
    }

    void backupFolderChanged_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("writable") << true;
        QTest::newRow("missing") << false;
    }
    void backupFolderChanged()
    {
        QFETCH(bool, exists);
        const QString folder = m_root.filePath("copii");
        if (exists) {
            QDir().mkpath(folder);
        }
        const QString before = m_dialog->backupFolder();
        // The trailing slash is dropped before the path is stored and shown, as the expected text
        // and value show.
        m_chosen = folder + "/";
        field<QToolButton>("SalvariB")->click();
        if (exists) {
            QCOMPARE(lastShown().title, QString("Salvari automate"));
            QCOMPARE(lastShown().text, "Calea pentru Salvari Automate este acum \r" + folder + ".");
            // An accepted folder is saved as CALESALVARI in the machine settings. A missing folder
            // counts as not writable and leaves the backup folder as it was.
            QCOMPARE(store::ReadMachineSetting(where(), "CALESALVARI"), folder);
            QCOMPARE(m_dialog->backupFolder(), folder);
        } else {
            QCOMPARE(lastShown().title, QString("Stabilire cale salvari"));
            QCOMPARE(lastShown().text,
                     "Nu pot scrie in " + folder + " !\rAlegeti alta cale, unde sa pot scrie!");
            QCOMPARE(m_dialog->backupFolder(), before);
        }
    }

    void backupSwitchedOff()
    {
        // Da confirms switching off, which stores a dash as CALESALVARI. The second click finds
        // backup already off and only shows a balloon, so no answer is queued for it.
        m_feedback->queueAnswers({ResultDa});
        field<QToolButton>("SalvariDelB")->click();
        QCOMPARE(lastShown().text, QString("Salvarea automata a fost dezactivata!"));
        QCOMPARE(store::ReadMachineSetting(where(), "CALESALVARI"), QString("-"));
        QCOMPARE(m_dialog->backupFolder(), QString("-"));
        field<QToolButton>("SalvariDelB")->click();
        QCOMPARE(lastShown().type, ShownMessage::ProblemBalloon);
        QCOMPARE(lastShown().text, QString("Salvarea automata este deja dezactivata."));
    }

    void councilName_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("asked");
        // Read-only mode accepts an empty name without asking. Otherwise the Problema message is
        // shown, the dialog is opened, and the result depends on whether a name was saved there.
        QTest::newRow("read-only") << true << "" << true << false;
        QTest::newRow("filled in then") << false << "VIISOARA" << true << true;
        QTest::newRow("still empty") << false << "" << false << true;
    }
    void councilName()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, typed);
        QFETCH(bool, result);
        QFETCH(bool, asked);
        if (asked) {
            // Runs once CheckCouncilName has opened the dialog, typing the row's name, possibly
            // nothing, and saving.
            QTimer::singleShot(0, this, [this, typed] {
                QTest::keyClicks(field<QLineEdit>("ComunaE"), typed);
                button("&Memoreaza")->click();
            });
        }
        QCOMPARE(m_dialog->CheckCouncilName(readOnly), result);
        // When asked, exactly one message is shown; in read-only mode none is.
        QCOMPARE(m_feedback->shown().size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(lastShown().title, QString("Problema"));
            QCOMPARE(
                lastShown().text,
                QString(
                    "Nu ati completat denumirea primariei la Administrare!\rCompletati-o si mai discutam!"));
        }
    }
};

ZAVOK_TEST(AdminDialogTest)
#include "admin_dialog_test.moc"
