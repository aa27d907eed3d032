/*
 * Drives the password dialog TForm5 and the date-range dialog TDataNSel through InputQuery2 and
 * SelectRange, which are modal and block until the dialog closes. Each test first schedules its
 * keystrokes or clicks with whenShown and then makes the blocking call, so the scripted input runs
 * inside the dialog's own event loop once the dialog is up. Afterwards the test checks the
 * returned flag, the values written back and, for a rejected range, the single message recorded by
 * Feedback. cleanup resets the fixed clock so later tests do not inherit it.
 */
#include "common/ui/feedback.h"
#include "platform/clock.h"
#include "shell/ui/date_range_dialog.h"
#include "shell/ui/password_dialog.h"
#include "test_registry.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace common::ui;
using namespace shell::ui;

namespace {

// Queues act on a zero-delay timer, so it runs only once control reaches an event loop; when the
// next call opens a modal dialog, that loop is the dialog's, and act finds the dialog already
// shown.
void whenShown(const std::function<void()>& act)
{
    QTimer::singleShot(0, act);
}

// Returns the first push button whose text matches exactly, mnemonic ampersand included, or
// nullptr when none matches.
QPushButton* buttonNamed(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

} // namespace

// The password dialog and the date-range dialog.
class DialogsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Clears the test clock after each test, so the date fixed in dateRangeStartsEighteenYearsBack
    // does not carry over.
    void cleanup() { platform::setNowForTesting({}); }

    // Two ways confirm (Return and the "&Verifica" button) and expect the typed text back; two
    // dismiss (the "&Inchide" button and Escape) and expect false and an empty result.
    void passwordDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("verified");
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Verifica") << "&Verifica" << true;
        QTest::newRow("Inchide") << "&Inchide" << false;
        QTest::newRow("Esc") << "Esc" << false;
    }

    void passwordDialog()
    {
        QFETCH(QString, action);
        QFETCH(bool, verified);
        TForm5 dialog;
        QCOMPARE(dialog.windowTitle(), QString("Autentificare"));
        auto* edit = dialog.findChild<QLineEdit*>("Edit1");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        // Leftover text that the dialog must clear when shown; the first check inside the lambda
        // fails if it survives.
        edit->setText("left from before");
        whenShown([&] {
            QVERIFY(edit->text().isEmpty());
            QTest::keyClicks(edit, "abc");
            if (action == "Enter") {
                QTest::keyClick(edit, Qt::Key_Return);
            } else if (action == "Esc") {
                QTest::keyClick(edit, Qt::Key_Escape);
            } else {
                buttonNamed(&dialog, action)->click();
            }
        });
        QString typed;
        // Blocks until the queued lambda closes the dialog; typed receives "abc" only on confirm.
        QCOMPARE(dialog.InputQuery2(&typed), verified);
        QCOMPARE(typed, verified ? QString("abc") : QString());
    }

    void dateRangeStartsEighteenYearsBack()
    {
        // With the clock at 28.02.2026, the start date must be the same day 18 years back,
        // 28.02.2008, and the end date today.
        platform::setNowForTesting(QDateTime(QDate(2026, 2, 28), QTime(8, 0)));
        Feedback feedback;
        TDataNSel dialog(feedback);
        QCOMPARE(dialog.windowTitle(), QString("Lista nr.persoane dupa varsta"));
        QCOMPARE(dialog.findChild<QDateEdit*>("Data0")->date(), QDate(2008, 2, 28));
        QCOMPARE(dialog.findChild<QDateEdit*>("Data1")->date(), QDate(2026, 2, 28));
        QCOMPARE(dialog.findChild<QDateEdit*>("Data0")->displayFormat(), QString("dd.MM.yyyy"));
    }

    // Equal dates count as a valid range; only a start later than the end is rejected.
    void dateRange_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("second");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("in order") << QDate(1990, 1, 1) << QDate(2000, 12, 31) << true;
        QTest::newRow("same day") << QDate(2000, 5, 5) << QDate(2000, 5, 5) << true;
        QTest::newRow("reversed") << QDate(2000, 5, 6) << QDate(2000, 5, 5) << false;
    }

    void dateRange()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, second);
        QFETCH(bool, accepted);
        Feedback feedback;
        TDataNSel dialog(feedback);
        auto* data0 = dialog.findChild<QDateEdit*>("Data0");
        auto* data1 = dialog.findChild<QDateEdit*>("Data1");
        bool stillOpen = false;
        bool focusMoved = false;
        whenShown([&] {
            data0->setDate(first);
            data1->setDate(second);
            // Enter moves from the first date to the second, then lists.
            QTest::keyClick(data0, Qt::Key_Return);
            focusMoved = dialog.focusWidget() == data1;
            QTest::keyClick(data1, Qt::Key_Return);
            // An accepted range has already closed the dialog; a rejected one leaves it visible,
            // so it is closed with "&Inchide" to let SelectRange return.
            stillOpen = dialog.isVisible();
            if (stillOpen) {
                buttonNamed(&dialog, "&Inchide")->click();
            }
        });
        QDate from;
        QDate to;
        QCOMPARE(dialog.SelectRange(&from, &to), accepted);
        QVERIFY(focusMoved);
        QCOMPARE(stillOpen, !accepted);
        if (accepted) {
            QCOMPARE(from, first);
            QCOMPARE(to, second);
        } else {
            // A rejected range is reported exactly once, as a problem balloon.
            QCOMPARE(feedback.shown().size(), 1);
            QCOMPARE(feedback.shown().first().text, QString("Interval de timp incorect!"));
            QCOMPARE(feedback.shown().first().type, ShownMessage::ProblemBalloon);
        }
        // The dates chosen stay for the next use.
        QCOMPARE(data0->date(), first);
        QCOMPARE(data1->date(), second);
    }

    void dateRangeEscIsUnconfirmed()
    {
        Feedback feedback;
        TDataNSel dialog(feedback);
        // Escape closes the dialog without confirming, so SelectRange returns false.
        whenShown([&] { QTest::keyClick(&dialog, Qt::Key_Escape); });
        QDate from;
        QDate to;
        QVERIFY(!dialog.SelectRange(&from, &to));
    }
};

ZAVOK_TEST(DialogsTest)
#include "dialogs_test.moc"
