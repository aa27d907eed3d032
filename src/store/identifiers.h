#pragma once

#include "store/settings.h"

#include <QString>

namespace dbase {
class Database;
}

namespace store {

// Identifier counters, section INDEX of the settings file: IDVOL, IDID,
// IDADEV, IDLOG, NRADEV, IDFIL. Each holds the next number to hand out; a
// missing counter or 0 counts as 1.
//
// Several machines share the counters of a server folder: NextId reads and
// writes a counter under a lock ("Zavok2010.lck" beside the settings), so no
// two machines ever receive the same number.

// The counter, after storing counter + 1; 0 with error when the counter
// cannot be taken (the lock is held too long, the file cannot be written).
qint64 NextId(const SettingsLocation& where, const QString& key, QString* error = nullptr);
QString NextIdText(const SettingsLocation& where, const QString& key, QString* error = nullptr);
qint64 PeekId(const SettingsLocation& where, const QString& key);
QString PeekIdText(const SettingsLocation& where, const QString& key);
bool SetNextId(const SettingsLocation& where, const QString& key, qint64 value, QString* error = nullptr);
bool WriteIndexText(const SettingsLocation& where, const QString& key, const QString& text,
                    QString* error = nullptr);

// IDVOL, IDID and IDADEV := the largest stored key + 1 (1 for an empty table).
bool ResetIdCounters(dbase::Database& db, const SettingsLocation& where, QString* error = nullptr);

} // namespace store
