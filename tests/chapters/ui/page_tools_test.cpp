/*
 * Tests the controls under the chapter grids through a GridDesk fixture. For Cap.11 these are the
 * photo strip (choose, show and remove a photo, one per household and year), with the file chooser
 * swapped for a lambda. For Cap.12 and Cap.13 they are the mentions editor TObsEdit, driven while
 * its modal dialog is open. Further tests cover read-only mode and the host's progress counter.
 * Helpers find named child controls and read CAP11, LOG and the mention tables straight from the
 * database, so each check sees what was stored and not only what the page shows.
 */
#include "../../register/ui/register_window_desk.h"
#include "chapter_page_desk.h"
#include "chapters/chapter_save.h"
#include "chapters/ui/obs_edit.h"
#include "test_files.h"
#include "test_registry.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using chapters::ui::TObsEdit;

namespace {

// Finds a descendant by object name; when none exists it logs the name and returns null, so a
// renamed control is named in the output.
template <typename T> T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found) {
        qWarning("no control %s", name);
    }
    return found;
}

QString photoOf(fixture::GridDesk& d, qint64 idid, int year)
{
    // The stored photo path for one household and year, read from CAP11.
    return d.desk.db.scalar("SELECT FISIER FROM CAP11 WHERE IDID = ? AND ANUL = ?", {idid, year}).toString();
}

QStringList history(fixture::GridDesk& d)
{
    // Log actions in insertion order, so last() is always the newest entry.
    return fixture::rows(d.desk.db, "SELECT ACTIUNE FROM LOG ORDER BY IDLOG");
}

// The records of a mention table for a household, as "RAND|OBS".
QStringList mentionRows(fixture::GridDesk& d, const char* table, qint64 idid)
{
    // The table name is formatted into the query; the callers pass only CAP12 or CAP13.
    return fixture::rows(d.desk.db,
                         QStringLiteral("SELECT RAND, OBS FROM %1 WHERE IDID = ? ORDER BY RAND").arg(table),
                         {idid});
}

// Types into the editor's memo: "\n" is Enter.
void typeMemo(TObsEdit* editor, const QString& keys)
{
    auto* memo = child<QPlainTextEdit>(editor, "ObsMemo");
    // Moves to the end so the keys are appended to any text already in the memo.
    memo->moveCursor(QTextCursor::End);
    for (const QChar c : keys) {
        if (c == u'\n') {
            QTest::keyClick(memo, Qt::Key_Return);
        } else {
            // Every other character is sent as typed text, including "~" and the double quote that
            // the save converts.
            QTest::keyClicks(memo, QString(c));
        }
    }
}

} // namespace

