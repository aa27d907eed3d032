/*
 * Builds every window and dialog of the program, wires the main window's actions to them, runs
 * start-up behind the splash window and ends the run once. ZavokApplication owns the ProcessState,
 * the database and the ProgramWindows; the windows receive references to them, and the dialogs
 * that need the working year read it from the main window each time they act. Start-up happens in
 * Timer1Timer, where Startup's steps run in order; each fatal failure shows a message and calls
 * end, which closes the database, cleans up and emits finished. RunProgram lets only one copy run
 * per program folder and quits the event loop when finished arrives.
 */
#include "shell/ui/application.h"

#include "chapters/ui/chapter_page_widget.h"
#include "chapters/ui/parcel_page.h"
#include "common/machine.h"
#include "common/ui/feedback.h"
#include "documents/ui/asset_lists_dialog.h"
#include "documents/ui/certificate_dialog.h"
#include "documents/ui/parcel_window.h"
#include "documents/ui/population_dialog.h"
#include "documents/ui/printout_dialog.h"
#include "documents/ui/register_check_dialog.h"
#include "documents/ui/statistic_form.h"
#include "documents/ui/totals_dialog.h"
#include "outreach/successor_notice.h"
#include "outreach/ui/successor_notice_dialog.h"
#include "outreach/ui/suggestion_dialog.h"
#include "platform/shell_open.h"
#include "platform/single_instance.h"
#include "register/ui/caption_page.h"
#include "register/ui/position_record.h"
#include "register/ui/register_window.h"
#include "register/ui/register_windows.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/ui/date_range_dialog.h"
#include "shell/ui/main_window.h"
#include "shell/ui/password_dialog.h"
#include "shell/ui/program_icon.h"
#include "shell/ui/qt_texts.h"
#include "shell/ui/splash_window.h"
#include "store/admin_password.h"
#include "store/ui/admin_dialog.h"
#include "store/ui/log_view.h"
#include "transfer/ui/backup_dialog.h"
#include "transfer/ui/import_excel_dialog.h"
#include "transfer/ui/merge_from_save.h"
#include "transfer/ui/predecessor_offer.h"
#include "transfer/ui/year_copy_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace shell::ui {

using namespace common;
using namespace common::ui;

// These are defined here, where every window header is included, so the unique_ptr members see
// complete types when they are built and destroyed.
ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() = default;

