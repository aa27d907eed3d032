// chapter: typing entries into a chapter page of a household, as in its grid.

#include "app/cli/command_table.h"
#include "chapters/chapter_cli.h"
#include "platform/identity.h"
#include "shell/startup.h"

#include <QTextStream>

namespace cli {

namespace {

int chapter(const Command::Arguments& args)
{
    // All words pass unchanged to ChapterCommand, which parses FOLDER, IDID, YEAR, CHAPTER and the
    // entries itself; its return value becomes the exit code.
    return chapters::ChapterCommand(
        args.values, shell::MakeUserTag(platform::hostName(), platform::loginName()), out(), err());
}

} // namespace

void addChapterCommands(CommandTable& table)
{
    // Because the last word is bracketed and ends in "...]", Run requires the first four arguments
    // and accepts any number of entries after them, including none.
    table.add({QStringLiteral("chapter"),
               {QStringLiteral("FOLDER"), QStringLiteral("IDID"), QStringLiteral("YEAR"), QStringLiteral("CHAPTER"),
                QStringLiteral("[ROW.COL=TEXT ...]")},
               {},
               QStringLiteral("types entries into a chapter page of a household and prints the page"),
               QStringLiteral("Types each entry into the chapter page of the household IDID for YEAR as a clerk\n"
                              "would in its grid (CHAPTER 2a ... 13; ROW is a row's code, COL a column counted\n"
                              "from 0; for 12 and 13 one text=TEXT; for 11 also photo=PATH, the building photo, removed\n"
                              "when PATH is empty), saves the page, then prints it: one line per row, its cells\n"
                              "tab-separated, and \"! TEXT\" for each message the grid shows.\n"
                              "Exit code 0 when saved, 1 when the folder cannot be read or written, 2 for a\n"
                              "wrong household, year, chapter or entry (nothing written)."),
               chapter});
}

} // namespace cli
