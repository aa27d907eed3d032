#pragma once

#include "common/command_result.h"

#include <type_traits>
#include <utility>

class QWidget;

namespace common::ui {

class Feedback;

// Commands and checks return what the clerk should be told; these show it.
// A balloon points at the control of `within` whose object name the notice
// gives (or at `within` itself when there is none).

// Shows the notice; returns the button pressed (0 for a balloon or none).
int ShowNotice(Feedback& feedback, const Notice& notice, QWidget* within);

// One turn of RunCommand. A result that is not a question ends the run
// (true) and is shown unless it is done. A question is asked and its answer
// added to `answers`; Da continues the run (false), so does Nu to a choice
// (eitherAnswer), while any other Nu ends it with `result` cancelled.
bool SettleTurn(Feedback& feedback, QWidget* within, CommandResult& result, Answers& answers);

// Runs a command, asking each question it puts until it is no longer a
// question: each answer runs it again with the answers given so far.
// `command` takes const Answers& and returns a CommandResult, or a
// subsystem's result derived from it, which is returned. Refusals are shown;
// the notice of a done command is left to the caller, which shows it once
// the window shows the result.
template <typename Command> auto RunCommand(Feedback& feedback, QWidget* within, Command&& command)
{
    using Result = std::remove_cvref_t<std::invoke_result_t<Command&, const Answers&>>;
    static_assert(std::is_base_of_v<CommandResult, Result>, "a command answers with a CommandResult");
    Answers answers;
    for (;;) {
        Result result = command(std::as_const(answers));
        if (SettleTurn(feedback, within, result, answers)) {
            return result;
        }
    }
}

} // namespace common::ui
