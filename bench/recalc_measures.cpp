/*
 * Times one recalculation of a fixed year on both sides and prints the median and first-run times
 * with their ratios. Ours calls chapters::Recalculate. The anchor runs a list of set-based UPDATE
 * statements, built by anchorStatements(), inside one transaction. All runs of ours come first,
 * then all runs of the anchor.
 */
#include "recalc_measures.h"

#include "chapters/parcel_recalc.h"
#include "dbase/database.h"
#include "native_sqlite.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace bench {

using namespace Qt::StringLiterals;

namespace {

constexpr int Year = 2012;
// An odd run count makes median() return the true middle value.
constexpr int Runs = 3;

// The Cap.2a row of each land category.
constexpr int CategoryRow[] = {1, 2, 3, 4, 7, 9, 11, 13, 14, 15, 16};

QString sumOf(const QString& prefix, const QList<int>& rows)
{
    // Example: prefix LOC with rows {1, 2} gives "LOC1+LOC2".
    QStringList terms;
    for (int row : rows) {
        terms << prefix + QString::number(row);
    }
    return terms.join(u'+');
}

// The recalculation as plain set-based statements on the anchor.
QStringList anchorStatements()
{
    const QString year = QString::number(Year);
    QStringList zero;
    QStringList fromParcels;
    QStringList sums;
    for (int category = 1; category <= 11; ++category) {
        // Category k maps to row CategoryRow[k - 1]. Category 5 gives row 7, which yields "INTRA7
        // = s.i5, EXTRA7 = s.e5".
        const QString row = QString::number(CategoryRow[category - 1]);
        const QString c = QString::number(category);
        zero << u"INTRA%1 = 0, EXTRA%1 = 0"_s.arg(row);
        fromParcels << u"INTRA%1 = s.i%2, EXTRA%1 = s.e%2"_s.arg(row, c);
        sums << u"SUM(CASE WHEN CATEG = %1 THEN SUPIN ELSE 0 END) AS i%1, "
                "SUM(CASE WHEN CATEG = %1 THEN SUPEX ELSE 0 END) AS e%1"_s.arg(c);
    }
    QStringList caps;
    for (const QString& column : {u"INTRA"_s, u"EXTRA"_s, u"ALTE"_s}) {
        caps << u"%1 = MIN(%1, %2)"_s.arg(column + u"5"_s, column + u"4"_s)
             << u"%1 = MIN(%1, %2)"_s.arg(column + u"8"_s, column + u"7"_s)
             << u"%1 = MIN(%1, %2)"_s.arg(column + u"12"_s, column + u"11"_s);
    }
    QStringList capSix;
    for (const QString& column : {u"INTRA"_s, u"EXTRA"_s, u"ALTE"_s}) {
        const QString six = column + u"6"_s;
        capSix << six + u" = MIN("_s + six + u", MAX(0, "_s + column + u"4 - "_s + column + u"5))"_s;
    }
    QStringList loc;
    for (int row = 1; row <= 18; ++row) {
        // Rows 10, 17 and 18 are skipped here because the totals statement computes them from the
        // other rows.
        if (row != 10 && row != 17 && row != 18) {
            loc << u"LOC%1 = INTRA%1 + EXTRA%1"_s.arg(row);
        }
    }
    const QList<int> agricultural{1, 2, 3, 4, 7, 9};
    const QList<int> other{11, 13, 14, 15, 16};
    QStringList totals;
    for (const QString& column : {u"LOC"_s, u"ALTE"_s, u"INTRA"_s, u"EXTRA"_s}) {
        totals << column + u"10 = "_s + sumOf(column, agricultural)
               << column + u"17 = "_s + sumOf(column, other)
               << column + u"18 = "_s + sumOf(column, agricultural + other);
    }
    QStringList tot;
    for (int row = 1; row <= 18; ++row) {
        tot << u"TOT%1 = LOC%1 + ALTE%1"_s.arg(row);
    }
    const QString where = u" WHERE ANUL = "_s + year;
    // The statements are separate because, in SQL, every SET expression in one UPDATE reads the
    // row's values from before that UPDATE. Zeroing must come before filling from CAP2B, so that
    // households with no parcels end at 0. The caps must come before capSix, which reads the
    // capped row 5. LOC must come before the totals, and the totals before TOT. The final CAP3
    // statement writes the S3 … S8 and S10 … S15 sums out in full for the same reason.
    return {
        u"UPDATE CAP2A SET "_s + zero.join(u", "_s) + where,
        u"UPDATE CAP2A SET "_s + fromParcels.join(u", "_s) + u" FROM (SELECT IDID AS ID, "_s +
            sums.join(u", "_s) + u" FROM CAP2B WHERE ANUL = "_s + year +
            u" GROUP BY IDID) AS s WHERE CAP2A.IDID = s.ID AND ANUL = "_s + year,
        u"UPDATE CAP2A SET "_s + caps.join(u", "_s) + where,
        u"UPDATE CAP2A SET "_s + capSix.join(u", "_s) + where,
        u"UPDATE CAP2A SET "_s + loc.join(u", "_s) + where,
        u"UPDATE CAP2A SET "_s + totals.join(u", "_s) + where,
        u"UPDATE CAP2A SET "_s + tot.join(u", "_s) + where,
        u"UPDATE CAP3 SET S1 = a.LOC10 FROM CAP2A AS a WHERE a.IDID = CAP3.IDID AND a.ANUL = CAP3.ANUL AND "
        "CAP3.ANUL = "_s +
            year,
        u"UPDATE CAP3 SET S10 = 0, S3 = 0"_s + where,
        u"UPDATE CAP3 SET S10 = g.S FROM (SELECT IDID AS ID, SUM(SUPIN + SUPEX) AS S FROM CAP2B WHERE ANUL = "_s +
            year + u" AND IDCINEL >= 0 GROUP BY IDID) AS g WHERE CAP3.IDID = g.ID AND ANUL = "_s + year,
        u"UPDATE CAP3 SET S3 = g.S FROM (SELECT IDCINEL AS ID, SUM(SUPIN + SUPEX) AS S FROM CAP2B WHERE ANUL = "_s +
            year +
            u" AND IDCINEL >= 0 AND IDID <> IDCINEL GROUP BY IDCINEL) AS g WHERE CAP3.IDID = g.ID AND ANUL = "_s +
            year,
        u"UPDATE CAP3 SET S2 = S3+S4+S5+S6+S7+S8, S9 = S10+S11+S12+S13+S14+S15, "
        "S17 = S1 + (S3+S4+S5+S6+S7+S8) - (S10+S11+S12+S13+S14+S15)"_s +
            where,
    };
}

double median(QList<double> times)
{
    // With an even count this takes the upper middle value. An empty list gives 0.
    std::sort(times.begin(), times.end());
    return times.isEmpty() ? 0 : times.at(times.size() / 2);
}

} // namespace

