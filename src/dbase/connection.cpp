/*
 * Serves the dBase tables of one or more folders to an in-memory SQLite engine, with each file
 * exposed as a virtual table of the "dbf" module. Each schema maps a key to a folder and to its
 * files, keyed by upper-case name. Reads hold every known folder's commit lock shared. That hold
 * is released when the last busy statement ends (statementEnded) or the last holdReading is
 * released. A write goes through tableBegin, which locks each table and sets the Open phase. Then
 * transactionSync writes and publishes journals, locks the folders exclusively and applies and
 * flushes the tables. Last, transactionCommit removes the journals, or transactionRollback
 * restores the tables from them. Both finish through finishTables, back to Idle.
 */
#include "dbase/connection.h"

#include "dbase/collation.h"
#include "dbase/commit_lock.h"
#include "dbase/journal.h"
#include "dbase/sql_module.h"
#include "dbase/table_files.h"
#include "platform/file_ops.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

namespace dbase {

namespace {

// Embedded double quotes are doubled. For example, a"b becomes "a""b".
QString quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// Embedded apostrophes are doubled. For example, it's becomes 'it''s', so folder paths with
// apostrophes survive as SQL literals.
QString quoteLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QLatin1String("''"));
    return u'\'' + quoted + u'\'';
}

// Always returns false, so callers can write "return fail(...)".
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Never negative: an expired deadline passes 0 to the lock calls.
int remaining(const QDeadlineTimer& deadline)
{
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

Connection::Connection() = default;

Connection::~Connection()
{
    if (m_db) {
        // A commit left Open or Synced is rolled back first. This restores its tables and releases
        // its locks while the engine is still there.
        if (m_phase != Phase::Idle) {
            transactionRollback();
        }
        // Statements finalized after this are no longer reported here.
        sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        // The _v2 close lets statements still unfinalized keep the engine alive until they are
        // finalized.
        sqlite3_close_v2(m_db);
    }
}

QString Connection::schemaKey(const QString& schema) const
{
    // An empty name means "main", and names are lower-cased. For example, "Arhiva" and "ARHIVA"
    // are the same schema.
    return schema.isEmpty() ? QStringLiteral("main") : schema.toLower();
}

bool Connection::execSql(const QString& sql, QString* error)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message sqlite3_exec returned is preferred over the connection's last error, and it
        // is freed either way.
        const QString text = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        return fail(error, text);
    }
    return true;
}

