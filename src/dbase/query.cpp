/*
 * Wraps one SQLite prepared statement of a Database. The constructor prepares exactly one
 * statement and records its column names. exec resets the statement, refuses to run inside an
 * aborted transaction, tells the connection a statement starts, and then either runs it to its end
 * or reads its first row. next hands out that pending row first and steps further after it. Errors
 * are kept in lastError and also set on the Database. A failed step inside a transaction aborts
 * that transaction.
 */
#include "dbase/query.h"

#include "dbase/connection.h"
#include "dbase/database.h"
#include "dbase/field_value.h"

#include <cstring>
#include <sqlite3.h>

namespace dbase {

Query::Query(Database& db, const QString& sql) : m_db(&db), m_sql(sql)
{
    if (!db.handle()) {
        m_lastError = QStringLiteral("baza de date nu este deschisa");
        db.setError(m_lastError);
        return;
    }
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    m_stmt = db.prepareStatement(text, &tail, &m_lastError);
    // A null statement with an error is a preparation failure. A null statement with no error is
    // taken as empty SQL text, which is handled next.
    if (!m_stmt && !m_lastError.isEmpty()) {
        db.setError(m_lastError);
        return;
    }
    if (!m_stmt) {
        m_lastError = QStringLiteral("comanda SQL este goala");
        db.setError(m_lastError);
        return;
    }
    // Trailing text is accepted only when it is whitespace or a lone semicolon. Anything else
    // finalizes the statement and leaves the query invalid.
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        // One statement per query: what follows a semicolon is never run.
        m_lastError = QStringLiteral("o singura comanda SQL este permisa");
        db.setError(m_lastError);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return;
    }
    const int columns = sqlite3_column_count(m_stmt);
    for (int i = 0; i < columns; ++i) {
        m_columns << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
    }
    // One text cache slot per result column, indexed by column in value().
    m_lastText.resize(size_t(columns));
}

Query::~Query()
{
    release();
}

// Members start at their defaults, so the release() inside the move assignment has nothing to
// finalize.
Query::Query(Query&& other) noexcept
{
    *this = std::move(other);
}

// Takes over the statement and leaves other with a null one, so only one object finalizes it.
Query& Query::operator=(Query&& other) noexcept
{
    if (this != &other) {
        release();
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_lastError = std::move(other.m_lastError);
        m_columns = std::move(other.m_columns);
        m_lastText = std::move(other.m_lastText);
        m_changes = other.m_changes;
        m_hasRow = other.m_hasRow;
        m_started = other.m_started;
        m_pendingRow = other.m_pendingRow;
        other.m_stmt = nullptr;
    }
    return *this;
}

void Query::release()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

// Shared failure path. It resets the statement so it can run again, drops any row, and aborts an
// open transaction, noting that in the message.
bool Query::fail(const QString& message)
{
    m_lastError = message;
    m_hasRow = false;
    m_pendingRow = false;
    if (m_stmt) {
        sqlite3_reset(m_stmt);
    }
    if (m_db) {
        if (Connection* c = m_db->connection(); c && c->inTransaction()) {
            c->abortTransaction();
            m_lastError += QStringLiteral(" (tranzactia a fost anulata)");
        }
        m_db->setError(m_lastError);
    }
    return false;
}

void Query::bind(int position, const QVariant& value)
{
    if (!m_stmt) {
        return;
    }
    if (m_started) {
        // A statement can only take new values once it is reset.
        sqlite3_reset(m_stmt);
        m_started = false;
        m_hasRow = false;
        m_pendingRow = false;
    }
    // Positions given here count from 0, while SQLite's count from 1.
    const int index = position + 1;
    const FieldValue v = FieldValue::fromVariant(value);
    switch (v.kind) {
    case FieldValue::Null:
        sqlite3_bind_null(m_stmt, index);
        break;
    case FieldValue::Integer:
        sqlite3_bind_int64(m_stmt, index, v.integer);
        break;
    case FieldValue::Real:
        sqlite3_bind_double(m_stmt, index, v.real);
        break;
    case FieldValue::Text:
        // SQLITE_TRANSIENT makes SQLite copy the text, so v may go away once the call returns.
        sqlite3_bind_text(m_stmt, index, v.text.data(), int(v.text.size()), SQLITE_TRANSIENT);
        break;
    }
}

void Query::bind(const QString& name, const QVariant& value)
{
    if (!m_stmt) {
        return;
    }
    // The name must include its prefix. An unknown name gives index 0 and is ignored without an
    // error.
    const int index = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    if (index > 0) {
        bind(index - 1, value);
    }
}

void Query::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i) {
        bind(i, values.at(i));
    }
}

bool Query::step()
{
    QString error;
    const int rc = m_db->stepStatement(m_stmt, &error);
    if (rc == SQLITE_ROW) {
        m_hasRow = true;
        return true;
    }
    m_hasRow = false;
    if (rc == SQLITE_DONE) {
        // Taken only at SQLITE_DONE, so numRowsAffected counts the rows changed by the whole
        // statement.
        m_changes = sqlite3_changes64(m_db->handle());
        return false;
    }
    fail(error);
    return false;
}

bool Query::exec()
{
    if (!m_stmt) {
        return false;
    }
    m_lastError.clear();
    sqlite3_reset(m_stmt);
    m_changes = 0;
    m_hasRow = false;
    m_pendingRow = false;
    // Once a transaction has been aborted by an earlier failure, each exec fails here without
    // running.
    if (Connection* c = m_db->connection(); c && c->transactionAborted()) {
        m_lastError = QStringLiteral("tranzactia a fost anulata din cauza unei erori anterioare");
        m_db->setError(m_lastError);
        return false;
    }
    m_started = true;
    if (Connection* c = m_db->connection()) {
        c->beginStatement();
    }
    // A statement without result columns is stepped until done or failed. step() puts any failure
    // in m_lastError.
    if (m_columns.isEmpty()) {
        while (step()) {
        }
        return m_lastError.isEmpty();
    }
    // The first row is read here so that errors show at exec().
    m_pendingRow = step();
    return m_lastError.isEmpty();
}

bool Query::next()
{
    if (!m_stmt || !m_started) {
        return false;
    }
    // The first next() after exec returns the row exec already read, or false when there was none.
    if (m_pendingRow) {
        m_pendingRow = false;
        return m_hasRow;
    }
    // After the last row or a failure, next stays false and does not step again.
    if (!m_hasRow) {
        return false;
    }
    return step();
}

bool Query::isReadOnly() const
{
    return m_stmt && sqlite3_stmt_readonly(m_stmt) != 0;
}

int Query::columnCount() const
{
    return int(m_columns.size());
}

QString Query::columnName(int column) const
{
    return m_columns.value(column);
}

int Query::columnIndex(const QString& name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QVariant Query::value(int column) const
{
    if (!m_stmt || !m_hasRow || column < 0 || column >= m_columns.size()) {
        return {};
    }
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        const auto size = size_t(sqlite3_column_bytes(m_stmt, column));
        // A text byte-equal to this column's previous one returns the cached QString. Otherwise
        // the cache is refilled before returning.
        LastText& last = m_lastText[size_t(column)];
        if (!last.valid || last.utf8.size() != size || std::memcmp(last.utf8.data(), text, size) != 0) {
            last.utf8.assign(text, size);
            last.text = QString::fromUtf8(text, qsizetype(size));
            last.valid = true;
        }
        return QVariant(last.text);
    }
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return {};
    }
}

QVariant Query::value(const QString& name) const
{
    return value(columnIndex(name));
}

} // namespace dbase
