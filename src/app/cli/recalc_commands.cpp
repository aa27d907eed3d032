// recalc: the land chapters rebuilt from the parcels, as the recalculation dialog does.

#include "app/cli/command_table.h"
#include "chapters/recalc_cli.h"
#include "platform/identity.h"
#include "shell/startup.h"

#include <QTextStream>

namespace cli {

namespace {

// The command line is copied into RecalcArguments unchecked. Validation, filtering and the exit
// codes are left to chapters::RecalcCommand.
int recalc(const Command::Arguments& args)
{
    chapters::RecalcArguments given;
    given.folder = args.value(0);
    given.year = args.value(1);
    // These are plain flags. Per the help text, leaving both unset means both chapters are
    // rebuilt, and RecalcCommand makes that choice.
    given.cap2a = args.has(QStringLiteral("cap2a"));
    given.cap3 = args.has(QStringLiteral("cap3"));
    // An option absent from the command line becomes nullopt, meaning no filter. An option given
    // with empty text becomes a present empty string, so the two cases stay distinct.
    auto optional = [&args](const QString& name) {
        return args.has(name) ? std::optional<QString>(args.option(name)) : std::nullopt;
    };
    given.locality = optional(QStringLiteral("locality"));
    given.type = optional(QStringLiteral("type"));
    // Type, volume and position are passed as text and not parsed here. Their numeric ranges (type
    // 1 to 4, per the help) are enforced, if anywhere, by RecalcCommand.
    given.volume = optional(QStringLiteral("volume"));
    given.position = optional(QStringLiteral("position"));
    // The user tag is built from the host and login names exactly as the parcel command builds it.
    return chapters::RecalcCommand(given, shell::MakeUserTag(platform::hostName(), platform::loginName()),
                                   out(), err());
}

} // namespace

void addRecalcCommands(CommandTable& table)
{
    table.add(
        {QStringLiteral("recalc"),
         {QStringLiteral("FOLDER"), QStringLiteral("YEAR")},
         {{QStringLiteral("cap2a"), QStringLiteral("recalculate Cap.2a")},
          {QStringLiteral("cap3"), QStringLiteral("recalculate Cap.3")},
          {QStringLiteral("locality"), QStringLiteral("only the households of this locality"),
           QStringLiteral("TEXT")},
          {QStringLiteral("type"), QStringLiteral("only this register type (1 to 4)"), QStringLiteral("N")},
          {QStringLiteral("volume"), QStringLiteral("only this volume number"), QStringLiteral("N")},
          {QStringLiteral("position"), QStringLiteral("only this position"), QStringLiteral("N")}},
         QStringLiteral("recalculates Cap.2a and Cap.3 from the parcels of Cap.2b"),
         QStringLiteral("Rebuilds, for YEAR, Cap.2a and Cap.3 of the households the filters select (no\n"
                        "filter: every household) from their parcels, as the recalculation dialog does;\n"
                        "neither --cap2a nor --cap3 means both. Prints \"recalculated N households\".\n"
                        "Exit code 0 when done, 1 when no household matches (nothing written) or the\n"
                        "folder cannot be read or written, 2 for a wrong argument."),
         recalc});
}

} // namespace cli
