/*
 * Times B11 and B12 on a small random set of households still present in the register. B11 types
 * one value into a Cap.4a cell through the chapter code on our engine. It then replays the header
 * reads, the history insert and the 166-field update as prepared statements on native SQLite, and
 * prints both medians with their ratio. B12 loads each picked household's page and paints it in a
 * shown ChapterGrid, reporting our median only. In every loop the first iteration is timed but
 * dropped, so the results cover only the runs after warm-up.
 */
#include "chapter_measures.h"

#include "bench_sql.h"
#include "chapters/catalogue.h"
#include "chapters/chapter_entry.h"
#include "chapters/chapter_page.h"
#include "chapters/ui/chapter_grid.h"
#include "dbase/database.h"
#include "native_sqlite.h"
#include "rng.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace bench {

namespace {

using namespace Qt::StringLiterals;

// The two keys differ, so B11 and B12 draw their households from differently keyed generators
// built on the same run seed.
constexpr quint64 ChapterEntryKey = 0xB11;
constexpr quint64 PageFillKey = 0xB12;
// Each measure asks for one key more than this, since its first timed run is thrown away.
constexpr int Entries = 100;
constexpr int Fills = 100;
constexpr int HectareColumn = 2;

struct RecordKey
{
    qint64 idid;
    int year;
};

double median(QList<double> times)
{
    // An empty list, as when fewer than two keys were picked, gives 0 rather than failing.
    if (times.isEmpty()) {
        return 0;
    }
    std::sort(times.begin(), times.end());
    const qsizetype mid = times.size() / 2;
    // An odd count takes the middle value and an even count averages the two middle ones, so [1,
    // 2, 3, 9] gives mid 2 and (2 + 3) / 2 = 2.5.
    return times.size() % 2 ? times.at(mid) : (times.at(mid - 1) + times.at(mid)) / 2;
}

// Households still in the register after the measures that delete some.
QList<RecordKey> pickKeys(dbase::Database& ours, const RegisterGenerator& generator, quint64 seed,
                          quint64 key, int count)
{
    Rng rng = Rng::forKey(seed, key);
    const QList<PlannedHousehold>& households = generator.households();
    QList<RecordKey> keys;
    // At most ten draws per wanted key, so a register with many households deleted yields fewer
    // keys than asked instead of looping on; the same household may be drawn twice.
    for (int tries = 0; keys.size() < count && tries < count * 10; ++tries) {
        const qint64 idid = households.at(rng.range(0, households.size() - 1)).idid;
        // A household counts only when exactly one identification row for it remains in our
        // register.
        if (ours.scalar(u"SELECT COUNT(*) FROM IDENTIFICARE WHERE IDID = ?"_s, {idid}).toLongLong() == 1) {
            keys.append({idid, int(rng.range(RegisterGenerator::FirstYear, RegisterGenerator::LastYear))});
        }
    }
    return keys;
}

// The first row of the chapter a clerk types into.
int firstTypedRow(const chapters::Chapter& chapter)
{
    for (int row = 0; row < chapter.rowCount(); ++row) {
        if (!chapter.rows.at(row).isComputed()) {
            return row;
        }
    }
    // Falls back to row 0 when every row is computed or the chapter has no rows.
    return 0;
}

void printFailure(const char* line, const QString& error)
{
    std::printf("%s: failed; %s\n", line, qPrintable(error));
    std::fflush(stdout);
}

bool entryOurs(dbase::Database& ours, const QList<RecordKey>& keys, const QString& scratch,
               QList<double>* times, QString* error)
{
    const chapters::Chapter& cap4a = chapters::chapter(chapters::ChapterId::Cap4a);
    const int row = firstTypedRow(cap4a);
    const chapters::SaveContext context{{ours.folder(), scratch}, u"bench"_s};
    for (int i = 0; i < keys.size(); ++i) {
        // The page is loaded before the timer starts, so only the typed entry and its save are
        // measured.
        chapters::ChapterPage page(cap4a, keys.at(i).idid, keys.at(i).year);
        if (!chapters::LoadChapterPage(ours, &page, error)) {
            return false;
        }
        QElapsedTimer timer;
        timer.start();
        // The typed value cycles through 1 to 40: i = 0 types 1, i = 39 types 40 and i = 40 types
        // 1 again.
        const chapters::EntryOutcome outcome = chapters::TypeEntry(ours, context, &page, HectareColumn, row,
                                                                   QString::number(1 + i % 40), false, 2014);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // A call that reports success but no edit also ends the measure, with its own message.
        if (!outcome.ok || !outcome.edited) {
            *error = outcome.ok ? u"the entry was not taken"_s : outcome.error;
            return false;
        }
        // The first entry is dropped as warm-up, so 101 keys leave 100 times.
        if (i > 0) {
            *times << ms;
        }
    }
    return true;
}

bool entryAnchor(NativeDatabase& anchor, const QList<RecordKey>& keys, QList<double>* times, QString* error)
{
    NativeStatement header =
        anchor.query(u"SELECT IDVOL, POZ, NUME1, NUME3, NUME4 FROM IDENTIFICARE WHERE IDID = ?"_s);
    NativeStatement volume = anchor.query(u"SELECT LOCALIT, TIPRA, VOLUM FROM VOLUME WHERE IDVOL = ?"_s);
    NativeStatement log =
        anchor.query(u"INSERT INTO LOG (IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR) VALUES (?, ?, ?, ?, ?)"_s);
    NativeStatement update = anchor.query(sql::chapterSave());
    // All four statements are prepared before any timing; a failed prepare reports the statement's
    // error, or the database's when the statement has none.
    for (NativeStatement* statement : {&header, &volume, &log, &update}) {
        if (!statement->isValid()) {
            *error = statement->lastError().isEmpty() ? anchor.lastError() : statement->lastError();
            return false;
        }
    }
    constexpr int Fields = 166;
    for (int i = 0; i < keys.size(); ++i) {
        QElapsedTimer timer;
        // Here the timer covers the whole entry, the header and volume reads included.
        timer.start();
        header.bind(0, keys.at(i).idid);
        // A household without an identification row ends the measure with a message naming its
        // IDID.
        if (!header.exec() || !header.next()) {
            *error =
                header.lastError().isEmpty() ? u"no household %1"_s.arg(keys.at(i).idid) : header.lastError();
            return false;
        }
        volume.bind(0, header.value(0));
        if (!volume.exec()) {
            *error = volume.lastError();
            return false;
        }
        // A missing volume row leaves the place empty rather than failing.
        const QString place = volume.next() ? volume.value(0).toString() : QString();
        if (!anchor.transaction()) {
            *error = anchor.lastError();
            return false;
        }
        const QDateTime now = QDateTime::currentDateTime();
        // IDLOG values start at 900000000 and grow by one per entry, so entry 5 writes 900000005.
        const QVariantList line{qint64(900000000 + i), now.date(), now.time().toString(u"HH:mm:ss"_s),
                                QString(u"Modificare "_s + place + u" CAP.4a, randul 1"_s), u"bench"_s};
        for (int n = 0; n < line.size(); ++n) {
            log.bind(n, line.at(n));
        }
        for (int n = 0; n < Fields; ++n) {
            // Only the first S field carries a value, (1 + i % 40) * 10000, so i = 5 binds 60000;
            // every other S field is set to 0.
            update.bind(n, n == 0 ? (1 + i % 40) * 10000 : 0);
        }
        update.bind(Fields, keys.at(i).idid);
        update.bind(Fields + 1, keys.at(i).year);
        // The history line and the update commit together. On any failure the first nonempty error
        // among log, update and database is kept, and the transaction is rolled back.
        if (!log.exec() || !update.exec() || !anchor.commit()) {
            *error = !log.lastError().isEmpty()      ? log.lastError()
                     : !update.lastError().isEmpty() ? update.lastError()
                                                     : anchor.lastError();
            anchor.exec(u"ROLLBACK"_s);
            return false;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i > 0) {
            *times << ms;
        }
    }
    return true;
}

void pageFill(dbase::Database& ours, const QList<RecordKey>& keys)
{
    const chapters::Chapter& cap4a = chapters::chapter(chapters::ChapterId::Cap4a);
    // The grid is sized and shown, and pending events are run, before the loop, so the first show
    // and layout fall outside the timed iterations.
    chapters::ui::ChapterGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QCoreApplication::processEvents();
    QList<double> times;
    for (int i = 0; i < keys.size(); ++i) {
        QElapsedTimer timer;
        timer.start();
        // The timer spans building the page, loading it, handing it to the grid and a synchronous
        // repaint of the viewport.
        auto page = std::make_shared<chapters::ChapterPage>(cap4a, keys.at(i).idid, keys.at(i).year);
        QString error;
        if (!chapters::LoadChapterPage(ours, page.get(), &error)) {
            printFailure("B12 page-fill", error);
            // A failed load prints the failure and skips the result line.
            return;
        }
        grid.setPage(page);
        grid.viewport()->repaint();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (i > 0) {
            times << ms;
        }
    }
    // With one key or none the list is empty, and the median printed is 0.00.
    std::printf("B12 page-fill (Cap.4a, %d rows): ours %.2f ms\n", cap4a.rowCount(), median(times));
    std::fflush(stdout);
}

} // namespace

