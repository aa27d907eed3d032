#pragma once

#include "chapters/chapter_save.h"
#include "common/command_result.h"

#include <QList>
#include <QString>
#include <functional>

namespace chapters {

enum class RecalcQuestion
{
    ManyHouseholds,
};

} // namespace chapters

template <> inline constexpr bool common::IsQuestionEnum<chapters::RecalcQuestion> = true;

namespace chapters {

// Which households a recalculation takes; an unset part is "* indiferent *".
struct RecalcFilter
{
    QString locality; // empty: any
    int type = 0;     // 1..4, 0: any
    qint64 volume = -1;
    qint64 position = -1;

    // The texts of the four lists, as the history line names them.
    QString localityText() const;
    QString typeText() const;
    QString volumeText() const;
    QString positionText() const;
};

// The chapters a run rewrites.
struct RecalcChoice
{
    bool cap2a = true;
    bool cap3 = true;

    // "Cap.2a)", "Cap.3" or "Cap.2a) si Cap.3".
    QString chaptersText() const;
};

// The Cap.2a row a land category 1..11 of the parcels fills; 0 for another
// number.
int Cap2aRowOfCategory(int category);

// The households the filter selects, by IDID.
bool SelectRecalcHouseholds(dbase::Database& db, const RecalcFilter& filter, QList<qint64>* households,
                            QString* error = nullptr);

// The whole run of "&Recalculeaza": the selection (refused when empty, a
// question when it holds more than one household), the line of history,
// then Cap.2a and/or Cap.3 of every selected household rebuilt from the
// parcels of the year. The households are written in transactions of a few
// thousand, each household's Cap.2a and Cap.3 in the same one: a failure
// stops the run and leaves the households of its transaction as they were,
// never one with Cap.2a rewritten and Cap.3 not. `progress` is told after
// each household (done, total).
//
// Cap.2a: each category's row gets the parcels' Intravilan and Extravilan,
// Localitate = their sum, Total = Localitate + Alte local. (kept). The
// "din care" rows 05, 06, 08, 12 keep their own Intravilan, Extravilan and
// Alte local., each cut to what its parent row leaves (05 first, then 06
// from what 05 leaves of 04), so that no "din care" row exceeds its parent
// in any column; their Localitate and Total follow. Rows 10, 17 and 18 are
// the sums of their rows in every column. Cap.3: row 01 = Localitate of
// Cap.2a row 10, row 10 = leased parcels of the household, row 03 = other
// households' parcels leased to it, rows 02, 09, 17 recomputed. A missing
// record of the year is created.
common::CommandResult Recalculate(dbase::Database& db, const SaveContext& context, int year,
                                  const RecalcFilter& filter, const RecalcChoice& choice,
                                  const common::Answers& answers,
                                  const std::function<void(qint64 done, qint64 total)>& progress = {},
                                  qint64* count = nullptr);

// The chapters the last run chose (Cap2aRecalc, Cap3Recalc of section
// CONST; only "NU" unticks), and the choice written back.
RecalcChoice LoadRecalcChoice(const store::SettingsLocation& where);
bool SaveRecalcChoice(const store::SettingsLocation& where, const RecalcChoice& choice);

// The refusal of a dialog with neither chapter ticked.
common::CommandResult CheckRecalcChoice(const RecalcChoice& choice);

// The end of a run.
QString RecalcDoneTitle();
QString RecalcDoneText();

} // namespace chapters
