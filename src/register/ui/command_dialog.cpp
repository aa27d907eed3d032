/*
 * A modal dialog base that runs one command: runModal points the dialog at the command only while
 * exec runs, and Memoreaza runs it and closes the dialog only when it is done, keeping that
 * result.
 */
#include "register/ui/command_dialog.h"

#include "register/ui/notices.h"
#include "shell/ui/field_input.h"

#include <QKeyEvent>

namespace reg::ui {

CommandDialog::CommandDialog(shell::ui::Feedback& feedback, QWidget* parent)
    : QDialog(parent), m_feedback(feedback)
{
    shell::ui::EnterTakesSuggestions(this);
}

CommandResult CommandDialog::runModal(const Command& command)
{
    // Closing the dialog any other way returns Cancelled.
    m_result = {};
    m_result.status = CommandStatus::Cancelled;
    m_command = &command;
    exec();
    m_command = nullptr;
    return m_result;
}

void CommandDialog::Memoreaza()
{
    // A second press while the command runs is ignored.
    if (m_running || !m_command) {
        return;
    }
    m_running = true;
    const CommandResult result = RunCommand(m_feedback, this, *m_command);
    m_running = false;
    // Any other result leaves the dialog open for another try.
    if (result.done()) {
        m_result = result;
        accept();
    }
}

void CommandDialog::keyPressEvent(QKeyEvent* event)
{
    if (!shell::ui::HandleEnter(this, event)) {
        QDialog::keyPressEvent(event);
    }
}

} // namespace reg::ui
