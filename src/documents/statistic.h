#pragma once

#include "documents/report_result.h"
#include "store/settings.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// The form's rows: the machines of Cap.9 and five farm buildings of Cap.11
// (rows 13 to 17 of the chapter).
inline constexpr int kStatisticMachineRows = 61;
inline constexpr int kStatisticBuildingRows = 5;
inline constexpr int kStatisticFirstBuildingRow = 13;

// What "R.AGR." reports, split into three holder columns by the register
// type of the household's volume: 1, 2, and 3 or more (legal entities).
// Cancelled positions count nowhere.
struct StatisticCounts
{
    std::array<qint64, 3> positions{};
    std::array<std::array<qint64, kStatisticMachineRows>, 3> machines{};
    std::array<std::array<qint64, kStatisticBuildingRows>, 3> buildings{}; // hundredths of m²
};

// The holder column (0..2) of a register type; -1 for a type below 1.
int StatisticColumn(int type);

// Sums the counts of `year` (the positions do not depend on it), all from one
// state of the register; `counted` is told after each of the three counts.
// False, with the engine's message, when a query fails.
bool CountStatistic(dbase::Database& db, int year, StatisticCounts* counts, QString* error,
                    const std::function<void()>& counted = {});

// The three-page model of the form, with its keys: "[AN]", "[UAT]", "[CF]",
// "[JUDET]", "[CS]", "[001]".."[003]", "[C<c>L<r>]" (machines) and
// "[C<c>R<r>]" (buildings). The same bytes on every call.
QByteArray StatisticModel();

// Where the form is written: the model's work copy goes to `tempFolder`,
// the document is RapStat<n>.rtf in `documentFolder`.
struct StatisticPlaces
{
    QString tempFolder;
    QString documentFolder;
};

// "Formular statistic R.AGR.": the form for `year` filled with the council's
// identity (from the settings at `where`) and the counts; handed to `open`
// once written; done: `file` is the document. The model's work copy is
// removed, and a document not wholly written is not left behind.
ReportResult MakeStatisticalForm(dbase::Database& db, const store::SettingsLocation& where,
                                 const StatisticPlaces& places, int year, ReportProgress* progress,
                                 const std::function<void(const QString&)>& open);

} // namespace documents
