/*
 * Drives the message window, progress bar and balloons of Feedback from tests. Mesaj shows a modal
 * window and blocks, so each test first arms whenShown. Its timer fires inside the modal loop,
 * inspects or presses the window and lets Mesaj return. Feedback records every message it shows in
 * shown(), which the tests read afterwards. With setScripted(true) no window opens: Mesaj takes
 * the next queued answer, or else the first button shown, while balloons still appear.
 */
#include "common/ui/balloon.h"
#include "common/ui/feedback.h"
#include "common/ui/message_window.h"
#include "test_registry.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace common;
using namespace common::ui;

namespace {

// Acts on the message window once it is up.
void whenShown(const std::function<void(QDialog*)>& act)
{
    // If no visible TErori window exists when the timer fires, act is not called; only the first
    // visible one is acted on.
    QTimer::singleShot(50, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<TErori*>(w); dialog && dialog->isVisible()) {
                act(dialog);
                return;
            }
        }
    });
}

// Matches the full text, mnemonic ampersand included, and returns null when no button has it.
QPushButton* buttonNamed(QDialog* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

} // namespace

class FeedbackTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void buttonsGiveTheirResults_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::newRow("Da") << (ButtonDa | ButtonNu) << "&Da" << int(ResultDa);
        QTest::newRow("Nu") << (ButtonDa | ButtonNu) << "&Nu" << int(ResultNu);
        QTest::newRow("OK") << int(ButtonOK) << "&OK" << int(ResultOK);
        QTest::newRow("Renunt") << (ButtonDa | ButtonNu | ButtonRenunt) << "&Renunt" << int(ResultRenunt);
        // Escape gives ResultRenunt even though the mask has no Renunt button.
        QTest::newRow("Esc") << (ButtonDa | ButtonNu) << "Esc" << int(ResultRenunt);
    }

    void buttonsGiveTheirResults()
    {
        QFETCH(int, mask);
        QFETCH(QString, press);
        QFETCH(int, result);
        Feedback feedback;
        QStringList seen;
        whenShown([&](QDialog* dialog) {
            for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
                seen << b->text();
            }
            if (press == "Esc") {
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                buttonNamed(dialog, press)->click();
            }
        });
        QCOMPARE(feedback.Mesaj("Stergere", "Stergeti volumul?\rSigur?", mask, KindConfirmare), result);
        // The pressed button must have been on the window; Escape needs no button.
        QVERIFY(seen.contains(press) || press == "Esc");
        QCOMPARE(feedback.shown().size(), 1);
        // The recorded text keeps the \r exactly as it was passed.
        QCOMPARE(feedback.shown().first().text, QString("Stergeti volumul?\rSigur?"));
    }

    void buttonsInTheirOrder_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("scripted");
        const int all = ButtonDa | ButtonNu | ButtonOK | ButtonRenunt;
        // Whatever the mask, the order is Da, Nu, Renunt, OK, and the scripted answer is the
        // leftmost button shown.
        QTest::newRow("all four") << all << QStringList{"&Da", "&Nu", "&Renunt", "&OK"} << int(ResultDa);
        QTest::newRow("OK and Renunt")
            << (ButtonOK | ButtonRenunt) << QStringList{"&Renunt", "&OK"} << int(ResultRenunt);
        QTest::newRow("Nu and OK") << (ButtonNu | ButtonOK) << QStringList{"&Nu", "&OK"} << int(ResultNu);
    }

    void buttonsInTheirOrder()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, order);
        QFETCH(int, scripted);
        Feedback feedback;
        QStringList seen;
        whenShown([&](QDialog* dialog) {
            QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
            // Sorting by x gives the left-to-right order on screen, which is what the row
            // compares.
            std::sort(buttons.begin(), buttons.end(),
                      [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
            for (QPushButton* b : buttons) {
                seen << b->text();
            }
            // Rejecting closes the modal window so that Mesaj returns.
            dialog->reject();
        });
        feedback.Mesaj("Iesire", "Salvam?", mask, KindConfirmare);
        QCOMPARE(seen, order);
        // A test that queues nothing gets the first button shown.
        Feedback script;
        script.setScripted(true);
        QCOMPARE(script.Mesaj("Iesire", "Salvam?", mask, KindConfirmare), scripted);
    }

    void namesAreNotBrokenAcrossLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("duplicate CNP") << "CNP-ul deja exista loc.DEALU MARE TIP 1 Vol. 12 Poz. 345, "
                                          "POPESCU-STANESCU I. MARIA MAGDALENA\rContinuam asa ?";
        QTest::newRow("one long line") << "Doriti sa stergeti pozitia 12 din volumul 3 al localitatii "
                                          "loc.DEALU MARE, TIP 1, cu toate datele ei?";
    }

    void namesAreNotBrokenAcrossLines()
    {
        QFETCH(QString, text);
        Feedback feedback;
        int labelWidth = 0;
        int widest = 0;
        whenShown([&](QDialog* dialog) {
            for (QLabel* label : dialog->findChildren<QLabel*>()) {
                if (label->text().contains("DEALU")) {
                    labelWidth = label->contentsRect().width();
                    // Each '\n'-separated line is measured with the label's own font.
                    for (const QString& line : label->text().split(u'\n')) {
                        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
                    }
                }
            }
            dialog->reject();
        });
        feedback.Mesaj("Adaugare membru", text, ButtonDa | ButtonNu, KindAtentie);
        // Zero would mean the label holding DEALU was never found.
        QVERIFY(widest > 0);
        // Every line is laid out whole.
        QVERIFY2(labelWidth >= widest, qPrintable(QString("%1 < %2").arg(labelWidth).arg(widest)));
    }

    void captionsOfTheKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("0") << 0 << "Atentie !";
        QTest::newRow("1") << 1 << "Eroare";
        QTest::newRow("2") << 2 << "Informatie";
        QTest::newRow("3") << 3 << "Confirmare";
        // Any kind outside 0 to 3 gets the Eroare caption.
        QTest::newRow("other") << 9 << "Eroare";
    }

    void captionsOfTheKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        Feedback feedback;
        QString title;
        QString text;
        whenShown([&](QDialog* dialog) {
            // The kind sets the window title, while the title passed to Mesaj is shown as a label,
            // as the check below reads.
            title = dialog->windowTitle();
            for (QLabel* l : dialog->findChildren<QLabel*>()) {
                // Each label text ends with '|', so each text can be matched whole.
                text += l->text() + "|";
            }
            dialog->reject();
        });
        feedback.Mesaj("Salvare", "Nu puteti salva aici!", ButtonOK, kind);
        QCOMPARE(title, caption);
        QVERIFY(text.contains("Salvare|") && text.contains("Nu puteti salva aici!|"));
    }

    void emptyMaskShowsNothing()
    {
        Feedback feedback;
        // A mask with no buttons returns ResultRenunt without opening a window or recording a
        // message.
        QCOMPARE(feedback.Mesaj("t", "x", 0, KindEroare), int(ResultRenunt));
        QVERIFY(feedback.shown().isEmpty());
    }

    void scriptedAnswers()
    {
        Feedback feedback;
        feedback.setScripted(true);
        // Queued answers are used in order, one per Mesaj call.
        feedback.queueAnswers({ResultNu});
        QCOMPARE(feedback.Mesaj("a", "b", ButtonDa | ButtonNu, KindAtentie), int(ResultNu));
        // Nothing queued: the first button.
        QCOMPARE(feedback.Mesaj("a", "c", ButtonDa | ButtonNu, KindAtentie), int(ResultDa));
        // Scripted messages are still recorded.
        QCOMPARE(feedback.shown().size(), 2);
    }

    void progressDisablesTheActiveWindow()
    {
        Feedback feedback;
        QWidget form;
        form.show();
        // The form must be the active window, because that is the window ContorShow disables.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        feedback.ContorShow("Salvez datele...", 3);
        QVERIFY(!form.isEnabled());
        for (int i = 0; i < 5; ++i) {
            // Five steps on a maximum of 3: the value stops at 3.
            feedback.ContorStep();
        }
        QCOMPARE(feedback.contorValue(), 3);
        feedback.ContorHide();
        // Hiding the bar enables the form again.
        QVERIFY(form.isEnabled());
    }

    // Each step of a long command starts the bar again; one hide ends it,
    // also when the window is never shown (a scripted run).
    void progressShownPerStepHidesOnce_data()
    {
        QTest::addColumn<bool>("scripted");
        QTest::newRow("shown") << false;
        QTest::newRow("scripted") << true;
    }

    void progressShownPerStepHidesOnce()
    {
        QFETCH(bool, scripted);
        Feedback feedback;
        feedback.setScripted(scripted);
        feedback.ContorShow("Preluare Volume...", 3);
        feedback.ContorStep();
        feedback.ContorShow("Preluare Cap.1...", 5);
        // A second ContorShow restarts the count at 0.
        QCOMPARE(feedback.contorValue(), 0);
        feedback.ContorHide();
        // One hide is enough after two shows.
        QVERIFY(!feedback.contorVisible());
    }

    void balloons()
    {
        Feedback feedback;
        QLineEdit field;
        field.show();
        feedback.ShowProblemBalloon("Numar incorect!", &field);
        feedback.ShowWarningBalloon("Nu aveti ce sterge.", &field);
        QCOMPARE(feedback.shown().size(), 2);
        QCOMPARE(feedback.shown().at(0).title, QString("Problema !"));
        QCOMPARE(feedback.shown().at(1).title, QString("Atentie!"));
        // Each balloon is recorded with its own title and type.
        QCOMPARE(feedback.shown().at(0).type, ShownMessage::ProblemBalloon);
    }

    // What used to hide a balloon at once leaves it for its time: the press
    // of the button that refused, the focus going to the wrong field, the
    // mouse moving on. A "\r" of its text breaks the line.
    void balloonStaysItsTime()
    {
        Feedback feedback;
        // Even in scripted mode the balloon is shown and placed.
        feedback.setScripted(true);
        QDialog form;
        auto* field = new QLineEdit(&form);
        auto* other = new QLineEdit(&form);
        auto* save = new QPushButton(QStringLiteral("&Memoreaza"), &form);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addWidget(save);
        // The click handler shows the balloon on field and then moves focus there, the steps a
        // refused save takes.
        QObject::connect(save, &QPushButton::clicked, &form, [&] {
            feedback.ShowProblemBalloon(
                QStringLiteral("ROLUL 7 exista in SAT la Volumul 1\r pozitia 5 TIP 1!"), field);
            field->setFocus();
        });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Focus starts on the other field, so the handler's focus change is among the events the
        // balloon must outlast.
        other->setFocus();

        QTest::mouseClick(save, Qt::LeftButton);
        const Balloon& balloon = feedback.balloon();
        QVERIFY(balloon.isVisible());
        QCOMPARE(balloon.control(), field);
        QCOMPARE(balloon.title(), QString("Problema !"));
        // The \r of the message becomes \n in the balloon.
        QCOMPARE(balloon.text(), QString("ROLUL 7 exista in SAT la Volumul 1\n pozitia 5 TIP 1!"));
        QCOMPARE(field->hasFocus(), true);
        // The balloon sits below the field: its top is at or under the field's bottom edge in
        // screen coordinates.
        QVERIFY(balloon.geometry().top() >= field->mapToGlobal(QPoint(0, field->height())).y());

        QTest::mouseMove(other);
        QTest::mouseClick(other, Qt::LeftButton);
        QTest::keyClick(other, Qt::Key_A);
        // The wait lets the move, click and key events be handled before the checks.
        QTest::qWait(50);
        QVERIFY(balloon.isVisible());
        QVERIFY(balloon.remainingTime() > 0);

        // It goes with its window.
        form.hide();
        QVERIFY(!balloon.isVisible());
        // Hiding with its window also stops its timer, so no time remains.
        QCOMPARE(balloon.remainingTime(), 0);
    }
};

ZAVOK_TEST(FeedbackTest)
#include "feedback_test.moc"
