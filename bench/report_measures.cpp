/*
 * Times two report benchmarks for the same year and prints one line for each. For B16 it runs the
 * program's totals computation, which writes a workbook, and then runs the SQL of every totals
 * sheet plus the building sums directly on the native SQLite anchor. B17 times only the asset list
 * on our engine. Each measure runs Samples+1 times, drops the first run and reports the median.
 * Produced files are deleted after each run, and the scratch folder is removed on every exit path.
 */
#include "report_measures.h"

#include "dbase/database.h"
#include "documents/asset_lists.h"
#include "documents/totals.h"
#include "documents/totals_layout.h"
#include "native_sqlite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

constexpr int Samples = 3;
constexpr int Year = 2012;

// Takes the list by value, so sorting does not touch the caller's list. Odd sizes give the middle
// value: {5,2,9} sorts to {2,5,9} and gives 5. Even sizes average the two middle values: {1,2,3,4}
// gives 2.5.
double median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    const qsizetype mid = times.size() / 2;
    return times.size() % 2 ? times.at(mid) : (times.at(mid - 1) + times.at(mid)) / 2;
}

// The statements the totals run over every household, on the anchor.
QStringList totalsStatements()
{
    QStringList statements;
    for (const documents::TotalsSheet& sheet : documents::TotalsSheets()) {
        statements << documents::ChapterSumsSql(sheet, {});
    }
    statements << documents::BuildingSumsSql({});
    return statements;
}

bool anchorTotals(NativeDatabase& anchor, const QStringList& statements, QString* error)
{
    for (const QString& sql : statements) {
        NativeStatement query = anchor.query(sql);
        query.bind(0, Year);
        // Every statement takes the year as its only bound parameter, at index 0. The statement's
        // own error is preferred, falling back to the database's error when it is empty.
        if (!query.isValid() || !query.exec()) {
            *error = query.lastError().isEmpty() ? anchor.lastError() : query.lastError();
            return false;
        }
        // Rows are stepped through and discarded, so SQLite evaluates the whole result rather than
        // stopping at the first row.
        while (query.next()) {
        }
    }
    return true;
}

} // namespace

void runReportMeasures(dbase::Database& ours, NativeDatabase& anchor, const QString& scratch)
{
    QDir().mkpath(scratch);
    const common::ReportPlaces places{scratch, ours.folder(), scratch};
    const store::SettingsLocation where{ours.folder(), scratch};
    const QStringList statements = totalsStatements();
    QList<double> oursMs;
    QList<double> anchorMs;
    QString error;
    // the first run of each side warms the indexes and is not counted
    for (int i = 0; i <= Samples; ++i) {
        QElapsedTimer timer;
        timer.start();
        const documents::ReportResult result =
            documents::ComputeTotals(ours, places, where, Year, documents::TotalsSelection{}, nullptr, {});
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!result.done()) {
            std::printf("B16 totals: failed; ours: %s\n", qPrintable(result.notice.text));
            std::fflush(stdout);
            QDir(scratch).removeRecursively();
            return;
        }
        QFile::remove(result.file);
        // The anchor's time starts only after our run has finished and its file has been removed,
        // so the two timings never overlap.
        timer.restart();
        if (!anchorTotals(anchor, statements, &error)) {
            std::printf("B16 totals: failed; anchor: %s\n", qPrintable(error));
            std::fflush(stdout);
            QDir(scratch).removeRecursively();
            return;
        }
        if (i > 0) {
            oursMs << ms;
            anchorMs << double(timer.nsecsElapsed()) / 1e6;
        }
    }
    const double o = median(oursMs);
    const double a = median(anchorMs);
    // A ratio above 1 means our engine was slower than the anchor.
    std::printf("B16 totals: ours %.2f ms, anchor %.2f ms, ratio %.2f\n", o, a, o / a);
    std::fflush(stdout);

    // B17: at least 1 ha of arable land and at least one head of cattle
    const QList<documents::AssetCondition> conditions{{QStringLiteral("2A"), 1, 1, 10000, 0},
                                                      {QStringLiteral("7"), 1, 1, 10000, 0}};
    QList<double> listMs;
    for (int i = 0; i <= Samples; ++i) {
        QElapsedTimer timer;
        timer.start();
        const documents::ReportResult result = documents::WriteAssetList(
            ours, places, Year, documents::AssetSelection{}, conditions, nullptr, {});
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!result.done()) {
            std::printf("B17 assets-list: failed; %s\n", qPrintable(result.notice.text));
            std::fflush(stdout);
            QDir(scratch).removeRecursively();
            return;
        }
        QFile::remove(result.file);
        if (i > 0) {
            listMs << ms;
        }
    }
    std::printf("B17 assets-list: ours %.2f ms\n", median(listMs));
    std::fflush(stdout);
    QDir(scratch).removeRecursively();
}

} // namespace bench
