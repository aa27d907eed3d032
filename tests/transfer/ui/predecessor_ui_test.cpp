/*
 * Drives the offer to import an old program's register when the register window opens, answering
 * its modal dialogs from timers. OnEachModal polls for the active modal dialog of one type and
 * answers it with a callback. answerSize fills a TVolSet and presses continue. prepare makes a new
 * numbered folder with an empty register and optionally an old register, which it points at
 * through the machine settings file. PredecessorImport is built with scripted feedback and the
 * year 2011. Queued answers answer the message boxes in order. The tests then count rows and read
 * the saved import state to check stopping, resuming and forgetting.
 */
#include "../old_register_fixture.h"
#include "common/message.h"
#include "common/ui/balloon.h"
#include "common/ui/feedback.h"
#include "common/ui/numeric_edit.h"
#include "dbase/database.h"
#include "store/ini_file.h"
#include "store/process_state.h"
#include "store/schema_setup.h"
#include "test_registry.h"
#include "transfer/predecessor_import.h"
#include "transfer/ui/predecessor_mode_dialog.h"
#include "transfer/ui/predecessor_offer.h"
#include "transfer/ui/predecessor_progress.h"
#include "transfer/ui/volume_set_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace common;
using transfer::ui::PredecessorImport;
using transfer::ui::TPreluareMod;
using transfer::ui::TVolSet;

namespace {

// Acts on every modal dialog of the kind while the test runs: each time one
// is shown, `act` answers it as the clerk would.
template <typename Dialog> class OnEachModal
{
public:
    // A modal dialog blocks the caller in its own event loop, so this 5 ms timer fires inside that
    // loop; the timer is a member, so polling ends when the object is destroyed.
    explicit OnEachModal(std::function<void(Dialog*)> act)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            // qobject_cast gives null when no modal is active or it is of another type, so other
            // dialogs are left alone.
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                ++m_seen;
                act(dialog);
                // A dialog that act left open is rejected, so the showing ends and is counted only
                // once.
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        m_timer.start();
    }
    // Number of showings answered so far; the tests use it to check how often the sizes were
    // asked.
    int seen() const { return m_seen; }

private:
    QTimer m_timer;
    int m_seen = 0;
};

// Fills the size and "don't ask" box, then presses ContinuaB; a size of 24 is refused with a
// balloon and leaves the dialog open, while 25 is taken.
void answerSize(TVolSet* dialog, int size, bool dontAsk)
{
    dialog->sizeField()->setValue(size);
    dialog->dontAskBox()->setChecked(dontAsk);
    dialog->findChild<QPushButton*>(QStringLiteral("ContinuaB"))->click();
}

} // namespace

