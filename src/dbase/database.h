#pragma once

#include "dbase/field.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace dbase {

struct BulkOperation;

class Query;
class Connection;

// SQL over a folder of dBase tables. Every .dbf file of the folder is a table
// named by its file name without extension, compared without regard to case
// ("CAP2B" finds Cap2B.dbf). A second folder can be attached under a schema
// name ("sav.CAP1"). Values always go in as bound parameters.
//
// Statements given to query() and exec() reach only the tables of the
// open folders: ATTACH, DETACH, VACUUM, virtual tables over other paths and
// anything else that would read or write other files is refused.
//
// Writes are transactional: the statements between transaction() and commit()
// (or a single statement on its own) reach the files together or not at all,
// and a command cut short by a crash is rolled back the next time the folder
// is opened.
//
// A Database and its queries are used by one thread at a time.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const QString& folder);
    void close();
    bool isOpen() const;
    QString folder(const QString& schema = {}) const;

    bool attach(const QString& schema, const QString& folder);
    bool detach(const QString& schema);
    // Picks up table files that other programs added or removed.
    bool refresh();

    QStringList tableNames(const QString& schema = {}) const;
    bool hasTable(const QString& name, const QString& schema = {}) const;
    // Full path of the table's file, or empty when there is no such table.
    QString tableFile(const QString& name, const QString& schema = {}) const;
    FieldList fields(const QString& table, const QString& schema = {}) const;

    // Table maintenance, outside any transaction; each needs exclusive use of
    // the table file and replaces it only once the new file is complete.
    bool createTable(const QString& name, const FieldList& fields, const QString& schema = {});
    bool dropTable(const QString& name, const QString& schema = {});
    bool packTable(const QString& name, const QString& schema = {});
    // Gives the table the new column list, keeping every row: columns are
    // matched by name (renames maps new names to old ones) and values are
    // converted to the new type and width.
    bool restructureTable(const QString& name, const FieldList& fields,
                          const QHash<QString, QString>& renames = {}, const QString& schema = {});

    bool transaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    Query query(const QString& sql);
    // Prepares, binds the parameters in order and runs one statement.
    bool exec(const QString& sql, const QVariantList& params = {});
    // The first column of the first row, or a null QVariant.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs a bulk operation on a table as one statement of the open
    // transaction (or of its own); op->done tells how many records it
    // deleted or added.
    bool bulk(const QString& table, BulkOperation* op, const QString& schema = {});

    // How long a write waits for another writer of the same table.
    void setLockTimeout(int ms);
    // Tables of the folders that could not be opened, damage found in the
    // others and transactions rolled back when the folder was opened.
    QStringList problems() const;

    QString lastError() const;
    sqlite3* handle() const;
    Connection* connection() const;

private:
    friend class Query;

    // Whether the statement being prepared or run is a caller's, as against
    // one of the engine's own, and why it was refused.
    struct Guard
    {
        int outside = 0;
        QString refusal;
    };
    class OutsideScope;
    static int authorize(void* guard, int action, const char* a, const char* b, const char* schema,
                         const char* trigger);

    void setError(const QString& message) const;
    // Prepares and steps a caller's statement under the guard; errors name
    // what was refused, or the file and damage of a table that could not be
    // opened.
    sqlite3_stmt* prepareStatement(const QByteArray& sql, const char** tail, QString* error);
    int stepStatement(sqlite3_stmt* stmt, QString* error);
    QString explainError(const QString& message) const;

    Guard m_guard;
    std::unique_ptr<Connection> m_connection;
    mutable QString m_lastError;
};

// Rolls back on destruction unless committed.
class Transaction
{
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool isActive() const { return m_active; }
    bool commit();

private:
    Database& m_db;
    bool m_active = false;
};

} // namespace dbase
