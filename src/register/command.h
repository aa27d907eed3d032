#pragma once

#include "register/command_result.h"
#include "store/settings.h"

#include <QString>
#include <memory>

namespace dbase {
class Database;
class Transaction;
} // namespace dbase

namespace reg {

// The register window's progress display; the commands only count steps.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void begin(int maximum) = 0;
    virtual void step() = 0;
    virtual void end() = 0;
};

// What a register command works on: the data folder's tables, its settings
// and who is working (for the change history).
struct CommandContext
{
    dbase::Database& db;
    store::SettingsLocation where;
    QString userTag;
    Progress* progress = nullptr;
};

// Where a command writes its line of change history.
struct LogTarget
{
    store::SettingsLocation where;
    QString userTag;
};

// The statements of one command as one transaction of the engine. A caller
// that already holds a transaction (an import) keeps it: the statements join
// it and the caller commits or rolls back.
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
    bool m_joined = false;
};

// Counts steps on the context's progress display, if any, and ends it when
// it goes out of scope.
class ProgressScope
{
public:
    ProgressScope(Progress* progress, int maximum);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void step();

private:
    Progress* m_progress;
};

} // namespace reg
