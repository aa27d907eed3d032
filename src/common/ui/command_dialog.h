#pragma once

#include "common/ui/run_command.h"

#include <QDialog>
#include <functional>
#include <type_traits>

class QLayout;
class QPushButton;

namespace common::ui {

class Feedback;

// A dialog whose "&Memoreaza" runs a command: its questions are asked, a
// refusal keeps the dialog open with its message, and the dialog closes
// once the command is done; "&Inchide" closes it. Enter moves from field to
// field.
class CommandDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CommandDialog(Feedback& feedback, QWidget* parent = nullptr);

    // Runs "&Memoreaza" (also the button's handler).
    void Memoreaza();

protected:
    // Shows the dialog modally with `command` (as RunCommand takes it)
    // behind "&Memoreaza"; the result of the command that closed it, or
    // Cancelled.
    template <typename Command> auto runModal(Command&& command)
    {
        using Result = std::remove_cvref_t<std::invoke_result_t<Command&, const Answers&>>;
        Result closing;
        closing.status = CommandStatus::Cancelled;
        runTurns([&] {
            Result result = RunCommand(m_feedback, this, command);
            if (!result.done()) {
                return false;
            }
            closing = result;
            return true;
        });
        return closing;
    }
    void keyPressEvent(QKeyEvent* event) override;

    // The dialog one column: `header` (none when null), the form, and the
    // buttons at the bottom right.
    void layOut(QWidget* header, QLayout* form);
    // "&Memoreaza" ("MemoreazaB") and "&Inchide" ("InchideB"), pressed only
    // when they have the focus, so that Enter can move between the fields.
    QPushButton* m_memoreaza = nullptr;
    QPushButton* m_inchide = nullptr;

private:
    // Shows the dialog modally; "&Memoreaza" runs `attempt`, and the dialog
    // closes once it returns true.
    void runTurns(const std::function<bool()>& attempt);

    Feedback& m_feedback;
    const std::function<bool()>* m_attempt = nullptr;
    bool m_running = false;
};

} // namespace common::ui
