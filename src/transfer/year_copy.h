#pragma once

#include "common/command_result.h"
#include "store/settings.h"
#include "transfer/merge_progress.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace dbase {
class Database;
}

namespace transfer {

enum class YearCopyQuestion
{
    EarlierTarget, // "Sigur copiem datele din anul ... in anul ...?"
};

} // namespace transfer

template <> inline constexpr bool common::IsQuestionEnum<transfer::YearCopyQuestion> = true;

namespace transfer {

// One check box of the copy: the chapter's code as the command line names
// it ("1", "2a", "2b" ... "11"), its caption and the tables it copies.
struct YearCopyChapter
{
    QString code;
    QString caption;
    QStringList tables;
};

// The 19 chapters a year copy can take, in the order of their boxes: Cap.1
// (the members), Cap.2b with the titulars of its parcels, every chapter of
// the catalogue kept per year. Cap.12 and Cap.13 do not depend on the year.
const QList<YearCopyChapter>& YearCopyChapters();
const YearCopyChapter* findYearCopyChapter(const QString& code);

// What to copy: the years, the chapters (codes), and which positions (each
// filter unset means "* toate *").
struct YearCopyChoice
{
    int source = 0;
    int target = 0;
    QStringList chapters;
    std::optional<int> type;
    std::optional<QString> locality;
    std::optional<qint64> volume;
    std::optional<qint64> position;
};

// The checks of "&Copie": a year onto itself is refused with a balloon on
// InAnul; a later year onto an earlier one asks first.
common::CommandResult CheckYearCopy(const YearCopyChoice& choice, const common::Answers& answers);

struct YearCopyContext
{
    dbase::Database& db;
    store::SettingsLocation where;
    QString userTag;
    StepProgress progress = {};
};

struct YearCopyResult : common::CommandResult
{
    int households = 0; // households chosen
};

// Replaces, for the chosen households, the target year's records of each
// chosen chapter by a copy of the source year's (a household without a
// source record loses its target record). Cap.2c copies the source year's
// column onto the target year's; Cap.7 and Cap.8 carry the end of the
// source year to the start of the target year. All in one transaction, with
// the history line "Copiere date din anul S in anul T": a failure leaves
// every year as it was and the notice says what failed. Afterwards the next
// start packs the tables (CONST.LASTPACK := 0).
YearCopyResult CopyYear(const YearCopyContext& ctx, const YearCopyChoice& choice);

// The copy of one chapter as SQL statements, once the chosen households are
// in temp.YEARCOPY_SEL (filled by YearCopySelectionSql() and the filters),
// each with the values it binds; columnsOf gives a table's column names.
// CopyYear does the same on the records' bytes (dbase::BulkOperation); the
// bench runs these statements on another engine.
struct YearCopyStatement
{
    QString table;
    QString sql;
    QVariantList params;
};
QList<YearCopyStatement> YearCopyStatements(const YearCopyChapter& chapter, const YearCopyChoice& choice,
                                            const std::function<QStringList(const QString&)>& columnsOf);
QString YearCopySelectionSql();

} // namespace transfer
