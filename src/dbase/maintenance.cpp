/*
 * Checks and packs every .dbf table in a folder. checkFolder first rolls back any command a crash
 * cut short, then for each table takes the shared commit lock and opens it. It reads the records
 * in chunks of about 1 MiB, counts deleted records and decodes every memo field of live ones. The
 * problems it finds go into one TableReport per file. packFolder also recovers first, then packs
 * the tables in name order and stops at the first failure.
 */
#include "dbase/maintenance.h"

#include "dbase/commit_lock.h"
#include "dbase/dbf_table.h"
#include "dbase/field_value.h"
#include "dbase/journal.h"
#include "dbase/table_files.h"

#include <QDir>
#include <QFileInfo>

namespace dbase {

namespace {

// Memo problems listed for one table; the rest are only counted.
constexpr int MemoProblemsShown = 10;
// How long one table waits for the shared commit lock before it is reported as busy and the check
// moves on to the next table.
constexpr int CheckLockWaitMs = 15000;

// Returns full paths of the files ending in .dbf (any case), sorted by name without regard to
// case. Memo files and every other file are left out.
QStringList tableFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        if (entry.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) {
            files << dir.filePath(entry);
        }
    }
    return files;
}

// Reads every memo the live records point to. A memo file that could not
// be opened is already among the table's damage.
void checkMemos(DbfTable& table, const QByteArray& chunk, quint32 first, quint32 count, int* found,
                QStringList* problems)
{
    const MemoFile* memo = table.memo();
    if (!memo || !memo->problem().isEmpty()) {
        return;
    }
    FieldValue value;
    QString error;
    for (quint32 k = 0; k < count; ++k) {
        const char* record = chunk.constData() + qint64(k) * table.recordLength();
        if (DbfTable::isDeleted(record)) {
            continue;
        }
        for (const Field& field : table.fields()) {
            if ((field.type == 'M' || field.type == 'G' || field.type == 'P') &&
                !decodeField(field, record, table.codePage(), memo, &value, &error)) {
                // found counts every unreadable memo of the table across all chunks. Only the
                // first MemoProblemsShown are listed, and checkFolder adds one line for the rest.
                if (++*found <= MemoProblemsShown) {
                    // Record numbers start at 1: first is the number of the chunk's first record.
                    problems->append(QStringLiteral("inregistrarea %1, %2").arg(first + k).arg(error));
                }
            }
        }
    }
}

} // namespace

QList<TableReport> checkFolder(const QString& folder, QStringList* notes)
{
    QList<TableReport> reports;
    QString error;
    // A failed recovery is only noted. The tables are still opened and checked.
    if (!recoverFolder(folder, notes, &error) && notes) {
        notes->append(error);
    }
    CommitLock lock(folder);
    for (const QString& path : tableFiles(folder)) {
        TableReport report;
        report.file = QFileInfo(path).fileName();
        // Each table is read whole between two commits.
        lock.unlock();
        if (!lock.lockShared(CheckLockWaitMs)) {
            report.problems << QStringLiteral(
                                   "%1: datele sunt scrise acum de alt utilizator; incercati din nou")
                                   .arg(report.file);
            reports << report;
            continue;
        }
        DbfTable table;
        if (!table.open(path, &error)) {
            report.problems << error;
            reports << report;
            continue;
        }
        report.opened = true;
        report.records = table.recordCount();
        report.problems = table.damage();
        QByteArray chunk;
        int memoProblems = 0;
        // Records per chunk for about 1 MiB: a 300-byte record gives 3495 records. A record longer
        // than 1 MiB still gives 1.
        const quint32 perChunk = quint32(std::max(1, (1 << 20) / table.recordLength()));
        for (quint32 first = 1; first <= report.records; first += perChunk) {
            const quint32 n = table.readRecords(first, perChunk, &chunk, &error);
            // A chunk that yields no records ends this table's scan, and later chunks are not
            // tried.
            if (n == 0) {
                report.problems << error;
                break;
            }
            for (quint32 k = 0; k < n; ++k) {
                report.deleted +=
                    DbfTable::isDeleted(chunk.constData() + qint64(k) * table.recordLength()) ? 1 : 0;
            }
            checkMemos(table, chunk, first, n, &memoProblems, &report.problems);
        }
        if (memoProblems > MemoProblemsShown) {
            report.problems
                << QStringLiteral("inca %1 memo-uri nu se pot citi").arg(memoProblems - MemoProblemsShown);
        }
        reports << report;
    }
    return reports;
}

bool packFolder(const QString& folder, QStringList* packed, QString* error)
{
    QStringList notes;
    // Unlike checkFolder, a failed recovery stops everything here, and no table is packed.
    if (!recoverFolder(folder, &notes, error)) {
        return false;
    }
    for (const QString& path : tableFiles(folder)) {
        if (!packTableFile(path, error)) {
            return false;
        }
        if (packed) {
            packed->append(QFileInfo(path).fileName());
        }
    }
    return true;
}

} // namespace dbase
