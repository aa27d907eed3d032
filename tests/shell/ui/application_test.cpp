/*
 * Drives the whole program end to end through its own windows. Each test slot gets a fresh Machine
 * from init and loses it in cleanup, then builds a Program and checks the windows, the messages
 * recorded by feedback(), the files written and the machine's trace. A modal window opened by a
 * click or menu item blocks that call until it closes, so a QTimer polls for the window, reads it
 * and rejects it. The helpers in the anonymous namespace do three jobs: build a data folder, list
 * the VOLUME places of a database or an unpacked archive, and serve as the child process for the
 * single-instance test.
 */
#include "common/ui/message_window.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "documents/ui/parcel_window.h"
#include "outreach/ui/successor_notice_dialog.h"
#include "platform/single_instance.h"
#include "program_fixture.h"
#include "register/ui/caption_page.h"
#include "register/ui/register_window.h"
#include "register/ui/register_windows.h"
#include "shell/ui/password_dialog.h"
#include "shell/ui/splash_window.h"
#include "store/schema.h"
#include "store/schema_setup.h"
#include "test_files.h"
#include "test_registry.h"
#include "transfer/archive.h"
#include "transfer/backup.h"
#include "transfer/ui/backup_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUuid>

using common::ResultDa;
using common::ResultNu;
using fixture::Machine;
using fixture::Program;

namespace {

using testing::readFile;

// Child: a second start of the program under the key given.
int secondStart(const QStringList& args)
{
    // args.at(0) is the single-instance key and args.mid(1) are the program arguments. The parent
    // passes a key and one archive path, so the program sees a one-element argument list.
    const int rc = shell::ui::RunProgram(args.mid(1), QStringLiteral("/opt/zavok/zavok2010"), args.at(0));
    // A start that handed over made no window.
    return rc == 0 && QApplication::topLevelWidgets().isEmpty() ? 0 : 1;
}
// Registers secondStart as the entry run when the test binary starts with --child secondStart, as
// secondStartBringsTheFirstToTheFront does through QProcess. Its return value becomes the child's
// exit code checked there.
ZAVOK_TEST_CHILD(secondStart, secondStart)

// A data folder with every table and one volume named after the place.
bool makeDataFolder(const QString& folder, const QString& place)
{
    // The steps are chained with &&, so the first failure stops the rest and the helper returns
    // false. The damaged-table list filled by CreateDatabase is not looked at here.
    QDir().mkpath(folder);
    dbase::Database db;
    QStringList damaged;
    return db.open(folder) && store::CreateDatabase(db, &damaged, nullptr) &&
           db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT) VALUES (1, ?)", {place});
}

// Returns LOCALIT for every VOLUME row in IDVOL order, or an empty list for an empty table. A
// failed query gives a one-entry marker list, so comparing against an expected empty list fails
// instead of passing.
QStringList places(dbase::Database& db)
{
    QStringList out;
    dbase::Query q = db.query("SELECT LOCALIT FROM VOLUME ORDER BY IDVOL");
    if (!q.exec()) {
        return {"(query failed)"};
    }
    while (q.next()) {
        out << q.value(0).toString();
    }
    return out;
}

// Clears scratch/unpacked before unpacking, so files from an earlier call cannot mix into the
// listing. A failed unpack or open returns a marker list that no expected list of places matches.
QStringList placesIn(const QString& archive, const QString& scratch)
{
    const QString folder = scratch + "/unpacked";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (!transfer::unpackArchive(archive, folder, {}, nullptr)) {
        return {"(damaged)"};
    }
    dbase::Database db;
    return db.open(folder) ? places(db) : QStringList{"(unreadable)"};
}

} // namespace

