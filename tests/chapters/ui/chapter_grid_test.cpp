#include "../../register/ui/register_window_desk.h"
#include "chapter_page_desk.h"
#include "chapters/catalogue.h"
#include "chapters/chapter_save.h"
#include "chapters/entry_rules.h"
#include "chapters/ui/chapter_grid.h"
#include "chapters/ui/chapter_page_widget.h"
#include "chapters/ui/message_bar.h"
#include "register/positions.h"
#include "test_registry.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using chapters::ui::ChapterGrid;
using chapters::ui::ChapterPageWidget;

// Typing into a real chapter grid: the cell's rules decide every key, the
// save runs shortly after the entry and a reload shows what it stored.
class ChapterGridTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("message");
        QTest::newRow("separator refused in hectares") << 4 << 1 << "7.5\n"
                                                       << "75"
                                                       << "";
        QTest::newRow("letters dropped") << 5 << 1 << "1a2\n"
                                         << "12.00"
                                         << "";
        QTest::newRow("ari cut to two decimals") << 5 << 1 << "12.345\n"
                                                 << "12.34"
                                                 << "";
        QTest::newRow("ari above 99.99") << 5 << 1 << "123.456\n"
                                         << "99.99"
                                         << "";
        QTest::newRow("garden limit") << 5 << 9 << "20\n"
                                      << "15.00"
                                      << "Gradinile familiale au maxim 15 ari !";
        QTest::newRow("computed row refuses") << 5 << 10 << "3\n"
                                              << "" << chapters::ComputedCellMessage();
        QTest::newRow("escape cancels") << 5 << 1 << "12\x1b"
                                        << ""
                                        << "";
    }
    void typing()
    {
        QFETCH(int, column);
        QFETCH(int, code);
        QFETCH(QString, keys);
        fixture::GridDesk d(QStringLiteral("2a"));
        d.type(column, code, keys);
        QTEST(d.text(column, code), "expected");
        QFETCH(QString, message);
        QCOMPARE(d.page->messageBar()->isVisible(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(d.page->messageBar()->text(), message);
        }
    }

    // The long crop labels of Cap.4a give way to the values: the hectare and
    // ari columns are in view beside them, the whole label in its tooltip.
    void longLabelsLeaveTheValuesInView()
    {
        fixture::GridDesk d(QStringLiteral("4a"));
        d.page->resize(640, 700);
        QCoreApplication::processEvents();
        ChapterGrid& grid = d.grid();
        const int ari = 3;
        QVERIFY(grid.columnViewportPosition(ari) + grid.columnWidth(ari) <= grid.viewport()->width());
        const QModelIndex longest = grid.model()->index(d.chapter().rowIndex(25), 0);
        QVERIFY(grid.fontMetrics().horizontalAdvance(longest.data().toString()) > grid.columnWidth(0));
        QCOMPARE(longest.data(Qt::ToolTipRole).toString(), longest.data().toString());
    }

    void enterSavesAndMovesDown()
    {
        fixture::GridDesk d(QStringLiteral("2a"));
        d.type(4, 1, QStringLiteral("7\n"));
        QCOMPARE(d.grid().currentIndex().row(), d.chapter().rowIndex(2));
        QCOMPARE(d.grid().currentIndex().column(), 4);
        QVERIFY(d.grid().savePending());
        QTRY_VERIFY(!d.grid().savePending());
        QCOMPARE(d.stored(4, 1, d.first).toLongLong(), 70000);
        // The save recomputed the total row in the grid.
        QCOMPARE(d.text(4, 10), QStringLiteral("7"));

        d.open(d.second);
        QCOMPARE(d.text(4, 1), QString());
        d.open(d.first);
        QCOMPARE(d.text(4, 1), QStringLiteral("7"));
    }

    void typingOverReplacesTheCell()
    {
        fixture::GridDesk d(QStringLiteral("2a"));
        d.type(5, 1, QStringLiteral("12\n"));
        d.type(5, 1, QStringLiteral("5\n"));
        QCOMPARE(d.text(5, 1), QStringLiteral("5.00"));
    }

    // The save of an entry writes the household on which it was typed,
    // even when the cursor moves to another household before it runs.
    void saveFollowsTheEntry()
    {
        fixture::GridDesk d(QStringLiteral("2a"));
        d.type(4, 1, QStringLiteral("3\n"));
        QVERIFY(d.grid().savePending());
        d.open(d.second);
        QCOMPARE(d.stored(4, 1, d.first).toLongLong(), 30000);
        QCOMPARE(d.stored(4, 1, d.second).toLongLong(), 0);
        QCOMPARE(d.text(4, 1), QString());
    }

    // A save the engine refuses is reported in the message window, never
    // taken for done.
    void failedSaveIsReported()
    {
        fixture::GridDesk d(QStringLiteral("2a"));
        // Cap.3 row 17, which follows Cap.2a, overflows its field.
        QVERIFY(d.desk.db.exec("UPDATE CAP3 SET S2 = 999999999999 WHERE IDID = ? AND ANUL = ?",
                               {d.first, d.desk.year}));
        d.type(4, 1, QStringLiteral("7\n"));
        QTRY_VERIFY(!d.grid().savePending());
        const QStringList shown = d.desk.shown();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(chapters::SaveErrorTitle() + "|" + chapters::SaveErrorText()),
                 qPrintable(shown.first()));
        QCOMPARE(d.stored(4, 1, d.first).toLongLong(), 0);
    }

    void readOnlyAccessLocksTheGrid()
    {
        fixture::GridDesk d(QStringLiteral("2a"));
        d.desk.state.readOnlyMode = true;
        d.open(d.first);
        d.type(4, 1, QStringLiteral("7\n"));
        QCOMPARE(d.text(4, 1), QString());
        QVERIFY(!d.grid().savePending());
        QCOMPARE(d.stored(4, 1, d.first).toLongLong(), 0);

        d.desk.state.readOnlyMode = false;
        d.open(d.first);
        d.type(4, 1, QStringLiteral("7\n"));
        QCOMPARE(d.text(4, 1), QStringLiteral("7"));
    }

    // In the register window: the chapter buttons show the grids of the
    // household under the cursor; an entry made there is saved for it even
    // when the cursor moves on at once; read-only access locks the grids.
    void registerWindowPages()
    {
        fixture::RegisterWindowDesk desk;
        const qint64 idvol = desk.volume(QStringLiteral("Sat"), 1, 1, {1, 2});
        QVERIFY(idvol != 0);
        chapters::ui::InstallChapterPages(desk.window);
        desk.open();
        const qint64 first = desk.window.currentPosition()->idid();

        desk.window.chapterButton(4)->click();
        QCOMPARE(desk.window.currentPage(), 4);
        auto* page = desk.window.findChild<ChapterPageWidget*>(QStringLiteral("P4"));
        QVERIFY(page);
        ChapterGrid& grid = *page->grid();
        QCOMPARE(grid.page()->idid(), first);
        QCOMPARE(grid.page()->year(), desk.year);
        QVERIFY(!grid.isLocked());
        grid.setCurrentIndex(grid.model()->index(0, 4));
        grid.setFocus();
        QTest::keyClick(&grid, '5');
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(grid.savePending());
        QTest::keyClick(desk.window.grid(), Qt::Key_Down);
        QVERIFY(grid.page()->idid() != first);
        QCOMPARE(desk.db.scalar("SELECT LOC1 FROM CAP2A WHERE IDID = ? AND ANUL = ?", {first, desk.year})
                     .toLongLong(),
                 50000);

        desk.window.hide();
        desk.state.readOnlyMode = true;
        desk.open();
        desk.window.chapterButton(4)->click();
        QVERIFY(grid.isLocked());
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 4)) & Qt::ItemIsEditable));
    }
};

ZAVOK_TEST(ChapterGridTest)
#include "chapter_grid_test.moc"
