#pragma once

#include "store/settings.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace outreach {

// What the clerk writes to the program's maker.
struct Suggestion
{
    QString name;     // nume
    QString locality; // comuna
    QString phone;    // telefon_fax
    QString email;    // mail
    QString text;     // produs, several lines
};

// The fields of the suggestion dialog, for the balloon of a failed check.
enum class SuggestionField
{
    None,
    Name,
    Phone,
    Email,
    Text
};

struct SuggestionCheck
{
    SuggestionField field = SuggestionField::None;
    QString message; // "Nume incorect!", ...

    bool ok() const { return field == SuggestionField::None; }
};

// Field limits of the dialog.
inline constexpr int kNameLimit = 60;
inline constexpr int kLocalityLimit = 60;
inline constexpr int kPhoneLimit = 10;
inline constexpr int kEmailLimit = 60;

// Cleans the name and the telephone in place, as the dialog shows them
// afterwards, and checks the fields in the dialog's order.
SuggestionCheck CheckSuggestion(Suggestion* suggestion);

// The lines of the suggestion, each cleaned, joined by CR LF.
QString JoinSuggestionLines(const QString& text);

// The query of the request: nume, comuna, telefon_fax, mail, produs in this
// order. Every value is cleaned and percent-encoded as UTF-8, all but the
// unreserved characters, blanks as "+": no character of a field can add a
// key or cut a value short.
QByteArray SuggestionQuery(const Suggestion& suggestion);

// The endpoint's address followed by "sugestii.php?" and the query.
QUrl SuggestionUrl(const QString& endpoint, const Suggestion& suggestion);

// Where the suggestions go: machine setting SugestieAdresa (section "43"),
// the maker's address over HTTPS when unset. A trailing "/" is added.
inline constexpr auto kEndpointKey = "SugestieAdresa";
inline constexpr auto kDefaultEndpoint = "https://www.zavok.ro/";
QString SuggestionEndpoint(const store::SettingsLocation& where);

// The sender's details kept for the next suggestion, on this machine.
Suggestion RememberedSender(const store::SettingsLocation& where);
bool RememberSender(const store::SettingsLocation& where, const Suggestion& suggestion);
// "<council> / <county>" from the council's identity; what the locality
// field offers while it is empty.
QString CouncilLocality(const store::SettingsLocation& where);

// Whether the answer's body tells that the maker received the suggestion:
// its lines, each cleaned and put one after another, contain "SUCCES".
bool IsSuccessAnswer(const QByteArray& body);

} // namespace outreach
