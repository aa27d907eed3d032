/*
 * Drives TListe and its condition dialog TFiltruAdd through their buttons and fields, on a
 * register with three households in 2012. Each modal window is worked from QTimer::singleShot
 * callbacks queued before the call that opens it. Outcomes are read from the messages Feedback
 * recorded and from the paths collected by the open callback. Cases cover a listed workbook, the
 * refusal balloons, the numeric bound fields, saving, loading and deleting a named filter, and the
 * position repertory.
 */
#include "../report_fixture.h"
#include "common/ui/feedback.h"
#include "common/ui/numeric_edit.h"
#include "documents/saved_filters.h"
#include "documents/ui/asset_lists_dialog.h"
#include "sheets/workbook_reader.h"
#include "store/process_state.h"
#include "test_registry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using common::ui::Feedback;
using common::ui::ShownMessage;
using documents::ui::TFiltruAdd;
using documents::ui::TListe;

namespace {

// Matches the whole caption, ampersand mnemonic included; when no button matches, it warns with
// the text and returns null.
QPushButton* button(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    qWarning("no button %s", qPrintable(text));
    return nullptr;
}

// Members are built in order, so liste is created last from the others and, being destroyed first,
// never outlives the register, state or feedback it was given.
struct ListDesk
{
    Register reg;
    store::ProcessState state;
    Feedback feedback;
    QStringList opened;
    std::unique_ptr<TListe> liste;

    ListDesk()
    {
        // All three folders point into the register's temporary folders, so written workbooks land
        // in reg.home.
        state.folders.programDir = reg.home.path();
        state.folders.dataDir = reg.data;
        state.folders.machineTemp = reg.home.path();
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'POP ANA' WHERE IDID = ?", {reg.a});
        reg.exec("UPDATE IDENTIFICARE SET NUME1 = 'VASILE CORNEL' WHERE IDID = ?", {reg.c});
        // The 2012 areas are 2.5 ha for A, 0.8 ha for B and 1.5 ha for C, the values the list
        // conditions test against.
        reg.set("CAP2A", reg.a, 2012, "LOC1", 25000);
        reg.set("CAP2A", reg.b, 2012, "LOC1", 8000);
        reg.set("CAP2A", reg.c, 2012, "LOC1", 15000);
        // With scripting on, the tests read messages through shown() and answer questions through
        // queueAnswers.
        feedback.setScripted(true);
        // The year callback fixes 2012, and the open callback only records the path, so no
        // workbook is actually opened.
        liste = std::make_unique<TListe>(
            reg.db, feedback, state, [] { return 2012; }, [this](const QString& path) { opened << path; });
    }

    // Types a condition into "Adaugare Conditie" once it shows, then presses
    // "&Am ales"; the dialog is left if it stays open.
    void addCondition(int chapter, int row, int column, const QString& minim, const QString& maxim)
    {
        // The dialog is owned by liste, so capturing it by reference stays valid while the timer
        // runs.
        TFiltruAdd& filtru = liste->conditionDialog();
        // The zero timer is queued before the click because the click does not return until the
        // condition dialog closes; the callback runs inside that dialog's own event loop. Combo
        // indexes are 0-based.
        QTimer::singleShot(0, [&filtru, chapter, row, column, minim, maxim] {
            filtru.findChild<QComboBox*>("Capitol")->setCurrentIndex(chapter);
            filtru.findChild<QComboBox*>("Rand")->setCurrentIndex(row);
            filtru.findChild<QComboBox*>("Coloana")->setCurrentIndex(column);
            filtru.findChild<QLineEdit*>("Minim")->setText(minim);
            filtru.findChild<QLineEdit*>("Maxim")->setText(maxim);
            button(&filtru, "&Am ales")->click();
            // A refused condition leaves the dialog open; reject closes it so that the click
            // returns.
            if (filtru.isVisible()) {
                filtru.reject();
            }
        });
        button(liste.get(), "A&dauga Conditie")->click();
    }
};

} // namespace