ZavokApplication::ZavokApplication(const QStringList& arguments, const QString& executablePath,
                                   QObject* parent)
    : QObject(parent), m_arguments(arguments), m_executablePath(executablePath)
{
    // Every window shows the program's icon, and Qt's own windows speak
    // Romanian.
    QApplication::setWindowIcon(ProgramIcon());
    InstallRomanianQtTexts(QCoreApplication::instance());
    // form1 is the splash window, whose Timer1 drives start-up.
    m_windows.form1 = std::make_unique<TForm1>();
    // form3, the main window, receives m_windows while every member except form1 is still empty;
    // the lines below fill in the rest.
    m_windows.form3 = std::make_unique<TForm3>(m_state, m_db, m_windows);
    m_windows.form5 = std::make_unique<TForm5>();
    // Feedback is created before every window that takes it by reference.
    m_windows.feedback = std::make_unique<Feedback>();
    m_windows.dataNSel = std::make_unique<TDataNSel>(*m_windows.feedback);
    m_windows.form4 = std::make_unique<store::ui::TForm4>(*m_windows.feedback, m_state.folders);
    m_windows.logView = std::make_unique<store::ui::TLogView>(m_db, *m_windows.feedback);
    m_windows.form21 = std::make_unique<transfer::ui::TForm21>(*m_windows.feedback, m_state.folders);
    // The year lambda reads form3's selected year at each call, so the dialog follows whatever
    // year is chosen later; toInt gives 0 for a non-numeric text.
    m_windows.registerWindows = std::make_unique<reg::ui::RegisterWindows>(
        m_db, *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); });
    m_windows.totalCap = std::make_unique<documents::ui::TTotalCap>(
        m_db, *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); },
        [](const QString& path) { platform::openWithShell(path); });
    m_windows.liste = std::make_unique<documents::ui::TListe>(
        m_db, *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); },
        [](const QString& path) { platform::openWithShell(path); });
    m_windows.adeverinta = std::make_unique<documents::ui::TAdeverintaF>(m_db, *m_windows.feedback);
    m_windows.selRAL = std::make_unique<documents::ui::TSelRAL>(m_db, *m_windows.feedback);
    m_windows.eviPop = std::make_unique<documents::ui::TEviPop>(
        m_db, *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); },
        [](const QString& path) { platform::openWithShell(path); });
    // the statistical form, the parcel and title lists
    m_windows.statistica = std::make_unique<documents::ui::TStatistica>(
        m_db, *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); },
        [](const QString& path) { platform::openWithShell(path); });
    m_windows.parcele = std::make_unique<documents::ui::TParcele>(
        m_db, *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); },
        [](const QString& path) { platform::openWithShell(path); });
    m_windows.sugestii = std::make_unique<outreach::ui::TSugestii>(*m_windows.feedback, m_state);
    m_windows.verNewF = std::make_unique<outreach::ui::TVerNewF>(m_state);
    m_windows.mutaAnF = std::make_unique<transfer::ui::TMutaAnF>(m_db, *m_windows.feedback, m_state);
    m_windows.mergeFromSave = std::make_unique<transfer::ui::MergeFromSave>(m_db, *m_windows.feedback,
                                                                            m_state, m_windows.form3.get());
    m_windows.predecessorImport = std::make_unique<transfer::ui::PredecessorImport>(
        m_db, *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); });
    m_windows.importXLS = std::make_unique<transfer::ui::TImportXLS>(
        *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); },
        m_windows.form3.get());
    m_windows.verificare = std::make_unique<documents::ui::TVerificare>(
        m_db, *m_windows.feedback, m_state, [this] { return m_windows.form3->selectedYear().toInt(); },
        [](const QString& path) { platform::openWithShell(path); });
    // Both calls dereference the members above, so they must come after all of them are made.
    plugChapterPages();
    connectWindows();

    // Start-up runs when the splash window's Timer1 fires, that is from the event loop once the
    // splash window has been shown.
    connect(&m_windows.form1->Timer1(), &QTimer::timeout, this, &ZavokApplication::Timer1Timer);
    // Closing the main window ends the run through end.
    connect(m_windows.form3.get(), &TForm3::closed, this, &ZavokApplication::mainWindowClosed);
}

ZavokApplication::~ZavokApplication() = default;

