#pragma once

// The statements the chapter saves share: values always bound, one
// transaction per command.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace dbase {
class Database;
class Transaction;
} // namespace dbase

namespace chapters {

// The statements of one command as one transaction of the engine; a caller
// that already holds one keeps it (the statements join it).
class CommandTransaction
{
public:
    explicit CommandTransaction(dbase::Database& db);
    ~CommandTransaction();
    CommandTransaction(const CommandTransaction&) = delete;
    CommandTransaction& operator=(const CommandTransaction&) = delete;

    bool isActive() const;
    bool commit();

private:
    std::unique_ptr<dbase::Transaction> m_own;
};

// Runs one statement; *changed is the number of records it changed.
bool RunStatement(dbase::Database& db, const QString& sql, const QVariantList& values, qint64* changed,
                  QString* error);

// A record with the given fields; the table's other numbers are 0, as in the
// records made with a new household.
bool InsertRecord(dbase::Database& db, const QString& table, QStringList fields, QVariantList values,
                  QString* error);

// Updates the record the key names, or creates it when it is missing: an
// entry is never lost for want of its record.
bool UpdateOrInsert(dbase::Database& db, const QString& table, const QStringList& fields,
                    const QVariantList& values, const QStringList& keys, const QVariantList& keyValues,
                    QString* error);

} // namespace chapters
