#pragma once

#include "register/command_result.h"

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

// Runs a command, asking each question it puts until it is no longer a
// question: Da runs it again with the answer given; Nu ends it as Cancelled,
// except after RenumberFollowing, which either answer continues. Refusals
// are shown; the notice of a done command is left to the caller, which
// shows it once the window shows the result.
CommandResult RunCommand(shell::ui::Feedback& feedback, QWidget* within,
                         const std::function<CommandResult(const Answers&)>& command);

} // namespace reg::ui
