#include "register/command.h"

#include "dbase/database.h"

namespace reg {

Notice Notice::balloon(const QString& control, const QString& text)
{
    Notice notice;
    notice.type = Balloon;
    notice.title = QStringLiteral("Problema !");
    notice.text = text;
    notice.control = control;
    return notice;
}

Notice Notice::message(const QString& title, const QString& text, int buttons, int kind)
{
    Notice notice;
    notice.type = Message;
    notice.title = title;
    notice.text = text;
    notice.buttons = buttons;
    notice.kind = kind;
    return notice;
}

bool CommandResult::isQuestion() const
{
    switch (status) {
    case CommandStatus::AskFirstPositionNotOne:
    case CommandStatus::AskInsertAtOccupied:
    case CommandStatus::AskDeleteVolume:
    case CommandStatus::AskDeleteVolumeAgain:
    case CommandStatus::AskDeletePosition:
    case CommandStatus::AskRenumberFollowing:
    case CommandStatus::AskRenumberLocality:
        return true;
    default:
        return false;
    }
}

CommandResult refuse(CommandStatus status, const Notice& notice)
{
    CommandResult result;
    result.status = status;
    result.notice = notice;
    return result;
}

CommandResult failure(const QString& title, const QString& error)
{
    return refuse(CommandStatus::Failed,
                  Notice::message(
                      title,
                      QStringLiteral("Operatia nu s-a putut face:\r%1\rDatele au ramas cum erau.").arg(error),
                      ButtonOK, KindEroare));
}

Answers& Answers::give(CommandStatus question, bool yes)
{
    m_answers.insert(int(question), yes);
    return *this;
}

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
