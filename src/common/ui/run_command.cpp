#include "register/ui/notices.h"

#include "shell/ui/feedback.h"

#include <QWidget>

namespace reg::ui {

namespace {

// The notices name buttons and kinds as the message window numbers them.
static_assert(int(ButtonDa) == shell::ui::ButtonDa && int(ButtonNu) == shell::ui::ButtonNu &&
              int(ButtonOK) == shell::ui::ButtonOK);
static_assert(int(KindAtentie) == shell::ui::KindAtentie && int(KindEroare) == shell::ui::KindEroare &&
              int(KindInformatie) == shell::ui::KindInformatie &&
              int(KindConfirmare) == shell::ui::KindConfirmare);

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

CommandResult RunCommand(shell::ui::Feedback& feedback, QWidget* within,
                         const std::function<CommandResult(const Answers&)>& command)
{
    Answers answers;
    for (;;) {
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
            result.status = CommandStatus::Cancelled;
            result.question = Question::None;
            result.notice = {};
            return result;
        }
    }
}

} // namespace reg::ui
