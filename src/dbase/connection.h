#pragma once

#include "dbase/dbf_table.h"
#include "dbase/field.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace dbase {

struct BulkOperation;
class CommitLock;
class JournalFile;

// The steps of a commit, in order. Tests stop a commit at each of them, or
// make it fail there as a full disk would.
enum class CommitStep
{
    // A journal is whole under its temporary name (index: which one).
    JournalWritten,
    // It has its own name and is on disk with it (index: which one); no
    // table is touched yet.
    JournalPublished,
    // Readers of the folders wait from here until the journals are gone.
    FoldersLocked,
    // index: how many tables are written.
    TableWritten,
    TablesFlushed,
    // The primary journal is gone: the commit point has passed.
    JournalRemoved
};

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
    // The operation the next write of a table's bulk column runs.
    void setBulk(BulkOperation* op) { m_bulk = op; }
    BulkOperation* bulk() const { return m_bulk; }
    // Each statement run gets a new number: tables check their files once
    // per statement.
    quint64 beginStatement() { return ++m_statement; }
    quint64 currentStatement() const { return m_statement; }
    // Called at each step of a commit; returning false fails the commit
    // there. For tests that stop or break a commit at a given step.
    void setCommitHook(std::function<bool(CommitStep step, int index)> hook)
    {
        m_commitHook = std::move(hook);
    }

    // Called by the virtual tables.
    void registerTable(const QString& schema, DbfTable* table);
    void unregisterTable(DbfTable* table);
    // Before a statement reads a table: no commit of another connection
    // writes the folders until the last running statement ends.
    bool lockForReading(QString* error);
    // Keeps the folders held for reading from one statement to the next
    // until as many releases: a report's statements then read one state. A
    // write of this connection lets go of the hold (it never waits for a
    // table while holding the folders).
    bool holdReading(QString* error);
    void releaseReading();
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
        std::unique_ptr<JournalFile> journal;
        QList<TableJournal> journals;
        std::vector<DbfTable*> tables;
        bool applied = false;
    };

    // Puts back what a crash left half written, then shows the folder's
    // tables; what cannot be opened or put back is kept in problems().
    void scanFolder(const QString& schema);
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
    CommitLock& commitLock(const QString& folder);
    void unlockReading();
    // Takes the names of this commit's journals out of its folders' locks.
    void unmarkApplying();
    void releaseCommitLocks();
    // Takes the table's write lock once no cut-short command has it half
    // written.
    bool lockTableForWriting(DbfTable* table, QString* error);
    bool step(CommitStep step, int index, QString* error);
    void addProblems(const QString& folder, const QStringList& notes);
    static int statementEnded(unsigned type, void* connection, void* statement, void* detail);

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
    bool m_readLocked = false;
    int m_readHolds = 0;
    // By folder, so that folders are always locked in the same order.
    std::map<QString, std::unique_ptr<CommitLock>> m_commitLocks;
    std::function<bool(CommitStep, int)> m_commitHook;
    BulkOperation* m_bulk = nullptr;
};

} // namespace dbase
