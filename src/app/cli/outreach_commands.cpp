// suggestion: a message to the program's maker, as "Condica de sugestii" sends it.

#include "app/cli/command_table.h"
#include "outreach/suggestion.h"
#include "outreach/suggestion_sender.h"
#include "store/folders.h"

#include <QTextStream>

namespace cli {

namespace {

// Returns 0 once the suggestion is sent. It returns 1 when the check refuses the fields or the
// send fails, and prints the reason on stderr in both cases.
int suggestion(const Command::Arguments& args)
{
    // The first five positional values fill the suggestion in the order the command table lists
    // them: name, locality, phone, email, text. A value that was not given is taken from
    // args.value for that index as it stands.
    outreach::Suggestion s{args.value(0), args.value(1), args.value(2), args.value(3), args.value(4)};
    // The suggestion is passed by pointer, so the URL built below uses the fields as the check
    // leaves them. The check's message is printed unchanged.
    const outreach::SuggestionCheck check = outreach::CheckSuggestion(&s);
    if (!check.ok()) {
        err() << check.message << "\n";
        return 1;
    }
    // The machine settings of this user: where the program sends them too.
    const store::SettingsLocation where{{}, store::DefaultWindowsDir()};
    // A sixth value replaces the endpoint outright. Without it, the address is read from this
    // user's machine settings through the same location that RememberSender uses below.
    const QString endpoint = args.values.size() > 5 ? args.value(5) : outreach::SuggestionEndpoint(where);
    const outreach::SendResult result = outreach::SendSuggestion(outreach::SuggestionUrl(endpoint, s));
    if (!result.ok()) {
        err() << "Mesajul nu poate fi transmis! " << result.detail << "\n";
        return 1;
    }
    // The sender is remembered only after the send succeeded, so a refused or failed send leaves
    // the stored sender as it was.
    outreach::RememberSender(where, s);
    out() << "trimis\n";
    return 0;
}

} // namespace

void addOutreachCommands(CommandTable& table)
{
    table.add(
        {QStringLiteral("suggestion"),
         {QStringLiteral("NAME"), QStringLiteral("LOCALITY"), QStringLiteral("PHONE"),
          QStringLiteral("EMAIL"), QStringLiteral("TEXT"), QStringLiteral("[URL]")},
         {},
         QStringLiteral("sends a suggestion to the program's maker"),
         QStringLiteral("Checks the fields as the suggestion dialog does and sends them to URL, or to the\n"
                        "address of machine setting SugestieAdresa (https by default), waiting at most\n"
                        "20 seconds. Prints \"trimis\" when the answer confirms it; otherwise prints the\n"
                        "reason on stderr and exits with 1. A sent suggestion's sender is remembered."),
         suggestion});
}

} // namespace cli