void runRecalcMeasures(dbase::Database& ours, NativeDatabase& anchor, const QString& folder)
{
    const chapters::SaveContext context{{folder, folder}, u"bench"_s};
    QList<double> oursTimes;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The answer for RecalcQuestion::ManyHouseholds is passed in up front.
        const common::CommandResult result = chapters::Recalculate(
            ours, context, Year, {}, {}, common::Answers{chapters::RecalcQuestion::ManyHouseholds}, {});
        if (!result.done()) {
            std::printf("B13 recalc: failed; ours: %s\n", qPrintable(result.notice.text));
            std::fflush(stdout);
            return;
        }
        oursTimes << double(timer.nsecsElapsed()) / 1e6;
    }
    const QStringList statements = anchorStatements();
    QList<double> anchorTimes;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        bool ok = anchor.transaction();
        for (const QString& statement : statements) {
            // Once one statement fails, ok stays false and the remaining statements are skipped.
            ok = ok && anchor.exec(statement);
        }
        ok = ok && anchor.commit();
        if (!ok) {
            std::printf("B13 recalc: failed; anchor: %s\n", qPrintable(anchor.lastError()));
            // The rollback ends the transaction that BEGIN opened before the failing statement.
            anchor.exec(u"ROLLBACK"_s);
            std::fflush(stdout);
            return;
        }
        anchorTimes << double(timer.nsecsElapsed()) / 1e6;
    }
    const double o = median(oursTimes);
    const double a = median(anchorTimes);
    // The first run rewrites every household; the later ones find most of
    // them as the first left them.
    std::printf(
        "B13 recalc: ours %.2f ms, anchor %.2f ms, ratio %.2f; first run: ours %.2f ms, anchor %.2f ms, "
        "ratio %.2f\n",
        o, a, o / a, oursTimes.first(), anchorTimes.first(), oursTimes.first() / anchorTimes.first());
    std::fflush(stdout);
}

} // namespace bench
