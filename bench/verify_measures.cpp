/*
 * Runs the program's register check for 2012 four times and drops the first run as warm-up. It
 * prints the median of the other three runs, together with the number of findings from the last
 * run.
 */
#include "verify_measures.h"

#include "documents/register_check.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

constexpr int Samples = 3;
constexpr int Year = 2012;

} // namespace

void runVerifyMeasures(dbase::Database& ours)
{
    QList<double> times;
    qsizetype found = 0;
    // the first run warms the indexes and is not counted
    for (int i = 0; i <= Samples; ++i) {
        QList<documents::CheckFinding> findings;
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!documents::CheckRegister(ours, Year, {}, &findings, &error)) {
            std::printf("B21 verify: failed; %s\n", qPrintable(error));
            std::fflush(stdout);
            return;
        }
        if (i > 0) {
            times << double(timer.nsecsElapsed()) / 1e6;
        }
        // Overwritten on each run, so the count printed is the last run's.
        found = findings.size();
    }
    std::sort(times.begin(), times.end());
    // With three sorted times, index 1 holds the median.
    std::printf("B21 verify: ours %.2f ms (median of %d; %lld findings), target < 10000 ms\n",
                times.at(times.size() / 2), Samples, qlonglong(found));
    std::fflush(stdout);
}

} // namespace bench
