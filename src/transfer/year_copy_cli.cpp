/*
 * Command-line entry points for the year copy and the vine copy. Each one parses its text
 * arguments and validates them before opening the data folder. It then runs the shared operation
 * and prints either a one-line summary to out or the failure notice to err. The exit code is 0 on
 * success, 2 for bad arguments, and 1 when the folder cannot be opened or the operation fails.
 */
#include "transfer/year_copy_cli.h"

#include "chapters/catalogue.h"
#include "dbase/database.h"
#include "transfer/vine_copy.h"
#include "transfer/year_copy.h"

#include <QTextStream>

namespace transfer {

namespace {

constexpr int kBadArguments = 2;

bool readYear(const QString& text, int* year)
{
    bool ok = false;
    *year = text.toInt(&ok);
    // Rejects text that is not an integer and any year outside FirstYear..LastYear. Note that
    // *year is written even when false is returned.
    return ok && *year >= chapters::FirstYear && *year <= chapters::LastYear;
}

bool readNumber(const YearCopyOptions& options, const QString& name, std::optional<qint64>* value,
                QTextStream& err)
{
    // An absent option leaves *value untouched and counts as success; only a present, non-numeric
    // value fails.
    if (!options.contains(name)) {
        return true;
    }
    bool ok = false;
    const qint64 number = options.value(name).toLongLong(&ok);
    if (!ok) {
        err << "--" << name << " needs a number, not \"" << options.value(name) << "\"\n";
        return false;
    }
    *value = number;
    return true;
}

bool openFolder(dbase::Database& db, const QString& folder, QTextStream& err)
{
    if (db.open(folder)) {
        return true;
    }
    err << db.lastError() << "\n";
    return false;
}

} // namespace

int CopyYearCommand(const QString& folder, const QString& from, const QString& to,
                    const YearCopyOptions& options, const QString& userTag, QTextStream& out,
                    QTextStream& err)
{
    YearCopyChoice choice;
    if (!readYear(from, &choice.source) || !readYear(to, &choice.target)) {
        err << "the years are " << chapters::FirstYear << " ... " << chapters::LastYear << "\n";
        return kBadArguments;
    }
    if (options.contains(QStringLiteral("chapters"))) {
        // SkipEmptyParts drops empty pieces, so "2a,,3" names two chapters, while ",," names none
        // and is refused below. Each code is stored in its canonical form from the list.
        for (const QString& code :
             options.value(QStringLiteral("chapters")).split(u',', Qt::SkipEmptyParts)) {
            const YearCopyChapter* chapter = findYearCopyChapter(code);
            if (!chapter) {
                err << "unknown chapter \"" << code.trimmed() << "\"\n";
                return kBadArguments;
            }
            choice.chapters << chapter->code;
        }
        if (choice.chapters.isEmpty()) {
            err << "--chapters names no chapter\n";
            return kBadArguments;
        }
    } else {
        // Without --chapters, every chapter of the list is copied.
        for (const YearCopyChapter& chapter : YearCopyChapters()) {
            choice.chapters << chapter.code;
        }
    }
    std::optional<qint64> type;
    if (!readNumber(options, QStringLiteral("type"), &type, err) ||
        !readNumber(options, QStringLiteral("volume"), &choice.volume, err) ||
        !readNumber(options, QStringLiteral("position"), &choice.position, err)) {
        return kBadArguments;
    }
    if (type) {
        // The type is read as a 64-bit number and only narrowed to int after the 1 to 4 range
        // check.
        if (*type < 1 || *type > 4) {
            err << "--type is 1 ... 4\n";
            return kBadArguments;
        }
        choice.type = int(*type);
    }
    if (options.contains(QStringLiteral("locality"))) {
        choice.locality = options.value(QStringLiteral("locality"));
    }
    // The EarlierTarget answer is supplied up front, so the check never stops to ask. Any refusal,
    // such as equal years, prints its notice with carriage returns turned into newlines.
    const common::CommandResult checked =
        CheckYearCopy(choice, common::Answers{YearCopyQuestion::EarlierTarget});
    if (!checked.done()) {
        err << QString(checked.notice.text).replace(u'\r', u'\n') << "\n";
        return kBadArguments;
    }
    dbase::Database db;
    if (!openFolder(db, folder, err)) {
        return 1;
    }
    // No progress callback is passed, so CopyYear's reports are skipped, and the settings location
    // is built from the data folder.
    const YearCopyResult result = CopyYear({db, {folder, {}}, userTag}, choice);
    if (!result.done()) {
        err << QString(result.notice.text).replace(u'\r', u'\n') << "\n";
        return 1;
    }
    out << "copied " << result.households << " positions from " << choice.source << " to " << choice.target
        << "\n";
    return 0;
}

int CopyVinesCommand(const QString& folder, const QString& yearText, QTextStream& out, QTextStream& err)
{
    int year = 0;
    if (!readYear(yearText, &year)) {
        err << "the years are " << chapters::FirstYear << " ... " << chapters::LastYear << "\n";
        return kBadArguments;
    }
    dbase::Database db;
    if (!openFolder(db, folder, err)) {
        return 1;
    }
    const VineCopyResult result = CopyVineToBearing(db, year);
    if (!result.done()) {
        err << QString(result.notice.text).replace(u'\r', u'\n') << "\n";
        return 1;
    }
    out << "changed " << result.rows << " records\n";
    return 0;
}

} // namespace transfer
