#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace dbase {

class Database;

// One prepared statement. Values are read by column name (without regard to
// case) or position: whole numbers come as qlonglong, numbers with decimals
// as double, texts as QString, dates as ISO text "yyyy-MM-dd", empty fields
// as a null QVariant.
class Query
{
public:
    Query() = default;
    Query(Database& db, const QString& sql);
    ~Query();
    Query(Query&& other) noexcept;
    Query& operator=(Query&& other) noexcept;
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // True when the statement changes nothing (a SELECT).
    bool isReadOnly() const;

    // Positions count from 0; names are written with their prefix (":id").
    void bind(int position, const QVariant& value);
    void bind(const QString& name, const QVariant& value);
    void bindAll(const QVariantList& values);

    // Runs the statement: a SELECT is then read with next(); any other
    // statement runs to its end. A failure inside a transaction rolls the
    // transaction back.
    bool exec();
    bool next();

    int columnCount() const;
    QString columnName(int column) const;
    int columnIndex(const QString& name) const;
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    qint64 numRowsAffected() const { return m_changes; }

    QString lastError() const { return m_lastError; }
    QString sql() const { return m_sql; }

private:
    bool fail(const QString& message);
    bool step();
    void release();

    Database* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_sql;
    QString m_lastError;
    QStringList m_columns;
    // The last text read from each column: a text equal to it is given as
    // the same QString, not decoded again (in a long list the household's
    // columns repeat on each of its members' rows).
    struct LastText
    {
        std::string utf8;
        QString text;
        bool valid = false;
    };
    mutable std::vector<LastText> m_lastText;
    qint64 m_changes = 0;
    bool m_hasRow = false;
    bool m_started = false;
    bool m_pendingRow = false;
};

} // namespace dbase