// TListe and TFiltruAdd: the clerk adds conditions, chooses AND or OR and
// shows the list; the workbook opens and a message names it.
class AssetListsDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The whole script runs from a timer because ShowAssetLists returns only when the list window
    // closes.
    void listsTheHouseholdsOfTheConditions()
    {
        ListDesk desk;
        QStringList grid;
        QTimer::singleShot(0, [&] {
            // Cap.2A, row 01, "Situat in Localitate", at least 1 ha
            desk.addCondition(0, 0, 1, "1", "0");
            // and at most 2 ha: one condition is enough
            desk.addCondition(0, 0, 1, "0", "2");
            // Row 1 is the second condition, read before the list is shown.
            auto* table = desk.liste->findChild<QTableWidget*>("DBGrid1");
            for (int c = 0; c < table->columnCount(); ++c) {
                grid << table->item(1, c)->text();
            }
            // Checking ConditiiOptionale joins the conditions with OR, so a household meeting
            // either one is listed.
            desk.liste->findChild<QRadioButton*>("ConditiiOptionale")->setChecked(true);
            button(desk.liste.get(), "&Arata Lista")->click();
            desk.liste->reject();
        });
        desk.liste->ShowAssetLists();
        QCOMPARE(grid,
                 (QStringList{"2A", "1", "2", "Teren arabil (incl. sere si solarii)", "0.0000", "2.0000"}));
        // The workbook is expected as Rap0.xlsx, both passed to the open callback and named in the
        // single message, after a carriage return and with native separators.
        const QString file = QDir(desk.reg.home.path()).filePath("Rap0.xlsx");
        QCOMPARE(desk.opened, QStringList{file});
        QCOMPARE(desk.feedback.shown().size(), 1);
        QCOMPARE(desk.feedback.shown().first().text,
                 "Lista a fost scrisa in\r" + QDir::toNativeSeparators(file));
        QString error;
        const auto book = sheets::openWorkbook(file, &error);
        QVERIFY2(book, qPrintable(error));
        // every household of the year: 2.5 ha meets the first, 0.8 ha and 1.5 ha the second
        QCOMPARE(book->lastRow(1), 9);
    }

    // Each refusal must appear as a balloon and nothing is opened; the expected order of the four
    // texts follows the clicks below.
    void refusesWithBalloons()
    {
        ListDesk desk;
        bool filtruStayed = false;
        QTimer::singleShot(0, [&] {
            // With no conditions, showing the list is refused, and so is deleting a condition.
            button(desk.liste.get(), "&Arata Lista")->click();
            button(desk.liste.get(), "&Sterge Conditie")->click();
            // no bound, then a fraction of a machine (Cap.9)
            TFiltruAdd& filtru = desk.liste->conditionDialog();
            // Queued inside the first callback, before A&dauga Conditie opens the dialog. The
            // first Am ales has no bound; then chapter index 12 with 2.5 is refused because it
            // needs a whole number.
            QTimer::singleShot(0, [&] {
                button(&filtru, "&Am ales")->click();
                filtru.findChild<QComboBox*>("Capitol")->setCurrentIndex(12);
                filtru.findChild<QLineEdit*>("Minim")->setText("2.5");
                button(&filtru, "&Am ales")->click();
                // Read before reject, to show that the refusals kept the dialog open.
                filtruStayed = filtru.isVisible();
                filtru.reject();
            });
            button(desk.liste.get(), "A&dauga Conditie")->click();
            desk.liste->reject();
        });
        desk.liste->ShowAssetLists();
        QVERIFY(filtruStayed);
        QStringList balloons;
        for (const ShownMessage& m : desk.feedback.shown()) {
            // Every recorded message must be of the ProblemBalloon type.
            QCOMPARE(m.type, ShownMessage::ProblemBalloon);
            balloons << m.text;
        }
        QCOMPARE(balloons,
                 (QStringList{"Nu ati pus nicio conditie!", "Nu aveti ce sterge!",
                              "Nu ati specificat nicio valoare!", "Aici trebuie o valoare intreaga!"}));
        QVERIFY(desk.opened.isEmpty());
    }

    // The bounds are numeric fields of 12 whole digits and 4 decimals,
    // without a sign: keys that would break that are refused.
    void boundsTakeOnlyNumbers_data()
    {
        // Each row types keys into Minim and compares the text the field kept. For example, in
        // "1.23456" the fifth decimal is dropped to give "1.2345", and in "3..5" the second dot is
        // refused.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a decimal bound") << "2.5"
                                         << "2.5";
        QTest::newRow("a fifth decimal refused") << "1.23456"
                                                 << "1.2345";
        QTest::newRow("no sign") << "-7"
                                 << "7";
        QTest::newRow("a 13th whole digit refused") << "1234567890123"
                                                    << "123456789012";
        QTest::newRow("letters refused") << "a1b"
                                         << "1";
        QTest::newRow("one separator") << "3..5"
                                       << "3.5";
    }

    void boundsTakeOnlyNumbers()
    {
        QFETCH(QString, typed);
        ListDesk desk;
        TFiltruAdd& filtru = desk.liste->conditionDialog();
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* minim = filtru.findChild<QLineEdit*>("Minim");
            // Minim must be a TNumeric, the field that filters the keys.
            QVERIFY(qobject_cast<common::ui::TNumeric*>(minim));
            minim->setFocus();
            // keyClicks sends each character as its own key press, so the field filters keys one
            // at a time rather than a whole pasted value.
            QTest::keyClicks(minim, typed);
            shown = minim->text();
            filtru.reject();
        });
        documents::AssetCondition condition;
        // AskCondition returns false because the dialog was rejected; only the typed text is
        // checked.
        QVERIFY(!filtru.AskCondition(&condition));
        // QTEST compares against the current row's "shown" column.
        QTEST(shown, "shown");
    }

    // A filter saved under a name comes back in a later opening with its
    // conditions and its AND/OR; saving over it and deleting it ask first.
    void savedFilters()
    {
        // The first opening only saves, and no message is expected since the name is new.
        ListDesk desk;
        QTimer::singleShot(0, [&] {
            desk.addCondition(0, 0, 1, "1", "0");
            desk.liste->findChild<QRadioButton*>("ConditiiOptionale")->setChecked(true);
            desk.liste->findChild<QComboBox*>("NumeFiltru")->setEditText("Cu teren");
            desk.liste->findChild<QPushButton*>("SalveazaFiltruB")->click();
            desk.liste->reject();
        });
        desk.liste->ShowAssetLists();
        QCOMPARE(desk.feedback.shown().size(), 0);

        QStringList grid;
        QStringList names;
        bool anyChecked = false;
        QTimer::singleShot(0, [&] {
            auto* name = desk.liste->findChild<QComboBox*>("NumeFiltru");
            for (int i = 0; i < name->count(); ++i) {
                names << name->itemText(i);
            }
            // Loading by the upper-case name still finds "Cu teren", so names are matched
            // regardless of case.
            name->setEditText("CU TEREN");
            desk.liste->findChild<QPushButton*>("IncarcaFiltruB")->click();
            auto* table = desk.liste->findChild<QTableWidget*>("DBGrid1");
            for (int c = 0; c < table->columnCount(); ++c) {
                // Row 0 holds the loaded condition, with 1 as minimum and 0 as maximum, as it was
                // saved.
                grid << table->item(0, c)->text();
            }
            // Loading restores the OR choice as well as the conditions.
            anyChecked = desk.liste->findChild<QRadioButton*>("ConditiiOptionale")->isChecked();
            // saving again under the same name asks; Da replaces
            desk.feedback.queueAnswers({common::ResultDa, common::ResultDa});
            desk.liste->findChild<QPushButton*>("SalveazaFiltruB")->click();
            desk.liste->findChild<QPushButton*>("StergeFiltruB")->click();
            // a name that is not kept
            name->setEditText("Nimic");
            desk.liste->findChild<QPushButton*>("IncarcaFiltruB")->click();
            desk.liste->reject();
        });
        desk.liste->ShowAssetLists();
        QCOMPARE(names, QStringList{"Cu teren"});
        QCOMPARE(grid,
                 (QStringList{"2A", "1", "2", "Teren arabil (incl. sere si solarii)", "1.0000", "0.0000"}));
        QVERIFY(anyChecked);
        QStringList texts;
        for (const ShownMessage& m : desk.feedback.shown()) {
            texts << m.text;
        }
        QCOMPARE(texts, (QStringList{"Filtrul Cu teren exista deja.\rIl inlocuiti?",
                                     "Doriti sa stergeti filtrul CU TEREN?", "Nu exista filtrul Nimic!"}));
        // After the delete, the settings keep no saved filter.
        QVERIFY(documents::LoadSavedFilters(desk.state.settings()).isEmpty());
    }

    // ShowPositionRepertory writes its workbook at once, with no window to drive, and names it in
    // one message.
    void repertoryWithoutDialog()
    {
        ListDesk desk;
        desk.liste->ShowPositionRepertory();
        QCOMPARE(desk.opened.size(), 1);
        QCOMPARE(desk.feedback.shown().size(), 1);
        QVERIFY(desk.feedback.shown().first().text.endsWith("Rap0.xlsx"));
    }
};

ZAVOK_TEST(AssetListsDialogTest)
#include "asset_lists_dialog_test.moc"
