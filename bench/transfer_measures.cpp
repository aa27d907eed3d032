/*
 * Times two register transfers that change the data and prints one line for each. B18 runs the
 * program's year copy of every chapter from 2010 to 2011 on our engine, then runs the same
 * generated statements on the native anchor inside one transaction. B20 first builds a save
 * archive from the first households in a separate folder, then times unpacking it and merging it
 * back into the register. Each transfer is timed once, with no warm-up. A failure prints a line
 * and skips the rest of that measure.
 */
#include "transfer_measures.h"

#include "dbase/database.h"
#include "native_sqlite.h"
#include "store/schema.h"
#include "store/schema_setup.h"
#include "transfer/backup.h"
#include "transfer/merge_save.h"
#include "transfer/year_copy.h"

#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

namespace bench {

using namespace Qt::StringLiterals;

namespace {

constexpr int SaveHouseholds = 2000;

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Uses fixed years 2010 to 2011 and includes the code of every chapter that YearCopyChapters
// lists.
transfer::YearCopyChoice everyChapter()
{
    transfer::YearCopyChoice choice;
    choice.source = 2010;
    choice.target = 2011;
    for (const transfer::YearCopyChapter& c : transfer::YearCopyChapters()) {
        choice.chapters << c.code;
    }
    return choice;
}

// The copy's statements on the anchor, in one transaction; false with the
// error printed.
bool anchorCopy(NativeDatabase& anchor, const transfer::YearCopyChoice& choice)
{
    const auto columnsOf = [&anchor](const QString& table) {
        QStringList names;
        NativeStatement q = anchor.query(u"SELECT name FROM pragma_table_info(?)"_s);
        q.bind(0, store::findTable(table)->fileStem());
        if (q.exec()) {
            while (q.next()) {
                names << q.value(0).toString().toUpper();
            }
        }
        return names;
    };
    // The temporary selection table is recreated and filled before the transaction opens. If any
    // step fails, ok stays false and no statement runs.
    bool ok = anchor.exec(u"DROP TABLE IF EXISTS temp.YEARCOPY_SEL"_s) &&
              anchor.exec(u"CREATE TEMP TABLE YEARCOPY_SEL (IDID INTEGER PRIMARY KEY)"_s) &&
              anchor.exec(transfer::YearCopySelectionSql()) && anchor.transaction();
    for (const transfer::YearCopyChapter& chapter : transfer::YearCopyChapters()) {
        for (const transfer::YearCopyStatement& statement :
             transfer::YearCopyStatements(chapter, choice, columnsOf)) {
            // After the first failure the remaining statements are skipped, although the loops
            // still walk every chapter.
            if (!ok) {
                break;
            }
            NativeStatement q = anchor.query(statement.sql);
            for (int i = 0; i < statement.params.size(); ++i) {
                q.bind(i, statement.params.at(i));
            }
            ok = q.exec();
            if (!ok) {
                std::printf("B18 copy-year: anchor failed: %s\n", qPrintable(q.lastError()));
            }
        }
    }
    // Commits only when every statement ran; otherwise rolls back. The temporary table is dropped
    // in both cases.
    ok = ok && anchor.commit();
    if (!ok) {
        anchor.exec(u"ROLLBACK"_s);
    }
    anchor.exec(u"DROP TABLE IF EXISTS temp.YEARCOPY_SEL"_s);
    return ok;
}

void measureCopyYear(dbase::Database& ours, NativeDatabase& anchor, const QString& folder)
{
    const transfer::YearCopyChoice choice = everyChapter();
    QElapsedTimer timer;
    timer.start();
    const transfer::YearCopyResult result = transfer::CopyYear({ours, {folder, folder}, u"bench"_s}, choice);
    const double oursMs = elapsedMs(timer);
    if (!result.done()) {
        std::printf("B18 copy-year: failed; ours: %s\n", qPrintable(result.notice.text));
        std::fflush(stdout);
        return;
    }
    timer.restart();
    // anchorCopy has already printed its error.
    if (!anchorCopy(anchor, choice)) {
        std::fflush(stdout);
        return;
    }
    const double anchorMs = elapsedMs(timer);
    std::printf("B18 copy-year: %d households, every chapter 2010 -> 2011: ours %.2f ms, anchor %.2f ms, "
                "ratio %.2f\n",
                result.households, oursMs, anchorMs, oursMs / anchorMs);
    std::fflush(stdout);
}

// A save of the register's first households, each of its localities renamed
// so that every household is a new position of the register (one name for
// all of them would make volumes of several localities one, with their
// position numbers twice).
bool buildSave(dbase::Database& ours, const QString& scratch, QString* archive, QString* error)
{
    // The save folder is emptied and recreated, so nothing left from an earlier run is mixed into
    // the save.
    const QString saveFolder = QDir(scratch).filePath(u"save"_s);
    QDir(saveFolder).removeRecursively();
    QDir().mkpath(saveFolder);
    {
        // The inner block ends this Database's lifetime before the same folder is attached to
        // ours.
        dbase::Database save;
        QStringList damaged;
        if (!save.open(saveFolder) || !store::CreateDatabase(save, &damaged, error)) {
            *error = save.lastError();
            return false;
        }
    }
    if (!ours.attach(u"out"_s, saveFolder)) {
        *error = ours.lastError();
        return false;
    }
    // Selects the 2000 lowest IDID values of IDENTIFICARE, written once as a subquery and repeated
    // in every table's filter.
    const QString chosen = u"(SELECT IDID FROM IDENTIFICARE ORDER BY IDID LIMIT %1)"_s.arg(SaveHouseholds);
    bool ok = ours.transaction();
    const QStringList tables = store::tableNames().mid(0, 24);
    for (const QString& table : tables) {
        // VOLUME rows are chosen through the IDVOL of the chosen households in IDENTIFICARE; every
        // other table is filtered by IDID directly.
        const QString where =
            table == u"VOLUME" ? u"IDVOL IN (SELECT IDVOL FROM IDENTIFICARE WHERE IDID IN %1)"_s.arg(chosen)
                               : u"IDID IN %1"_s.arg(chosen);
        ok = ok && ours.exec(u"INSERT INTO out.%1 SELECT * FROM %1 WHERE %2"_s.arg(table, where));
    }
    // Every copied locality gets the prefix, so a locality X becomes 'Salvare X'. This keeps
    // distinct localities distinct from each other and from the register's own.
    ok = ok && ours.exec(u"UPDATE out.VOLUME SET LOCALIT = 'Salvare ' || LOCALIT"_s) && ours.commit();
    if (!ok) {
        *error = ours.lastError();
        ours.rollback();
    }
    // Detached on success and failure alike, before the archive is built.
    ours.detach(u"out"_s);
    if (!ok) {
        return false;
    }
    *archive = QDir(scratch).filePath(u"save.zvk"_s);
    return transfer::BuildArchive(saveFolder, QDir(scratch).filePath(u"tmp"_s), *archive, {}, error) ==
           transfer::BackupStatus::Done;
}

void measureMerge(dbase::Database& ours, const QString& folder, const QString& scratch)
{
    QString archive;
    QString error;
    if (!buildSave(ours, scratch, &archive, &error)) {
        std::printf("B20 merge: the save could not be made: %s\n", qPrintable(error));
        std::fflush(stdout);
        return;
    }
    QElapsedTimer timer;
    // One timer covers both steps, so the merge total includes the prepare time printed beside it.
    timer.start();
    transfer::PreparedSave save;
    const common::CommandResult prepared = transfer::PrepareSave(archive, scratch, &save);
    const double prepareMs = elapsedMs(timer);
    if (!prepared.done()) {
        std::printf("B20 merge: failed; ours: %s\n", qPrintable(prepared.notice.text));
        std::fflush(stdout);
        return;
    }
    // The merge question is answered in advance with AddPositions.
    const transfer::MergeResult result = transfer::MergeSave(
        {ours, {folder, folder}, u"bench"_s}, save, common::Answers{transfer::MergeQuestion::AddPositions});
    const double totalMs = elapsedMs(timer);
    if (!result.done()) {
        std::printf("B20 merge: failed; ours: %s\n", qPrintable(result.notice.text));
    } else {
        std::printf("B20 merge: %d households added: ours %.2f ms (unpacking and checking %.2f ms)\n",
                    result.added, totalMs, prepareMs);
    }
    std::fflush(stdout);
}

} // namespace

void runTransferMeasures(dbase::Database& ours, NativeDatabase& anchor, const QString& folder,
                         const QString& scratch)
{
    QDir().mkpath(scratch);
    measureCopyYear(ours, anchor, folder);
    measureMerge(ours, folder, scratch);
}

} // namespace bench
