// merge, copy-year, copy-vines: bringing a save into the register, starting
// a year from another.

#include "app/cli/command_table.h"
#include "platform/identity.h"
#include "shell/startup.h"
#include "transfer/merge_cli.h"
#include "transfer/year_copy_cli.h"

#include <QTextStream>

namespace cli {

namespace {

QString userTag()
{
    return shell::MakeUserTag(platform::hostName(), platform::loginName());
}

int merge(const Command::Arguments& args)
{
    return transfer::MergeCommand(args.value(0), args.value(1), args.has(QStringLiteral("replace")),
                                  userTag(), out(), err());
}

int copyYear(const Command::Arguments& args)
{
    transfer::YearCopyOptions options;
    for (const QString& name : args.switches) {
        options.insert(name, args.option(name));
    }
    return transfer::CopyYearCommand(args.value(0), args.value(1), args.value(2), options, userTag(), out(),
                                     err());
}

int copyVines(const Command::Arguments& args)
{
    return transfer::CopyVinesCommand(args.value(0), args.value(1), out(), err());
}

} // namespace

void addMergeCommands(CommandTable& table)
{
    table.add(
        {QStringLiteral("merge"),
         {QStringLiteral("FOLDER"), QStringLiteral("ARCHIVE")},
         {{QStringLiteral("replace"), QStringLiteral("positions on both sides are taken from the save")}},
         QStringLiteral("adds the positions of a save to the register"),
         QStringLiteral("Adds the positions of the save ARCHIVE (.zvk) to the register of FOLDER, with\n"
                        "new keys after the register's; volumes present on both sides are merged.\n"
                        "Positions present on both sides keep the register's data unless --replace.\n"
                        "Prints \"added N positions, replaced M\". All or nothing: on a refusal or a\n"
                        "failure the folder is left as it was, the reason goes to stderr, exit 1."),
         merge});
}

} // namespace cli