// The buttons under the chapter grids: the building photo of Cap.11 and the
// mentions editor of Cap.12 and Cap.13.
class PageToolsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buildingPhotoChosenShownAndRemoved()
    {
        fixture::GridDesk d(QStringLiteral("11"));
        QWidget* w = d.page.get();
        const QString photo = d.desk.root.filePath("casa.jpg");
        QVERIFY(testing::writeFile(photo, "jpeg"));
        // The chooser returns the prepared path, so no file dialog opens.
        d.page->setPhotoChooser([&](QWidget*) { return photo; });
        QVERIFY(child<QWidget>(w, "Cap11Poza")->isVisible());
        // Before any photo is chosen, removing and showing are disabled.
        QVERIFY(!child<QPushButton>(w, "DelPozaCap11")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "ShowPozaCap11")->isEnabled());

        child<QPushButton>(w, "AddPozaCap11")->click();
        QCOMPARE(child<QLabel>(w, "Cap11Fisier")->text(), photo);
        QCOMPARE(photoOf(d, d.first, d.desk.year), photo);
        QVERIFY(history(d).last().startsWith("Alegere Poza Parcela Cap.11 "));
        QVERIFY(child<QPushButton>(w, "DelPozaCap11")->isEnabled());

        child<QPushButton>(w, "ShowPozaCap11")->click();
        // Showing hands the stored path to the desk's opener, which records it.
        QCOMPARE(d.desk.opened(), QStringList{photo});

        // One photo per year: the next year has none.
        d.desk.year = 2012;
        // Reopening under another year loads that year's CAP11 record, which has no photo.
        d.open(d.first);
        QCOMPARE(child<QLabel>(w, "Cap11Fisier")->text(), QString());
        QVERIFY(!child<QPushButton>(w, "ShowPozaCap11")->isEnabled());
        d.desk.year = 2011;
        d.open(d.first);
        QCOMPARE(child<QLabel>(w, "Cap11Fisier")->text(), photo);

        // Removing asks first; Nu keeps the photo, Da forgets it and leaves the file.
        d.desk.feedback.queueAnswers({common::ResultNu, common::ResultDa});
        child<QPushButton>(w, "DelPozaCap11")->click();
        QCOMPARE(photoOf(d, d.first, d.desk.year), photo);
        child<QPushButton>(w, "DelPozaCap11")->click();
        QCOMPARE(photoOf(d, d.first, d.desk.year), QString());
        QCOMPARE(child<QLabel>(w, "Cap11Fisier")->text(), QString());
        QVERIFY(!child<QPushButton>(w, "DelPozaCap11")->isEnabled());
        // Removal clears only the record; the file on disk stays.
        QVERIFY(QFile::exists(photo));
        QCOMPARE(d.desk.shown(), (QStringList{"Stergere poza|Doriti sa stergeti poza atasata?",
                                              "Stergere poza|Doriti sa stergeti poza atasata?"}));
        QVERIFY(history(d).last().startsWith("Stergere Poza Cap.11 "));
    }

    void missingPhotoFileIsReported()
    {
        fixture::GridDesk d(QStringLiteral("11"));
        QWidget* w = d.page.get();
        // The file is never written, so choosing still stores the path, but showing reports the
        // missing file and opens nothing.
        const QString photo = d.desk.root.filePath("mutata.jpg");
        d.page->setPhotoChooser([&](QWidget*) { return photo; });
        child<QPushButton>(w, "AddPozaCap11")->click();
        child<QPushButton>(w, "ShowPozaCap11")->click();
        QCOMPARE(d.desk.shown(), QStringList{"Arata Poza|Nu exista fisierul cu poza!"});
        QCOMPARE(d.desk.opened(), QStringList());
    }

    void cancelledChoiceWritesNothing()
    {
        fixture::GridDesk d(QStringLiteral("11"));
        d.page->setPhotoChooser([](QWidget*) { return QString(); });
        // A chooser returning an empty string counts as cancelled: no log line and no stored path.
        const int lines = history(d).size();
        child<QPushButton>(d.page.get(), "AddPozaCap11")->click();
        QCOMPARE(history(d).size(), lines);
        QCOMPARE(photoOf(d, d.first, d.desk.year), QString());
    }

    void readOnlyHidesThePhotoStrip()
    {
        fixture::GridDesk d(QStringLiteral("11"));
        d.desk.state.readOnlyMode = true;
        // open() applies the read-only mode, so the strip's visibility follows each reopen.
        d.open(d.first);
        QVERIFY(child<QWidget>(d.page.get(), "Cap11Poza")->isHidden());
        d.desk.state.readOnlyMode = false;
        d.open(d.first);
        QVERIFY(!child<QWidget>(d.page.get(), "Cap11Poza")->isHidden());
    }

    // The editor shows the page's lines under its caption; "&Memoreaza"
    // stores them at once, a typed "~" as "-" and a double quote as an
    // apostrophe, and the page memo shows what was stored.
    void mentionsEditedAndStored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("title");
        QTest::newRow("Cap.12")
            << "12"
            << "CAP12"
            << "Cap. 12 - Modificari efectuate cu privire la situatia juridica a terenului";
        QTest::newRow("Cap.13") << "13"
                                << "CAP13"
                                << "Cap. 13 - Mentiuni speciale";
    }
    void mentionsEditedAndStored()
    {
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, title);
        fixture::GridDesk d(key);
        QWidget* w = d.page.get();
        auto* button = child<QPushButton>(w, "ModiMentiuniB");
        QCOMPARE(button->text(), QStringLiteral("M&odifica Mentiunile"));
        QVERIFY(button->isEnabled());
        bool driven = false;
        // The callback runs when the button's click opens the modal editor; driven proves it ran.
        fixture::onModal<TObsEdit>([&](TObsEdit* editor) {
            QCOMPARE(editor->windowTitle(), QStringLiteral("Modifcare Mentiuni"));
            QCOMPARE(child<QLabel>(editor, "TitluL")->text(), title);
            // Worked example: "a\n\nb ~1\"2" is stored as record 1 "a~~b -1'2", with each line
            // break as "~", the typed "~" as "-" and the double quote as an apostrophe. The page
            // memo turns "~" back into line breaks.
            typeMemo(editor, "a\n\nb ~1\"2");
            child<QPushButton>(editor, "MemoreazaB")->click();
            driven = true;
        });
        button->click();
        QVERIFY(driven);
        QCOMPARE(mentionRows(d, qPrintable(table), d.first), QStringList{"1|a~~b -1'2"});
        // The memo name comes from table and key, for example "C" + "ap" + "12" + "R" gives
        // "Cap12R".
        QCOMPARE(child<QPlainTextEdit>(w, qPrintable(table.left(1) + "ap" + key + "R"))->toPlainText(),
                 QStringLiteral("a\n\nb -1'2"));
        // The last 8 characters of the newest log line, such as " CAP.12.".
        QCOMPARE(history(d).last().right(8), QStringLiteral(" CAP.%1.").arg(key));

        // Reopened, the editor starts from the stored lines; Renunt and Esc change nothing.
        d.open(d.first);
        // The first pass closes with Renunt, the second with Esc; after "zzz" is typed, neither
        // changes the stored record.
        for (const bool escape : {false, true}) {
            fixture::onModal<TObsEdit>([&](TObsEdit* editor) {
                QCOMPARE(child<QPlainTextEdit>(editor, "ObsMemo")->toPlainText(),
                         QStringLiteral("a\n\nb -1'2"));
                typeMemo(editor, "zzz");
                if (escape) {
                    QTest::keyClick(child<QPlainTextEdit>(editor, "ObsMemo"), Qt::Key_Escape);
                } else {
                    child<QPushButton>(editor, "RenuntB")->click();
                }
            });
            button->click();
        }
        QCOMPARE(mentionRows(d, qPrintable(table), d.first), QStringList{"1|a~~b -1'2"});
    }

    void readOnlyDisablesTheMentionsButton()
    {
        fixture::GridDesk d(QStringLiteral("12"));
        d.desk.state.readOnlyMode = true;
        d.open(d.first);
        QVERIFY(!child<QPushButton>(d.page.get(), "ModiMentiuniB")->isEnabled());
        d.desk.state.readOnlyMode = false;
        d.open(d.first);
        QVERIFY(child<QPushButton>(d.page.get(), "ModiMentiuniB")->isEnabled());
    }

    // Loading a page runs under the register window's progress.
    void loadingShowsProgress()
    {
        fixture::GridDesk d(QStringLiteral("4a"));
        // The host counts each run under its progress; one page load adds exactly one.
        const int before = d.host.progressRuns;
        d.open(d.second);
        QCOMPARE(d.host.progressRuns, before + 1);
    }
};

ZAVOK_TEST(PageToolsTest)
#include "page_tools_test.moc"
