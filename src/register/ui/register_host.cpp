/*
 * Builds the command context, log target and report folders from the shared run state on each
 * call, so every call reads the settings and user tag as they are at that moment.
 */
#include "register/ui/register_host.h"

#include "store/process_state.h"

namespace reg::ui {

CommandContext RegisterServices::commandContext(Progress* progress) const
{
    return CommandContext{db, state.settings(), state.userTag, progress};
}

LogTarget RegisterServices::logTarget() const
{
    return LogTarget{state.settings(), state.userTag};
}

common::ReportPlaces RegisterServices::reportPlaces() const
{
    return {state.folders.programDir, state.folders.dataDir, state.folders.machineTemp};
}

bool RegisterServices::readOnly() const
{
    return state.readOnlyMode;
}

} // namespace reg::ui
