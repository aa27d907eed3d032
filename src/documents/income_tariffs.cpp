/*
 * Reads and writes section VENIT of the settings, which holds the HCL text and 16 numeric tariffs.
 * TariffKeys fixes their order: index 0-4 maps to intra, 5-9 to extra and 10-15 to perHead through
 * slot. Loading also records in `present` which keys held a non-blank value.
 */
#include "documents/income_tariffs.h"

#include "common/text.h"

#include <QStringList>

namespace documents {

namespace {

const QString kSection = QStringLiteral("VENIT");

// Index 7 gives 7 - 5 = 2, so &extra[2], the slot of TE3; index 12 gives &perHead[2], the slot of
// A3.
qint64* slot(IncomeTariffs& t, int i)
{
    if (i < 5) {
        return &t.intra[size_t(i)];
    }
    if (i < 10) {
        return &t.extra[size_t(i - 5)];
    }
    return &t.perHead[size_t(i - 10)];
}

} // namespace

QStringList TariffKeys()
{
    QStringList keys;
    for (int i = 1; i <= 5; ++i) {
        keys << QStringLiteral("TI%1").arg(i);
    }
    for (int i = 1; i <= 5; ++i) {
        keys << QStringLiteral("TE%1").arg(i);
    }
    for (int i = 1; i <= 6; ++i) {
        keys << QStringLiteral("A%1").arg(i);
    }
    return keys;
}

IncomeTariffs LoadTariffs(const store::SettingsLocation& where)
{
    IncomeTariffs t;
    t.hcl = store::ReadSetting(where, kSection, QStringLiteral("HCL"));
    const QStringList keys = TariffKeys();
    for (int i = 0; i < keys.size(); ++i) {
        // A key stored blank or as spaces counts as absent and its number as 0, so the number
        // reader is only asked for keys with text.
        const bool present = !store::ReadSetting(where, kSection, keys.at(i)).trimmed().isEmpty();
        t.present[size_t(i)] = present;
        *slot(t, i) = present ? store::ReadSettingNumber(where, kSection, keys.at(i)) : 0;
    }
    return t;
}

bool StoreTariffs(const store::SettingsLocation& where, const IncomeTariffs& tariffs, QString* error)
{
    // A copy, because slot takes a non-const IncomeTariffs.
    IncomeTariffs t = tariffs;
    const QStringList keys = TariffKeys();
    for (int i = 0; i < keys.size(); ++i) {
        // Every number is written, absent ones as their value (0 after LoadTariffs); the first
        // failing write stops the rest, and HCL is then not written.
        if (!store::WriteSettingNumber(where, kSection, keys.at(i), *slot(t, i), error)) {
            return false;
        }
    }
    return store::WriteSetting(where, kSection, QStringLiteral("HCL"), common::CleanText(t.hcl).toUpper(),
                               error);
}

} // namespace documents
