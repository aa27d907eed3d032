#pragma once

#include "register/command.h"

#include <QDialog>
#include <functional>

namespace shell::ui {
class Feedback;
}

namespace reg::ui {

// A dialog whose "&Memoreaza" runs a register command: its questions are
// asked, a refusal keeps the dialog open with its message, and the dialog
// closes once the command is done. Enter moves from field to field.
class CommandDialog : public QDialog
{
    Q_OBJECT
public:
    // Runs the command with the answers given so far.
    using Command = std::function<CommandResult(const Answers& answers)>;

    explicit CommandDialog(shell::ui::Feedback& feedback, QWidget* parent = nullptr);

    // Runs "&Memoreaza" (also the button's handler).
    void Memoreaza();

protected:
    // Shows the dialog modally with `command` behind "&Memoreaza"; the
    // result of the command that closed it, or Cancelled.
    CommandResult runModal(const Command& command);
    void keyPressEvent(QKeyEvent* event) override;

private:
    shell::ui::Feedback& m_feedback;
    const Command* m_command = nullptr;
    CommandResult m_result;
    bool m_running = false;
};

} // namespace reg::ui
