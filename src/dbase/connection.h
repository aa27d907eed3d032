#pragma once

#include "dbase/dbf_table.h"
#include "dbase/field.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace dbase {

// The SQLite connection behind a Database: which table files each schema
// holds, and the transaction that writes them. The virtual tables call back
// here when a statement begins to write a table and when SQLite commits or
// rolls back.
class Connection
{
public:
    Connection();
    ~Connection();

    bool open(const QString& folder, QString* error);
    sqlite3* handle() const { return m_db; }

    bool attach(const QString& schema, const QString& folder, QString* error);
    bool detach(const QString& schema, QString* error);
    bool refresh(QString* error);

    QString folder(const QString& schema) const;
    QStringList tableNames(const QString& schema) const;
    QString tableFile(const QString& name, const QString& schema) const;
    // Tables that could not be opened and damage found in the others.
    QStringList problems() const;

    // Table maintenance: the table's virtual table is dropped while its file
    // is replaced and created again afterwards.
    bool createTable(const QString& schema, const QString& name, const FieldList& fields, QString* error);
    bool dropTable(const QString& schema, const QString& name, QString* error);
    bool packTable(const QString& schema, const QString& name, QString* error);
    bool restructureTable(const QString& schema, const QString& name, const FieldList& fields,
                          const QHash<QString, QString>& renames, QString* error);

    // Explicit transactions.
    bool begin(QString* error);
    bool commit(QString* error);
    bool rollback(QString* error);
    bool inTransaction() const;
    // A statement failed inside an explicit transaction: it was rolled back
    // and the following statements are refused until commit or rollback.
    bool transactionAborted() const { return m_aborted; }
    void abortTransaction();

    void setLockTimeout(int ms) { m_lockTimeoutMs = ms; }
    // Each statement run gets a new number: tables check their files once
    // per statement.
    quint64 beginStatement() { return ++m_statement; }
    quint64 currentStatement() const { return m_statement; }
    // Called after each table of a commit is written, before the commit
    // point: lets crash tests stop the process there.
    void setApplyHook(std::function<void(int tablesWritten)> hook) { m_applyHook = std::move(hook); }

    // Called by the virtual tables.
    void registerTable(const QString& schema, DbfTable* table);
    void unregisterTable(DbfTable* table);
    bool tableBegin(DbfTable* table, QString* error);
    bool transactionSync(QString* error);
    void transactionCommit();
    void transactionRollback();

private:
    struct SchemaInfo
    {
        QString folder;
        // Upper-case table name -> file path.
        QMap<QString, QString> files;
        QStringList problems;
    };

    struct PendingFolder
    {
        QString folder;
        QString journalPath;
        std::unique_ptr<QFile> journalFile;
        QList<TableJournal> journals;
        std::vector<DbfTable*> tables;
        bool applied = false;
    };

    bool scanFolder(const QString& schema, QString* error);
    // Whether the file's columns differ from those its open table shows.
    bool layoutChanged(const QString& path) const;
    bool createVirtualTable(const QString& schema, const QString& name, const QString& path, QString* error);
    bool dropVirtualTable(const QString& schema, const QString& name, QString* error);
    bool execSql(const QString& sql, QString* error);
    QString schemaKey(const QString& schema) const;
    bool checkNoTransaction(QString* error) const;
    // The file of an existing table, when no transaction is open.
    QString fileForMaintenance(const QString& schema, const QString& name, QString* error) const;
    void finishTables(bool committed);

    sqlite3* m_db = nullptr;
    QMap<QString, SchemaInfo> m_schemas;
    QMap<DbfTable*, QString> m_openTables;

    std::vector<DbfTable*> m_txTables;
    std::vector<std::unique_ptr<PendingFolder>> m_pending;
    enum class Phase
    {
        Idle,
        Open,
        Synced
    };
    Phase m_phase = Phase::Idle;
    bool m_explicit = false;
    bool m_aborted = false;
    int m_lockTimeoutMs = 15000;
    quint64 m_statement = 0;
    std::function<void(int)> m_applyHook;
};

} // namespace dbase
