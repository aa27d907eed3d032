/*
 * Tests the year-copy dialog TMutaAnF, its vine-to-bearing copy and MergeFromSave over a small
 * fixture register. init makes a new temporary home with a register at Data. Position A sits in
 * volume Sat and position B in volume Deal, and the 2010 values to copy are set. whenShown answers
 * the modal dialog from a zero-delay timer and rejects it if it stays open. pick and copie drive
 * the dialog's combo boxes and copy button. Scripted feedback holds the queued answers and records
 * every message for the checks.
 */
#include "../merge_fixture.h"
#include "common/ui/feedback.h"
#include "store/process_state.h"
#include "test_registry.h"
#include "transfer/ui/merge_from_save.h"
#include "transfer/ui/year_copy_dialog.h"
#include "transfer/year_copy.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <optional>

using namespace common;
using namespace common::ui;
using transfer::ui::TMutaAnF;

namespace {

// Runs act on the dialog once it shows modally.
void whenShown(std::function<void(TMutaAnF*)> act)
{
    // Fires after RunYearCopyDialog has entered its modal loop, where the dialog is the active
    // modal widget.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<TMutaAnF*>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("the dialog is not shown");
            return;
        }
        act(dialog);
        // Rejecting a dialog still open lets RunYearCopyDialog return so the test goes on.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
}

// Selects the item whose text matches; findText gives -1 for a missing text, which leaves the box
// with no current item.
void pick(TMutaAnF* dialog, const char* box, const QString& text)
{
    auto* combo = dialog->findChild<QComboBox*>(box);
    combo->setCurrentIndex(combo->findText(text));
}

void copie(TMutaAnF* dialog)
{
    dialog->findChild<QPushButton*>("MemoBut")->click();
}

} // namespace

class TransferWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Members are optionals so each test gets a new folder and cleanup can destroy them in
        // order: feedback, then the register, then its folder.
        QVERIFY(m_home.emplace().isValid());
        m_data.emplace(m_home->filePath("Data"));
        m_state.folders.programDir = m_home->path();
        m_state.folders.dataDir = m_home->filePath("Data");
        m_state.userTag = "PRIMARIE - ion";
        m_feedback.emplace();
        m_feedback->setScripted(true);
        // Sat is made first, yet listsAndBoxes expects Deal listed before it.
        const qint64 sat = m_data->volume("Sat", 1, 1);
        m_a = m_data->position(sat, 1, "A");
        m_b = m_data->position(m_data->volume("Deal", 1, 2), 1, "B");
        // The 2010 values copyable from both chapters: 5 in CAP3 and 6 in CAP4A.
        QVERIFY(m_data->exec("UPDATE CAP3 SET S1 = 5 WHERE ANUL = 2010"));
        QVERIFY(m_data->exec("UPDATE CAP4A SET S1 = 6 WHERE ANUL = 2010"));
    }
    void cleanup()
    {
        m_feedback.reset();
        m_data.reset();
        m_home.reset();
    }

    void listsAndBoxes()
    {
        TMutaAnF dialog(m_data->db, *m_feedback, m_state);
        QStringList localities;
        int checked = 0;
        whenShown([&](TMutaAnF* d) {
            auto* box = d->findChild<QComboBox*>("Localit");
            for (int i = 0; i < box->count(); ++i) {
                localities << box->itemText(i);
            }
            // The 19 boxes CheckBox1 to CheckBox19 all start checked.
            for (int i = 1; i <= 19; ++i) {
                checked += d->findChild<QCheckBox*>(QString("CheckBox%1").arg(i))->isChecked() ? 1 : 0;
            }
            QCOMPARE(d->findChild<QComboBox*>("DinAnul")->currentText(), "2010");
            QCOMPARE(d->findChild<QComboBox*>("InAnul")->currentText(), "2010");
        });
        // The dialog is rejected, so RunYearCopyDialog returns false.
        QVERIFY(!dialog.RunYearCopyDialog());
        QCOMPARE(localities, QStringList({"* toate *", "Deal", "Sat"}));
        QCOMPARE(checked, 19);
    }

    void yearsAreChecked()
    {
        TMutaAnF dialog(m_data->db, *m_feedback, m_state);
        bool stayedOpen = false;
        bool stayedAfterNu = false;
        // Nu answers the first confirmation and Da the second; the refused pair asks nothing.
        m_feedback->queueAnswers({ResultNu, ResultDa});
        whenShown([&](TMutaAnF* d) {
            // Copying 2012 into 2012 is refused with a problem balloon, and the dialog stays open.
            pick(d, "DinAnul", "2012");
            pick(d, "InAnul", "2012");
            copie(d);
            stayedOpen = d->isVisible();
            pick(d, "InAnul", "2011");
            copie(d); // Nu to the question
            stayedAfterNu = d->isVisible();
            copie(d); // Da
        });
        QString from;
        QString to;
        QVERIFY(dialog.RunYearCopyDialog(&from, &to));
        QVERIFY(stayedOpen);
        QVERIFY(stayedAfterNu);
        QCOMPARE(from, "2012");
        QCOMPARE(to, "2011");
        const QList<ShownMessage> shown = m_feedback->shown();
        // One balloon, then one confirmation for each of the two copies that got past the year
        // check.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0).type, ShownMessage::ProblemBalloon);
        QCOMPARE(shown.at(0).text, "Combinatia asta de ani este incorecta!");
        QCOMPARE(shown.at(1).text, "Sigur copiem datele din anul 2012 in anul 2011?");
    }

    void copiesTheChoices()
    {
        TMutaAnF dialog(m_data->db, *m_feedback, m_state);
        whenShown([&](TMutaAnF* d) {
            // From stays at 2010; only Sat and box 5 (Cap.3) are chosen.
            pick(d, "InAnul", "2011");
            pick(d, "Localit", "Sat");
            for (int i = 1; i <= 19; ++i) {
                d->findChild<QCheckBox*>(QString("CheckBox%1").arg(i))->setChecked(i == 5); // Cap.3
            }
            copie(d);
        });
        QVERIFY(dialog.RunYearCopyDialog());
        // The copy runs after the dialog closes, using the choices it kept.
        dialog.CopyYear();
        // A, in Sat, gets its 5 in 2011; B, in Deal, has a 2011 row left at 0.
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT IDID, S1 FROM CAP3 WHERE ANUL = 2011 ORDER BY IDID"),
                 QStringList({QString("%1|5").arg(m_a), QString("%1|0").arg(m_b)}));
        // CAP4A was unchecked, so its 6 was not carried into 2011.
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT DISTINCT S1 FROM CAP4A WHERE ANUL = 2011"),
                 QStringList{"0"});
        QVERIFY(!m_feedback->contorVisible());
        QCOMPARE(m_feedback->shown().last().title, "Copiere Date pe 2011");
        QCOMPARE(m_feedback->shown().last().text, "Datele au fost copiate cu succes!");
        QCOMPARE(m_data->history().last(), "Copiere date din anul 2010 in anul 2011");
    }

    void vines()
    {
        // With TOT4 at 900 and TOT6 at 100, the expected TOT5 is 800, that is 900 less 100.
        QVERIFY(m_data->exec("UPDATE CAP2A SET TOT4 = 900, TOT6 = 100 WHERE ANUL = 2012"));
        TMutaAnF dialog(m_data->db, *m_feedback, m_state);
        dialog.CopyVineToBearing("2012");
        QCOMPARE(fixture::rowsOf(m_data->db, "SELECT DISTINCT TOT5 FROM CAP2A WHERE ANUL = 2012"),
                 QStringList{"800"});
        QCOMPARE(m_feedback->shown().last().title, "Copiere vie pe rod");
        QCOMPARE(m_feedback->shown().last().text, "Via a fost pusa toata pe rod!");
    }

    void mergeAsksThenAdds_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("texts"); // the messages shown
        // Each row gives the file the chooser returns, the queued answers, whether the position is
        // added, and the messages, with %1 standing for the chosen path.
        QTest::newRow("added") << "save.zvk" << QList<int>{ResultDa} << true
                               << QStringList{"Salvarea indicata contine 1 pozitii.\rDoriti sa le adaugam la "
                                              "cele existente?"};
        QTest::newRow("declined") << "save.zvk" << QList<int>{ResultNu} << false
                                  << QStringList{
                                         "Salvarea indicata contine 1 pozitii.\rDoriti sa le adaugam la "
                                         "cele existente?"};
        QTest::newRow("not a save") << "save.txt" << QList<int>{} << false
                                    << QStringList{"Fisierul %1 nu are extensia .zvk!\rDeci nu este salvare "
                                                   "Zavok 2010!"};
        // An empty path is a cancelled choice, which shows nothing and adds nothing.
        QTest::newRow("cancelled") << "" << QList<int>{} << false << QStringList{};
    }

    void mergeAsksThenAdds()
    {
        QFETCH(QString, archive);
        QFETCH(QList<int>, answers);
        QFETCH(bool, added);
        QFETCH(QStringList, texts);
        {
            fixture::Register other(m_home->filePath("other"));
            other.position(other.volume("Vale", 1, 7), 3, "DIN SALVARE");
            other.saveTo(m_home->filePath("save.zvk"), m_home->filePath("tmp"));
        }
        // Same bytes under another extension, so the import refuses it by extension alone.
        QVERIFY(QFile::copy(m_home->filePath("save.zvk"), m_home->filePath("save.txt")));
        const QString path = archive.isEmpty() ? QString() : m_home->filePath(archive);
        transfer::ui::MergeFromSave merge(m_data->db, *m_feedback, m_state);
        QString asked;
        merge.setChooser([&](const QString& title, const QString& filter, const QString&) {
            asked = title + " | " + filter;
            return path;
        });
        m_feedback->queueAnswers(answers);
        QCOMPARE(merge.AddFromSave(), added);
        // The chooser is asked in every row, the cancelled one included.
        QCOMPARE(asked, "Indicati salvarea de preluat | Salvare Zavok 2010 (*.zvk)");
        QStringList shown;
        for (const ShownMessage& m : m_feedback->shown()) {
            shown << m.text;
        }
        for (QString& text : texts) {
            // Puts the chosen path in place of %1 in the expected texts.
            text = text.contains("%1") ? text.arg(path) : text;
        }
        QCOMPARE(shown, texts);
        // The saved position is present only when the merge was accepted.
        QCOMPARE(m_data->positions().contains("Vale|1|7|3|DIN SALVARE"), added);
        QVERIFY(!m_feedback->contorVisible());
    }

private:
    std::optional<QTemporaryDir> m_home;
    std::optional<fixture::Register> m_data;
    std::optional<Feedback> m_feedback;
    store::ProcessState m_state;
    // IDID of positions A and B, used in the expected CAP3 rows.
    qint64 m_a = 0;
    qint64 m_b = 0;
};

ZAVOK_TEST(TransferWindowsTest)
#include "year_copy_dialog_test.moc"