// Start-up, the working modes and the work at exit, through the program's
// own windows.
class ApplicationTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init before every slot and every data row, so each run gets its own Machine.
    // Settings, folders and traces written by one run never reach the next.
    void init() { m_machine.emplace(); }
    // Destroying the Machine after each run ends its life before the next init emplaces a new one.
    void cleanup() { m_machine.reset(); }

    // On a home with no data folder, the start must build the Data folder with 26 table files. The
    // trace must list the start steps in this exact order, from database creation through five
    // upgrade steps to reading LASTPACK. The splash must be hidden, the main window shown, the
    // desktop entry written and no message raised.
    void firstStartOnAnEmptyHome()
    {
        Program program;
        QVERIFY(!program.finished);
        QCOMPARE(QDir(m_machine->home() + "/Data").entryList({"*.dbf", "*.DBF"}, QDir::Files).size(), 26);
        QCOMPARE(m_machine->trace(),
                 QStringList({"Creaza baza.", "Creaza Volume.", "Extrage modele.", "Fac Upgrade.",
                              "Start Upgrade.", "Upgrade pas 1.", "Upgrade pas 2.", "Upgrade pas 3.",
                              "Upgrade pas 4.", "Upgrade pas 5.", "Iesire UpGrade.", "Fac Pack.", "Pack Log.",
                              "Read LASTPACK."}));
        QVERIFY(program.main().isVisible());
        QVERIFY(!program.app->windows().form1->isVisible());
        QCOMPARE(program.main().windowTitle(), QString("Zavok2010 Complet  ver.1.0138"));
        QCOMPARE(program.main().findChild<QLabel*>("ModePanel")->text(), QString("Lucru local."));
        QVERIFY(program.feedback().shown().isEmpty());
        QVERIFY(QFileInfo::exists(m_machine->path("xdg/applications/zavok2010-zvk.desktop")));
        // The history tells of the start.
        QCOMPARE(places(program.app->database()), QStringList());
        QCOMPARE(program.app->database().scalar("SELECT ACTIUNE FROM LOG").toString(),
                 QString("Pornire Zavok 2010"));
    }

    // The main window's icon must offer each of the 16, 32, 48 and 256 pixel sizes. Another window
    // must share QApplication's icon cache key, which shows it uses the application-wide icon.
    void programIcon()
    {
        Program program;
        // Every window, the desktop's entry and the file type show it.
        const QList<QSize> sizes = program.main().windowIcon().availableSizes();
        for (const int size : {16, 32, 48, 256}) {
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        }
        QCOMPARE(program.app->windows().form5->windowIcon().cacheKey(),
                 QApplication::windowIcon().cacheKey());
        // The icon file in the home must be readable by Qt with at least four images. The desktop
        // entry must name the icon that is installed under hicolor for both the application and
        // the file type.
        QImageReader icon(m_machine->home() + "/ico1.ico");
        QVERIFY2(icon.canRead(), qPrintable(icon.errorString()));
        QVERIFY(icon.imageCount() >= 4);
        QVERIFY(!icon.read().isNull());
        const QString xdg = m_machine->path("xdg");
        QVERIFY(QFileInfo::exists(xdg + "/icons/hicolor/48x48/apps/zavok2010.png"));
        QVERIFY(QFileInfo::exists(xdg + "/icons/hicolor/48x48/mimetypes/application-x-zavok2010-zvk.png"));
        QVERIFY(readFile(xdg + "/applications/zavok2010-zvk.desktop").contains("\nIcon=zavok2010\n"));
    }

    // Each row pairs a backup action with the accept-button text expected in its file dialog. The
    // other four texts are checked for both rows.
    void fileDialogsOfBackupSpeakRomanian_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("accept");
        QTest::newRow("save") << true << "&Salveaza";
        QTest::newRow("restore") << false << "&Deschide";
    }

    // Checks that the file dialogs opened by the backup actions show their labels and buttons in
    // Romanian.
    void fileDialogsOfBackupSpeakRomanian()
    {
        QFETCH(bool, save);
        QFETCH(QString, accept);
        Program program;
        program.logIn();
        QStringList texts;
        // The file dialog runs its own event loop inside SaveDate or LoadDate, so a 20 ms timer
        // looks for it among the top-level widgets. The timer is stopped before reading, so texts
        // are collected from one dialog only. Rejecting the dialog lets the backup call return.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                    poll.stop();
                    for (QLabel* label : dialog->findChildren<QLabel*>()) {
                        texts << label->text();
                    }
                    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                        texts << button->text();
                    }
                    dialog->reject();
                }
            }
        });
        poll.start();
        transfer::ui::TForm21& backup = *program.app->windows().form21;
        if (save) {
            backup.SaveDate();
        } else {
            backup.LoadDate(); // its question is answered "Da"
        }
        // Each expected text must be among those collected. On failure the message lists every
        // text found, joined by |.
        for (const QString& romanian : {QString("Cauta in:"), QString("&Nume fisier:"),
                                        QString("Fisiere de tipul:"), accept, QString("Renunt")}) {
            QVERIFY2(texts.contains(romanian), qPrintable(romanian + " not in " + texts.join('|')));
        }
    }

    void registerOpensOnTheReferenceYear()
    {
        Program program;
        program.logIn();
        dbase::Database& db = program.app->database();
        // Volume 1 holds household 7 with one CAP1 member for 2012 and one for 2013. With Anul set
        // to 2013, the register must list only "1. ANUL Trei".
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) "
                        "VALUES (1, 'ARINI', 1, 1, 10, 1)"));
        QVERIFY(
            db.exec("INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, ROL, ANULAT) VALUES (7, 1, 1, '0', 'NU')"));
        QVERIFY(
            db.exec("INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, PRENUME) VALUES (7, 2012, 1, 'ANUL', 'Doi')"));
        QVERIFY(db.exec(
            "INSERT INTO CAP1 (IDID, ANUL, RAND, NUME, PRENUME) VALUES (7, 2013, 1, 'ANUL', 'Trei')"));
        program.main().findChild<QComboBox*>("Anul")->setCurrentText("2013");
        QString title;
        QString members;
        // The window lets events through while it prepares: wait until it
        // is the modal window.
        // The successor's notice comes first, at the register's first opening.
        bool noticeShown = false;
        // One 10 ms timer handles both modal windows. The notice is closed with its InchideB
        // button and polling continues; once the register window is modal, its title and members
        // are read and it is rejected, which lets the click below return.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* notice = qobject_cast<outreach::ui::TVerNewF*>(QApplication::activeModalWidget())) {
                noticeShown = true;
                notice->findChild<QPushButton*>("InchideB")->click();
            }
            if (auto* window = qobject_cast<reg::ui::TEvidente*>(QApplication::activeModalWidget())) {
                poll.stop();
                title = window->windowTitle();
                members = window->membersMemo()->toPlainText();
                window->reject();
            }
        });
        poll.start();
        // This click returns only after the poll has rejected the register window, so title and
        // members are filled when compared.
        program.button("MBut1")->click();
        QCOMPARE(title, QStringLiteral("Evidenta gospodarii"));
        QCOMPARE(members, QStringLiteral("1. ANUL Trei"));
        QVERIFY(noticeShown);
        // After the notice has been shown once, the program state no longer asks for it.
        QVERIFY(!program.app->state().showSuccessorNotice);
    }

    // The report menu's statistical form: written for the main window's
    // year into the machine's Temp folder, opened, and named in a message.
    void statisticalFormFromTheMenu()
    {
        Program program;
        program.logIn();
        dbase::Database& db = program.app->database();
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) "
                        "VALUES (1, 'ARINI', 3, 1, 10, 1)"));
        QVERIFY(db.exec("INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, ANULAT) VALUES (7, 1, 1, 'NU')"));
        QVERIFY(db.exec("INSERT INTO CAP9 (IDID, ANUL, N2) VALUES (7, 2013, 4)"));
        program.main().findChild<QComboBox*>("Anul")->setCurrentText("2013");
        // Messages raised during login are cleared so that exactly one message, the report's, is
        // counted.
        program.feedback().clearShown();
        program.item("Formular statistic R.AGR.")->trigger();

        // The expected path is built from the state's windowsDir. The message must end with that
        // path in native separators, and opened.log must hold the same path.
        const QString document =
            QDir(program.state().folders.windowsDir).filePath(QStringLiteral("Temp/RapStat0.rtf"));
        QCOMPARE(program.feedback().shown().size(), 1);
        QCOMPARE(program.feedback().shown().at(0).title, QStringLiteral("Raport Statistic"));
        QVERIFY2(program.feedback().shown().at(0).text.endsWith(QDir::toNativeSeparators(document)),
                 qPrintable(program.feedback().shown().at(0).text));
        QCOMPARE(readFile(m_machine->path("opened.log")).trimmed(), document.toUtf8());
        const QByteArray written = readFile(document);
        QVERIFY(written.contains("2013"));
        QVERIFY(written.contains("\\qr 4\\cell"));
    }

    // The button "Parcele" opens the parcel search on the main window's
    // year; the menu's property-title list is written, opened and named.
    void parcelListsFromTheMainWindow()
    {
        Program program;
        program.logIn();
        dbase::Database& db = program.app->database();
        QVERIFY(db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, VOLUM, NRFILE, POZSTART) "
                        "VALUES (1, 'ARINI', 1, 1, 10, 1)"));
        QVERIFY(db.exec(
            "INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, ANULAT, NUME1) VALUES (7, 1, 1, 'NU', 'POP')"));
        // One 2013 parcel with SUPEX 25000 must show in the search window as a line count of 1 and
        // a total of 2.5000.
        QVERIFY(db.exec("INSERT INTO CAP2B (IDID, ANUL, RAND, ACT, NRACT, SUPEX, IDCINEL) "
                        "VALUES (7, 2013, 1, 'TP', '12', 25000, -1)"));
        program.main().findChild<QComboBox*>("Anul")->setCurrentText("2013");
        program.feedback().clearShown();

        QString shown;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* window = qobject_cast<documents::ui::TParcele*>(QApplication::activeModalWidget())) {
                poll.stop();
                shown = window->findChild<QLabel*>("LiniiAfis")->text() + " " +
                        window->findChild<QLabel*>("TotalSup")->text();
                window->reject();
            }
        });
        poll.start();
        program.button("MButP")->click();
        // Compares the two labels joined by one space, as assembled in the poll above.
        QCOMPARE(shown, QStringLiteral("1 2.5000"));

        program.item("Borderou Acte de proprietate - Total")->trigger();
        QCOMPARE(program.feedback().shown().size(), 1);
        const QString text = program.feedback().shown().at(0).text;
        QVERIFY2(text.startsWith("Borderoul a fost scris in\r"), qPrintable(text));
        // The message names the file after a carriage return. section(u'\r', 1) takes the second
        // \r-separated field and converts it back to forward slashes. That file must exist and
        // must be the one recorded as opened.
        const QString file = QDir::fromNativeSeparators(text.section(u'\r', 1));
        QVERIFY(QFile::exists(file));
        QCOMPARE(readFile(m_machine->path("opened.log")).trimmed(), file.toUtf8());
    }

    // The program plugs the chapter pages into the register window; until
    // its chapter is built a page shows its caption.
    void chapterPagesShowTheirCaptions()
    {
        Program program;
        reg::ui::TEvidente& window = program.app->windows().registerWindows->evidente();
        QStringList captions;
        // Each page from FirstChapterPage to PageCount, inclusive, must carry a CaptionPage named
        // P<n> whose first label gives the caption. 20 captions are expected.
        for (int page = reg::ui::TEvidente::FirstChapterPage; page <= reg::ui::TEvidente::PageCount; ++page) {
            auto* plugged = window.findChild<reg::ui::CaptionPage*>(QStringLiteral("P%1").arg(page));
            QVERIFY2(plugged, qPrintable(QString::number(page)));
            captions << plugged->findChild<QLabel*>()->text();
        }
        QCOMPARE(captions.size(), 20);
        QCOMPARE(captions.first(), QStringLiteral("Cap.2a - Terenuri in proprietate"));
        QCOMPARE(captions.last(), QStringLiteral("Cap.13 - Mentiuni speciale"));
        // P3 must not be a CaptionPage.
        QVERIFY(!window.findChild<reg::ui::CaptionPage*>(QStringLiteral("P3")));
    }

    void splashWindow()
    {
        Machine& m = *m_machine;
        Q_UNUSED(m)
        shell::ui::ZavokApplication app({}, "/opt/zavok/zavok2010");
        shell::ui::TForm1& splash = *app.windows().form1;
        QCOMPARE(splash.size(), QSize(394, 186));
        QCOMPARE(splash.stepText(), QString("Incarcare date"));
        QCOMPARE(splash.findChild<QLabel*>("Ver1")->text(), QString("ver. 1.0138"));
        QCOMPARE(splash.findChild<QLabel*>("Ver2")->text(), QString("ver. 1.0138"));
        QVERIFY(splash.Timer1().isSingleShot());
        QCOMPARE(splash.Timer1().interval(), 1000);
        app.start();
        QVERIFY(splash.Timer1().isActive());
    }

    void serverMissingATable()
    {
        const QString server = m_machine->path("server");
        // The server folder gets every table except CAP13 and is named as SERVER in the machine
        // settings.
        QVERIFY(makeDataFolder(server, "Server"));
        QVERIFY(QFile::remove(store::FindTableFile(server, "CAP13")));
        QVERIFY(store::WriteMachineSetting(m_machine->machineSettings(), "SERVER", server));

        Program program;
        // The start must refuse the server with one message and fall back to local work on the
        // home's Data folder. It must keep the SERVER setting and must not recreate CAP13 on the
        // server.
        QCOMPARE(program.titles(), QStringList{"Conectare server"});
        QCOMPARE(program.feedback().shown().first().text,
                 "Baza de date " + server +
                     "\rNU este accesibila sau este incompleta!\rVerificati conexiunea si baza si reporniti "
                     "programul!");
        QCOMPARE(program.main().findChild<QLabel*>("ModePanel")->text(), QString("Lucru local."));
        QCOMPARE(program.state().folders.dataDir, m_machine->home() + "/Data");
        QCOMPARE(store::ReadMachineSetting(m_machine->machineSettings(), "SERVER"), server);
        QVERIFY(!QFileInfo::exists(QDir(server).filePath("Cap13.DBF")));
    }

    void workInASave()
    {
        const QString source = m_machine->path("source");
        QVERIFY(makeDataFolder(source, "Din salvare"));
        const QString archive = m_machine->path("Salvare Mai.zvk");
        // The archive is built from a complete data folder whose only volume is "Din salvare".
        // SERVER is also set, so the test shows that an archive start does not use it.
        QCOMPARE(transfer::BuildArchive(source, m_machine->path("scratch"), archive, {}, nullptr),
                 transfer::BackupStatus::Done);
        QVERIFY(store::WriteMachineSetting(m_machine->machineSettings(), "SERVER", source));

        // Starting on the archive unpacks it into Temp/DIR1, which becomes the program folder; its
        // Data subfolder becomes the data folder. The mode panel shows the archive's file name in
        // capitals.
        Program program({archive});
        const QString saveFolder = m_machine->temp() + "/DIR1";
        QCOMPARE(program.state().folders.programDir, saveFolder);
        QCOMPARE(program.state().folders.dataDir, saveFolder + "/Data");
        QCOMPARE(program.main().findChild<QLabel*>("ModePanel")->text(),
                 QString("Lucru in salvarea: SALVARE MAI.ZVK."));
        QCOMPARE(places(program.app->database()), QStringList{"Din salvare"});
        QVERIFY(program.feedback().shown().isEmpty());
        // No association is written for a run on an archive.
        QVERIFY(!QFileInfo::exists(m_machine->path("xdg/applications/zavok2010-zvk.desktop")));
        // The trace kept in the save folder ends with the LASTPACK read, as the local start's
        // trace does.
        QCOMPARE(m_machine->trace(saveFolder).last(), QString("Read LASTPACK."));
    }

    void leavingASave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("inArchive");
        QTest::addColumn<bool>("folderKept");
        // Answering yes writes the changed data back, so the archive also lists "Nou" and
        // Temp/DIR1 is removed. Answering no leaves the archive as built and keeps the folder.
        QTest::newRow("saved back") << int(ResultDa) << QStringList{"Din salvare", "Nou"} << false;
        QTest::newRow("not saved") << int(ResultNu) << QStringList{"Din salvare"} << true;
    }

    void leavingASave()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, inArchive);
        QFETCH(bool, folderKept);
        const QString source = m_machine->path("source");
        QVERIFY(makeDataFolder(source, "Din salvare"));
        const QString archive = m_machine->path("Salvare.zvk");
        QCOMPARE(transfer::BuildArchive(source, m_machine->path("scratch"), archive, {}, nullptr),
                 transfer::BackupStatus::Done);

        Program program({archive});
        program.logIn();
        // A second volume is added so that a saved-back archive can be told from the original by
        // its places.
        QVERIFY(program.app->database().exec("INSERT INTO VOLUME (IDVOL, LOCALIT) VALUES (2, 'Nou')"));
        // The queued answer replies to the single question asked when the main window closes.
        program.feedback().queueAnswers({answer});
        program.main().close();
        QVERIFY(program.finished);
        QCOMPARE(program.titles(), QStringList{"Salvare modificari"});
        QCOMPARE(program.feedback().shown().first().text, QString("Doriti sa salvati modificarile ?"));
        QCOMPARE(placesIn(archive, m_machine->path("check")), inArchive);
        QCOMPARE(QFileInfo::exists(m_machine->temp() + "/DIR1"), folderKept);
        // The home's Data folder must still exist, and no copy of the archive may land in it.
        QVERIFY(QFileInfo::exists(m_machine->home() + "/Data") &&
                !QFileInfo::exists(m_machine->home() + "/Data/Salvare.zvk"));
    }

    void damagedArchiveIsNotWorkedIn()
    {
        const QString archive = m_machine->path("Stricata.zvk");
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The archive is an 11-byte file that cannot be unpacked. Its exact bytes are kept for the
        // comparison below.
        file.write(QByteArray("\x03\x00\x00\x00garbage", 11));
        file.close();

        // The program must end at start with one message and no main window. The file must stay
        // byte for byte as written, and Temp/DIR1 must never be created.
        Program program({archive});
        QVERIFY(program.finished);
        QVERIFY(!program.main().isVisible());
        QCOMPARE(program.titles(), QStringList{"Deschid baza de date"});
        QVERIFY(program.feedback().shown().first().text.endsWith("Programul se inchide."));
        QCOMPARE(readFile(archive), QByteArray("\x03\x00\x00\x00garbage", 11));
        QVERIFY(!QFileInfo::exists(m_machine->temp() + "/DIR1"));
    }

    void otherFilesOnTheCommandLineAreIgnored()
    {
        const QString text = m_machine->path("nota.txt");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A text file given on the command line is not worked in. The start stays local with no
        // archive recorded.
        Program program({text});
        QCOMPARE(program.state().folders.mode, store::WorkMode::Local);
        QVERIFY(program.state().folders.openedArchive.isEmpty());
        QCOMPARE(program.main().findChild<QLabel*>("ModePanel")->text(), QString("Lucru local."));
    }

    void damagedTableOpensOnlyTheRepairs_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("problem");
        // Cap7.DBF is replaced by plain text, so it cannot open at all and is named in the
        // message.
        QTest::newRow("not a table") << "Cap7.DBF" << false << "Cap7.DBF";
        // The header counts records the file lacks: the table opens, read-only.
        QTest::newRow("records missing") << "Volume.DBF" << true << "inregistrari";
    }

    void damagedTableOpensOnlyTheRepairs()
    {
        QFETCH(QString, table);
        QFETCH(bool, opens);
        QFETCH(QString, problem);
        const QString data = m_machine->home() + "/Data";
        QVERIFY(makeDataFolder(data, "ARINI"));
        // opens selects the content: either the real table with byte 4 set to 5, or a short text.
        // bytes is kept to prove afterwards that nothing rewrote the file.
        QByteArray bytes = opens ? readFile(data + "/" + table) : QByteArray("not a table");
        if (opens) {
            bytes[4] = 5;
        }
        QFile file(data + "/" + table);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        // Every start tells, the week of the pack or not.
        for (int start = 0; start < 2; ++start) {
            // Each start must show the damaged-tables message listing the table and its problem,
            // and must mark damage in the mode panel.
            Program program;
            QVERIFY(!program.finished);
            QVERIFY(program.main().isVisible());
            QCOMPARE(program.titles(), QStringList{"Pornire Zavok 2010"});
            const QString text = program.feedback().shown().first().text;
            QVERIFY2(text.startsWith("Tabele deteriorate:\r") && text.contains(table) &&
                         text.contains(problem),
                     qPrintable(text));
            QVERIFY(program.main().findChild<QLabel*>("ModePanel")->text().contains("Tabele deteriorate!"));
            int adminOpened = 0;
            bool restored = false;
            // The admin, backup and suggestions openers are replaced with stubs so no real window
            // opens. The backup stub returns restored, which the second start sets to true before
            // triggering the backup item.
            program.main().setAdminOpener([&adminOpened] { ++adminOpened; });
            program.main().setBackupOpener([&restored] { return restored; });
            program.main().setOpener(shell::ui::MainAction::Suggestions, [] {});
            program.logIn();
            // With damaged tables, the MBut1, MButP and MBut2 buttons are hidden. MBut3, the
            // backup item and the admin button stay usable, while the history and suggestions
            // items are disabled.
            for (const char* hidden : {"MBut1", "MButP", "MBut2"}) {
                QVERIFY2(program.button(hidden)->isHidden(), hidden);
            }
            QVERIFY(!program.button("MBut3")->isHidden());
            QVERIFY(program.item("Salvare / Incarcare baza de date")->isEnabled());
            for (const char* text : {"Istoricul modificarii datelor", "Condica de sugestii"}) {
                QVERIFY2(!program.item(text)->isEnabled(), text);
            }
            program.button("MButAdm")->click();
            QCOMPARE(adminOpened, 1);
            if (start == 0) {
                program.main().close();
            } else {
                // The restore mends it and ends the program.
                restored = true;
                program.item("Salvare / Incarcare baza de date")->trigger();
            }
            QVERIFY(program.finished);
            QVERIFY(program.feedback().shown().isEmpty());
        }
        // Nothing was written into the tables or packed.
        QCOMPARE(readFile(data + "/" + table), bytes);
        // LASTPACK still 0 and an empty LOG show that neither start packed the tables or wrote a
        // history line.
        QCOMPARE(store::ReadSettingNumber(m_machine->machineSettings(), "CONST", "LASTPACK"), qint64(0));
        dbase::Database db;
        QVERIFY(db.open(data));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM LOG").toInt(), 0);
    }

    void refusedWidthChangeIsShown()
    {
        const QString data = m_machine->home() + "/Data";
        QVERIFY(QDir().mkpath(data));
        {
            dbase::Database db;
            QVERIFY(db.open(data));
            dbase::FieldList fields = store::tableLayout("IDENTIFICARE");
            for (dbase::FieldSpec& field : fields) {
                // Only NUME1 is widened, to 80, and is given a 75-character value. The start must
                // name the field and the length 75 in its one message while still showing the main
                // window.
                field.width = field.name == "NUME1" ? 80 : field.width;
            }
            QVERIFY(db.createTable("Identificare", fields));
            QVERIFY(db.exec("INSERT INTO IDENTIFICARE (IDID, NUME1) VALUES (1, ?)", {QString(75, u'A')}));
        }
        Program program;
        QVERIFY(program.main().isVisible());
        QCOMPARE(program.titles(), QStringList{"Actualizare date"});
        const QString text = program.feedback().shown().first().text;
        QVERIFY2(text.contains("NUME1") && text.contains("75"), qPrintable(text));
    }

    void failedHistoryLineIsShown_data()
    {
        QTest::addColumn<bool>("atStart");
        QTest::newRow("start") << true;
        QTest::newRow("exit") << false;
    }

    void failedHistoryLineIsShown()
    {
        QFETCH(bool, atStart);
        // Settings that cannot be read give no identifier for the line. A
        // server folder is not recounted, so its start goes as far as the line.
        const QString server = m_machine->path("server");
        // The server holds every table and is set as SERVER. The settings file in it is removed.
        QVERIFY(makeDataFolder(server, "Server"));
        QVERIFY(store::WriteMachineSetting(m_machine->machineSettings(), "SERVER", server));
        const QString settings = server + "/Zavok2010.set";
        QFile::remove(settings);
        // A folder is put where the settings file should be: before the start for the start row,
        // or after a clean start for the exit row. That way exactly one history line fails.
        if (atStart) {
            QVERIFY(QDir().mkpath(settings));
        }
        Program program;
        QVERIFY(program.main().isVisible());
        if (!atStart) {
            QVERIFY(program.titles().isEmpty());
            QVERIFY(QFile::remove(settings));
            QVERIFY(QDir().mkpath(settings));
            program.main().close();
        }
        const QString line = atStart ? "Pornire Zavok 2010" : "Inchidere program Zavok 2010";
        // At exit the year cannot be kept either, and says so first.
        const QStringList titles = atStart ? QStringList{"Istoric modificari date"}
                                           : QStringList{"Inchidere program", "Istoric modificari date"};
        // At exit the year message comes before the history message, and the last message names
        // both the failed line and the settings path.
        QCOMPARE(program.titles(), titles);
        const QString text = program.feedback().shown().last().text;
        QVERIFY2(text.contains(line) && text.contains(settings), qPrintable(text));
    }

    void exitCreatesNoBackupFolderToDecide()
    {
        const QByteArray savedHome = qgetenv("HOME");
        const QString home = m_machine->path("user");
        // HOME points at a test folder. A plain file takes the default backup folder's name, so
        // that folder cannot be made at start.
        qputenv("HOME", home.toUtf8());
        // At start the default folder cannot be made: a file has its name.
        const QString folder = home + "/Salvari_Zavok2010";
        QVERIFY(QDir().mkpath(home));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        {
            Program program;
            program.logIn();
            // The blocker is removed before closing. The exit must still show no message, make no
            // folder and leave CALESALVARI empty.
            QVERIFY(QFile::remove(folder));
            program.main().close();
            QVERIFY(program.feedback().shown().isEmpty());
        }
        // HOME is restored once the inner scope has destroyed the program.
        qputenv("HOME", savedHome);
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(store::ReadMachineSetting(m_machine->machineSettings(), "CALESALVARI").isEmpty());
    }

    void exitBackupsOfOneDay()
    {
        const QString backups = m_machine->path("Salvari");
        QVERIFY(store::WriteMachineSetting(m_machine->machineSettings(), "CALESALVARI", backups));
        QVERIFY(QDir().mkpath(backups));
        // Two runs on the same day each answer yes to the automatic backup question. The second
        // archive gets the next numeric suffix, _1, instead of replacing _0.
        for (int run = 0; run < 2; ++run) {
            Program program;
            program.logIn();
            program.feedback().queueAnswers({ResultDa});
            program.main().close();
            QCOMPARE(program.titles(), QStringList{"Salvare Automata"});
            QCOMPARE(program.feedback().shown().first().text,
                     QString("Doriti sa facem o copie la datele de azi?"));
        }
        QCOMPARE(QDir(backups).entryList(QDir::Files), QStringList({"12032026_0.zvk", "12032026_1.zvk"}));
        // The second archive holds the empty VOLUME table of a fresh start.
        QCOMPARE(placesIn(backups + "/12032026_1.zvk", m_machine->path("check")), QStringList());
    }

    void defaultBackupFolderInTheHome()
    {
        const QByteArray savedHome = qgetenv("HOME");
        // With no CALESALVARI set, a yes at exit makes the backup folder under HOME and writes one
        // archive there. The folder is stored in native separators as CALESALVARI.
        qputenv("HOME", m_machine->path("user").toUtf8());
        QDir().mkpath(m_machine->path("user"));
        {
            Program program;
            program.logIn();
            program.feedback().queueAnswers({ResultDa});
            program.main().close();
        }
        qputenv("HOME", savedHome);
        const QString folder = m_machine->path("user/Salvari_Zavok2010");
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"12032026_0.zvk"});
        QCOMPARE(store::ReadMachineSetting(m_machine->machineSettings(), "CALESALVARI"),
                 QDir::toNativeSeparators(folder));
    }

    void nothingAskedOrSaved_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<bool>("server");
        // A run that never logged in, and a logged-in run on a server, must both close without a
        // question and write nothing to the backup folder.
        QTest::newRow("not logged in") << false << false;
        QTest::newRow("server") << true << true;
    }

    void nothingAskedOrSaved()
    {
        QFETCH(bool, login);
        QFETCH(bool, server);
        const QString backups = m_machine->path("Salvari");
        QVERIFY(QDir().mkpath(backups));
        QVERIFY(store::WriteMachineSetting(m_machine->machineSettings(), "CALESALVARI", backups));
        if (server) {
            QVERIFY(makeDataFolder(m_machine->path("server"), "Server"));
            QVERIFY(store::WriteMachineSetting(m_machine->machineSettings(), "SERVER",
                                               m_machine->path("server")));
        }
        Program program;
        if (login) {
            program.logIn();
        }
        program.main().close();
        QVERIFY(program.finished);
        QVERIFY(program.feedback().shown().isEmpty());
        QVERIFY(QDir(backups).isEmpty());
    }

    void yearChosenIsTheYearOfTheNextStart()
    {
        {
            Program program;
            auto* year = program.main().findChild<QComboBox*>("Anul");
            // Anul starts on 2010, and index 3 is expected to read back as 2013 at the next start.
            // Closing the main window is what stores the choice.
            QCOMPARE(year->currentText(), QString("2010"));
            year->setCurrentIndex(3);
            program.main().close();
        }
        Program program;
        QCOMPARE(program.main().selectedYear(), QString("2013"));
        // The stored CONST/ANUL number is also compared.
        QCOMPARE(store::ReadSettingNumber(program.state().settings(), "CONST", "ANUL"), qint64(30000));
    }

    void cleanUpAtExit()
    {
        Program program;
        const QString temp = m_machine->temp();
        // One file goes into each of Temp/TmpZavok, Temp/PLM4 and an unrelated folder. Closing
        // must delete the first two folders, keep the third file and the 26 data tables, and end
        // the trace with the two clean-up steps.
        for (const char* file : {"TmpZavok/TmpSv0.sav", "PLM4/Cap1.dbf", "Alta/pastreaza"}) {
            QDir().mkpath(QFileInfo(temp + "/" + file).absolutePath());
            QFile f(temp + "/" + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        program.main().close();
        QVERIFY(!QFileInfo::exists(temp + "/TmpZavok"));
        QVERIFY(!QFileInfo::exists(temp + "/PLM4"));
        QVERIFY(QFileInfo::exists(temp + "/Alta/pastreaza"));
        QCOMPARE(QDir(m_machine->home() + "/Data").entryList({"*.dbf", "*.DBF"}, QDir::Files).size(), 26);
        QCOMPARE(m_machine->trace().mid(m_machine->trace().size() - 2),
                 QStringList({"Sterg temporarele.", "Form21.DelDir(Dir_Win + \\Temp\\TmpZavok)"}));
    }

    void secondStartBringsTheFirstToTheFront()
    {
        // A fresh random key keeps this claim apart from any other run's.
        const QString key = "zavok-test-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        platform::SingleInstance first(key, m_machine->home());
        // This SingleInstance stands for the running copy. Its started signal is forwarded to
        // activateFromOtherStart so the minimized main window can be raised.
        QVERIFY(first.claim());
        Program program;
        QObject::connect(&first, &platform::SingleInstance::started, program.app.get(),
                         &shell::ui::ZavokApplication::activateFromOtherStart);
        QSignalSpy started(&first, &platform::SingleInstance::started);
        program.main().showMinimized();
        QVERIFY(program.main().isMinimized());

        QProcess child;
        // The child runs secondStart under the same key with one archive path. It must hand that
        // path over and exit 0 without making a window.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "secondStart", key, "/tmp/Salvare.zvk"});
        // QSignalSpy::wait runs the event loop so the claim can receive the child's start, which
        // QProcess::waitForFinished does not do. Each wait allows up to 10 seconds.
        QVERIFY(started.wait(10000));
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(started.first().first().toStringList(), QStringList{"/tmp/Salvare.zvk"});
        QVERIFY(!program.main().isMinimized());
        QVERIFY(program.main().isVisible());
    }

    void startOnAFolderAnotherUserHasOpen()
    {
        const QString key = "zavok-test-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        // The claim carries another user's name, machine and a number. RunProgram under the same
        // key must then return 1 and show an error window naming that user, that machine and the
        // home folder.
        platform::SingleInstance first(key, m_machine->home(), {"ion.popescu", "PRIMARIE-2", 77});
        QVERIFY(first.claim());
        QString told;
        // RunProgram blocks inside the error window, so this 50 ms single-shot timer fires while
        // it is open. It gathers every label's text and rejects the window.
        QTimer::singleShot(50, [&told] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<common::ui::TErori*>(w); dialog && dialog->isVisible()) {
                    for (QLabel* label : dialog->findChildren<QLabel*>()) {
                        told += label->text() + "|";
                    }
                    dialog->reject();
                }
            }
        });
        QCOMPARE(shell::ui::RunProgram({}, "/opt/zavok/zavok2010", key), 1);
        QVERIFY2(told.contains("Programul este deja deschis de ion.popescu pe calculatorul PRIMARIE-2") &&
                     told.contains(m_machine->home()),
                 qPrintable(told));
        // The running copy's data was not touched.
        QVERIFY(!QFileInfo::exists(m_machine->home() + "/Data"));
    }

private:
    // Engaged only while a test slot or data row runs, between init and cleanup.
    std::optional<Machine> m_machine;
};

ZAVOK_TEST(ApplicationTest)
#include "application_test.moc"
