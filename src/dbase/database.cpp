#include "dbase/database.h"

#include "dbase/bulk_records.h"
#include "dbase/connection.h"
#include "dbase/dbf_table.h"
#include "dbase/query.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <sqlite3.h>

namespace dbase {

namespace {

// Shared by the authorizer and the VACUUM check, so every refusal reads the same with only the
// refused action in the brackets.
QString refused(const QString& what)
{
    return QStringLiteral("comanda refuzata (%1): SQL lucreaza doar cu tabelele dosarului de date").arg(what);
}

// The first word of a statement, after blanks and comments.
QByteArray firstKeyword(const QByteArray& sql)
{
    qsizetype i = 0;
    const qsizetype n = sql.size();
    for (;;) {
        while (i < n && std::isspace(uchar(sql[i]))) {
            ++i;
        }
        // The i + 1 < n test keeps a lone '-' or '/' at the end from reading past the text.
        if (i + 1 < n && sql[i] == '-' && sql[i + 1] == '-') {
            while (i < n && sql[i] != '\n') {
                ++i;
            }
        } else if (i + 1 < n && sql[i] == '/' && sql[i + 1] == '*') {
            const qsizetype end = sql.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    // The word is letters, digits and underscores; a statement opening with any other character
    // gives an empty result, which matches no keyword.
    qsizetype j = i;
    while (j < n && (std::isalnum(uchar(sql[j])) || sql[j] == '_')) {
        ++j;
    }
    return sql.mid(i, j - i).toUpper();
}

} // namespace

// Raised while a caller's statement is prepared or run: SQLite prepares a
// statement again, authorizer and all, when the schema changed under it.
class Database::OutsideScope
{
public:
    // A counter rather than a flag, so scopes can nest and the guard drops only when the last one
    // ends; clearing the refusal keeps an earlier statement's text from being reported for this
    // one.
    explicit OutsideScope(Guard& guard) : m_guard(guard)
    {
        ++m_guard.outside;
        m_guard.refusal.clear();
    }
    ~OutsideScope() { --m_guard.outside; }
    OutsideScope(const OutsideScope&) = delete;
    OutsideScope& operator=(const OutsideScope&) = delete;

private:
    Guard& m_guard;
};

// A denial stores its text in guard->refusal; prepareStatement and stepStatement report that text
// instead of SQLite's own message. Any action not listed below is allowed.
int Database::authorize(void* data, int action, const char* a, const char* b, const char*, const char*)
{
    auto* guard = static_cast<Guard*>(data);
    if (guard->outside == 0) {
        // The engine's own statements: its virtual tables and attached folders.
        return SQLITE_OK;
    }
    // Compares without regard to case; a null name never matches.
    auto named = [](const char* name, std::initializer_list<const char*> names) {
        return name && std::any_of(names.begin(), names.end(),
                                   [name](const char* n) { return qstricmp(name, n) == 0; });
    };
    QString what;
    switch (action) {
    case SQLITE_ATTACH:
        what = QStringLiteral("ATTACH");
        break;
    case SQLITE_DETACH:
        what = QStringLiteral("DETACH");
        break;
    case SQLITE_CREATE_VTABLE:
        // A virtual table opens whatever path it is given.
        what = QStringLiteral("CREATE VIRTUAL TABLE ") + QString::fromUtf8(a);
        break;
    case SQLITE_DROP_VTABLE:
        // The folders' tables are dropped by the engine's own calls.
        what = QStringLiteral("DROP TABLE ") + QString::fromUtf8(a);
        break;
    case SQLITE_PRAGMA:
        // Work tables stay in memory: temp_store=FILE would spill them to disk.
        if (named(a, {"temp_store_directory", "data_store_directory", "writable_schema"}) ||
            (b && named(a, {"temp_store"}))) {
            what = QStringLiteral("PRAGMA ") + QString::fromUtf8(a).toLower();
        }
        break;
    case SQLITE_FUNCTION:
        // For SQLITE_FUNCTION the function's name arrives in b, not a.
        if (named(b, {"load_extension", "readfile", "writefile", "edit", "fts3_tokenizer"})) {
            what = QStringLiteral("functia ") + QString::fromUtf8(b).toLower();
        }
        break;
    default:
        break;
    }
    if (what.isEmpty()) {
        return SQLITE_OK;
    }
    guard->refusal = refused(what);
    return SQLITE_DENY;
}

Database::Database() = default;

Database::~Database() = default;

// The old connection is closed first, so after a failed open nothing is open. The authorizer is
// set only after Connection::open, so the connection's setup SQL runs without it.
bool Database::open(const QString& folder)
{
    close();
    auto connection = std::make_unique<Connection>();
    QString error;
    if (!connection->open(folder, &error)) {
        setError(error);
        return false;
    }
    m_connection = std::move(connection);
    sqlite3* db = m_connection->handle();
    // m_guard lives in this Database, which also owns the connection, so the pointer SQLite keeps
    // stays valid as long as the handle.
    sqlite3_set_authorizer(db, &Database::authorize, &m_guard);
    // No writes to the schema tables behind the authorizer's back.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    m_lastError.clear();
    return true;
}

void Database::close()
{
    m_connection.reset();
}

bool Database::isOpen() const
{
    return m_connection != nullptr;
}

QString Database::folder(const QString& schema) const
{
    return m_connection ? m_connection->folder(schema) : QString();
}

namespace {
const QString NotOpen = QStringLiteral("baza de date nu este deschisa");
}

// Used by the methods that need a connection: records the not-open message and returns the given
// value.
#define REQUIRE_OPEN(result)                                                                                 \
    if (!m_connection) {                                                                                     \
        setError(NotOpen);                                                                                   \
        return result;                                                                                       \
    }

bool Database::attach(const QString& schema, const QString& folder)
{
    REQUIRE_OPEN(false);
    QString error;
    // The comma expression records the error and yields false; it runs only when the call fails.
    return m_connection->attach(schema, folder, &error) || (setError(error), false);
}

bool Database::detach(const QString& schema)
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->detach(schema, &error) || (setError(error), false);
}

bool Database::refresh()
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->refresh(&error) || (setError(error), false);
}

QStringList Database::tableNames(const QString& schema) const
{
    return m_connection ? m_connection->tableNames(schema) : QStringList();
}

// An empty path means no such table, and also that no database is open.
bool Database::hasTable(const QString& name, const QString& schema) const
{
    return !tableFile(name, schema).isEmpty();
}

QString Database::tableFile(const QString& name, const QString& schema) const
{
    return m_connection ? m_connection->tableFile(name, schema) : QString();
}

// Opens the file anew on each call and leaves hidden fields out; a missing table and a file that
// fails to open both give an empty list without setting an error.
FieldList Database::fields(const QString& table, const QString& schema) const
{
    FieldList result;
    const QString path = tableFile(table, schema);
    if (path.isEmpty()) {
        return result;
    }
    DbfTable file;
    QString error;
    if (file.open(path, &error)) {
        for (const Field& f : file.fields()) {
            if (!f.hidden) {
                result << f.descriptor();
            }
        }
    }
    return result;
}

QStringList Database::problems() const
{
    return m_connection ? m_connection->problems() : QStringList();
}

bool Database::createTable(const QString& name, const FieldList& fields, const QString& schema)
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->createTable(schema, name, fields, &error) || (setError(error), false);
}

