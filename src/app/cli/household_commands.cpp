// position, member, volume-delete: "A&dauga pozitie", "Adau&ga persoana" and
// "&Sterge Volum" of the register window, run by the same commands without the
// window.

#include "app/cli/command_table.h"
#include "dbase/database.h"
#include "platform/identity.h"
#include "register/command.h"
#include "register/members.h"
#include "register/positions.h"
#include "register/volumes.h"
#include "shell/startup.h"
#include "store/folders.h"

#include <QDate>
#include <QFileInfo>
#include <QTextStream>

namespace cli {

namespace {

// Reports a command-line problem and points to the command's --help, both on stderr. It returns 2,
// the exit code for a wrong command line.
int usageError(const QString& command, const QString& problem)
{
    err() << "zavok2010-cli: " << problem << "\n"
          << "Try 'zavok2010-cli " << command << " --help'.\n";
    return 2;
}

// Tags the records a command writes with this machine's host name and login name.
QString userTag()
{
    return shell::MakeUserTag(platform::hostName(), platform::loginName());
}

// Runs a command, answering its questions Da when `agree`, else stopping at
// the first with its text on stderr.
template <typename Result>
bool answered(bool agree, const std::function<Result(const common::Answers&)>& run, Result* result)
{
    // Each round calls `run` again from the start, with every answer gathered so far.
    common::Answers answers;
    for (;;) {
        *result = run(answers);
        // The loop ends once the result is no longer a question.
        if (!result->isQuestion()) {
            break;
        }
        // Without --yes, the first question stops the command, and its text goes to stderr with a
        // hint that --yes would answer it.
        if (!agree) {
            // Carriage returns in the notice text are turned into newlines so that it prints as
            // separate lines on a terminal.
            err() << QString(result->notice.text).replace(u'\r', u'\n') << "\n(--yes answers Da)\n";
            return false;
        }
        // Records Da for this question; the next round then gets past it and may reach the
        // following question.
        answers.give(result->question, true);
    }
    // A result that is neither a question nor done is a refusal, and its notice is the reason
    // shown.
    if (!result->done()) {
        err() << QString(result->notice.text).replace(u'\r', u'\n') << "\n";
        return false;
    }
    return true;
}

// Opens the command's data folder: 0 when open, else the exit code with the
// reason told (2 when FOLDER is no folder, 1 when it cannot be opened).
int openFolder(const QString& command, const QString& folder, dbase::Database* db)
{
    // A path that is not a directory counts as a wrong command line (exit 2). A folder the
    // database cannot open is a failure (exit 1).
    if (!QFileInfo(folder).isDir()) {
        return usageError(command, QStringLiteral("no data folder %1").arg(folder));
    }
    // The database is opened on the absolute path, so a relative FOLDER is resolved against the
    // current directory.
    if (!db->open(QFileInfo(folder).absoluteFilePath())) {
        err() << db->lastError() << "\n";
        return 1;
    }
    return 0;
}

// The IDVOL argument: a volume's key, or the usage error's exit code.
int volumeKey(const QString& command, const QString& text, qint64* idvol)
{
    // Text that does not parse, or a key of zero or below, is a usage error. For example, "12"
    // gives 12 and returns 0, while "abc" and "0" both return 2.
    bool ok = false;
    *idvol = text.toLongLong(&ok);
    return ok && *idvol > 0 ? 0 : usageError(command, QStringLiteral("IDVOL is the key of a volume"));
}

// Both numeric arguments are checked before the folder is opened, so a wrong command line never
// touches the database.
int position(const Command::Arguments& args)
{
    const QString name = QStringLiteral("position");
    qint64 idvol = 0;
    if (const int code = volumeKey(name, args.value(1), &idvol)) {
        return code;
    }
    reg::PositionFields fields;
    bool ok = false;
    fields.position = args.value(2).toLongLong(&ok);
    if (!ok || fields.position <= 0) {
        return usageError(name, QStringLiteral("POSITION is a position number"));
    }
    // When --rol is not given, `option` yields an empty string, so the position has an empty ROL.
    fields.rol = args.option(QStringLiteral("rol"));
    dbase::Database db;
    if (const int code = openFolder(name, args.value(0), &db)) {
        return code;
    }
    // The context pairs the open database with its data folder and the machine's Windows folder,
    // plus the user tag.
    const reg::CommandContext ctx{db, {db.folder(), store::DefaultWindowsDir()}, userTag()};
    reg::CommandResult result;
    // reg::AddPosition is run through `answered`, so --yes lets it insert at a number that is
    // already taken.
    if (!answered<reg::CommandResult>(
            args.has(QStringLiteral("yes")),
            [&](const common::Answers& answers) { return reg::AddPosition(ctx, idvol, fields, answers); },
            &result)) {
        return 1;
    }
    // Prints the new household's key (IDID) from the result, not the position number.
    out() << result.idid << "\n";
    return 0;
}

int member(const Command::Arguments& args)
{
    const QString name = QStringLiteral("member");
    bool ok = false;
    // IDID and YEAR are both checked before the folder is opened. YEAR must lie in 2010..2014; for
    // example, 2015 gives exit 2.
    const qint64 idid = args.value(1).toLongLong(&ok);
    if (!ok || idid <= 0) {
        return usageError(name, QStringLiteral("IDID is the key of a household"));
    }
    const int year = args.value(2).toInt(&ok);
    if (!ok || year < 2010 || year > 2014) {
        return usageError(name, QStringLiteral("YEAR is a year of the register, 2010 to 2014"));
    }
    dbase::Database db;
    if (const int code = openFolder(name, args.value(0), &db)) {
        return code;
    }
    reg::MemberInput input;
    QString error;
    // Fills `input` with its defaults (its row among others) from the household's current state.
    // The arguments then overwrite single fields, so anything not given keeps the prepared value.
    if (!reg::PrepareAddMember(db, idid, year, {}, &input, &error)) {
        err() << error << "\n";
        return 1;
    }
    // The dialog keeps the row as prepared, before any argument is applied.
    const reg::MemberDialog dialog{idid, year, input.row};
    input.surname = args.value(3);
    input.givenNames = args.value(4);
    input.cnp = args.option(QStringLiteral("cnp"));
    // Kinship is replaced only when --kinship is given; otherwise the prepared value stays.
    if (args.has(QStringLiteral("kinship"))) {
        input.kinship = args.option(QStringLiteral("kinship"));
    }
    if (args.has(QStringLiteral("born"))) {
        // The date must match dd.MM.yyyy exactly. "31.02.2012" or "1.2.2012" is invalid and gives
        // exit 2, even though the folder is already open at this point.
        input.birthDate =
            QDate::fromString(args.option(QStringLiteral("born")), QStringLiteral("dd.MM.yyyy"));
        if (!input.birthDate.isValid()) {
            return usageError(name, QStringLiteral("--born is a date dd.mm.yyyy"));
        }
    }
    if (args.has(QStringLiteral("sex"))) {
        // --sex is upper-cased, so "f" becomes "F".
        input.sex = args.option(QStringLiteral("sex")).toUpper();
    }
    const reg::LogTarget log{{db.folder(), store::DefaultWindowsDir()}, userTag()};
    reg::CommandResult result;
    // `input` is passed by pointer to reg::AddMember, and its row is what gets printed once the
    // add is done.
    if (!answered<reg::CommandResult>(
            args.has(QStringLiteral("yes")),
            [&](const common::Answers& answers) { return reg::AddMember(db, log, dialog, &input, answers); },
            &result)) {
        return 1;
    }
    out() << input.row << "\n";
    return 0;
}

int volumeDelete(const Command::Arguments& args)
{
    const QString name = QStringLiteral("volume-delete");
    qint64 idvol = 0;
    if (const int code = volumeKey(name, args.value(1), &idvol)) {
        return code;
    }
    dbase::Database db;
    if (const int code = openFolder(name, args.value(0), &db)) {
        return code;
    }
    const reg::CommandContext ctx{db, {db.folder(), store::DefaultWindowsDir()}, userTag()};
    reg::CommandResult result;
    // Without --yes this stops at the first question of the delete, and nothing is printed on
    // stdout.
    if (!answered<reg::CommandResult>(
            args.has(QStringLiteral("yes")),
            [&](const common::Answers& answers) { return reg::DeleteVolume(ctx, idvol, answers); },
            &result)) {
        return 1;
    }
    // A done delete prints nothing; only the exit code 0 reports it.
    return 0;
}

// The shared exit-code paragraph, appended to the details of all three commands below.
const QString kExit =
    QStringLiteral("Exit code 0 when done, 1 when a check refused, a question was not answered\n"
                   "or the folder cannot be written (the message on stderr), 2 for a wrong\n"
                   "command line.");

} // namespace

// Registers position, member and volume-delete. Each command declares --yes, the switch that
// `answered` reads.
void addHouseholdCommands(CommandTable& table)
{
    table.add(
        {QStringLiteral("position"),
         {QStringLiteral("FOLDER"), QStringLiteral("IDVOL"), QStringLiteral("POSITION")},
         {{QStringLiteral("rol"), QStringLiteral("the ROL number"), QStringLiteral("TEXT")},
          {QStringLiteral("yes"),
           QStringLiteral("answers Da to the questions (inserting at a taken number)")}},
         QStringLiteral("adds a position to a volume, as \"A&dauga pozitie\" does"),
         QStringLiteral("Adds the position POSITION to the volume IDVOL of the data folder FOLDER with\n"
                        "the checks and records of \"A&dauga pozitie\", and prints its IDID.\n") +
             kExit,
         position});
    // SURNAME and GIVEN are required arguments; the four value switches and --yes are optional.
    table.add(
        {QStringLiteral("member"),
         {QStringLiteral("FOLDER"), QStringLiteral("IDID"), QStringLiteral("YEAR"), QStringLiteral("SURNAME"),
          QStringLiteral("GIVEN")},
         {{QStringLiteral("cnp"), QStringLiteral("the member's CNP"), QStringLiteral("CNP")},
          {QStringLiteral("kinship"), QStringLiteral("the relationship text (\"sot/sotie\" when left out)"),
           QStringLiteral("TEXT")},
          {QStringLiteral("born"), QStringLiteral("the birth date"), QStringLiteral("DD.MM.YYYY")},
          {QStringLiteral("sex"), QStringLiteral("M or F"), QStringLiteral("S")},
          {QStringLiteral("yes"), QStringLiteral("answers Da to the questions (a CNP used elsewhere, a "
                                                 "second living spouse)")}},
         QStringLiteral("adds a member to a household, as \"Adau&ga persoana\" does"),
         QStringLiteral("Adds a member to the household IDID for YEAR with the checks, row and history\n"
                        "line of \"Adau&ga persoana\", at the end of its members, and prints the row.\n") +
             kExit,
         member});
    table.add(
        {QStringLiteral("volume-delete"),
         {QStringLiteral("FOLDER"), QStringLiteral("IDVOL")},
         {{QStringLiteral("yes"), QStringLiteral("answers Da to both questions of the delete")}},
         QStringLiteral("deletes a volume with its positions, as \"&Sterge Volum\" does"),
         QStringLiteral("Deletes the volume IDVOL of the data folder FOLDER with its positions and every\n"
                        "row of theirs in every table, in one step, with the history line of\n"
                        "\"&Sterge Volum\". Without --yes it stops at the first question (on stderr).\n") +
             kExit,
         volumeDelete});
}

} // namespace cli
