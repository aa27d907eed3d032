/*
 * Compares moving the cursor in the register window's grid with native SQLite queries for the same
 * households. It opens the register window on the fullest planned volume at chapter page 3, moves
 * the current row Moves+1 times and records each household it lands on. It then runs two CAP1
 * queries per recorded household on the anchor. The first sample of each side is dropped, and the
 * medians and their ratio are printed.
 */
#include "window_measures.h"

#include "common/ui/feedback.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "native_sqlite.h"
#include "register/ui/position_record.h"
#include "register/ui/register_window.h"
#include "register/ui/register_windows.h"
#include "store/process_state.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QElapsedTimer>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

constexpr int Year = 2012;
constexpr int Moves = 200;

// Returns 0 for an empty list, which happens when the grid has fewer than two rows.
double median(QList<double> times)
{
    if (times.isEmpty()) {
        return 0;
    }
    std::sort(times.begin(), times.end());
    const qsizetype mid = times.size() / 2;
    return times.size() % 2 ? times.at(mid) : (times.at(mid - 1) + times.at(mid)) / 2;
}

} // namespace

void runWindowMeasures(dbase::Database& ours, NativeDatabase& anchor, const RegisterGenerator& generator,
                       const QString& folder, const QString& scratch)
{
    // The fullest volume: the longest list to move through.
    const auto fullest = std::max_element(
        generator.volumes().cbegin(), generator.volumes().cend(),
        [](const PlannedVolume& a, const PlannedVolume& b) { return a.positions < b.positions; });
    // max_element returns the end only when the plan has no volumes; on a tie it keeps the first
    // volume with the most positions.
    if (fullest == generator.volumes().cend()) {
        return;
    }
    // Stays empty if the volume has no VOLUME row.
    QString locality;
    {
        dbase::Query query = ours.query(QStringLiteral("SELECT LOCALIT FROM VOLUME WHERE IDVOL = ?"));
        query.bind(0, fullest->idvol);
        if (query.exec() && query.next()) {
            locality = query.value(0).toString();
        }
    }

    store::ProcessState state;
    state.folders.dataDir = folder;
    state.folders.programDir = scratch;
    state.folders.windowsDir = scratch;
    state.folders.machineTemp = scratch;
    state.unlocked = true;
    QDir().mkpath(scratch);
    common::ui::Feedback feedback;
    feedback.setScripted(true);
    reg::ui::RegisterWindows windows(ours, feedback, state, [] { return Year; });
    reg::ui::TEvidente& window = windows.evidente();
    window.prepare();
    window.SelectVolume(locality, fullest->tipra, fullest->volum);
    window.ShowChapterPage(3);

    QTableView* grid = window.grid();
    const int rows = grid->model()->rowCount();
    QList<double> oursTimes;
    QList<qint64> households;
    for (int i = 0; i <= Moves && rows > 1; ++i) {
        // Rows cycle from 1. With 100 rows, i=0 goes to row 1, i=99 wraps to row 0 and i=100 goes
        // to row 1 again, so each move after the first changes the current row.
        const int row = (i + 1) % rows;
        QElapsedTimer timer;
        timer.start();
        grid->setCurrentIndex(grid->model()->index(row, 0));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i > 0) {
            oursTimes << ms;
        }
        // The household is recorded even for the uncounted first move, so the anchor replays the
        // same sequence.
        if (const reg::ui::PositionRecord* record = window.currentPosition()) {
            households << record->idid();
        }
    }
    window.finish();

    QList<double> anchorTimes;
    NativeStatement names = anchor.query(QStringLiteral(
        "SELECT RAND, NUME, INIT, PRENUME FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND"));
    NativeStatement members =
        anchor.query(QStringLiteral("SELECT * FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND"));
    for (int i = 0; i < households.size(); ++i) {
        QElapsedTimer timer;
        timer.start();
        for (NativeStatement* statement : {&names, &members}) {
            statement->bind(0, households.at(i));
            statement->bind(1, Year);
            statement->exec();
            while (statement->next()) {
                // A column of each row is read, so the anchor does some per-row work too.
                statement->value(1);
            }
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i > 0) {
            anchorTimes << ms;
        }
    }
    const double oursMs = median(oursTimes);
    const double anchorMs = median(anchorTimes);
    // The ratio is printed as 0 when the anchor median is 0.
    std::printf("B8 cursor-move (page 3, %d positions): ours %.2f ms, anchor %.2f ms, ratio %.2f\n", rows,
                oursMs, anchorMs, anchorMs > 0 ? oursMs / anchorMs : 0.0);
    std::fflush(stdout);
}

} // namespace bench
