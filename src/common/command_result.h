#pragma once

#include "common/message.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <type_traits>

namespace common {

// How commands and checks tell the window what happened and what the clerk
// must be asked or told. Nothing here shows anything: the window layer
// (common/ui/run_command.h) does.

// The questions a subsystem's commands may put are the values of an enum of
// its own, declared a question enum once:
//     template <> inline constexpr bool IsQuestionEnum<reg::Question> = true;
// Answers take nothing else, so that a number or another enum cannot pass
// for a question, and a question of one subsystem never answers another's.
template <typename E> inline constexpr bool IsQuestionEnum = false;

template <typename E>
concept QuestionEnum = std::is_enum_v<E> && IsQuestionEnum<E>;

namespace detail {
// One address per question enum.
template <typename E> inline constexpr char kQuestionEnumTag = 0;
} // namespace detail

// One question of one question enum, or none.
class QuestionId
{
public:
    constexpr QuestionId() = default;
    template <QuestionEnum E>
    constexpr QuestionId(E question) : m_enum(&detail::kQuestionEnumTag<E>), m_value(int(question))
    {
    }

    bool isNone() const { return m_enum == nullptr; }
    friend bool operator==(const QuestionId&, const QuestionId&) = default;

private:
    const void* m_enum = nullptr;
    int m_value = 0;
};

// The answers given to a command's questions so far; any number of them.
class Answers
{
public:
    Answers() = default;
    // Each of `agreed` answered Da.
    Answers(std::initializer_list<QuestionId> agreed);

    Answers& give(QuestionId question, bool yes);
    bool given(QuestionId question) const;
    // Answered Da.
    bool yes(QuestionId question) const;

private:
    struct Answer
    {
        QuestionId question;
        bool yes = false;
    };
    const Answer* find(QuestionId question) const;

    QList<Answer> m_answers;
};

// What the window shows: a problem balloon ("Problema !") pointing at a
// control, or the message window with its title, buttons and kind. Texts
// are final; "\r" is a line break.
struct Notice
{
    enum Type
    {
        None,
        Balloon,
        Message,
    };
    Type type = None;
    QString title;
    QString text;
    int buttons = 0;
    MessageKind kind = KindAtentie;
    // The control a balloon points at, by its object name in the window:
    // "VolumE", "SMDBGrid3", "Nume", "CNP1" ...
    QString control;

    static Notice balloon(const QString& control, const QString& text);
    static Notice message(const QString& title, const QString& text, int buttons, MessageKind kind);
};

// How a command or check ended. Nothing is written unless it is Done.
enum class CommandStatus
{
    Done,
    Ask,            // the notice puts `question` with Da/Nu
    Cancelled,      // answered Nu: a dialog stays open
    Failed,         // the engine or the settings refused
    Refused,        // a check refused: the notice says why, the dialog stays open
    FieldsCompleted // the dialog stays open without a message to show the fields it was given
};

// What every command answers. A subsystem whose window needs more (the
// record to show afterwards, a report written) derives its own result.
struct CommandResult
{
    CommandStatus status = CommandStatus::Done;
    QuestionId question; // what an Ask asks
    // Nu runs the command again as Da does: the clerk chooses between two
    // ways on, neither of which cancels.
    bool eitherAnswer = false;
    Notice notice;

    bool done() const { return status == CommandStatus::Done; }
    bool isQuestion() const { return status == CommandStatus::Ask; }
};

// Puts `question` to the clerk in the message window, with Da and Nu; Nu
// cancels the command.
CommandResult ask(QuestionId question, const QString& title, const QString& text,
                  MessageKind kind = KindAtentie);
// Puts `question` with Da and Nu, either of which runs the command again.
CommandResult choose(QuestionId question, const QString& title, const QString& text,
                     MessageKind kind = KindAtentie);
// Ends without writing anything, for the reason `status` names.
CommandResult refuse(CommandStatus status, const Notice& notice);
// A check refused; the dialog stays open.
CommandResult refuse(const Notice& notice);
// An engine or settings failure of a window's command, titled with the
// command: nothing was written, the message says what.
CommandResult failure(const QString& title, const QString& error);
// An engine failure in a dialog's command: `what` says what was not done,
// the data stayed as it was.
CommandResult unchanged(const QString& what, const QString& error);

} // namespace common