// The import offered when the register window opens: the questions, the
// order, the size of each volume, the progress with its stop button, and the
// resume at a later opening.
class PredecessorUiTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // Numbers each prepare's folder so repeated calls and data rows never share files.
    int m_runs = 0;
    store::ProcessState m_state;
    std::unique_ptr<dbase::Database> m_db;
    std::unique_ptr<ui::Feedback> m_feedback;
    std::unique_ptr<PredecessorImport> m_import;

    // A new empty register whose machine names an old program's folder
    // holding `old` (or none).
    void prepare(const oldfix::OldRegister* old)
    {
        const QString base = m_root.filePath(QString::number(++m_runs));
        m_state = {};
        m_state.folders.dataDir = base + QStringLiteral("/Data");
        m_state.folders.windowsDir = base + QStringLiteral("/machine");
        // The tests need an unlocked run; readOnlyMode is left false here and only set by
        // nothingOffered.
        m_state.unlocked = true;
        QDir().mkpath(m_state.folders.dataDir);
        QDir().mkpath(m_state.folders.windowsDir);
        // Without an old register the machine file is not written, so Offer finds nothing to
        // offer.
        if (old) {
            QVERIFY(old->write(base + QStringLiteral("/old/Data")));
            // Records base/old, whose Data the fixture has just written, under "19"/"CALE" in the
            // machine settings file; Offer looks for the old program through this entry.
            store::IniFile machine(m_state.settings().machineSettingsFile());
            QVERIFY(
                machine.write(QStringLiteral("19"), QStringLiteral("CALE"), base + QStringLiteral("/old")));
        }
        m_db = std::make_unique<dbase::Database>();
        QStringList damaged;
        QString error;
        QVERIFY(m_db->open(m_state.folders.dataDir));
        QVERIFY(store::CreateDatabase(*m_db, &damaged, &error));
        m_feedback = std::make_unique<ui::Feedback>();
        m_feedback->setScripted(true);
        // The year source; the imported members are checked under ANUL = 2011.
        m_import = std::make_unique<PredecessorImport>(*m_db, *m_feedback, m_state, [] { return 2011; });
    }

    // The tests count 60 positions from this register, for example "Pozitii importate: 60/60.".
    static oldfix::OldRegister sixtyHouseholds()
    {
        oldfix::OldRegister old;
        old.households(1, 60, QStringLiteral("ARINI"), 1, QStringLiteral("1001"));
        return old;
    }

    qint64 count(const QString& sql) { return m_db->scalar(sql).toLongLong(); }
    // Joins title and text, e.g. "Preluare date din Zavok2009: Pozitii importate: 60/60.".
    QStringList texts() const
    {
        QStringList list;
        for (const ui::ShownMessage& m : m_feedback->shown()) {
            list << m.title + QStringLiteral(": ") + m.text;
        }
        return list;
    }

