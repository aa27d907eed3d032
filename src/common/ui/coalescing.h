#pragma once

#include <functional>

namespace common::ui {

// Runs a handler once, and once more for any number of calls that arrived
// while it ran: long steps let pending events through, and an event of the
// same kind may come back into its own handler.
class Coalescing
{
public:
    void run(const std::function<void()>& handler)
    {
        if (m_running) {
            m_again = true;
            return;
        }
        m_running = true;
        do {
            m_again = false;
            handler();
        } while (m_again);
        m_running = false;
    }
    bool running() const { return m_running; }

private:
    bool m_running = false;
    bool m_again = false;
};

} // namespace common::ui
