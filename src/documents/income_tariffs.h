#pragma once

#include "store/settings.h"

#include <QString>
#include <array>

namespace documents {

// The values a council sets for the estimated annual income of a household,
// section VENIT of the settings file. Numbers are fixed-point with four
// decimals, as the settings hold them; `present` says which were stored.
struct IncomeTariffs
{
    QString hcl;                     // the council decision that sets them
    std::array<qint64, 5> intra{};   // TI1..TI5, lei/ha inside the locality
    std::array<qint64, 5> extra{};   // TE1..TE5, lei/ha outside it
    std::array<qint64, 6> perHead{}; // A1..A6, lei per head (per family for bees)
    std::array<bool, 16> present{};  // TI1..TI5, TE1..TE5, A1..A6
};

// The 16 numeric keys in the order of `present`.
QStringList TariffKeys();

IncomeTariffs LoadTariffs(const store::SettingsLocation& where);
// HCL in upper case, then the numbers.
bool StoreTariffs(const store::SettingsLocation& where, const IncomeTariffs& tariffs,
                  QString* error = nullptr);

} // namespace documents
