/*
 * Wraps the SQLite C API for the benchmark's anchor side. NativeDatabase owns the connection, runs
 * one-off SQL through exec, and hands out NativeStatement objects prepared for reuse. A
 * NativeStatement owns its sqlite3_stmt and follows the query pattern bind, exec, then next: exec
 * takes the first step and stores its result, and the first next() hands it out. Failures are kept
 * as text in lastError instead of being thrown.
 */
#include "native_sqlite.h"

#include <QDate>
#include <sqlite3.h>
#include <utility>

namespace bench {

NativeDatabase::~NativeDatabase()
{
    close();
}

bool NativeDatabase::open(const QString& path)
{
    close();
    // sqlite3_open_v2 can return a handle even on failure, so the message is read from m_db before
    // close() releases it.
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
        close();
        return false;
    }
    return true;
}

void NativeDatabase::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool NativeDatabase::exec(const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message from sqlite3_exec is allocated by SQLite and must go back through
        // sqlite3_free. sqlite3_errmsg is the fallback when none was set.
        m_lastError = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        return false;
    }
    return true;
}

NativeStatement NativeDatabase::query(const QString& sql)
{
    // An invalid statement is still returned; its error is also copied here, so callers can ask
    // either object.
    NativeStatement statement(m_db, sql);
    if (!statement.isValid()) {
        m_lastError = statement.lastError();
    }
    return statement;
}

NativeStatement::NativeStatement(sqlite3* db, const QString& sql) : m_db(db)
{
    // A length of -1 reads the SQL up to its terminating NUL. SQLITE_PREPARE_PERSISTENT tells
    // SQLite the statement will be reused many times.
    if (sqlite3_prepare_v3(db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) !=
        SQLITE_OK) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(db));
        m_stmt = nullptr;
    }
}

NativeStatement::~NativeStatement()
{
    sqlite3_finalize(m_stmt);
}

NativeStatement::NativeStatement(NativeStatement&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_lastError(std::move(other.m_lastError)), m_pending(other.m_pending)
{
}

NativeStatement& NativeStatement::operator=(NativeStatement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_lastError = std::move(other.m_lastError);
        m_pending = other.m_pending;
        m_stepped = other.m_stepped;
    }
    return *this;
}

void NativeStatement::bind(int position, const QVariant& value)
{
    if (!m_stmt) {
        return;
    }
    // SQLite takes new values only once the last run is reset.
    if (std::exchange(m_stepped, false)) {
        // Reset keeps the earlier bindings, so positions not rebound keep their previous values.
        // Clearing m_pending stops a stale step from being handed out by next().
        sqlite3_reset(m_stmt);
        m_pending = 0;
    }
    // SQLite numbers parameters from 1.
    if (!bindNative(m_stmt, position + 1, value)) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
}

bool NativeStatement::exec()
{
    if (!m_stmt) {
        return false;
    }
    // Resetting first makes a repeated exec start again from the first row, even if the earlier
    // rows were never read.
    sqlite3_reset(m_stmt);
    m_stepped = true;
    m_pending = sqlite3_step(m_stmt);
    if (m_pending != SQLITE_ROW && m_pending != SQLITE_DONE) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
        // The reset after an error leaves the statement ready to be bound and run again.
        sqlite3_reset(m_stmt);
        return false;
    }
    return true;
}

bool NativeStatement::next()
{
    if (m_pending != 0) {
        // Example: exec stepped to SQLITE_ROW, so the first next() returns true without stepping,
        // and the second next() steps to the following row.
        return std::exchange(m_pending, 0) == SQLITE_ROW;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    return rc == SQLITE_ROW;
}

int NativeStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QVariant NativeStatement::value(int column) const
{
    // NULL and BLOB columns come back as an invalid QVariant. Text is decoded using its byte
    // length.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column)),
                                 sqlite3_column_bytes(m_stmt, column));
    default:
        return {};
    }
}

bool bindNative(sqlite3_stmt* stmt, int position, const QVariant& value)
{
    int rc = SQLITE_OK;
    // A variant holding a QString always takes the text branch, so strings are never bound as
    // NULL.
    if (value.isNull() && value.typeId() != QMetaType::QString) {
        rc = sqlite3_bind_null(stmt, position);
    } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QDate) {
        const QByteArray text = value.typeId() == QMetaType::QDate
                                    ? value.toDate().toString(Qt::ISODate).toUtf8()
                                    : value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is destroyed when this branch
        // ends.
        rc = sqlite3_bind_text(stmt, position, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    } else if (value.typeId() == QMetaType::Double) {
        rc = sqlite3_bind_double(stmt, position, value.toDouble());
    } else {
        // Every other type, bools and integers included, is bound through toLongLong.
        rc = sqlite3_bind_int64(stmt, position, value.toLongLong());
    }
    return rc == SQLITE_OK;
}

} // namespace bench
