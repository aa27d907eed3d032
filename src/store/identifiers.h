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
// Several machines share the counters of a server folder. A counter is only
// written under the settings lock (SettingsLock, "Zavok2010.lck"), which every
// other write of the settings file holds too: no two machines ever receive
// the same number, and no other write puts a counter back. When the lock
// cannot be had in time nothing is written and the error says why.

// The counter, after storing counter + 1; 0 with error when the counter
// cannot be taken (the lock is held too long, the file cannot be written).
qint64 NextId(const SettingsLocation& where, const QString& key, QString* error = nullptr);
QString NextIdText(const SettingsLocation& where, const QString& key, QString* error = nullptr);
qint64 PeekId(const SettingsLocation& where, const QString& key);
QString PeekIdText(const SettingsLocation& where, const QString& key);
bool SetNextId(const SettingsLocation& where, const QString& key, qint64 value, QString* error = nullptr);
bool WriteIndexText(const SettingsLocation& where, const QString& key, const QString& text,
                    QString* error = nullptr);

// IDVOL, IDID and IDADEV := the largest stored key + 1 (1 for an empty table),
// the tables read and the counters written under one lock.
bool ResetIdCounters(dbase::Database& db, const SettingsLocation& where, QString* error = nullptr);

} // namespace store
