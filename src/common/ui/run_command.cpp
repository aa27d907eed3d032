/*
 * Shows command results to the user. ShowNotice sends a notice to a balloon or a message window.
 * SettleTurn handles one round of RunCommand's loop: it asks a question, records the answer and
 * decides whether the command runs again.
 */
#include "common/ui/run_command.h"

#include "common/ui/feedback.h"

#include <QWidget>

namespace common::ui {

namespace {

// The search falls back to within itself when the name is empty or no child has it. A null within
// yields null.
QWidget* control(QWidget* within, const QString& name)
{
    if (within && !name.isEmpty()) {
        if (QWidget* found = within->findChild<QWidget*>(name)) {
            return found;
        }
    }
    return within;
}

} // namespace

int ShowNotice(Feedback& feedback, const Notice& notice, QWidget* within)
{
    switch (notice.type) {
    case Notice::Balloon:
        feedback.ShowProblemBalloon(notice.text, control(within, notice.control));
        return 0;
    case Notice::Message:
        return feedback.Mesaj(notice.title, notice.text, notice.buttons, notice.kind);
    case Notice::None:
        break;
    }
    return 0;
}

bool SettleTurn(Feedback& feedback, QWidget* within, CommandResult& result, Answers& answers)
{
    if (!result.isQuestion()) {
        if (!result.done()) {
            ShowNotice(feedback, result.notice, within);
        }
        return true;
    }
    // Only Da counts as yes. Nu, Renunt, Esc and closing the window all count as no.
    const bool yes = ShowNotice(feedback, result.notice, within) == ResultDa;
    answers.give(result.question, yes);
    if (yes || result.eitherAnswer) {
        return false;
    }
    // After a refused question, the result is cleared to a cancelled status with no question and
    // no notice, so the caller has nothing left to show.
    result.status = CommandStatus::Cancelled;
    result.question = {};
    result.eitherAnswer = false;
    result.notice = {};
    return true;
}

} // namespace common::ui
