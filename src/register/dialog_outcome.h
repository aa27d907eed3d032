#pragma once

#include "register/command_result.h"
#include "store/settings.h"

#include <QString>
#include <initializer_list>

namespace reg {

// The questions already answered "Da" during one command: the window asks,
// then calls the same function again with the answer added.
class AgreedQuestions
{
public:
    AgreedQuestions() = default;
    AgreedQuestions(std::initializer_list<Question> agreed)
    {
        for (const Question q : agreed) {
            agree(q);
        }
    }
    void agree(Question q) { m_bits |= bit(q); }
    bool agreed(Question q) const { return (m_bits & bit(q)) != 0; }

private:
    static unsigned bit(Question q) { return 1u << unsigned(q); }
    unsigned m_bits = 0;
};

// What the window shows once a check or command has run. Nothing is written
// unless the kind is Done.
struct Outcome
{
    enum Kind
    {
        Done,
        Balloon, // "Problema !" pointing at `field`; the dialog stays open
        Ask,     // ask `title`/`text` with Da/Nu; on Da call again with `question` agreed
        Message, // show `title`/`text` with OK
        Stay,    // the dialog stays open without a message (its fields were completed)
    };
    // Kinds of the message window.
    enum MessageKind
    {
        Atentie = 0,
        Eroare = 1,
        Informatie = 2,
        Confirmare = 3,
    };

    Kind kind = Done;
    QString title;
    QString text;
    // The control a balloon points at, by its name in the dialog ("Nume", "CNP1").
    QString field;
    int messageKind = Atentie;
    Question question = Question::None;

    bool done() const { return kind == Done; }

    static Outcome balloon(const QString& field, const QString& text);
    static Outcome ask(Question question, const QString& title, const QString& text,
                       int messageKind = Atentie);
    static Outcome message(const QString& title, const QString& text, int messageKind);
    // An engine failure: the command was rolled back.
    static Outcome failure(const QString& what, const QString& error);
};

// Where a command writes its line of change history.
struct LogTarget
{
    store::SettingsLocation where;
    QString userTag;
};

} // namespace reg
