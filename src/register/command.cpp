/*
 * Scopes for register commands: a transaction that either opens its own or joins the caller's, and
 * a progress counter that does nothing without a display.
 */
#include "register/command.h"

#include "dbase/database.h"

namespace reg {

CommandTransaction::CommandTransaction(dbase::Database& db)
{
    if (db.inTransaction()) {
        m_joined = true;
    } else {
        m_own = std::make_unique<dbase::Transaction>(db);
    }
}

CommandTransaction::~CommandTransaction() = default;

bool CommandTransaction::isActive() const
{
    return m_joined || (m_own && m_own->isActive());
}

bool CommandTransaction::commit()
{
    // A joined transaction reports success without touching the engine; the caller's own commit
    // decides.
    return m_joined || (m_own && m_own->commit());
}

ProgressScope::ProgressScope(Progress* progress, int maximum) : m_progress(progress)
{
    if (m_progress) {
        m_progress->begin(maximum);
    }
}

ProgressScope::~ProgressScope()
{
    if (m_progress) {
        m_progress->end();
    }
}

void ProgressScope::step()
{
    if (m_progress) {
        m_progress->step();
    }
}

} // namespace reg