void ZavokApplication::connectWindows()
{
    TForm3& main = *m_windows.form3;
    store::ui::TForm4& admin = *m_windows.form4;
    // The administration fields are loaded from the user's home folder.
    setAdminFieldsLoader([&admin] { admin.LoadAdminFields(QDir::homePath()); });
    main.setAdminOpener([&admin, &main] {
        // A true result from OpenAdministration ends the run without the usual questions.
        if (admin.OpenAdministration()) {
            // The server changed: the next start works on it.
            main.endWithoutQuestions();
        }
    });
    main.setLogViewOpener([this] { m_windows.logView->ShowHistory(); });
    main.setOpener(MainAction::Register, [this] {
        // The successor's notice, once per run; after its download the
        // program closes (asking what closing always asks) so the kit can run.
        if (outreach::TakeSuccessorNotice(m_state) && m_windows.verNewF->RunSuccessorNotice()) {
            m_windows.form3->close();
            return;
        }
        // Without the notice, or when it does not lead to closing, the register opens.
        m_windows.registerWindows->evidente().OpenRegister();
    });
    main.setOpener(MainAction::Suggestions, [this] { m_windows.sugestii->ShowSuggestionDialog(); });
    main.setOpener(MainAction::TotalsPerChapter, [this] { m_windows.totalCap->ShowTotals(); });
    main.setOpener(MainAction::AssetLists, [this] { m_windows.liste->ShowAssetLists(); });
    main.setOpener(MainAction::PositionRepertory, [this] { m_windows.liste->ShowPositionRepertory(); });
    // population lists, PAID, accounting
    documents::ui::TEviPop& eviPop = *m_windows.eviPop;
    main.setOpener(MainAction::PopulationRegister, [&eviPop] { eviPop.ShowPopulationRecord(); });
    main.setPersonsByAgeList(
        [&eviPop](const QDate& first, const QDate& last) { eviPop.ListPersonsByBirth(first, last); });
    main.setOpener(MainAction::FamilyCentraliser, [&eviPop] { eviPop.ListFamilySizes(); });
    main.setOpener(MainAction::StreetsByHouseholds, [&eviPop] { eviPop.ListStreetsByHousehold(); });
    main.setOpener(MainAction::StreetsByStreets, [&eviPop] { eviPop.ListStreets(); });
    main.setOpener(MainAction::PaidList, [&eviPop] { eviPop.MakePaidList(); });
    main.setOpener(MainAction::AccountingCumulated, [&eviPop] { eviPop.AccountingLandAndBuildings(); });
    main.setOpener(MainAction::AccountingLand, [&eviPop] { eviPop.AccountingLand(); });
    main.setOpener(MainAction::AccountingBuildings, [&eviPop] { eviPop.AccountingBuildings(); });
    // the statistical form, the parcel and title lists
    main.setOpener(MainAction::StatisticalForm, [this] { m_windows.statistica->MakeStatisticalForm(); });
    main.setOpener(MainAction::Parcels, [this] { m_windows.parcele->ShowParcelLists(); });
    main.setOpener(MainAction::PropertyTitleList, [this] { m_windows.parcele->MakePropertyTitleList(); });
    main.setBackupOpener([this] { return m_windows.form21->RunBackupDialog(); });
    main.setAddFromSave([this] { return m_windows.mergeFromSave->AddFromSave(); });
    main.setYearCopy(
        [this](QString* from, QString* to) { return m_windows.mutaAnF->RunYearCopyDialog(from, to); },
        [this](const QString&, const QString&) { m_windows.mutaAnF->CopyYear(); });
    main.setVineCopy([this](const QString& year) { m_windows.mutaAnF->CopyVineToBearing(year); });
    m_windows.registerWindows->evidente().setPredecessorImport(
        [this] { return m_windows.predecessorImport->Offer(); });
    m_windows.registerWindows->evidente().setCertificateOpener([this](const reg::ui::PositionRecord& record) {
        // A certificate gets the settings, a Temp folder under the windows folder, the user tag,
        // the record's idid and the selected year.
        m_windows.adeverinta->ShowCertificates(
            {m_state.settings(), QDir(m_state.folders.windowsDir).filePath(QStringLiteral("Temp")),
             m_state.userTag, record.idid(), m_windows.form3->selectedYear().toInt()});
    });
    main.setOpener(MainAction::PrintRegister, [this] {
        m_windows.selRAL->ShowRegisterPrintout(
            {m_state.folders.programDir, m_state.folders.dataDir, m_state.folders.machineTemp},
            m_state.settings(), m_windows.form3->selectedYear().toInt());
    });
    // The model import replaces the data folder's files: the tables are let go and taken again.
    transfer::ui::TImportXLS& importXLS = *m_windows.importXLS;
    // The first callback closes the database before the import; the second reopens it on the data
    // folder afterwards.
    importXLS.setDataRelease([this] { m_db.close(); }, [this] { m_db.open(m_state.folders.dataDir); });
    main.setExcelImport([&importXLS] { return importXLS.ChooseModelWorkbook(); },
                        [&importXLS] { importXLS.ImportFromModel(); });
    main.setOpener(MainAction::ForeignImport, [&importXLS] { importXLS.ImportVendorTables(); });
    main.setOpener(MainAction::RegisterCheck, [this] { m_windows.verificare->ShowRegisterCheck(); });
    // The council name check is told whether the run is read-only.
    main.setCouncilNameCheck([this, &admin] { return admin.CheckCouncilName(m_state.readOnlyMode); });
    main.setPasswordCheck(
        [this](const QString& typed) { return store::CheckAdminPassword(m_state.settings(), typed); });
}

