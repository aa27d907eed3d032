#pragma once

#include "store/settings.h"

#include <QByteArray>
#include <QString>

namespace store {

// The administrator password lives in INIT.WIN of the settings file as a
// salted Argon2id hash (libsodium's crypto_pwhash_str). Older versions kept a
// deterministic scrambling of it there (CodeazaStr); such a value is still
// accepted at login and replaced by the hash. Empty or missing: no password.

// The scrambling of older versions, on the Windows-1250 bytes of the text.
// Only ever used to recognise a stored legacy value, never to store one.
QByteArray CodeazaBytes(const QByteArray& password);
QString CodeazaStr(const QString& password);

// A new hash of the password; empty when libsodium cannot make one (out of
// memory).
QString HashAdminPassword(const QString& password);
bool IsAdminPasswordHash(const QString& stored);

enum class PasswordState
{
    None,      // no password: the login gives full access
    Set,       // a password guards full access
    Unreadable // the settings file cannot be read or is damaged
};

// What the settings say of the password; problem names the file and what is
// wrong with it when it is unreadable.
PasswordState AdminPasswordState(const SettingsLocation& where, QString* problem = nullptr);

// Whether a password is set. A settings file that exists but cannot be read,
// or is damaged, counts as set, so that a read failure never opens the
// program.
bool AdminPasswordSet(const SettingsLocation& where);

// Whether the typed text is the administrator password: true when no
// password is set, false whenever the settings cannot be read. A legacy scrambled value that matches is
// replaced by the hash (the login still succeeds when that write fails).
bool CheckAdminPassword(const SettingsLocation& where, const QString& typed);

// Stores the hash of the password in INIT.WIN; an empty password removes it.
bool MemoPass(const SettingsLocation& where, const QString& password, QString* error = nullptr);

} // namespace store
