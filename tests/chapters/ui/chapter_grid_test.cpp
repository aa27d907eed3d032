#include "../../register/ui/register_window_desk.h"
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

namespace {

// A register with two households and a chapter page over the first.
struct GridDesk
{
    fixture::RegisterDesk desk;
    fixture::FakeHost host{desk};
    qint64 first = 0;
    qint64 second = 0;
    std::unique_ptr<ChapterPageWidget> page;

    explicit GridDesk(const QString& key)
    {
        QVERIFY2(desk.db.exec("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                              "VALUES (1, 'Sat', 1, '', 3, 100, 1)"),
                 qPrintable(desk.db.lastError()));
        first = addHousehold(7);
        second = addHousehold(8);
        page = std::make_unique<ChapterPageWidget>(host, *chapters::findChapter(key));
        page->resize(1000, 700);
        page->show();
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        open(first);
    }

    qint64 addHousehold(int position)
    {
        QString error;
        const qint64 id = reg::CreatePosition(desk.db, desk.state.settings(), 1, position,
                                              QStringLiteral("NU"), QStringLiteral("0"), 0, &error);
        if (id == 0) {
            qWarning("household not created: %s", qPrintable(error));
        }
        return id;
    }

    void open(qint64 idid)
    {
        host.showPosition(idid);
        page->loadPosition(host.currentPosition());
        page->applyReadOnly(desk.state.readOnlyMode);
    }

    ChapterGrid& grid() { return *page->grid(); }
    const chapters::Chapter& chapter() { return grid().page()->chapter(); }

    QString text(int column, int code)
    {
        return grid().model()->index(chapter().rowIndex(code), column).data().toString();
    }

    // Puts the cursor on a cell and types there as the clerk does: the
    // first key starts the editor, the rest go to it; "\n" is Enter.
    void type(int column, int code, const QString& keys)
    {
        grid().setFocus();
        grid().setCurrentIndex(grid().model()->index(chapter().rowIndex(code), column));
        for (const QChar c : keys) {
            // The editor has the focus while a cell is being edited.
            QWidget* target = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!target) {
                target = &grid();
            }
            if (c == u'\n') {
                QTest::keyClick(target, Qt::Key_Return);
            } else if (c == u'\x1b') {
                QTest::keyClick(target, Qt::Key_Escape);
            } else {
                QTest::keyClick(target, c.toLatin1());
            }
            QCoreApplication::processEvents();
        }
    }

    QVariant stored(int column, int code, qint64 idid)
    {
        const QString field = chapter().fieldName(column, chapter().rowIndex(code));
        return desk.db.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE IDID = ? AND ANUL = ?").arg(field, chapter().table),
            {idid, desk.year});
    }
};

} // namespace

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
        GridDesk d(QStringLiteral("2a"));
        d.type(column, code, keys);
        QTEST(d.text(column, code), "expected");
        QFETCH(QString, message);
        QCOMPARE(d.page->messageBar()->isVisible(), !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(d.page->messageBar()->text(), message);
        }
    }

    void enterSavesAndMovesDown()
    {
        GridDesk d(QStringLiteral("2a"));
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
        GridDesk d(QStringLiteral("2a"));
        d.type(5, 1, QStringLiteral("12\n"));
        d.type(5, 1, QStringLiteral("5\n"));
        QCOMPARE(d.text(5, 1), QStringLiteral("5.00"));
    }

    // The save of an entry writes the household on which it was typed,
    // even when the cursor moves to another household before it runs.
    void saveFollowsTheEntry()
    {
        GridDesk d(QStringLiteral("2a"));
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
        GridDesk d(QStringLiteral("2a"));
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
        GridDesk d(QStringLiteral("2a"));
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
