/*
 * Command-line form of the recalculation. It turns the text arguments into a year, a RecalcFilter
 * and a RecalcChoice, opens the folder's database and calls Recalculate with the many-households
 * question already answered. Wrong arguments return 2 before the database is opened; an open
 * failure or a result that is not done returns 1 with the message on err.
 */
#include "chapters/recalc_cli.h"

#include "chapters/catalogue.h"
#include "chapters/parcel_recalc.h"
#include "dbase/database.h"

#include <QTextStream>

namespace chapters {

namespace {

// Prints the message as one line and yields the wrong-argument exit code 2.
int wrongArgument(QTextStream& err, const QString& message)
{
    err << message << "\n";
    return 2;
}

// A whole number of at least `least`, or nothing.
std::optional<qint64> number(const QString& text, qint64 least)
{
    // "abc", an empty text or any value below `least` gives nothing.
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok && n >= least ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

int RecalcCommand(const RecalcArguments& args, const QString& userTag, QTextStream& out, QTextStream& err)
{
    const std::optional<qint64> year = number(args.year, FirstYear);
    // number() enforces FirstYear as the lower bound; the upper bound is checked here.
    if (!year || *year > LastYear) {
        return wrongArgument(
            err, QStringLiteral("year %1 is outside %2-%3").arg(args.year).arg(FirstYear).arg(LastYear));
    }
    RecalcFilter filter;
    if (args.locality) {
        filter.locality = args.locality->trimmed();
        // A locality that is given but blank is an error, not "any".
        if (filter.locality.isEmpty()) {
            return wrongArgument(err, QStringLiteral("--locality needs a locality"));
        }
    }
    if (args.type) {
        const std::optional<qint64> type = number(*args.type, 1);
        if (!type || *type > 4) {
            return wrongArgument(
                err, QStringLiteral("--type %1: a register type 1 to 4 expected").arg(*args.type));
        }
        filter.type = int(*type);
    }
    if (args.volume) {
        const std::optional<qint64> volume = number(*args.volume, 0);
        if (!volume) {
            return wrongArgument(err,
                                 QStringLiteral("--volume %1: a volume number expected").arg(*args.volume));
        }
        filter.volume = *volume;
    }
    if (args.position) {
        const std::optional<qint64> position = number(*args.position, 0);
        if (!position) {
            return wrongArgument(
                err, QStringLiteral("--position %1: a position number expected").arg(*args.position));
        }
        filter.position = *position;
    }
    RecalcChoice choice;
    // The flags replace the defaults only when at least one is given: with neither, both chapters
    // stay chosen.
    if (args.cap2a || args.cap3) {
        choice.cap2a = args.cap2a;
        choice.cap3 = args.cap3;
    }

    dbase::Database db;
    if (!db.open(args.folder)) {
        err << db.lastError() << "\n";
        return 1;
    }
    const SaveContext context{{args.folder, {}}, userTag};
    qint64 count = 0;
    // The preset answer keeps the many-households question from stopping the run; no progress
    // callback is passed.
    const common::CommandResult result = Recalculate(
        db, context, int(*year), filter, choice, common::Answers{RecalcQuestion::ManyHouseholds}, {}, &count);
    if (!result.done()) {
        // Line breaks in the notice are carriage returns; they are turned into newlines for the
        // terminal.
        err << QString(result.notice.text).replace(u'\r', u'\n') << "\n";
        return 1;
    }
    out << "recalculated " << count << " households\n";
    return 0;
}

} // namespace chapters