void runChapterMeasures(dbase::Database& ours, NativeDatabase& anchor, const RegisterGenerator& generator,
                        quint64 seed, const QString& scratch)
{
    QDir().mkpath(scratch);
    const QList<RecordKey> entryKeys = pickKeys(ours, generator, seed, ChapterEntryKey, Entries + 1);
    QList<double> oursTimes;
    QList<double> anchorTimes;
    QString error;
    // Two keys are the minimum, because the first run of each loop is discarded.
    if (entryKeys.size() < 2) {
        printFailure("B11 chapter-entry", u"no household left"_s);
    } else if (!entryOurs(ours, entryKeys, scratch, &oursTimes, &error)) {
        printFailure("B11 chapter-entry", u"ours: "_s + error);
    } else if (!entryAnchor(anchor, entryKeys, &anchorTimes, &error)) {
        printFailure("B11 chapter-entry", u"anchor: "_s + error);
    } else {
        const double oursMs = median(oursTimes);
        const double anchorMs = median(anchorTimes);
        std::printf("B11 chapter-entry: ours %.2f ms, anchor %.2f ms, ratio %.2f\n", oursMs, anchorMs,
                    anchorMs > 0 ? oursMs / anchorMs : 0.0);
        std::fflush(stdout);
    }
    // B12 runs whatever became of B11, with keys of its own.
    pageFill(ours, pickKeys(ours, generator, seed, PageFillKey, Fills + 1));
    QDir(scratch).removeRecursively();
}

} // namespace bench
