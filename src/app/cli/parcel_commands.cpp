// parcel: the commands of the parcel page of a household.

#include "app/cli/command_table.h"
#include "chapters/parcel_cli.h"
#include "platform/identity.h"
#include "shell/startup.h"

#include <QTextStream>

namespace cli {

namespace {

// Parsing of the action, the checks and the exit codes (0, 1, 2 in the help text) are all left to
// chapters::ParcelCommand. This wrapper only supplies the raw values, a user tag built from the
// host and login names, and the two output streams.
int parcel(const Command::Arguments& args)
{
    return chapters::ParcelCommand(
        args.values, shell::MakeUserTag(platform::hostName(), platform::loginName()), out(), err());
}

} // namespace

void addParcelCommands(CommandTable& table)
{
    // No options are registered, so every FIELD=VALUE pair and every action word travels as a
    // plain positional value after FOLDER, IDID and YEAR. The whole values list is handed on
    // unchanged. A new parcel action therefore needs no change here, only in ParcelCommand and in
    // this help text.
    table.add({QStringLiteral("parcel"),
               {QStringLiteral("FOLDER"), QStringLiteral("IDID"), QStringLiteral("YEAR"),
                QStringLiteral("[ACTION ...]")},
               {},
               QStringLiteral("lists, adds, changes, deletes, moves and prints the parcels of a household"),
               QStringLiteral(
                   "Runs a command of the parcel page on the household IDID in YEAR:\n"
                   "  list (or nothing)           the parcels, one a line, tab-separated\n"
                   "  add FIELD=VALUE ...         a new parcel\n"
                   "  modify RAND FIELD=VALUE ... the parcel RAND with the fields given changed\n"
                   "  delete RAND                 the parcel and its titulars\n"
                   "  move RAND TARGET            to the household TARGET, under its next RAND\n"
                   "  photo RAND [PATH]           the photo chosen, or removed without PATH\n"
                   "  relink OLD NEW              every parcel photo of folder OLD now in folder NEW\n"
                   "  print OUTDIR                the list into RapC2b.xlsx, saved in OUTDIR\n"
                   "Fields: rand act nract date (dd.mm.yyyy) titular (repeated) mentiuni tarla incadrare\n"
                   "(INTRAVILAN or EXTRAVILAN) nrtarla nrparc nrcad blocf categ (1-11) ha ari mp vecn vece\n"
                   "vecs vecv tenant (IDID, -1 for none).\n"
                   "Exit code 0 when done, 1 when a check refused or the folder failed (the message on\n"
                   "stderr, nothing written), 2 for a wrong argument."),
               parcel});
}

} // namespace cli
