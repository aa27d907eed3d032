/*
 * Runs a fixed series of timed database measures on two sides, the program's own engine through
 * OursSide and a native SQLite file through AnchorSide, and prints each side's median time and
 * their ratio. Each measure prepares its statement on a side and hands a step lambda to sample(),
 * which times the iterations and takes the median. While reading, steps fold the values into a
 * check digest, and report() compares the two digests. Inputs come from Rng streams keyed by the
 * seed and a per-measure key, so both sides get the same households, years and values. The reading
 * measures run first; B2 writes values and B5 deletes households last.
 */
#include "measures.h"

#include "bench_sql.h"
#include "register/person_search.h"
#include "rng.h"
#include "sides.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

using namespace Qt::StringLiterals;

namespace {

// sample() runs past the time budget until at least this many iterations have been timed, unless
// the step list is shorter than that.
constexpr int MinSamples = 5;
// Per measure and side: slow operations stop early, after MinSamples.
constexpr qint64 BudgetNs = 8'000'000'000;

// Each measure passes its own key with the seed to Rng::forKey, so each measure has its own stream
// and both sides get identical inputs.
enum : quint64
{
    PageLoadKey = 0xB1,
    ChapterSaveKey,
    TotalsKey,
    VolumeListKey,
    DeleteKey
};

// B9 runs after B4 and before B5 changes the data.
constexpr int FindPersonRuns = 10;

// An empty error means the measure ran; medianMs and check are then meaningful. A failed Result
// keeps medianMs at 0.
struct Result
{
    double medianMs = 0;
    QString error;
    // Digest of what was read, compared between the two sides.
    qint64 check = 0;
};

// The two parameters bound by page load and chapter save: the household's IDID and the year
// (ANUL).
struct RecordKey
{
    qint64 idid;
    int year;
};

using Step = std::function<bool(int iteration, QString* error)>;

// Times iterations 1 ... count of step; iteration 0 warms caches and the
// engine's indexes and is not counted.
Result sample(int count, const Step& step)
{
    Result result;
    QList<qint64> times;
    QElapsedTimer total;
    total.start();
    // The loop covers 0 ... count inclusive, so callers pass size - 1 to index a list of size
    // items. With 1000 keys, count is 999: i runs from 0 to 999, and 999 iterations are timed.
    for (int i = 0; i <= count; ++i) {
        QElapsedTimer timer;
        timer.start();
        // A failing step ends the measure at once with its error. Times gathered so far are
        // dropped.
        if (!step(i, &result.error)) {
            return result;
        }
        const qint64 elapsed = timer.nsecsElapsed();
        if (i > 0) {
            times << elapsed;
        }
        // The budget is checked only after an iteration is recorded. With 2 s iterations,
        // iteration 5 ends near 10 s with five samples and the loop stops.
        if (times.size() >= MinSamples && total.nsecsElapsed() > BudgetNs) {
            break;
        }
    }
    std::sort(times.begin(), times.end());
    // With 5 times, mid is 2 and the third-smallest is the median. With 4 times, mid is 2 and the
    // values at indexes 1 and 2 are averaged.
    const qsizetype mid = times.size() / 2;
    const double median =
        times.size() % 2 ? double(times.at(mid)) : double(times.at(mid - 1) + times.at(mid)) / 2;
    result.medianMs = median / 1e6;
    return result;
}

// Used when a statement fails to prepare, before any timing.
Result failed(const QString& error)
{
    Result result;
    result.error = error;
    return result;
}

// The statement is prepared once, outside the timed loop. Each iteration binds IDID and year,
// reads every row and every column, and weights each column by its 1-based position, so swapped
// columns change the digest.
template <class Side> Result pageLoad(Side& side, const QList<RecordKey>& keys)
{
    auto query = side.query(sql::pageLoad());
    if (!query.isValid()) {
        // The statement's own error is preferred; the side's last error is the fallback when the
        // statement gives none.
        return failed(query.lastError().isEmpty() ? side.lastError() : query.lastError());
    }
    qint64 check = 0;
    Result result = sample(int(keys.size()) - 1, [&](int i, QString* error) {
        query.bind(0, keys.at(i).idid);
        query.bind(1, keys.at(i).year);
        if (!query.exec()) {
            *error = query.lastError();
            return false;
        }
        int records = 0;
        while (query.next()) {
            ++records;
            for (int c = 0; c < query.columnCount(); ++c) {
                check += query.value(c).toLongLong() * (c + 1);
            }
        }
        // A key that yields no row, or several, fails the whole measure.
        if (records != 1) {
            *error = u"IDID %1, ANUL %2: %3 records instead of 1"_s.arg(keys.at(i).idid)
                         .arg(keys.at(i).year)
                         .arg(records);
            return false;
        }
        return true;
    });
    result.check = check;
    return result;
}

// The row's values are bound at positions 0 ... n-1, and the key after them. With 166 values, IDID
// goes to 166 and the year to 167, so the statement's placeholders must list the set columns
// first. No digest is kept, and report is called with compare off.
template <class Side>
Result chapterSave(Side& side, const QList<RecordKey>& keys, const QList<QVariantList>& values)
{
    auto query = side.query(sql::chapterSave());
    if (!query.isValid()) {
        return failed(query.lastError().isEmpty() ? side.lastError() : query.lastError());
    }
    return sample(int(keys.size()) - 1, [&](int i, QString* error) {
        const QVariantList& row = values.at(i);
        for (int n = 0; n < row.size(); ++n) {
            query.bind(n, row.at(n));
        }
        query.bind(int(row.size()), keys.at(i).idid);
        query.bind(int(row.size()) + 1, keys.at(i).year);
        if (!query.exec()) {
            *error = query.lastError();
            return false;
        }
        return true;
    });
}

// The year cycles through five years from FirstYear by i % 5, so 20 timed runs plus the warm-up
// cover each year four times. Only the first returned row is digested.
template <class Side> Result totals(Side& side, int count)
{
    auto query = side.query(sql::totals());
    if (!query.isValid()) {
        return failed(query.lastError().isEmpty() ? side.lastError() : query.lastError());
    }
    qint64 check = 0;
    Result result = sample(count, [&](int i, QString* error) {
        const int year = RegisterGenerator::FirstYear + i % 5;
        query.bind(0, year);
        if (!query.exec() || !query.next()) {
            *error = query.lastError();
            return false;
        }
        for (int c = 0; c < query.columnCount(); ++c) {
            check += query.value(c).toLongLong() * (c + 1);
        }
        return true;
    });
    result.check = check;
    return result;
}

// Rows must come in non-decreasing order of column 1. Any step back fails the measure.
template <class Side> Result volumeList(Side& side, const QList<qint64>& volumes)
{
    auto query = side.query(sql::volumeList());
    if (!query.isValid()) {
        return failed(query.lastError().isEmpty() ? side.lastError() : query.lastError());
    }
    qint64 check = 0;
    Result result = sample(int(volumes.size()) - 1, [&](int i, QString* error) {
        query.bind(0, volumes.at(i));
        if (!query.exec()) {
            *error = query.lastError();
            return false;
        }
        qint64 previous = 0;
        while (query.next()) {
            QString text;
            for (int c = 0; c < query.columnCount(); ++c) {
                // After the loop, text holds the last column's value; only its length enters the
                // digest.
                text = query.value(c).toString();
            }
            const qint64 poz = query.value(1).toLongLong();
            if (poz < previous) {
                *error = u"volume %1 is not in position order"_s.arg(volumes.at(i));
                return false;
            }
            previous = poz;
            // Example: column 0 is 3, poz is 7 and text has 5 characters, which adds 3000 + 7 + 5
            // = 3012.
            check += query.value(0).toLongLong() * 1000 + poz + text.size();
        }
        return true;
    });
    result.check = check;
    return result;
}

// The person search over every member of a year, filtered and ordered as
// the search window first shows it. Ours is the program's own FindPerson;
// the anchor runs the same statement on native SQLite and the same
// filtering. The digest counts the persons shown and their keys.
Result findPersonOurs(dbase::Database& db, int runs)
{
    // Each shown person adds personKey % 1000 + 1, so the number of persons also moves the digest.
    qint64 check = 0;
    Result result = sample(runs, [&](int i, QString* error) {
        QList<reg::FoundPerson> shown;
        const reg::CommandResult found =
            reg::FindPerson(db, RegisterGenerator::FirstYear + i % 5, reg::PersonFilter(), &shown);
        if (!found.done()) {
            *error = found.notice.text;
            return false;
        }
        for (const reg::FoundPerson& p : shown) {
            check += p.personKey() % 1000 + 1;
        }
        return true;
    });
    result.check = check;
    return result;
}

Result findPersonAnchor(AnchorSide& side, int runs)
{
    qint64 check = 0;
    Result result = sample(runs, [&](int i, QString* error) {
        // On this side the statement is prepared inside each iteration, so preparation is part of
        // the timed work.
        NativeStatement query = side.query(reg::PersonSearchSql());
        query.bind(0, RegisterGenerator::FirstYear + i % 5);
        if (!query.isValid() || !query.exec()) {
            *error = query.lastError().isEmpty() ? side.lastError() : query.lastError();
            return false;
        }
        QList<reg::FoundPerson> all;
        const auto value = [&query](int column) { return query.value(column); };
        while (query.next()) {
            all.append(reg::FoundPersonFromColumns(value));
        }
        // The default PersonFilter is applied after reading, so both sides digest the same
        // filtered list.
        for (const reg::FoundPerson& p : reg::FilterPersons(all, reg::PersonFilter())) {
            check += p.personKey() % 1000 + 1;
        }
        return true;
    });
    result.check = check;
    return result;
}

// Deletes one household from every chapter table in one transaction. The
// digest counts the Cap4a records left of the deleted households: 0.
template <class Side> Result deleteHousehold(Side& side, const QList<qint64>& households)
{
    // One delete is prepared per catalogue table that has an IDID field, skipping IDENTIFICARE. A
    // prepare failure aborts before any timing.
    std::vector<decltype(side.query(QString()))> deletes;
    for (const store::TableDef& table : store::tableCatalogue()) {
        if (table.hasField(u"IDID"_s) && table.name != u"IDENTIFICARE") {
            deletes.push_back(side.query(sql::deleteHousehold(table)));
            if (!deletes.back().isValid()) {
                return failed(deletes.back().lastError().isEmpty() ? side.lastError()
                                                                   : deletes.back().lastError());
            }
        }
    }
    int done = 0;
    Result result = sample(int(households.size()) - 1, [&](int i, QString* error) {
        if (!side.transaction()) {
            *error = side.lastError();
            return false;
        }
        for (auto& query : deletes) {
            query.bind(0, households.at(i));
            if (!query.exec()) {
                *error = query.lastError();
                // Rolling back keeps the side from being left inside an open transaction.
                side.rollback();
                return false;
            }
        }
        if (!side.commit()) {
            *error = side.lastError();
            return false;
        }
        // The budget can stop sample() early, so done records how many households were actually
        // deleted, and only those are counted afterwards.
        done = i + 1;
        return true;
    });
    if (!result.error.isEmpty()) {
        return result;
    }
    // The count runs after timing and is not part of the measured time.
    auto count = side.query(u"SELECT COUNT(*) FROM Cap4a WHERE IDID = ?"_s);
    for (int i = 0; i < done; ++i) {
        count.bind(0, households.at(i));
        if (!count.exec() || !count.next()) {
            result.error = count.lastError();
            return result;
        }
        result.check += count.value(0).toLongLong();
    }
    return result;
}

void print(const char* line, const QString& text)
{
    std::printf("%s: %s\n", line, qPrintable(text));
    // Flushing puts each line out before the next measure starts.
    std::fflush(stdout);
}

// Prints the measure's line, or what failed; a disagreement between the two
// sides goes to stderr, since the timing line itself is still valid.
void report(const char* line, const Result& ours, const Result& anchor, bool compare)
{
    if (!ours.error.isEmpty() || !anchor.error.isEmpty()) {
        QStringList errors;
        if (!ours.error.isEmpty()) {
            errors << u"ours: "_s + ours.error;
        }
        if (!anchor.error.isEmpty()) {
            errors << u"anchor: "_s + anchor.error;
        }
        print(line, u"failed; "_s + errors.join(u"; "_s));
        return;
    }
    print(line, u"ours %1 ms, anchor %2 ms, ratio %3"_s.arg(ours.medianMs, 0, 'f', 2)
                    .arg(anchor.medianMs, 0, 'f', 2)
                    .arg(ours.medianMs / anchor.medianMs, 0, 'f', 2));
    if (compare && ours.check != anchor.check) {
        std::fprintf(stderr, "%s: results differ between ours (%lld) and anchor (%lld)\n", line,
                     static_cast<long long>(ours.check), static_cast<long long>(anchor.check));
    }
}

} // namespace

