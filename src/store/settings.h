#pragma once

#include <QString>

namespace store {

// "Zavok2010.set" beside the data holds the council's identity, identifier
// counters and options; "PLM.dII" in the machine folder holds this machine's
// paths and personal entries, all in section "43".
inline constexpr auto kSettingsFileName = "Zavok2010.set";
inline constexpr auto kMachineSettingsFileName = "PLM.dII";
inline constexpr auto kMachineSection = "43";

struct SettingsLocation
{
    QString dataDir;    // folder of the settings file
    QString machineDir; // folder of the machine settings file

    QString settingsFile() const;
    QString machineSettingsFile() const;
};

// Each call opens the file, reads or writes one value and closes it, so a
// value another machine wrote on the server is seen at once. A value that
// cannot be read gives the default without a message.

QString ReadSetting(const SettingsLocation& where, const QString& section, const QString& key);
bool WriteSetting(const SettingsLocation& where, const QString& section, const QString& key,
                  const QString& text, QString* error = nullptr);

// Numbers are fixed-point values with four decimals (1.0138 is held as
// 10138), written as decimal text with "."; a missing or malformed number
// (one written with a comma, say) reads as the default.
qint64 ReadSettingNumber(const SettingsLocation& where, const QString& section, const QString& key,
                         qint64 defaultValue = 0);
bool WriteSettingNumber(const SettingsLocation& where, const QString& section, const QString& key,
                        qint64 value, QString* error = nullptr);

bool EraseSettingSection(const SettingsLocation& where, const QString& section, QString* error = nullptr);

QString ReadMachineSetting(const SettingsLocation& where, const QString& key);
bool WriteMachineSetting(const SettingsLocation& where, const QString& key, const QString& text,
                         QString* error = nullptr);

// Whether the successor product is installed on this machine: key CALE of
// its section "67" or "68" of the machine settings names an existing folder.
bool SuccessorInstalled(const SettingsLocation& where);

} // namespace store
