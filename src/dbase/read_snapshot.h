#pragma once

#include <QString>

namespace dbase {

class Database;

// While it lives, every statement of the connection reads the folders as
// one state: no commit of another connection lands between two of them, so
// a report made of many statements never mixes the data before a command
// with the data after it. Writers of other connections wait meanwhile (up to
// their lock timeout, then say so): hold it for one report, not longer.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(Database& db);
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

    // False when the folders could not be had in time; `error` says why.
    bool isHeld() const { return m_held; }
    const QString& error() const { return m_error; }

private:
    Database& m_db;
    bool m_held = false;
    QString m_error;
};

} // namespace dbase
