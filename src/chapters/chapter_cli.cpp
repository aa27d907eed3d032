/*
 * Runs one chapter edit from the command line. ChapterCommand checks FOLDER IDID YEAR CHAPTER and
 * parses every further argument into entries before it opens the database, so a malformed entry
 * changes nothing. It then checks that the household exists, loads the chapter page and applies
 * the entries in order, each through the grid, memo or photo call, stopping at the first failure.
 * Finally it prints the page, either as tab-separated rows or as memo lines, followed by any
 * messages prefixed with "! ". Exit codes are 2 for bad arguments, 1 for database errors and 0 on
 * success.
 */
#include "chapters/chapter_cli.h"

#include "chapters/building_photo.h"
#include "chapters/chapter_entry.h"
#include "dbase/database.h"
#include "platform/clock.h"

#include <QRegularExpression>
#include <QTextStream>

namespace chapters {

namespace {

struct Entry
{
    // row holds the list index that rowIndex() returns, not the row code as typed; column is kept
    // as typed.
    int row = 0;
    int column = 0;
    QString text;
    bool photo = false; // Cap.11 "photo=PATH": the building photo, removed when PATH is empty
};

int wrongArgument(QTextStream& err, const QString& message)
{
    err << message << "\n";
    return 2;
}

int databaseFailure(QTextStream& err, const QString& message)
{
    err << message << "\n";
    return 1;
}

bool parseEntries(const Chapter& chapter, const QStringList& args, QList<Entry>* entries, QString* error)
{
    // DotMatchesEverythingOption lets TEXT carry newlines. For example, "10.4=12,5" gives row code
    // 10, column 4 and text "12,5".
    static const QRegularExpression cell(QStringLiteral("^(\\d+)\\.(\\d+)=(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    if (chapter.isText()) {
        // A text chapter takes at most one argument. With none there is no entry, and parsing
        // still succeeds. mid(5) drops the five characters of "text=".
        if (args.size() > 1 || (args.size() == 1 && !args.first().startsWith(QLatin1String("text=")))) {
            *error = QStringLiteral("Cap.%1 takes one entry text=TEXT").arg(chapter.key);
            return false;
        }
        if (!args.isEmpty()) {
            entries->append({0, 0, args.first().mid(5)});
        }
        return true;
    }
    for (const QString& arg : args) {
        // Only Cap.11 takes photo=. mid(6) drops "photo=", and an empty path is then left to mean
        // removal.
        if (chapter.id == ChapterId::Cap11 && arg.startsWith(QLatin1String("photo="))) {
            entries->append({0, 0, arg.mid(6), true});
            continue;
        }
        const QRegularExpressionMatch match = cell.match(arg);
        if (!match.hasMatch()) {
            *error = QStringLiteral("malformed entry \"%1\": ROW.COL=TEXT expected").arg(arg);
            return false;
        }
        const int row = chapter.rowIndex(match.captured(1).toInt());
        const int column = match.captured(2).toInt();
        // The digit-count caps matter because toInt() returns 0 when a long digit string
        // overflows, and 0 could pass the column check. A padded value such as "00005" is rejected
        // as well.
        if (row < 0 || match.captured(1).size() > 4) {
            *error = QStringLiteral("no row %1 in Cap.%2").arg(match.captured(1), chapter.key);
            return false;
        }
        if (column >= chapter.columnCount() || match.captured(2).size() > 4) {
            *error = QStringLiteral("no column %1 in Cap.%2").arg(match.captured(2), chapter.key);
            return false;
        }
        entries->append({row, column, match.captured(3)});
    }
    return true;
}

// One entry as the grid takes it; false when its save failed.
bool typeEntry(dbase::Database& db, const SaveContext& context, ChapterPage* page, const Entry& entry,
               QStringList* messages, QString* error)
{
    // TypeEntry takes the column before the row. The year passed is the current clock year, not
    // the YEAR argument given to the page.
    const EntryOutcome outcome = TypeEntry(db, context, page, entry.column, entry.row, entry.text,
                                           AutoArenda(context.where), platform::now().date().year());
    *messages << outcome.messages;
    *error = outcome.error;
    return outcome.ok;
}

bool saveMemo(dbase::Database& db, const SaveContext& context, ChapterPage* page, const QString& text,
              QStringList* messages, QString* error)
{
    // A typed backslash followed by n becomes a line break, so one shell argument can carry
    // several lines: a\nb saves the lines "a" and "b". The copy is needed because replace()
    // changes the string in place.
    const QStringList lines = QString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n")).split(u'\n');
    const SaveOutcome outcome = SaveMentions(db, context, page, lines);
    *messages << outcome.messages;
    if (!outcome.ok) {
        *error = outcome.error;
    }
    return outcome.ok;
}

// "Alege o poza" with the chosen path, or "Sterge poza" once agreed.
bool setPhoto(dbase::Database& db, const SaveContext& context, ChapterPage* page, const QString& path,
              QString* error)
{
    return path.isEmpty() ? RemoveBuildingPhoto(db, context, page, error)
                          : SetBuildingPhoto(db, context, page, path, error);
}

bool householdExists(dbase::Database& db, qint64 idid, bool* exists, QString* error)
{
    const QVariant count =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE WHERE IDID = ?"), {idid});
    // A null count is treated as a failed query. The return value reports the query, and *exists
    // holds the answer.
    if (count.isNull()) {
        *error = db.lastError();
        return false;
    }
    *exists = count.toLongLong() > 0;
    return true;
}

} // namespace

int ChapterCommand(const QStringList& args, const QString& userTag, QTextStream& out, QTextStream& err)
{
    // The first four arguments are positional, and argument 0 is the database folder opened below.
    if (args.size() < 4) {
        return wrongArgument(err, QStringLiteral("FOLDER IDID YEAR CHAPTER expected"));
    }
    bool ok = false;
    const qint64 idid = args.at(1).toLongLong(&ok);
    if (!ok || idid <= 0) {
        return wrongArgument(err, QStringLiteral("unknown household %1").arg(args.at(1)));
    }
    const int year = args.at(2).toInt(&ok);
    if (!ok || year < FirstYear || year > LastYear) {
        return wrongArgument(
            err, QStringLiteral("year %1 is outside %2-%3").arg(args.at(2)).arg(FirstYear).arg(LastYear));
    }
    const Chapter* chapter = findChapter(args.at(3));
    // A chapter not edited here is refused as unknown, just like a wrong key.
    if (!chapter || !chapter->isEditedHere()) {
        return wrongArgument(err, QStringLiteral("unknown chapter %1").arg(args.at(3)));
    }
    QList<Entry> entries;
    QString error;
    if (!parseEntries(*chapter, args.mid(4), &entries, &error)) {
        return wrongArgument(err, error);
    }

    dbase::Database db;
    if (!db.open(args.at(0))) {
        return databaseFailure(err, db.lastError());
    }
    bool exists = false;
    if (!householdExists(db, idid, &exists, &error)) {
        return databaseFailure(err, error);
    }
    if (!exists) {
        return wrongArgument(err, QStringLiteral("unknown household %1").arg(idid));
    }
    ChapterPage page(*chapter, idid, year);
    if (!LoadChapterPage(db, &page, &error)) {
        return databaseFailure(err, error);
    }
    // The folder and userTag go into the context that every save receives.
    const SaveContext context{{args.at(0), {}}, userTag};
    QStringList messages;
    // Entries run in order on the same loaded page. When one fails the command stops, and entries
    // saved before it are not undone here.
    for (const Entry& entry : std::as_const(entries)) {
        const bool saved = chapter->isText() ? saveMemo(db, context, &page, entry.text, &messages, &error)
                           : entry.photo     ? setPhoto(db, context, &page, entry.text, &error)
                                             : typeEntry(db, context, &page, entry, &messages, &error);
        if (!saved) {
            return databaseFailure(err, error);
        }
    }

    if (chapter->isText()) {
        for (const QString& line : page.memoLines()) {
            out << line << "\n";
        }
    } else {
        // Cells are read with the column first, page.text(col, row), and joined with tabs.
        for (int row = 0; row < page.rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < page.columnCount(); ++col) {
                cells << page.text(col, row);
            }
            out << cells.join(u'\t') << "\n";
        }
    }
    for (const QString& message : std::as_const(messages)) {
        out << "! " << message << "\n";
    }
    return 0;
}

} // namespace chapters