bool Database::dropTable(const QString& name, const QString& schema)
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->dropTable(schema, name, &error) || (setError(error), false);
}

bool Database::packTable(const QString& name, const QString& schema)
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->packTable(schema, name, &error) || (setError(error), false);
}

bool Database::restructureTable(const QString& name, const FieldList& fields,
                                const QHash<QString, QString>& renames, const QString& schema)
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->restructureTable(schema, name, fields, renames, &error) || (setError(error), false);
}

bool Database::transaction()
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->begin(&error) || (setError(error), false);
}

bool Database::commit()
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->commit(&error) || (setError(error), false);
}

bool Database::rollback()
{
    REQUIRE_OPEN(false);
    QString error;
    return m_connection->rollback(&error) || (setError(error), false);
}

bool Database::inTransaction() const
{
    return m_connection && m_connection->inTransaction();
}

void Database::setLockTimeout(int ms)
{
    if (m_connection) {
        m_connection->setLockTimeout(ms);
    }
}

Query Database::query(const QString& sql)
{
    return Query(*this, sql);
}

bool Database::exec(const QString& sql, const QVariantList& params)
{
    Query q(*this, sql);
    if (!q.isValid()) {
        return false;
    }
    q.bindAll(params);
    if (!q.exec()) {
        return false;
    }
    // Read to the end so that the statement's work is done.
    while (q.next()) {
    }
    if (!q.lastError().isEmpty()) {
        setError(q.lastError());
        return false;
    }
    return true;
}

