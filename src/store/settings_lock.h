#pragma once

#include <QString>

namespace store {

// The lock every writer of a settings file holds while it reads the file,
// changes it and renames the new copy into place: "<name>.lck" beside it
// ("Zavok2010.lck" for "Zavok2010.set"), a file of its own because the
// settings file is replaced whole at every write. Processes and machines
// sharing the folder wait for one another; in one thread a second lock of the
// same file nests in the first, so a caller can hold it across several reads
// and writes (a counter read and raised, the recount of the counters).
//
// A writer that cannot have the lock in time writes nothing and says why.
class SettingsLock
{
public:
    explicit SettingsLock(const QString& settingsFile);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    bool isLocked() const { return !m_key.isEmpty(); }
    // Why the lock could not be had, for the user.
    const QString& error() const { return m_error; }

    static QString lockFileOf(const QString& settingsFile);

private:
    QString m_key; // the held lock, empty when none
    QString m_error;
};

// How long a writer waits for another one: a write holds the lock for a few
// milliseconds, so a longer wait means a machine that hangs. Tests shorten
// it; 0 puts the usual wait back.
int SettingsLockWaitMs();
void SetSettingsLockWaitForTesting(int ms);

} // namespace store