void ZavokApplication::plugChapterPages()
{
    // The chapters edited in a grid get theirs; a page not built yet shows its caption.
    reg::ui::TEvidente& window = m_windows.registerWindows->evidente();
    // Every page from FirstChapterPage to PageCount, both included, first gets a CaptionPage.
    for (int page = reg::ui::TEvidente::FirstChapterPage; page <= reg::ui::TEvidente::PageCount; ++page) {
        window.setPage(page, new reg::ui::CaptionPage(page));
    }
    chapters::ui::InstallChapterPages(window);
    // The parcel page is given the register windows' omFind.
    chapters::ui::InstallParcelPage(window, m_windows.registerWindows->omFind());
}

void ZavokApplication::start()
{
    // Only shows the splash window; the work waits for Timer1.
    m_windows.form1->show();
}

void ZavokApplication::Timer1Timer()
{
    TForm1& splash = *m_windows.form1;
    TForm3& main = *m_windows.form3;
    Feedback& feedback = *m_windows.feedback;
    // The timer is stopped first, so start-up runs only once.
    splash.Timer1().stop();

    // Formats are forced before any number or date is turned into text.
    ForceFormats();
    m_state.userTag = MakeUserTag(GetMachineName(), GetLoginName());
    // The bar runs to 100 until prepareData rescales it.
    splash.setMaximum(100);
    Startup startup(m_state, m_executablePath);
    // The program folder is derived from the executable's folder by DefaultProgramDir.
    startup.prepareFolders(store::DefaultProgramDir(QFileInfo(m_executablePath).absolutePath()),
                           store::DefaultWindowsDir(), store::DefaultMachineTemp());
    if (startup.applyPendingUpdate()) {
        // The updater takes over before anything is touched.
        Q_EMIT finished();
        return;
    }
    // The checker runs detached, so start-up does not wait for it.
    startup.checkForUpdates();

    const store::ModeDecision decision = startup.decideWorkMode(m_arguments);
    const QString openTitle = QStringLiteral("Deschid baza de date");
    // When no save folder can be written in the machine's temp folder, the archive from the first
    // argument cannot be used, and the run ends.
    if (decision.saveFolderUnavailable) {
        feedback.Mesaj(openTitle,
                       QStringLiteral("Salvarea ") + QDir::toNativeSeparators(m_arguments.first()) +
                           QStringLiteral(" nu poate fi deschisa:\rnu pot scrie in ") +
                           QDir::toNativeSeparators(m_state.folders.machineTemp) +
                           QStringLiteral(" !\rProgramul se inchide."),
                       ButtonOK, KindEroare);
        end();
        return;
    }
    if (m_state.saveOpen()) {
        feedback.ContorShow(QStringLiteral("Deschid baza de date..."));
        QString error;
        const bool opened = startup.openArchive(
            [&feedback](int done, int total) {
                if (done <= 1) {
                    feedback.ContorShow(QStringLiteral("Deschid baza de date..."), total);
                }
                feedback.ContorStep();
            },
            &error);
        feedback.ContorHide();
        // Working in half a save, and saving it back at exit, would lose the
        // rest of it.
        if (!opened) {
            feedback.Mesaj(openTitle,
                           QStringLiteral("Salvarea ") +
                               QDir::toNativeSeparators(m_state.folders.openedArchive) +
                               QStringLiteral(" nu poate fi deschisa:\r") + error +
                               QStringLiteral("\rProgramul se inchide."),
                           ButtonOK, KindEroare);
            end();
            return;
        }
    }
    // An unreachable server is reported, but start-up goes on in the mode the decision set.
    if (decision.serverRefused) {
        feedback.Mesaj(QStringLiteral("Conectare server"),
                       QStringLiteral("Baza de date ") + decision.refusedServer +
                           QStringLiteral("\rNU este accesibila sau este incompleta!\r"
                                          "Verificati conexiunea si baza si reporniti programul!"),
                       ButtonOK, KindEroare);
    }
    // The administration fields are loaded only when a loader has been set.
    if (m_loadAdminFields) {
        m_loadAdminFields();
    }

    StartupFailure failure;
    // The splash window serves as the StartupProgress for the whole preparation.
    if (!startup.prepareData(m_db, splash, &failure)) {
        feedback.Mesaj(QStringLiteral("Pornire Zavok 2010"), failure.message(), ButtonOK, KindEroare);
        end();
        return;
    }
    // The repair-only message takes precedence. The upgrade notes are empty then anyway, because
    // preparation stopped before the upgrade.
    if (m_state.repairOnly()) {
        feedback.Mesaj(QStringLiteral("Pornire Zavok 2010"), DamagedTablesMessage(m_state.damagedTables),
                       ButtonOK, KindEroare);
    } else if (!startup.upgradeNotes().isEmpty()) {
        feedback.Mesaj(QStringLiteral("Actualizare date"),
                       startup.upgradeNotes() + QStringLiteral("\rCampurile au ramas asa cum erau."),
                       ButtonOK, KindAtentie);
    }
    main.setStatusText(startup.statusText());
    main.setWindowTitle(MainWindowCaption());
    splash.unsetCursor();
    splash.hide();
    // Only after the status text and caption are set and the splash window is hidden does the main
    // window take over.
    main.RunMainWindow();
}

