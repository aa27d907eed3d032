#pragma once

#include "store/settings.h"

#include <QString>

namespace store {
struct ProcessState;
}

namespace outreach {

// Whether the notice about the successor program is due now: once per run,
// and only while no successor registered its folder on this machine (key
// CALE of section "67" or "68" of the machine settings). The first call that
// answers yes spends the run's turn.
bool TakeSuccessorNotice(store::ProcessState& state);

// Where the successor's installer is downloaded from: machine setting
// KitSuccesor (section "43"), the maker's address over HTTPS when unset.
inline constexpr auto kSuccessorKitKey = "KitSuccesor";
inline constexpr auto kDefaultSuccessorKit = "https://www.zavok.ro/demo/Zavok2015C.msi";
QString SuccessorKitAddress(const store::SettingsLocation& where);

} // namespace outreach
