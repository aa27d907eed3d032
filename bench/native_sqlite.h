#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

class NativeStatement;

// A plain SQLite file: the anchor the engine is measured against.
class NativeDatabase
{
public:
    NativeDatabase() = default;
    ~NativeDatabase();
    NativeDatabase(const NativeDatabase&) = delete;
    NativeDatabase& operator=(const NativeDatabase&) = delete;

    bool open(const QString& path);
    void close();
    bool exec(const QString& sql);
    NativeStatement query(const QString& sql);

    bool transaction() { return exec(QStringLiteral("BEGIN")); }
    bool commit() { return exec(QStringLiteral("COMMIT")); }

    sqlite3* handle() const { return m_db; }
    QString lastError() const { return m_lastError; }

private:
    sqlite3* m_db = nullptr;
    QString m_lastError;
};

// A prepared statement used the way dbase::Query is used, so that the same
// measuring code drives both.
class NativeStatement
{
public:
    NativeStatement() = default;
    NativeStatement(sqlite3* db, const QString& sql);
    ~NativeStatement();
    NativeStatement(NativeStatement&& other) noexcept;
    NativeStatement& operator=(NativeStatement&& other) noexcept;
    NativeStatement(const NativeStatement&) = delete;
    NativeStatement& operator=(const NativeStatement&) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // Positions count from 0.
    void bind(int position, const QVariant& value);
    bool exec();
    bool next();
    int columnCount() const;
    QVariant value(int column) const;
    QString lastError() const { return m_lastError; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_lastError;
    int m_pending = 0; // result of the step taken by exec(), handed out by the first next()
    bool m_stepped = false;
};

// Binds a value the way the register is stored natively: whole numbers as
// INTEGER, texts and dates ("yyyy-MM-dd") as TEXT, an empty value as NULL.
bool bindNative(sqlite3_stmt* stmt, int position, const QVariant& value);

} // namespace bench
