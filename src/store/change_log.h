#pragma once

#include "store/settings.h"

#include <QDate>
#include <QList>
#include <QString>

namespace dbase {
class Database;
}

namespace store {

// The change history, table LOG: one line per change of substance, with the
// day, the time, the action and who did it (UserTag, cut to 16 characters).
// Written inside the caller's transaction when there is one, so the line
// and the change it tells of land together.
bool WriteLog(dbase::Database& db, const SettingsLocation& where, const QString& userTag,
              const QString& action, QString* error = nullptr);

// Keeps about the last thousand lines: with 1000 lines or more, those whose
// IDLOG is below the last line's IDLOG - 1000 are deleted (the space is
// given back by the next pack).
bool PruneLog(dbase::Database& db, QString* error = nullptr);

struct LogLine
{
    qint64 id = 0;
    QDate day;
    QString time;
    QString action;
    QString user;
};

// Every line of the history, oldest first (lines of one IDLOG, which two
// machines of a server can share, in the order they were written).
bool ReadLog(dbase::Database& db, QList<LogLine>* lines, QString* error = nullptr);

} // namespace store
