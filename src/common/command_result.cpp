/*
 * Implements the answer store and the result builders that commands return. Answers keeps at most
 * one entry per question and searches them in order. Every builder ends in refuse, which sets the
 * status and notice. ask adds the question and Da/Nu buttons, and choose also marks that either
 * answer reruns.
 */
#include "common/command_result.h"

namespace common {

Answers::Answers(std::initializer_list<QuestionId> agreed)
{
    for (const QuestionId question : agreed) {
        // A question listed twice is stored once, because give overwrites it.
        give(question, true);
    }
}

const Answers::Answer* Answers::find(QuestionId question) const
{
    for (const Answer& answer : m_answers) {
        if (answer.question == question) {
            return &answer;
        }
    }
    return nullptr;
}

Answers& Answers::give(QuestionId question, bool yes)
{
    // Every default QuestionId is equal to every other, so the "none" question cannot be recorded.
    Q_ASSERT(!question.isNone());
    // Answering again replaces the earlier reply, so the latest one wins.
    for (Answer& answer : m_answers) {
        if (answer.question == question) {
            answer.yes = yes;
            return *this;
        }
    }
    m_answers.append({question, yes});
    return *this;
}

bool Answers::given(QuestionId question) const
{
    return find(question) != nullptr;
}

bool Answers::yes(QuestionId question) const
{
    const Answer* answer = find(question);
    // Both Nu and an unanswered question give false; given() tells the two apart.
    return answer && answer->yes;
}

Notice Notice::balloon(const QString& control, const QString& text)
{
    Notice notice;
    notice.type = Balloon;
    // Balloons always carry this title; buttons and kind keep their defaults (0, KindAtentie).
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

CommandResult ask(QuestionId question, const QString& title, const QString& text, MessageKind kind)
{
    // A question is a refusal with status Ask and the Da and Nu buttons.
    CommandResult result =
        refuse(CommandStatus::Ask, Notice::message(title, text, ButtonDa | ButtonNu, kind));
    result.question = question;
    return result;
}

CommandResult choose(QuestionId question, const QString& title, const QString& text, MessageKind kind)
{
    CommandResult result = ask(question, title, text, kind);
    result.eitherAnswer = true;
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
    // The error sits on its own line between two fixed ones. Example: "disc plin" gives "Operatia
    // nu s-a putut face:\rdisc plin\rDatele au ramas cum erau."
    return refuse(CommandStatus::Failed,
                  Notice::message(
                      title,
                      QStringLiteral("Operatia nu s-a putut face:\r%1\rDatele au ramas cum erau.").arg(error),
                      ButtonOK, KindEroare));
}

CommandResult unchanged(const QString& what, const QString& error)
{
    // Always titled "Eroare": `what` comes first and the engine's error comes last.
    return refuse(CommandStatus::Failed,
                  Notice::message(QStringLiteral("Eroare"),
                                  what + QStringLiteral("\rDatele au ramas ca inainte.\r") + error, ButtonOK,
                                  KindEroare));
}

} // namespace common