void runMeasures(dbase::Database& oursDb, NativeDatabase& anchorDb, const RegisterGenerator& generator,
                 quint64 seed)
{
    OursSide ours(oursDb);
    AnchorSide anchor(anchorDb);
    const QList<PlannedHousehold>& households = generator.households();
    // Households and years are drawn with replacement, so a key can repeat. Years lie between
    // FirstYear and LastYear inclusive.
    const auto randomKeys = [&](quint64 key, int count) {
        Rng rng = Rng::forKey(seed, key);
        QList<RecordKey> keys;
        for (int i = 0; i < count; ++i) {
            keys.append({households.at(rng.range(0, households.size() - 1)).idid,
                         int(rng.range(RegisterGenerator::FirstYear, RegisterGenerator::LastYear))});
        }
        return keys;
    };

    const QList<RecordKey> loadKeys = randomKeys(PageLoadKey, 1000);
    report("B1 page-load", pageLoad(ours, loadKeys), pageLoad(anchor, loadKeys), true);

    const QList<RecordKey> saveKeys = randomKeys(ChapterSaveKey, 200);
    QList<QVariantList> saveValues;
    // Values use a separate stream from the keys, so drawing them does not shift the keys.
    Rng valueRng = Rng::forKey(seed, ChapterSaveKey, 1);
    for (int i = 0; i < saveKeys.size(); ++i) {
        QVariantList row;
        for (int n = 0; n < 166; ++n) {
            // chance(1.0 / 3) decides whether a value is drawn from 50 ... 25000 or left at 0.
            row << (valueRng.chance(1.0 / 3) ? valueRng.range(50, 25000) : 0);
        }
        saveValues << row;
    }
    report("B2 chapter-save", chapterSave(ours, saveKeys, saveValues),
           chapterSave(anchor, saveKeys, saveValues), false);

    report("B3 totals", totals(ours, 20), totals(anchor, 20), true);

    Rng volumeRng = Rng::forKey(seed, VolumeListKey);
    QList<qint64> volumes;
    for (int i = 0; i < 200; ++i) {
        // Volumes are picked with replacement from the generator's list.
        volumes << volumeRng.pick(generator.volumes()).idvol;
    }
    report("B4 volume-list", volumeList(ours, volumes), volumeList(anchor, volumes), true);

    report("B9 find-person", findPersonOurs(oursDb, FindPersonRuns), findPersonAnchor(anchor, FindPersonRuns),
           true);

    // Each iteration deletes another household.
    QList<qint64> victims;
    for (const PlannedHousehold& household : households) {
        victims << household.idid;
    }
    Rng deleteRng = Rng::forKey(seed, DeleteKey);
    // A Fisher–Yates shuffle driven by deleteRng. Keeping the first 50 then gives distinct
    // households in a seeded order.
    for (qsizetype i = victims.size() - 1; i > 0; --i) {
        victims.swapItemsAt(i, deleteRng.range(0, i));
    }
    victims.resize(qMin<qsizetype>(victims.size(), 50));
    // Both sides delete the same households in the same order.
    const Result oursDelete = deleteHousehold(ours, victims);
    const Result anchorDelete = deleteHousehold(anchor, victims);
    report("B5 delete-household", oursDelete, anchorDelete, true);
    // If both sides left the same nonzero count, report sees no difference, so ours is also
    // checked against 0 here.
    if (oursDelete.error.isEmpty() && oursDelete.check != 0) {
        std::fprintf(stderr, "B5 delete-household: %lld Cap4a records of deleted households remain (ours)\n",
                     static_cast<long long>(oursDelete.check));
    }
}

} // namespace bench
