/*
 * Decides once per run whether the successor notice is due, and gives the address the successor's
 * installer is downloaded from.
 */
#include "outreach/successor_notice.h"

#include "store/process_state.h"

namespace outreach {

bool TakeSuccessorNotice(store::ProcessState& state)
{
    if (!state.showSuccessorNotice) {
        return false;
    }
    // The flag is cleared before the installation check, so the first call spends the turn even
    // when a successor is already installed.
    state.showSuccessorNotice = false;
    // A successor installed since the start counts too.
    return !store::SuccessorInstalled(state.settings());
}

QString SuccessorKitAddress(const store::SettingsLocation& where)
{
    const QString address = store::ReadMachineSetting(where, QString::fromLatin1(kSuccessorKitKey)).trimmed();
    // A blank or whitespace-only setting falls back to the built-in address.
    return address.isEmpty() ? QString::fromLatin1(kDefaultSuccessorKit) : address;
}

} // namespace outreach
