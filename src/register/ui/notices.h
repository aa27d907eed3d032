#pragma once

#include "register/command.h"
#include "register/dialog_outcome.h"

#include <functional>

class QWidget;

namespace shell::ui {
class Feedback;
}

namespace reg::ui {

// The register commands and checks return what the clerk should be told;
// these show it. A balloon points at the control of `within` whose object
// name the notice gives (or at `within` itself when there is none).

// Shows the notice; returns the button pressed (0 for a balloon or none).
int ShowNotice(shell::ui::Feedback& feedback, const Notice& notice, QWidget* within);
int ShowOutcome(shell::ui::Feedback& feedback, const Outcome& outcome, QWidget* within);

// Runs a command, asking each question it puts until it is no longer a
// question: Da runs it again with the answer given, Nu ends it as Cancelled.
// Refusals are shown; the notice of a done command is left to the caller,
// which shows it once the window shows the result.
CommandResult RunCommand(shell::ui::Feedback& feedback, QWidget* within,
                         const std::function<CommandResult(const Answers&)>& command);

// The same for the checks and commands of the member and identification
// dialogs: an Ask is put with Da/Nu; Nu ends with a Stay outcome.
Outcome RunOutcome(shell::ui::Feedback& feedback, QWidget* within,
                   const std::function<Outcome(const AgreedQuestions&)>& command);

} // namespace reg::ui
