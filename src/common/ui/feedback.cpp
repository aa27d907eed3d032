/*
 * Routes the program's messages, progress window and balloons through one object that either shows
 * them or, in a scripted run, answers them itself. Mesaj and the balloons add each item to
 * m_shown. A message then gets its result from the queued answers, from the first button its mask
 * offers, or from the modal window. ContorShow disables the active window, sets a wait cursor and
 * shows the counter; the text, maximum and step calls update it; ContorHide undoes each of these,
 * so the two calls must come in pairs.
 */
#include "common/ui/feedback.h"

#include "common/ui/balloon.h"
#include "common/ui/message_window.h"

#include <QApplication>

namespace common::ui {

namespace {
// How long a balloon stays, in milliseconds: five seconds.
constexpr int BalloonMs = 5000;
}

Feedback::Feedback()
    : m_window(std::make_unique<TErori>()), m_contor(std::make_unique<TContor>()),
      m_balloon(std::make_unique<Balloon>())
{
}

Feedback::~Feedback() = default;

int Feedback::Mesaj(const QString& title, const QString& text, int buttons, int kind)
{
    // An empty mask returns before recording, so it never appears in shown().
    if (buttons == 0) {
        return ResultRenunt;
    }
    m_shown.append({ShownMessage::Message, title, text, buttons, kind});
    // Queued answers are used even when setScripted was never called, so queueing alone is enough
    // to keep the window from showing.
    if (m_scripted || !m_answers.isEmpty()) {
        // A test answers; with nothing queued, the first button counts.
        if (!m_answers.isEmpty()) {
            return m_answers.takeFirst();
        }
        // Checked in this order: with a mask of ButtonNu and ButtonOK and an empty queue, the
        // result is ResultNu.
        for (const auto& [bit, result] : {std::pair{ButtonDa, ResultDa},
                                          {ButtonNu, ResultNu},
                                          {ButtonRenunt, ResultRenunt},
                                          {ButtonOK, ResultOK}}) {
            if (buttons & bit) {
                return result;
            }
        }
    }
    return m_window->Mesaj(title, text, buttons, kind);
}

// Text, maximum and value are reset on every call; while a counter is already active, nothing else
// happens.
void Feedback::ContorShow(const QString& text, int maximum)
{
    m_contor->setText(text);
    m_contor->setMaximum(maximum);
    m_contor->setValue(0);
    if (m_contorActive) {
        return;
    }
    m_contorActive = true;
    // A QPointer, so it becomes null if that window is destroyed before ContorHide.
    m_disabledForm = QApplication::activeWindow();
    if (m_disabledForm) {
        m_disabledForm->setEnabled(false);
        // Centres the counter over the window it disables.
        m_contor->move(m_disabledForm->geometry().center() - m_contor->rect().center());
    }
    // Set once per active period, matching the single restore in ContorHide.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!m_scripted) {
        m_contor->show();
    }
    // Lets the bar repaint while the user's clicks and keys wait.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Feedback::ContorText(const QString& text)
{
    m_contor->setText(text);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Feedback::ContorMax(int maximum)
{
    m_contor->setMaximum(maximum);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Feedback::ContorStep()
{
    // Stops at the maximum: four steps with a maximum of 3 leave the value at 3.
    if (m_contor->value() < m_contor->maximum()) {
        m_contor->setValue(m_contor->value() + 1);
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Feedback::ContorHide()
{
    m_contorActive = false;
    if (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
    m_contor->hide();
    if (m_disabledForm) {
        m_disabledForm->setEnabled(true);
        if (m_disabledForm->isVisible()) {
            m_disabledForm->activateWindow();
        }
    }
    m_disabledForm = nullptr;
}

bool Feedback::contorVisible() const
{
    // Also true while only the wait cursor is set, so a scripted run, which never shows the
    // counter, still reads as visible between show and hide.
    return m_contor->isVisible() || QApplication::overrideCursor() != nullptr;
}

int Feedback::contorValue() const
{
    return m_contor->value();
}

void Feedback::showBalloon(ShownMessage::Type type, const QString& title, const QString& text,
                           QWidget* control)
{
    // Recorded with no buttons and kind 0; without a control the balloon is only recorded.
    m_shown.append({type, title, text, 0, 0});
    if (!control) {
        return;
    }
    // A problem balloon gets the critical icon; a warning balloon gets the warning icon.
    m_balloon->showAt(control, title, text,
                      type == ShownMessage::ProblemBalloon ? QStyle::SP_MessageBoxCritical
                                                           : QStyle::SP_MessageBoxWarning,
                      BalloonMs);
}

void Feedback::ShowProblemBalloon(const QString& text, QWidget* control)
{
    showBalloon(ShownMessage::ProblemBalloon, QStringLiteral("Problema !"), text, control);
}

void Feedback::ShowWarningBalloon(const QString& text, QWidget* control)
{
    showBalloon(ShownMessage::WarningBalloon, QStringLiteral("Atentie!"), text, control);
}

void Feedback::queueAnswers(const QList<int>& answers)
{
    // Appended to any answers still queued; each Mesaj takes the oldest one.
    m_answers += answers;
}

} // namespace common::ui
