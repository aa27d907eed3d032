/*
 * Checks TLogView, a viewer of the LOG table, against one table created once for the whole class
 * in a temporary folder. initTestCase inserts three entries out of IDLOG order, and each test
 * builds its own view over that database and the scripted feedback. The tests then inspect the
 * grid model, the band header, the read-only and selection settings, and the modal ShowHistory
 * flow, including a folder without the table.
 */
#include "common/ui/feedback.h"
#include "dbase/database.h"
#include "store/schema.h"
#include "store/ui/band_header.h"
#include "store/ui/log_view.h"
#include "test_registry.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using store::ui::TLogView;

class LogViewTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    dbase::Database m_db;
    common::ui::Feedback m_feedback;

    // Reads one model row as display strings, one per column, so whole rows compare at once.
    QStringList row(const QAbstractItemModel* model, int r) const
    {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            cells << model->index(r, c).data().toString();
        }
        return cells;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Scripted so that an error in ShowHistory is recorded instead of shown in a blocking box.
        m_feedback.setScripted(true);
        QVERIFY(m_db.open(m_root.path()));
        QVERIFY(m_db.createTable("LOG", store::tableLayout("LOG")));
        // Written out of order, as two machines of a server may.
        const QString insert(
            "INSERT INTO LOG (IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR) VALUES (?, ?, ?, ?, ?)");
        QVERIFY(m_db.exec(insert,
                          {3, QDate(2011, 3, 2), "09:15:00", "Inchidere program Zavok 2010", "PC1 - ana"}));
        QVERIFY(m_db.exec(insert, {1, QDate(2011, 3, 1), "08:00:05", "Pornire Zavok 2010", "PC1 - ana"}));
        QVERIFY(m_db.exec(insert, {2, QDate(2011, 3, 1), "08:10:00", "Adaugare volum 1", "PC2 - ion"}));
    }

    void oldestFirstUnderTheirColumns()
    {
        TLogView view(m_db, m_feedback);
        QVERIFY(view.load());
        const QAbstractItemModel* model = view.grid()->model();
        QCOMPARE(model->rowCount(), 3);
        QStringList titles;
        for (int c = 0; c < model->columnCount(); ++c) {
            titles << model->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(titles, QStringList({"Data", "Ora", "Actiunea", "Operator"}));
        // One band title spans the first two columns, Data and Ora.
        QCOMPARE(view.header()->bandTitle(), QString("Data si ora"));
        QCOMPARE(view.header()->bandFirst(), 0);
        QCOMPARE(view.header()->bandLast(), 1);
        // Rows are sorted by date and time, not by insertion: both 1 March entries come first
        // although IDLOG 3 was inserted first, and dates show as day.month.year.
        QCOMPARE(row(model, 0), QStringList({"01.03.2011", "08:00:05", "Pornire Zavok 2010", "PC1 - ana"}));
        QCOMPARE(row(model, 1), QStringList({"01.03.2011", "08:10:00", "Adaugare volum 1", "PC2 - ion"}));
        QCOMPARE(row(model, 2).at(2), QString("Inchidere program Zavok 2010"));
    }

    void readOnlyWholeRows()
    {
        TLogView view(m_db, m_feedback);
        QVERIFY(view.load());
        QTableView* grid = view.grid();
        QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Cells are read-only through both the view's edit triggers and the model's flags.
        QVERIFY(!(grid->model()->flags(grid->model()->index(0, 2)) & Qt::ItemIsEditable));
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        // The newest line is where the viewer starts.
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
        // Row 2 is the latest entry, from 2 March.
        QCOMPARE(grid->selectionModel()->selectedRows().first().row(), 2);
    }

    void closesWithEscOrInchide_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Inchide") << false;
    }
    void closesWithEscOrInchide()
    {
        QFETCH(bool, escape);
        TLogView view(m_db, m_feedback);
        bool shownWhileOpen = false;
        // ShowHistory blocks until the viewer closes, so the visibility check and the closing key
        // or click are queued to run inside it.
        QTimer::singleShot(0, &view, [&] {
            shownWhileOpen = view.isVisible() && view.grid()->model()->rowCount() == 3;
            if (escape) {
                QTest::keyClick(view.grid(), Qt::Key_Escape);
            } else {
                // The view's only QPushButton is taken to be Inchide.
                view.findChild<QPushButton*>()->click();
            }
        });
        view.ShowHistory();
        QVERIFY(shownWhileOpen);
        QVERIFY(!view.isVisible());
        // Closing also empties the model, so a closed viewer keeps no rows.
        QCOMPARE(view.grid()->model()->rowCount(), 0);
        QCOMPARE(view.windowTitle(), QString("Istoric modificari date"));
    }

    void unreadableHistoryIsReported()
    {
        // A folder with no LOG table: ShowHistory reports one message under the window title and
        // never shows the view.
        QTemporaryDir empty;
        dbase::Database db;
        QVERIFY(db.open(empty.path()));
        common::ui::Feedback feedback;
        feedback.setScripted(true);
        TLogView view(db, feedback);
        view.ShowHistory();
        QCOMPARE(feedback.shown().size(), 1);
        QCOMPARE(feedback.shown().first().title, QString("Istoric modificari date"));
        QVERIFY(!view.isVisible());
    }
};

ZAVOK_TEST(LogViewTest)
#include "log_view_test.moc"
