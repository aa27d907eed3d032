/*
 * Checks and encodes a user's suggestion for a web form, and keeps the sender's details between
 * runs. CheckSuggestion cleans the name and phone in place, then checks them, the email and the
 * text's length in that order, and returns the first field that fails. SuggestionQuery joins five
 * cleaned values into a form-encoded query, which SuggestionUrl attaches to the endpoint.
 * RememberedSender and RememberSender read and write the sender's details in the machine settings,
 * and IsSuccessAnswer looks for the success word in the server's reply.
 */
#include "outreach/suggestion.h"

#include "common/checks.h"
#include "common/text.h"
#include "store/admin_settings.h"

#include <QRegularExpression>

namespace outreach {

using common::CleanText;

namespace {

// The key of each value, in the order the maker's page reads them.
QByteArray encodeValue(const QString& value)
{
    // Blanks as "+", so "+" itself must be encoded: it is not in the
    // unreserved set, and toPercentEncoding encodes everything else.
    QByteArray encoded = QUrl::toPercentEncoding(value, QByteArrayLiteral(" "));
    // For example, "a b+c" is first encoded to "a b%2Bc" and then becomes "a+b%2Bc".
    encoded.replace(' ', '+');
    return encoded;
}

QStringList splitLines(const QString& text)
{
    // "\r\n" is tried first, so a Windows line end counts as one break, not two. Empty text gives
    // one empty line.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

} // namespace

// Each line is cleaned on its own and rejoined with "\r\n", whatever break the input used.
QString JoinSuggestionLines(const QString& text)
{
    QStringList lines = splitLines(text);
    for (QString& line : lines) {
        line = CleanText(line);
    }
    return lines.join(QStringLiteral("\r\n"));
}

// The name and phone stay cleaned in the caller's object even when a later check fails. The email
// is checked as given.
SuggestionCheck CheckSuggestion(Suggestion* s)
{
    s->name = CleanText(s->name);
    if (s->name.size() <= 2) {
        return {SuggestionField::Name, QStringLiteral("Nume incorect!")};
    }
    s->phone = CleanText(s->phone);
    if (!common::IsValidPhone(s->phone)) {
        return {SuggestionField::Phone, QStringLiteral("Telefon incorect!")};
    }
    if (!common::IsValidEmail(s->email)) {
        return {SuggestionField::Email, QStringLiteral("Email incorect!")};
    }
    // Each line break counts as the six characters of its encoded form, as
    // the rule has always counted it: at least 10 characters per suggestion,
    // 6 more for every further line.
    const QStringList lines = splitLines(s->text);
    const QString joined = JoinSuggestionLines(s->text);
    // The joined text already holds 2 characters per break, so adding 4 more makes each break
    // count 6. With n lines the test works out to at least 10 cleaned characters besides the
    // breaks. For example, lines of 4 and 6 characters give a joined size of 12, counted 16 and
    // needed 16, so they pass.
    const qsizetype counted = joined.size() + 4 * (lines.size() - 1);
    if (counted < 6 * lines.size() + 4) {
        return {SuggestionField::Text, QStringLiteral("Sugestia dvs e prea scurta!")};
    }
    return {};
}

QByteArray SuggestionQuery(const Suggestion& s)
{
    // Keys go into the query in this order, and the name gets a fixed prefix.
    const std::pair<const char*, QString> values[] = {
        {"nume", QStringLiteral("Zavok2010 Complet ") + CleanText(s.name)},
        {"comuna", CleanText(s.locality)},
        {"telefon_fax", CleanText(s.phone)},
        {"mail", CleanText(s.email)},
        {"produs", JoinSuggestionLines(s.text)},
    };
    QByteArray query;
    for (const auto& [key, value] : values) {
        if (!query.isEmpty()) {
            query += '&';
        }
        query += key;
        query += '=';
        query += encodeValue(value);
    }
    return query;
}

QUrl SuggestionUrl(const QString& endpoint, const Suggestion& suggestion)
{
    // A slash is added when missing, so an endpoint with or without the trailing slash yields the
    // same address.
    QString base = endpoint.trimmed();
    if (!base.endsWith(u'/')) {
        base += u'/';
    }
    QUrl url(base + QStringLiteral("sugestii.php"));
    // Already encoded: taken as it stands.
    url.setQuery(QString::fromLatin1(SuggestionQuery(suggestion)), QUrl::StrictMode);
    return url;
}

QString SuggestionEndpoint(const store::SettingsLocation& where)
{
    QString address = store::ReadMachineSetting(where, QString::fromLatin1(kEndpointKey)).trimmed();
    if (address.isEmpty()) {
        address = QString::fromLatin1(kDefaultEndpoint);
    }
    if (!address.endsWith(u'/')) {
        address += u'/';
    }
    return address;
}

Suggestion RememberedSender(const store::SettingsLocation& where)
{
    Suggestion s;
    s.name = store::ReadMachineSetting(where, QStringLiteral("SugestieNume"));
    s.locality = store::ReadMachineSetting(where, QStringLiteral("SugestieComuna"));
    s.phone = store::ReadMachineSetting(where, QStringLiteral("Telefon_fax"));
    s.email = store::ReadMachineSetting(where, QStringLiteral("Mail"));
    return s;
}

bool RememberSender(const store::SettingsLocation& where, const Suggestion& s)
{
    // && stops at the first failed write, so the later keys are left unchanged and false is
    // returned.
    return store::WriteMachineSetting(where, QStringLiteral("SugestieNume"), s.name) &&
           store::WriteMachineSetting(where, QStringLiteral("Telefon_fax"), s.phone) &&
           store::WriteMachineSetting(where, QStringLiteral("Mail"), s.email) &&
           store::WriteMachineSetting(where, QStringLiteral("SugestieComuna"), s.locality);
}

QString CouncilLocality(const store::SettingsLocation& where)
{
    const QString council = store::ReadSetting(where, QStringLiteral("CONST"), QStringLiteral("COMUNA"));
    return council + QStringLiteral(" / ") + store::CouncilCounty(where);
}

bool IsSuccessAnswer(const QByteArray& body)
{
    QString text;
    for (const QString& line : splitLines(QString::fromUtf8(body))) {
        text += CleanText(line);
    }
    // The cleaned lines are joined without separators and searched case-sensitively for "SUCCES"
    // anywhere, so "SUCCESS" also matches.
    return text.contains(QLatin1String("SUCCES"));
}

} // namespace outreach
