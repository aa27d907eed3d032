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

// The user tag that merge and copy-year pass on, built from the host and login names.
QString userTag()
{
    return shell::MakeUserTag(platform::hostName(), platform::loginName());
}

// --replace becomes a plain boolean. The parsing of ARCHIVE and the all-or-nothing handling belong
// to transfer::MergeCommand.
int merge(const Command::Arguments& args)
{
    return transfer::MergeCommand(args.value(0), args.value(1), args.has(QStringLiteral("replace")),
                                  userTag(), out(), err());
}

int copyYear(const Command::Arguments& args)
{
    transfer::YearCopyOptions options;
    // Every switch given goes in as name to first value, so the chapter list and the position
    // filters reach transfer::CopyYearCommand unparsed, along with FROM and TO.
    for (const QString& name : args.switches) {
        options.insert(name, args.option(name));
    }
    return transfer::CopyYearCommand(args.value(0), args.value(1), args.value(2), options, userTag(), out(),
                                     err());
}

int copyVines(const Command::Arguments& args)
{
    // Takes only FOLDER and YEAR; there is no user tag and no switch.
    return transfer::CopyVinesCommand(args.value(0), args.value(1), out(), err());
}

} // namespace

// Registers merge, copy-year and copy-vines in that order. Only copy-year takes value switches.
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
    // All five switches take a value. The LIST codes and the FROM/TO years are checked by the
    // command itself, which returns 2 when a year is copied onto itself.
    table.add(
        {QStringLiteral("copy-year"),
         {QStringLiteral("FOLDER"), QStringLiteral("FROM"), QStringLiteral("TO")},
         {{QStringLiteral("chapters"), QStringLiteral("the chapters to copy (all by default)"),
           QStringLiteral("LIST")},
          {QStringLiteral("locality"), QStringLiteral("only the positions of this locality"),
           QStringLiteral("TEXT")},
          {QStringLiteral("type"), QStringLiteral("only the positions of this register type"),
           QStringLiteral("N")},
          {QStringLiteral("volume"), QStringLiteral("only the positions of this volume number"),
           QStringLiteral("N")},
          {QStringLiteral("position"), QStringLiteral("only the positions of this number"),
           QStringLiteral("N")}},
         QStringLiteral("copies the chapters of one year onto another"),
         QStringLiteral("Replaces the records of year TO by a copy of those of year FROM (2010 ... 2014)\n"
                        "for the chosen positions; the animals of Cap.7 and Cap.8 start TO where FROM\n"
                        "ended. LIST: comma-separated codes 1 (members), 2a, 2b (parcels with their\n"
                        "titulars), 2c, 3, 4a, 4b, 4c, 5a, 5b, 5c, 5d, 6, 7, 8, 9, 10a, 10b, 11.\n"
                        "Prints \"copied N positions from FROM to TO\". A year onto itself: exit 2.\n"
                        "All or nothing: on a failure the folder is left as it was, exit 1."),
         copyYear});
    // Takes no switches. Per the help text, a record whose row 04 is below row 06 is left
    // unchanged.
    table.add({QStringLiteral("copy-vines"),
               {QStringLiteral("FOLDER"), QStringLiteral("YEAR")},
               {},
               QStringLiteral("puts all vines of a year in bearing (Cap.2a row 05 from 04 and 06)"),
               QStringLiteral("Sets Cap.2a row 05 to row 04 less row 06 in every column for the records of\n"
                              "YEAR whose row 04 is not below row 06. Prints \"changed N records\"."),
               copyVines});
}

} // namespace cli
