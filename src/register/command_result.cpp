#include "register/command_result.h"

namespace reg {

Answers::Answers(std::initializer_list<Question> agreed)
{
    for (const Question question : agreed) {
        give(question, true);
    }
}

Answers& Answers::give(Question question, bool yes)
{
    m_given |= bit(question);
    if (yes) {
        m_yes |= bit(question);
    } else {
        m_yes &= ~bit(question);
    }
    return *this;
}

Notice Notice::balloon(const QString& control, const QString& text)
{
    Notice notice;
    notice.type = Balloon;
    notice.title = QStringLiteral("Problema !");
    notice.text = text;
    notice.control = control;
    return notice;
}

Notice Notice::message(const QString& title, const QString& text, int buttons, MessageKind kind)
{
    Notice notice;
    notice.type = Message;
    notice.title = title;
    notice.text = text;
    notice.buttons = buttons;
    notice.kind = kind;
    return notice;
}

CommandResult ask(Question question, const QString& title, const QString& text, MessageKind kind)
{
    CommandResult result =
        refuse(CommandStatus::Ask, Notice::message(title, text, ButtonDa | ButtonNu, kind));
    result.question = question;
    return result;
}

CommandResult refuse(CommandStatus status, const Notice& notice)
{
    CommandResult result;
    result.status = status;
    result.notice = notice;
    return result;
}

CommandResult refuse(const Notice& notice)
{
    return refuse(CommandStatus::Refused, notice);
}

CommandResult failure(const QString& title, const QString& error)
{
    return refuse(CommandStatus::Failed,
                  Notice::message(
                      title,
                      QStringLiteral("Operatia nu s-a putut face:\r%1\rDatele au ramas cum erau.").arg(error),
                      ButtonOK, KindEroare));
}

CommandResult unchanged(const QString& what, const QString& error)
{
    return refuse(CommandStatus::Failed,
                  Notice::message(QStringLiteral("Eroare"),
                                  what + QStringLiteral("\rDatele au ramas ca inainte.\r") + error, ButtonOK,
                                  KindEroare));
}

} // namespace reg
