#pragma once

// A register with two households and one chapter page widget over the first,
// shown offscreen, for the tests that drive a chapter page as the clerk does.

#include "../../register/ui/register_ui_fixture.h"
#include "chapters/catalogue.h"
#include "chapters/ui/chapter_grid.h"
#include "chapters/ui/chapter_page_widget.h"
#include "register/positions.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

using chapters::ui::ChapterGrid;
using chapters::ui::ChapterPageWidget;

namespace fixture {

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

} // namespace fixture
