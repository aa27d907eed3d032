#pragma once

#include "store/folders.h"

#include <QString>
#include <QStringList>

namespace store {

// What the whole run shares: where it works, who works, and what the login
// allowed. Owned by the application object; every window reads it from
// there.
struct ProcessState
{
    store::Folders folders;
    QString userTag; // "<computer> - <login>"
    bool showSuccessorNotice = false;

    // Unlocked: the login was passed. ReadOnlyMode: it was passed without
    // the password, so data may be looked at, not changed.
    bool unlocked = false;
    bool readOnlyMode = false;

    // Documents this run wrote out of the resources; removed at exit.
    QStringList writtenOut;

    // Register tables found damaged at start, each with its file and what is
    // wrong. While there are any, only a save, a restore and the
    // administration may run: nothing writes into the tables.
    QStringList damagedTables;

    store::SettingsLocation settings() const { return folders.settings(); }
    bool fullAccess() const { return unlocked && !readOnlyMode; }
    bool saveOpen() const { return !folders.openedArchive.isEmpty(); }
    bool repairOnly() const { return !damagedTables.isEmpty(); }
};

} // namespace store
