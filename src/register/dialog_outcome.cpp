/*
 * Factories for Outcome, each setting only the fields its kind uses and leaving the rest at their
 * defaults.
 */
#include "register/dialog_outcome.h"

namespace reg {

Outcome Outcome::balloon(const QString& field, const QString& text)
{
    Outcome out;
    out.kind = Balloon;
    out.title = QStringLiteral("Problema !");
    out.text = text;
    out.field = field;
    return out;
}

Outcome Outcome::ask(Question question, const QString& title, const QString& text, int messageKind)
{
    Outcome out;
    out.kind = Ask;
    out.title = title;
    out.text = text;
    out.messageKind = messageKind;
    out.question = question;
    return out;
}

Outcome Outcome::message(const QString& title, const QString& text, int messageKind)
{
    Outcome out;
    out.kind = Message;
    out.title = title;
    out.text = text;
    out.messageKind = messageKind;
    return out;
}

Outcome Outcome::failure(const QString& what, const QString& error)
{
    // The fixed sentence sits between the description and the engine's error, separated by
    // carriage returns, and always uses the Eroare kind.
    return message(QStringLiteral("Eroare"), what + QStringLiteral("\rDatele au ramas ca inainte.\r") + error,
                   Eroare);
}

} // namespace reg