void ZavokApplication::mainWindowClosed()
{
    end();
}

void ZavokApplication::end()
{
    // end can be reached both from the error paths and from the main window's closed signal; only
    // the first call does anything.
    if (m_ended) {
        return;
    }
    m_ended = true;
    // The database is closed before CleanUpAtExit runs.
    m_db.close();
    CleanUpAtExit(m_state);
    m_windows.form1->hide();
    // finished reaches the application's quit through the queued connection made in RunProgram.
    Q_EMIT finished();
}

void ZavokApplication::activateFromOtherStart(const QStringList& arguments)
{
    // The mode of a run is fixed at its start: an archive given now is not
    // opened in this run.
    Q_UNUSED(arguments)
    QWidget* front = m_windows.form3->isVisible() ? static_cast<QWidget*>(m_windows.form3.get())
                                                  : static_cast<QWidget*>(m_windows.form1.get());
    // When neither window is visible, nothing is brought forward.
    if (!front->isVisible()) {
        return;
    }
    // Only the minimised flag is cleared; the other window-state bits are kept.
    front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    front->show();
    front->raise();
    front->activateWindow();
}

int RunProgram(const QStringList& arguments, const QString& executablePath, const QString& instanceKey)
{
    // One copy per program folder, whoever starts it: pruning, packing and
    // recounting take the folder's data for their own.
    const QString programDir = store::DefaultProgramDir(QFileInfo(executablePath).absolutePath());
    // The instance is keyed by instanceKey together with the program folder.
    platform::SingleInstance instance(instanceKey, programDir);
    if (!instance.claim()) {
        // A holder in the same session receives the arguments and this start returns 0. Otherwise
        // the holder's user and machine are shown and it returns 1.
        if (instance.heldBySameSession() && instance.handOver(arguments)) {
            return 0;
        }
        const platform::InstanceOwner& holder = instance.holder();
        // The icon and the Romanian texts are set here because no ZavokApplication is built on
        // this path.
        QApplication::setWindowIcon(ProgramIcon());
        InstallRomanianQtTexts(QCoreApplication::instance());
        Feedback feedback;
        feedback.Mesaj(QStringLiteral("Zavok 2010"),
                       AlreadyOpenMessage(programDir, holder.user, holder.machine), ButtonOK, KindAtentie);
        return 1;
    }
    // Hiding or closing windows does not quit the program; only finished does.
    QApplication::setQuitOnLastWindowClosed(false);
    ZavokApplication program(arguments, executablePath);
    // Later starts handed over to this one call activateFromOtherStart.
    QObject::connect(&instance, &platform::SingleInstance::started, &program,
                     &ZavokApplication::activateFromOtherStart);
    // The connection is queued, so quit is posted and takes effect from the event loop after the
    // emitting handler has returned.
    QObject::connect(&program, &ZavokApplication::finished, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    program.start();
    // exec returns once quit has been processed, and its result becomes the program's exit code.
    return QApplication::exec();
}

} // namespace shell::ui