bool Connection::open(const QString& folder, QString* error)
{
    // A connection belongs to one thread: SQLite need not lock it at every
    // call, which a long list pays for at each value it reads.
    if (sqlite3_open_v2(":memory:", &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        return fail(error, QStringLiteral("motorul SQL nu porneste"));
    }
    sqlite3_extended_result_codes(m_db, 1);
    // Told when each statement ends, run to its end or stopped: the folders
    // read are let go with the last one.
    sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, &Connection::statementEnded, this);
    // The module gets this connection, so its tables can call back into the locking and
    // transaction methods.
    if (!registerDbfModule(m_db, this) || !registerTextFunctions(m_db) || !registerCollations(m_db)) {
        return fail(
            error,
            QStringLiteral("motorul SQL nu porneste: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    // Work tables of one command live in memory.
    execSql(QStringLiteral("PRAGMA temp_store=MEMORY"), nullptr);
    if (!QFileInfo(folder).isDir()) {
        return fail(error, QStringLiteral("%1: dosarul nu exista").arg(QDir::toNativeSeparators(folder)));
    }
    // Stored as an absolute path, because folders are later compared with absolutePath() of table
    // paths (transactionSync, addProblems) and are the keys of the commit locks.
    m_schemas[QStringLiteral("main")].folder = QFileInfo(folder).absoluteFilePath();
    scanFolder(QStringLiteral("main"));
    return true;
}

bool Connection::attach(const QString& schema, const QString& folder, QString* error)
{
    const QString key = schemaKey(schema);
    // The check uses the lower-cased key, so names differing only in case collide.
    if (m_schemas.contains(key)) {
        return fail(error, QStringLiteral("numele %1 este deja folosit").arg(schema));
    }
    if (!QFileInfo(folder).isDir()) {
        return fail(error, QStringLiteral("%1: dosarul nu exista").arg(QDir::toNativeSeparators(folder)));
    }
    if (!checkNoTransaction(error) ||
        !execSql(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(quoteIdentifier(key)), error)) {
        return false;
    }
    m_schemas[key].folder = QFileInfo(folder).absoluteFilePath();
    scanFolder(key);
    return true;
}

bool Connection::detach(const QString& schema, QString* error)
{
    const QString key = schemaKey(schema);
    if (key == QLatin1String("main") || !m_schemas.contains(key)) {
        return fail(error, QStringLiteral("%1 nu este atasat").arg(schema));
    }
    if (!checkNoTransaction(error)) {
        return false;
    }
    const QString folder = m_schemas.take(key).folder;
    // Two schemas can name one folder: its commit lock goes only with the last of them.
    if (std::none_of(m_schemas.begin(), m_schemas.end(),
                     [&](const SchemaInfo& info) { return info.folder == folder; })) {
        m_commitLocks.erase(folder);
    }
    return execSql(QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(key)), error);
}

void Connection::scanFolder(const QString& schema)
{
    SchemaInfo& info = m_schemas[schema];
    // Creating the lock here puts the folder in every later lockForReading.
    commitLock(info.folder);
    QStringList notes;
    QString problem;
    if (!recoverFolder(info.folder, &notes, &problem, m_lockTimeoutMs)) {
        // Kept for later: the tables it names are not written until then.
        notes << problem;
    }
    // Replaces the problems of any earlier scan with those of this one.
    info.problems = notes;
    const QDir dir(info.folder);
    // Sorted by name regardless of case, so when two files differ only in case, the same one is
    // always kept.
    const QStringList files = dir.entryList({QStringLiteral("*.dbf"), QStringLiteral("*.DBF")},
                                            QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    QMap<QString, QString> found;
    for (const QString& file : files) {
        if (!file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)) {
            continue;
        }
        // completeBaseName keeps inner dots. For example, "a.b.dbf" gives table "a.b", keyed
        // "A.B".
        const QString name = QFileInfo(file).completeBaseName();
        const QString upper = name.toUpper();
        if (found.contains(upper)) {
            info.problems << QStringLiteral("%1: mai exista un fisier pentru tabelul %2; este folosit %3")
                                 .arg(file, name, QFileInfo(found.value(upper)).fileName());
            continue;
        }
        found.insert(upper, dir.filePath(file));
    }
    // Tables whose file went away.
    for (auto it = info.files.begin(); it != info.files.end();) {
        if (!found.contains(it.key())) {
            QString ignored;
            dropVirtualTable(schema, it.key(), &ignored);
            it = info.files.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = found.begin(); it != found.end(); ++it) {
        // A known table is recreated only when its layout changed. A file that fails to open as a
        // virtual table stays out of files and is reported instead.
        if (info.files.contains(it.key())) {
            if (!layoutChanged(it.value())) {
                continue;
            }
            // Restructured by another connection: show the new columns.
            QString ignored;
            dropVirtualTable(schema, it.key(), &ignored);
            info.files.remove(it.key());
        }
        QString problem;
        if (createVirtualTable(schema, it.key(), it.value(), &problem)) {
            info.files.insert(it.key(), it.value());
        } else {
            info.problems << problem;
        }
    }
}

bool Connection::layoutChanged(const QString& path) const
{
    // Only a table some statement has open can be compared. A path with no open table reports no
    // change and is left as it is.
    for (auto it = m_openTables.begin(); it != m_openTables.end(); ++it) {
        if (it.key()->path() != path) {
            continue;
        }
        DbfTable current;
        QString ignored;
        // A file that no longer opens counts as changed, so its table is recreated.
        if (!current.open(path, &ignored)) {
            return true;
        }
        const QList<Field>& a = current.fields();
        const QList<Field>& b = it.key()->fields();
        // For example, a column added elsewhere makes the counts differ and returns true. A
        // renamed or resized column is caught by the descriptor comparison below.
        if (a.size() != b.size()) {
            return true;
        }
        for (int i = 0; i < a.size(); ++i) {
            if (a[i].descriptor() != b[i].descriptor()) {
                return true;
            }
        }
        return false;
    }
    return false;
}

bool Connection::refresh(QString* error)
{
    if (!checkNoTransaction(error)) {
        return false;
    }
    for (const QString& schema : m_schemas.keys()) {
        scanFolder(schema);
    }
    return true;
}

bool Connection::createVirtualTable(const QString& schema, const QString& name, const QString& path,
                                    QString* error)
{
    // The file's path reaches the module as the single argument of USING dbf(...).
    return execSql(QStringLiteral("CREATE VIRTUAL TABLE %1.%2 USING dbf(%3)")
                       .arg(quoteIdentifier(schema), quoteIdentifier(name), quoteLiteral(path)),
                   error);
}

bool Connection::dropVirtualTable(const QString& schema, const QString& name, QString* error)
{
    // IF EXISTS makes dropping an already missing table succeed.
    return execSql(
        QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(quoteIdentifier(schema), quoteIdentifier(name)),
        error);
}

QString Connection::folder(const QString& schema) const
{
    // An unknown schema gives an empty folder.
    return m_schemas.value(schemaKey(schema)).folder;
}

QStringList Connection::tableNames(const QString& schema) const
{
    QStringList names;
    const SchemaInfo info = m_schemas.value(schemaKey(schema));
    for (const QString& path : info.files) {
        names << QFileInfo(path).completeBaseName();
    }
    return names;
}

QString Connection::tableFile(const QString& name, const QString& schema) const
{
    // The lookup is upper-cased, so the case of the name does not matter. An unknown table gives
    // an empty path.
    return m_schemas.value(schemaKey(schema)).files.value(name.toUpper());
}

QStringList Connection::problems() const
{
    QStringList all;
    for (const SchemaInfo& info : m_schemas) {
        all << info.problems;
    }
    // Damage is reported by each open table and prefixed with its file name.
    for (auto it = m_openTables.begin(); it != m_openTables.end(); ++it) {
        for (const QString& damage : it.key()->damage()) {
            all << QStringLiteral("%1: %2").arg(QFileInfo(it.key()->path()).fileName(), damage);
        }
    }
    return all;
}

bool Connection::checkNoTransaction(QString* error) const
{
    // Both a commit in progress (any phase but Idle) and an explicit BEGIN block maintenance.
    if (m_phase != Phase::Idle || m_explicit) {
        return fail(error, QStringLiteral("operatia nu se poate face in timpul unei tranzactii"));
    }
    return true;
}

bool Connection::createTable(const QString& schema, const QString& name, const FieldList& fields,
                             QString* error)
{
    const QString key = schemaKey(schema);
    if (!m_schemas.contains(key)) {
        return fail(error, QStringLiteral("%1 nu este atasat").arg(schema));
    }
    if (!checkNoTransaction(error)) {
        return false;
    }
    SchemaInfo& info = m_schemas[key];
    if (info.files.contains(name.toUpper())) {
        return fail(error, QStringLiteral("tabelul %1 exista deja").arg(name));
    }
    // ".dbf" is appended unless the name already ends with it in any case.
    const QString path = QDir(info.folder)
                             .filePath(name.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive)
                                           ? name
                                           : name + QStringLiteral(".dbf"));
    const QString tableName = QFileInfo(path).completeBaseName();
    if (!createTableFile(path, fields, error)) {
        return false;
    }
    if (!createVirtualTable(key, tableName.toUpper(), path, error)) {
        return false;
    }
    info.files.insert(tableName.toUpper(), path);
    return true;
}

QString Connection::fileForMaintenance(const QString& schema, const QString& name, QString* error) const
{
    const QString path = tableFile(name, schema);
    // An empty path is the failure signal, whether the table is unknown or a transaction is open;
    // error is set in both cases.
    if (path.isEmpty()) {
        fail(error, QStringLiteral("tabelul %1 nu exista").arg(name));
        return {};
    }
    return checkNoTransaction(error) ? path : QString();
}

bool Connection::dropTable(const QString& schema, const QString& name, QString* error)
{
    const QString key = schemaKey(schema);
    const QString path = fileForMaintenance(schema, name, error);
    // The virtual table and its entry go before the file. If the removal fails, the file stays on
    // disk and a later scanFolder would find it again.
    if (path.isEmpty() || !dropVirtualTable(key, name.toUpper(), error)) {
        return false;
    }
    m_schemas[key].files.remove(name.toUpper());
    if (!QFile::remove(path)) {
        return fail(error,
                    QStringLiteral("%1: fisierul nu poate fi sters").arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

bool Connection::packTable(const QString& schema, const QString& name, QString* error)
{
    const QString path = fileForMaintenance(schema, name, error);
    if (path.isEmpty()) {
        return false;
    }
    // Other connections see the new file by its new identity; this one
    // reopens it on the next statement.
    return packTableFile(path, error);
}

bool Connection::restructureTable(const QString& schema, const QString& name, const FieldList& fields,
                                  const QHash<QString, QString>& renames, QString* error)
{
    const QString key = schemaKey(schema);
    const QString path = fileForMaintenance(schema, name, error);
    // Dropped first so the module no longer uses the file while it is rewritten.
    if (path.isEmpty() || !dropVirtualTable(key, name.toUpper(), error)) {
        return false;
    }
    const bool changed = restructureTableFile(path, fields, renames, error);
    QString reopenError;
    // Recreated whether or not the restructure succeeded, so the table stays usable with whatever
    // layout the file now has.
    if (!createVirtualTable(key, name.toUpper(), path, &reopenError)) {
        m_schemas[key].files.remove(name.toUpper());
        // When the restructure itself failed, its own message is kept rather than the reopening's.
        return fail(error, changed ? reopenError : *error);
    }
    return changed;
}

bool Connection::begin(QString* error)
{
    if (m_explicit) {
        return fail(error, QStringLiteral("o tranzactie este deja deschisa"));
    }
    if (!execSql(QStringLiteral("BEGIN"), error)) {
        return false;
    }
    m_explicit = true;
    m_aborted = false;
    return true;
}

bool Connection::commit(QString* error)
{
    if (!m_explicit) {
        return fail(error, QStringLiteral("nu este deschisa nicio tranzactie"));
    }
    // abortTransaction already rolled back, so the transaction just ends and reports failure
    // without running COMMIT.
    if (m_aborted) {
        m_explicit = false;
        m_aborted = false;
        return fail(error, QStringLiteral("tranzactia a fost anulata din cauza unei erori anterioare"));
    }
    if (!execSql(QStringLiteral("COMMIT"), error)) {
        // SQLite has rolled the tables back through the module.
        if (sqlite3_get_autocommit(m_db) == 0) {
            execSql(QStringLiteral("ROLLBACK"), nullptr);
        }
        m_explicit = false;
        return false;
    }
    m_explicit = false;
    return true;
}

bool Connection::rollback(QString* error)
{
    if (!m_explicit) {
        return fail(error, QStringLiteral("nu este deschisa nicio tranzactie"));
    }
    m_explicit = false;
    m_aborted = false;
    // After abortTransaction, the SQL transaction is already gone, and a second ROLLBACK would
    // fail.
    if (sqlite3_get_autocommit(m_db) == 0) {
        return execSql(QStringLiteral("ROLLBACK"), error);
    }
    return true;
}

bool Connection::inTransaction() const
{
    // Only an explicit BEGIN counts; a statement's own write phase does not.
    return m_explicit;
}

void Connection::abortTransaction()
{
    // Runs once per transaction. Later statements still run, but commit() will refuse.
    if (!m_explicit || m_aborted) {
        return;
    }
    m_aborted = true;
    if (sqlite3_get_autocommit(m_db) == 0) {
        execSql(QStringLiteral("ROLLBACK"), nullptr);
    }
}

void Connection::registerTable(const QString& schema, DbfTable* table)
{
    m_openTables.insert(table, schema);
}

void Connection::unregisterTable(DbfTable* table)
{
    m_openTables.remove(table);
    // Also dropped from the commit's tables, so finishTables never calls a table that has gone
    // away.
    std::erase(m_txTables, table);
}

int Connection::statementEnded(unsigned, void* connection, void* statement, void*)
{
    auto* self = static_cast<Connection*>(connection);
    // A holdReading still outstanding keeps the folders locked after every statement ends.
    if (!self->m_readLocked || self->m_readHolds > 0) {
        return 0;
    }
    for (sqlite3_stmt* other = sqlite3_next_stmt(self->m_db, nullptr); other;
         other = sqlite3_next_stmt(self->m_db, other)) {
        // The statement that is ending is skipped: it may still report itself busy here.
        if (other != statement && sqlite3_stmt_busy(other)) {
            return 0;
        }
    }
    self->unlockReading();
    return 0;
}

CommitLock& Connection::commitLock(const QString& folder)
{
    std::unique_ptr<CommitLock>& lock = m_commitLocks[folder];
    if (!lock) {
        lock = std::make_unique<CommitLock>(folder);
    }
    return *lock;
}

bool Connection::lockForReading(QString* error)
{
    // In the Synced phase this connection holds its commit's folders exclusively, and nothing more
    // is taken.
    if (m_readLocked || m_phase == Phase::Synced) {
        return true;
    }
    const QDeadlineTimer deadline(m_lockTimeoutMs);
    for (;;) {
        // Every connection takes the folders in the same order: by path.
        QString interrupted;
        for (auto& [folder, lock] : m_commitLocks) {
            if (!lock->lockShared(remaining(deadline))) {
                // A folder that times out releases the shared locks already taken, so no partial
                // hold remains.
                unlockReading();
                return fail(error,
                            QStringLiteral("%1: datele sunt scrise acum de alt utilizator; incercati din nou")
                                .arg(QDir::toNativeSeparators(folder)));
            }
            // Only the first interrupted folder is recovered per pass. Any other is found on the
            // next pass.
            if (interrupted.isEmpty() && lock->interruptedCommit()) {
                interrupted = folder;
            }
        }
        if (interrupted.isEmpty()) {
            m_readLocked = true;
            return true;
        }
        // A writer died between its tables: they are put back before
        // anyone reads them, by us or by whoever got there first.
        unlockReading();
        QStringList notes;
        QString problem;
        recoverFolder(interrupted, &notes, &problem, remaining(deadline));
        addProblems(interrupted, notes);
        if (deadline.hasExpired()) {
            return fail(error, !problem.isEmpty()
                                   ? problem
                                   : QStringLiteral("%1: o comanda intrerupta a altui utilizator nu a fost "
                                                    "anulata inca; incercati din nou")
                                         .arg(QDir::toNativeSeparators(interrupted)));
        }
        // When no notes come back, another process is probably recovering; the loop waits briefly
        // before retrying.
        if (notes.isEmpty()) {
            QThread::msleep(5);
        }
    }
}

bool Connection::holdReading(QString* error)
{
    // Inside a transaction the statements already see one state: the
    // tables it writes are its own.
    if (m_phase == Phase::Idle && !lockForReading(error)) {
        return false;
    }
    ++m_readHolds;
    return true;
}

void Connection::releaseReading()
{
    // The lock is released only by the last of nested holds. If a statement is still busy,
    // statementEnded releases it later.
    if (m_readHolds == 0 || --m_readHolds > 0 || !m_readLocked) {
        return;
    }
    for (sqlite3_stmt* other = sqlite3_next_stmt(m_db, nullptr); other;
         other = sqlite3_next_stmt(m_db, other)) {
        if (sqlite3_stmt_busy(other)) {
            return;
        }
    }
    unlockReading();
}

void Connection::unlockReading()
{
    for (auto& [folder, lock] : m_commitLocks) {
        // Only shared holds are released: the exclusive locks of a commit stay until finishTables.
        if (lock->state() == CommitLock::State::Shared) {
            lock->unlock();
        }
    }
    m_readLocked = false;
}

void Connection::unmarkApplying()
{
    for (auto& p : m_pending) {
        // CommitLock drops the name only while held exclusively, so this works only before
        // releaseCommitLocks.
        commitLock(p->folder).unmarkApplying(QFileInfo(p->journalPath).fileName());
    }
}

void Connection::releaseCommitLocks()
{
    for (auto& [folder, lock] : m_commitLocks) {
        if (lock->state() == CommitLock::State::Exclusive) {
            lock->unlock();
        }
    }
}

void Connection::addProblems(const QString& folder, const QStringList& notes)
{
    // Notes go to the first schema on that folder, matched by absolute path.
    for (SchemaInfo& info : m_schemas) {
        if (info.folder == folder) {
            info.problems << notes;
            return;
        }
    }
}

bool Connection::lockTableForWriting(DbfTable* table, QString* error)
{
    const QFileInfo file(table->path());
    const QString folder = file.absolutePath();
    const QDeadlineTimer deadline(m_lockTimeoutMs);
    QString problem;
    for (;;) {
        // The table's write lock is retaken on each pass, within what remains of one overall
        // deadline.
        if (!table->beginWrite(remaining(deadline), error)) {
            return false;
        }
        // Checked under the lock: a writer that died while we waited for
        // it left its journal, and nothing may be written over its changes.
        if (!journalNamesTable(folder, file.fileName())) {
            return true;
        }
        // Released without committing, so recovery can restore the table from the dead writer's
        // journal.
        table->endWrite(false);
        QStringList notes;
        recoverFolder(folder, &notes, &problem, remaining(deadline));
        addProblems(folder, notes);
        if (deadline.hasExpired()) {
            return fail(error,
                        !problem.isEmpty()
                            ? problem
                            : table->error(QStringLiteral("o comanda intrerupta a altui utilizator nu a "
                                                          "fost anulata inca; incercati din nou")));
        }
        if (notes.isEmpty()) {
            // Another process is putting the table back.
            QThread::msleep(10);
        }
    }
}

bool Connection::tableBegin(DbfTable* table, QString* error)
{
    if (!table->inWrite()) {
        // Never wait for a table while holding the folders for reading: its
        // writer may be waiting for them to commit.
        unlockReading();
        if (!lockTableForWriting(table, error)) {
            return false;
        }
    }
    // A table begun by several statements is kept only once.
    if (std::find(m_txTables.begin(), m_txTables.end(), table) == m_txTables.end()) {
        m_txTables.push_back(table);
    }
    m_phase = Phase::Open;
    return true;
}

bool Connection::step(CommitStep step, int index, QString* error)
{
    // A hook returning false stops the commit at that step. The message names the step and its
    // index.
    if (m_commitHook && !m_commitHook(step, index)) {
        return fail(error, QStringLiteral("scrierea a fost oprita la pasul %1.%2").arg(int(step)).arg(index));
    }
    return true;
}

bool Connection::transactionSync(QString* error)
{
    // Only tableBegin sets Open. A second call, or one with no writes, does nothing.
    if (m_phase != Phase::Open) {
        return true;
    }
    // Group the changed tables by folder: one journal per folder.
    m_pending.clear();
    // For example, changed tables A in folder X, B in Y and C in X give pending [X:{A,C}, Y:{B}].
    // The first changed table's folder, X here, is the primary.
    for (DbfTable* table : m_txTables) {
        if (!table->hasChanges()) {
            continue;
        }
        const QString folder = QFileInfo(table->path()).absolutePath();
        PendingFolder* target = nullptr;
        for (auto& p : m_pending) {
            if (p->folder == folder) {
                target = p.get();
            }
        }
        if (!target) {
            m_pending.push_back(std::make_unique<PendingFolder>());
            target = m_pending.back().get();
            target->folder = folder;
            target->journalPath = newJournalPath(folder);
        }
        TableJournal journal;
        if (!table->collectJournal(&journal, error)) {
            return false;
        }
        target->journals.append(journal);
        target->tables.push_back(table);
    }
    // Set before any journal is written, so a failure from here on is undone by
    // transactionRollback. Readers of this connection also stop locking.
    m_phase = Phase::Synced;
    if (m_pending.empty()) {
        return true;
    }
    // Journals first, each whole on disk before it has its name:
    // secondaries, then the primary that names them.
    QStringList secondaries;
    for (size_t i = 1; i < m_pending.size(); ++i) {
        secondaries << m_pending[i]->journalPath;
    }
    int journals = 0;
    // Visits the last pending folder first and index 0 last. In the example, Y's journal is
    // published before the primary X, which names it.
    for (size_t n = m_pending.size(); n-- > 0;) {
        PendingFolder& p = *m_pending[n];
        FolderJournal journal;
        journal.tables = p.journals;
        if (n == 0) {
            journal.secondaryPaths = secondaries;
        } else {
            journal.primaryPath = m_pending[0]->journalPath;
        }
        p.journal = std::make_unique<JournalFile>(p.journalPath);
        ++journals;
        if (!p.journal->write(journal, error) || !step(CommitStep::JournalWritten, journals, error) ||
            !p.journal->publish(error) || !step(CommitStep::JournalPublished, journals, error)) {
            return false;
        }
    }
    // Readers wait from the first table written until the journals are
    // gone; the folders are taken in the order every connection uses.
    unlockReading();
    QStringList folders;
    for (auto& p : m_pending) {
        folders << p->folder;
    }
    folders.sort();
    for (const QString& folder : std::as_const(folders)) {
        if (!commitLock(folder).lockExclusive(m_lockTimeoutMs, error)) {
            return false;
        }
    }
    // Should we die from here on, the next reader of a folder puts its
    // tables back before it reads them.
    for (auto& p : m_pending) {
        if (!commitLock(p->folder).markApplying(QFileInfo(p->journalPath).fileName(), error)) {
            return false;
        }
    }
    if (!step(CommitStep::FoldersLocked, 0, error)) {
        return false;
    }
    // Then the tables, and everything flushed before the commit point.
    int written = 0;
    // One date for every table of the commit.
    const QDate today = QDate::currentDate();
    for (auto& p : m_pending) {
        // Set before the first table of the folder is written, so a rollback restores even a
        // partly written folder.
        p->applied = true;
        for (DbfTable* table : p->tables) {
            if (!table->applyChanges(today, error) || !step(CommitStep::TableWritten, ++written, error)) {
                return false;
            }
            // The disk writes this table while the next ones are applied.
            platform::startWriteback(table->handle());
        }
    }
    for (auto& p : m_pending) {
        // One flush of the whole file system waits for the disk once, where
        // a flush of each table waits once per table: cheaper from two
        // tables on, which is every save with its history line.
        bool synced = true;
        if (p->tables.size() > 1) {
            // The handle of one table of the folder names the file system to flush.
            synced = platform::syncFileSystem(p->tables.front()->handle());
        } else {
            for (DbfTable* table : p->tables) {
                synced = platform::syncFile(table->handle()) && synced;
            }
        }
        if (!synced) {
            return fail(error, QStringLiteral("%1: datele nu pot fi scrise pe disc").arg(p->folder));
        }
    }
    return step(CommitStep::TablesFlushed, 0, error);
}

void Connection::finishTables(bool committed)
{
    // The exclusive locks go before the tables' write locks.
    releaseCommitLocks();
    for (DbfTable* table : m_txTables) {
        table->endWrite(committed);
    }
    m_txTables.clear();
    // Closes the journals: one still in place is left to recovery.
    m_pending.clear();
    m_phase = Phase::Idle;
}

void Connection::transactionCommit()
{
    if (m_phase == Phase::Idle) {
        return;
    }
    // Removing the primary journal is the commit point; the secondaries
    // follow. Each goes while its writer still holds it.
    for (size_t n = 0; n < m_pending.size(); ++n) {
        // A folder that failed before its journal was created has none to remove.
        if (m_pending[n]->journal) {
            m_pending[n]->journal->remove();
            if (n == 0) {
                // The hook is told, but its answer is ignored: the commit point has passed.
                step(CommitStep::JournalRemoved, 0, nullptr);
            }
        }
    }
    // Names are removed only after the journals are gone. A reader finding a name before that
    // still sees its journal and recovers.
    unmarkApplying();
    finishTables(true);
}

void Connection::transactionRollback()
{
    if (m_phase == Phase::Idle) {
        return;
    }
    // The folders are still locked for writing when tables were touched.
    bool restored = true;
    for (auto& p : m_pending) {
        // Folders whose tables were never touched need no restore; their journals are just removed
        // below.
        if (p->applied) {
            for (int i = 0; i < p->journals.size(); ++i) {
                QString ignored;
                // journals[i] and tables[i] were appended together in transactionSync, so the
                // indices match.
                restored =
                    restoreTable(p->tables[size_t(i)]->handle(), p->journals.at(i), &ignored) && restored;
            }
            // The restored bytes reach the disk before the journals that could redo them are
            // removed.
            restored = platform::syncFileSystem(p->tables.front()->handle()) && restored;
        }
    }
    // A journal whose tables could not be put back stays for recovery, and
    // so does its name for the readers.
    if (restored) {
        for (auto& p : m_pending) {
            if (p->journal) {
                p->journal->remove();
            }
        }
        unmarkApplying();
    }
    finishTables(false);
}

} // namespace dbase
