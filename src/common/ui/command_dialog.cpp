#include "common/ui/command_dialog.h"

#include "common/ui/field_input.h"

#include <QKeyEvent>

namespace common::ui {

CommandDialog::CommandDialog(Feedback& feedback, QWidget* parent) : QDialog(parent), m_feedback(feedback) {}

void CommandDialog::runTurns(const std::function<bool()>& attempt)
{
    m_attempt = &attempt;
    exec();
    m_attempt = nullptr;
}

void CommandDialog::Memoreaza()
{
    // A second press while the command runs is ignored.
    if (m_running || !m_attempt) {
        return;
    }
    m_running = true;
    const bool done = (*m_attempt)();
    m_running = false;
    if (done) {
        accept();
    }
}

void CommandDialog::keyPressEvent(QKeyEvent* event)
{
    if (!HandleEnter(this, event)) {
        QDialog::keyPressEvent(event);
    }
}

} // namespace common::ui
