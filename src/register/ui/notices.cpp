/*
 * Turns the notices and outcomes returned by register commands into balloons or message boxes
 * through shell::ui::Feedback, and drives commands that put questions until they settle.
 * RunCommand and RunOutcome call the given command again and again, each time passing every answer
 * gathered so far, and the command decides from those answers whether to ask more or finish.
 * ShowNotice and ShowOutcome return the pressed button, which is how the loops read Da or Nu.
 */
#include "register/ui/notices.h"

#include "shell/ui/feedback.h"

#include <QWidget>

namespace reg::ui {

namespace {

// Returns `within` itself when the name is empty or no descendant carries that object name; with a
// null `within` the result is null.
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

int ShowNotice(shell::ui::Feedback& feedback, const Notice& notice, QWidget* within)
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

int ShowOutcome(shell::ui::Feedback& feedback, const Outcome& outcome, QWidget* within)
{
    // Ask offers Da and Nu, Message only OK; Done and Stay show nothing and give 0.
    switch (outcome.kind) {
    case Outcome::Balloon:
        feedback.ShowProblemBalloon(outcome.text, control(within, outcome.field));
        return 0;
    case Outcome::Ask:
        return feedback.Mesaj(outcome.title, outcome.text, shell::ui::ButtonDa | shell::ui::ButtonNu,
                              outcome.messageKind);
    case Outcome::Message:
        return feedback.Mesaj(outcome.title, outcome.text, shell::ui::ButtonOK, outcome.messageKind);
    case Outcome::Done:
    case Outcome::Stay:
        break;
    }
    return 0;
}

CommandResult RunCommand(shell::ui::Feedback& feedback, QWidget* within,
                         const std::function<CommandResult(const Answers&)>& command)
{
    Answers answers;
    for (;;) {
        // The command is rerun from the start with all answers so far, so one that puts three
        // questions, each answered Da, runs four times.
        CommandResult result = command(answers);
        if (!result.isQuestion()) {
            if (!result.done()) {
                ShowNotice(feedback, result.notice, within);
            }
            return result;
        }
        const bool yes = ShowNotice(feedback, result.notice, within) == shell::ui::ResultDa;
        answers.give(result.question, yes);
        // Either answer to "renumber the following positions?" deletes.
        if (!yes && result.question != Question::RenumberFollowing) {
            // Nu to any other question becomes a bare Cancelled with no notice, so the caller has
            // nothing to show.
            result.status = CommandStatus::Cancelled;
            result.question = Question::None;
            result.notice = {};
            return result;
        }
    }
}

Outcome RunOutcome(shell::ui::Feedback& feedback, QWidget* within,
                   const std::function<Outcome(const AgreedQuestions&)>& command)
{
    AgreedQuestions agreed;
    for (;;) {
        const Outcome outcome = command(agreed);
        if (outcome.kind != Outcome::Ask) {
            // Unlike RunCommand, the final outcome is shown here rather than left to the caller.
            ShowOutcome(feedback, outcome, within);
            return outcome;
        }
        // Any button other than Da, closing the box included, ends in a fresh Stay outcome that
        // carries none of the asked outcome's text.
        if (ShowOutcome(feedback, outcome, within) != shell::ui::ResultDa) {
            Outcome stay;
            stay.kind = Outcome::Stay;
            return stay;
        }
        agreed.agree(outcome.question);
    }
}

} // namespace reg::ui
