/*
 * Reads and writes single values of the data folder's settings file and the machine folder's
 * settings file, whose paths SettingsLocation builds; every call makes its own IniFile, so nothing
 * is cached and calls may come in any order. Numbers are qint64 fixed-point values scaled by
 * 10000: numberText writes them as the shortest decimal text, and parseNumber reads them back,
 * with any text it refuses giving the caller's default.
 */
#include "store/settings.h"

#include "store/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace store {

namespace {

// Four decimal places: 1.5 is held as 15000.
constexpr qint64 kScale = 10000;

// value / 10000 in the shortest form: 10138 -> "1.0138", 30000 -> "3".
QString numberText(qint64 value)
{
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic so that negating the smallest qint64 cannot
    // overflow; the sign is written on its own, so -5000 gives "-0" and then ".5".
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString text = (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / kScale);
    if (const quint64 fraction = magnitude % kScale; fraction != 0) {
        // Padding to four digits keeps the fraction's leading zeros before the trailing ones are
        // cut: 10500 leaves 500, padded to 0500, trimmed to 05, giving "1.05".
        QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QChar(u'0'));
        while (digits.endsWith(u'0')) {
            digits.chop(1);
        }
        text += u'.' + digits;
    }
    return text;
}

bool parseNumber(const QString& text, qint64* value)
{
    // Plain decimal text only: a comma, letters or "inf" are not numbers here.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch()) {
        return false;
    }
    bool ok = false;
    const double scaled = trimmed.toDouble(&ok) * kScale;
    // Exponents pass the pattern, so "1.5e1" becomes 150000; the bound keeps llround inside the
    // qint64 range, and on any refusal *value is left untouched.
    if (!ok || !std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) {
        return false;
    }
    *value = std::llround(scaled);
    return true;
}

} // namespace

QString SettingsLocation::settingsFile() const
{
    return QDir(dataDir).filePath(QString::fromLatin1(kSettingsFileName));
}

QString SettingsLocation::machineSettingsFile() const
{
    return QDir(machineDir).filePath(QString::fromLatin1(kMachineSettingsFileName));
}

QString ReadSetting(const SettingsLocation& where, const QString& section, const QString& key)
{
    return IniFile(where.settingsFile()).value(section, key);
}

bool WriteSetting(const SettingsLocation& where, const QString& section, const QString& key,
                  const QString& text, QString* error)
{
    return IniFile(where.settingsFile()).write(section, key, text, error);
}

qint64 ReadSettingNumber(const SettingsLocation& where, const QString& section, const QString& key,
                         qint64 defaultValue)
{
    qint64 value = 0;
    return parseNumber(ReadSetting(where, section, key), &value) ? value : defaultValue;
}

bool WriteSettingNumber(const SettingsLocation& where, const QString& section, const QString& key,
                        qint64 value, QString* error)
{
    return WriteSetting(where, section, key, numberText(value), error);
}

bool EraseSettingSection(const SettingsLocation& where, const QString& section, QString* error)
{
    return IniFile(where.settingsFile()).eraseSection(section, error);
}

QString ReadMachineSetting(const SettingsLocation& where, const QString& key)
{
    return IniFile(where.machineSettingsFile()).value(QString::fromLatin1(kMachineSection), key);
}

bool WriteMachineSetting(const SettingsLocation& where, const QString& key, const QString& text,
                         QString* error)
{
    return IniFile(where.machineSettingsFile()).write(QString::fromLatin1(kMachineSection), key, text, error);
}

bool SuccessorInstalled(const SettingsLocation& where)
{
    const IniFile machine(where.machineSettingsFile());
    // Sections are tried in order, and the first whose trimmed CALE value names an existing folder
    // answers true; an empty value or a path to a plain file counts as absent.
    for (const QString& section : {QStringLiteral("67"), QStringLiteral("68")}) {
        const QString folder = machine.value(section, QStringLiteral("CALE")).trimmed();
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return true;
        }
    }
    return false;
}

} // namespace store