private Q_SLOTS:
    void modeDialogOffersBothOrders()
    {
        TPreluareMod dialog;
        // The zero-delay shot runs once Choose has entered its modal loop.
        QTimer::singleShot(0, [&dialog] {
            dialog.byStreet()->click();
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        QVERIFY(dialog.Choose());
        QCOMPARE(dialog.order(), transfer::OldOrder::ByStreet);
        // Each showing starts from the first order; Esc closes without taking.
        QTimer::singleShot(0, [&dialog] {
            QVERIFY(dialog.byVolume()->isChecked());
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QVERIFY(!dialog.Choose());
    }

    void volSetRefusesSmallVolumes()
    {
        ui::Feedback feedback;
        feedback.setScripted(true);
        TVolSet dialog(feedback);
        int balloons = 0;
        QTimer::singleShot(0, [&] {
            // Ask({"ARINI", 2, 3}) shows the volume as "ARINI/2/3".
            QCOMPARE(dialog.shownVolume(), QStringLiteral("ARINI/2/3"));
            answerSize(&dialog, 24, false);
            // Records the balloon count right after the refused 24, while the dialog is still
            // open.
            balloons = feedback.shown().size();
            QVERIFY(dialog.isVisible());
            answerSize(&dialog, 25, false);
        });
        QCOMPARE(dialog.Ask({QStringLiteral("ARINI"), 2, 3}), 25);
        QCOMPARE(balloons, 1);
        QCOMPARE(feedback.shown().first().text, QStringLiteral("Sunt prea putine pozitii intr-un registru!"));
        // Pressing OpresteB makes Ask return 0 instead of a size.
        QTimer::singleShot(0, [&] { dialog.findChild<QPushButton*>(QStringLiteral("OpresteB"))->click(); });
        QCOMPARE(dialog.Ask({QStringLiteral("ARINI"), 2, 4}), 0);
    }

    // Da, the order, one size for every volume: the register is built and
    // the window is not shown this time.
    void offerOnEmptyRegisterImports()
    {
        const oldfix::OldRegister old = sixtyHouseholds();
        prepare(&old);
        // Da answers the offer question and OK closes the final count message.
        m_feedback->queueAnswers({ResultDa, ResultOK});
        OnEachModal<TPreluareMod> mode(
            [](TPreluareMod* d) { d->findChild<QPushButton*>("PreiaB")->click(); });
        // The "don't ask" box is checked, so one size serves every volume and the dialog appears
        // once.
        OnEachModal<TVolSet> sizes([](TVolSet* d) { answerSize(d, 25, true); });
        QVERIFY(m_import->Offer());
        QCOMPARE(mode.seen(), 1);
        QCOMPARE(sizes.seen(), 1);
        QCOMPARE(texts(),
                 QStringList({"Preluare date din Zavok2009: Doriti sa preluati datele din Zavok 2009 ?",
                              "Preluare date din Zavok2009: Pozitii importate: 60/60."}));
        // Sixty positions at 25 per volume fill three volumes: 25, 25 and 10.
        QCOMPARE(count("SELECT COUNT(*) FROM VOLUME"), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM IDENTIFICARE"), 60);
        // The members go into the year chosen in the main window.
        QCOMPARE(count("SELECT COUNT(*) FROM CAP1 WHERE ANUL = 2011 AND NUME LIKE 'GOSPODAR%'"), 60);
        QVERIFY(!m_import->progress().isVisible());
        // Once the register holds volumes nothing more is offered.
        m_feedback->clearShown();
        // The register now holds volumes, so Offer returns false without asking.
        QVERIFY(!m_import->Offer());
        QVERIFY(m_feedback->shown().isEmpty());
    }

    void nothingOffered_data()
    {
        QTest::addColumn<bool>("withOld");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("no old program") << false << false;
        // An old register is present, but a read-only run offers nothing.
        QTest::newRow("read-only run") << true << true;
    }
    void nothingOffered()
    {
        QFETCH(bool, withOld);
        QFETCH(bool, readOnly);
        const oldfix::OldRegister old = sixtyHouseholds();
        prepare(withOld ? &old : nullptr);
        // Set after prepare because prepare resets m_state.
        m_state.readOnlyMode = readOnly;
        QVERIFY(!m_import->Offer());
        QVERIFY(m_feedback->shown().isEmpty());
    }

    void declinedOrEmptyOldYear()
    {
        // Three households with an empty last field give the import nothing to take.
        oldfix::OldRegister old(2006);
        old.households(1, 3, QStringLiteral("ARINI"), 1, {});
        prepare(&old);
        // Nu declines at the first question, so nothing is built.
        m_feedback->queueAnswers({ResultNu});
        QVERIFY(!m_import->Offer());
        m_feedback->queueAnswers({ResultDa, ResultOK});
        QVERIFY(!m_import->Offer());
        QCOMPARE(m_feedback->shown().last().text, QStringLiteral("Baza de date nu contine nimic concret!"));
        QCOMPARE(m_feedback->shown().last().kind, int(KindEroare));
        QCOMPARE(count("SELECT COUNT(*) FROM VOLUME"), 0);
    }

    // "&Opreste" in TVolSet stops before the next volume; the next opening
    // offers to go on, and going on asks the sizes again.
    void stoppedThenResumed()
    {
        const oldfix::OldRegister old = sixtyHouseholds();
        prepare(&old);
        m_feedback->queueAnswers({ResultDa, ResultOK});
        OnEachModal<TPreluareMod> mode(
            [](TPreluareMod* d) { d->findChild<QPushButton*>("PreiaB")->click(); });
        int asked = 0;
        // Held in a unique_ptr so it can be destroyed before the second Offer; otherwise its
        // second branch would press OpresteB on the resumed run's dialogs too.
        auto sizes = std::make_unique<OnEachModal<TVolSet>>([&asked](TVolSet* d) {
            // The first showing answers 25 without "don't ask"; the second, before volume 2,
            // presses OpresteB, so only 25 positions are taken.
            if (++asked == 1) {
                answerSize(d, 25, false);
            } else {
                d->findChild<QPushButton*>("OpresteB")->click();
            }
        });
        QVERIFY(m_import->Offer());
        QCOMPARE(asked, 2);
        QCOMPARE(count("SELECT COUNT(*) FROM IDENTIFICARE"), 25);
        sizes.reset();

        m_feedback->clearShown();
        // Da accepts the resume question and OK closes the final message.
        m_feedback->queueAnswers({ResultDa, ResultOK});
        OnEachModal<TVolSet> more([](TVolSet* d) { answerSize(d, 30, false); });
        QVERIFY(m_import->Offer());
        QCOMPARE(m_feedback->shown().first().title, QStringLiteral("Import date 2009"));
        QCOMPARE(
            m_feedback->shown().first().text,
            QStringLiteral("Aveti inceput un import de date din Zavok 2009 oprit la pozitia 25.\rContinuati "
                           "acum preluarea datelor?"));
        // Two more volumes are asked at 30 each, so the 35 remaining positions fill volumes of 30
        // and 30 after the first of 25.
        QCOMPARE(more.seen(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM IDENTIFICARE"), 60);
        QCOMPARE(m_db->scalar("SELECT GROUP_CONCAT(VOLUM || ':' || NRFILE, ' ') FROM VOLUME").toString(),
                 QStringLiteral("1:25 2:30 3:30"));
        // A finished import leaves no saved state behind.
        QVERIFY(!transfer::ReadImportState(m_state.settings()).present);
    }

    // The stop button of the progress ends the run once its volume is whole.
    void stopButtonEndsAfterTheVolume()
    {
        const oldfix::OldRegister old = sixtyHouseholds();
        prepare(&old);
        m_feedback->queueAnswers({ResultDa, ResultOK});
        OnEachModal<TPreluareMod> mode(
            [](TPreluareMod* d) { d->findChild<QPushButton*>("PreiaB")->click(); });
        OnEachModal<TVolSet> sizes([](TVolSet* d) { answerSize(d, 25, true); });
        transfer::ui::PredecessorProgress& progress = m_import->progress();
        // Polls every millisecond and presses stop once the progress text shows " / ", meaning a
        // volume is under way; it stops itself after one press.
        QTimer press;
        press.setInterval(1);
        connect(&press, &QTimer::timeout, [&] {
            if (progress.isVisible() && progress.text().contains(QLatin1String(" / "))) {
                progress.stopButton()->click();
                press.stop();
            }
        });
        press.start();
        QVERIFY(m_import->Offer());
        // The stop takes effect only after the whole first volume of 25 is done, and that point is
        // saved as volume 1, taken 25.
        QCOMPARE(count("SELECT COUNT(*) FROM IDENTIFICARE"), 25);
        const transfer::ImportState state = transfer::ReadImportState(m_state.settings());
        QCOMPARE(state.taken, 25);
        QCOMPARE(state.volume, 1);
    }

    // Declined twice, the unfinished import is forgotten.
    void resumeDeclinedTwice()
    {
        const oldfix::OldRegister old = sixtyHouseholds();
        prepare(&old);
        // A saved state as left by a stop after 25 positions in volume 1.
        transfer::ImportState state;
        state.present = true;
        state.locality = QStringLiteral("ARINI");
        state.type = 1;
        state.volume = 1;
        state.taken = 25;
        QVERIFY(transfer::WriteImportState(m_state.settings(), state));
        // Nu to the resume and Da to the follow-up question keep the state for a later opening.
        m_feedback->queueAnswers({ResultNu, ResultDa});
        QVERIFY(!m_import->Offer());
        QVERIFY(transfer::ReadImportState(m_state.settings()).present);
        // Nu to both questions forgets the state.
        m_feedback->queueAnswers({ResultNu, ResultNu});
        QVERIFY(!m_import->Offer());
        QCOMPARE(m_feedback->shown().last().text,
                 QStringLiteral("Dar o sa doriti sa mai continuati acea preluare?"));
        QVERIFY(!transfer::ReadImportState(m_state.settings()).present);
    }
};

ZAVOK_TEST(PredecessorUiTest)
#include "predecessor_ui_test.moc"