// Quoting doubles inner quotes: my"t becomes "my""t". The insert names only BulkColumn; the
// table's write of that column runs op, and the connection is cleared afterwards so later inserts
// do not run it again.
bool Database::bulk(const QString& table, BulkOperation* op, const QString& schema)
{
    const auto quoted = [](QString name) -> QString {
        return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    const QString target = schema.isEmpty() ? quoted(table) : QString(quoted(schema) + u'.' + quoted(table));
    if (!m_connection) {
        setError(QStringLiteral("baza de date nu este deschisa"));
        return false;
    }
    m_connection->setBulk(op);
    const bool ok =
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (1)").arg(target, QLatin1String(BulkColumn)));
    m_connection->setBulk(nullptr);
    return ok;
}

// Gives the first column of the first row; an invalid query, a failure and an empty result all
// give a null QVariant.
QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    Query q(*this, sql);
    if (!q.isValid()) {
        return {};
    }
    q.bindAll(params);
    if (q.exec() && q.next()) {
        return q.value(0);
    }
    return {};
}

QString Database::lastError() const
{
    return m_lastError;
}

sqlite3* Database::handle() const
{
    return m_connection ? m_connection->handle() : nullptr;
}

Connection* Database::connection() const
{
    return m_connection.get();
}

void Database::setError(const QString& message) const
{
    m_lastError = message;
}

// The VACUUM check comes before the scope and before SQLite sees the text. tail lets the caller go
// on to the next statement in a multi-statement string.
sqlite3_stmt* Database::prepareStatement(const QByteArray& sql, const char** tail, QString* error)
{
    // SQLite never asks the authorizer about VACUUM, which writes a file
    // with INTO.
    if (firstKeyword(sql) == "VACUUM") {
        *error = refused(QStringLiteral("VACUUM"));
        return nullptr;
    }
    OutsideScope scope(m_guard);
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(handle(), sql.constData(), int(sql.size()), &stmt, tail);
    // A refusal from the authorizer wins over SQLite's generic authorization message; stmt is
    // finalized even on failure, when it may be null.
    if (rc != SQLITE_OK) {
        *error = !m_guard.refusal.isEmpty() ? m_guard.refusal
                                            : explainError(QString::fromUtf8(sqlite3_errmsg(handle())));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

// The return code is passed back unchanged; only codes other than SQLITE_ROW and SQLITE_DONE fill
// error.
int Database::stepStatement(sqlite3_stmt* stmt, QString* error)
{
    OutsideScope scope(m_guard);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        *error = !m_guard.refusal.isEmpty() ? m_guard.refusal
                                            : explainError(QString::fromUtf8(sqlite3_errmsg(handle())));
    }
    return rc;
}

// Example: "no such table: data.orders" splits into schema "data" and name "orders", then looks
// for orders.dbf in that schema's folder without regard to case and returns the error from opening
// it. When the file opens or is absent, the message stays as it is.
QString Database::explainError(const QString& message) const
{
    // A table whose file could not be opened is missing from SQL: its file
    // and damage say more than the missing name.
    const QLatin1String noSuchTable("no such table: ");
    if (!message.startsWith(noSuchTable)) {
        return message;
    }
    QString name = message.mid(noSuchTable.size()).trimmed();
    QString schema;
    // dot > 0 keeps a name starting with a dot from being read as an empty schema plus a name.
    if (const qsizetype dot = name.indexOf(u'.'); dot > 0) {
        schema = name.left(dot);
        name = name.mid(dot + 1);
    }
    const QString folder = this->folder(schema);
    if (folder.isEmpty()) {
        return message;
    }
    const QString wanted = name + QStringLiteral(".dbf");
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) != 0) {
            continue;
        }
        DbfTable table;
        QString error;
        if (!table.open(dir.filePath(entry), &error)) {
            return error;
        }
    }
    return message;
}

// m_active is true only when begin succeeded, so a failed begin is never rolled back by the
// destructor.
Transaction::Transaction(Database& db) : m_db(db)
{
    m_active = m_db.transaction();
}

Transaction::~Transaction()
{
    if (m_active) {
        m_db.rollback();
    }
}

// m_active is cleared before committing, so the destructor does not roll back after a commit
// attempt, even a failed one, and a second commit returns false.
bool Transaction::commit()
{
    if (!m_active) {
        return false;
    }
    m_active = false;
    return m_db.commit();
}

} // namespace dbase
