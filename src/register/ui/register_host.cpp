#include "register/ui/register_host.h"

#include "shell/process_state.h"

namespace reg::ui {

CommandContext RegisterServices::commandContext(Progress* progress) const
{
    return CommandContext{db, state.settings(), state.userTag, progress};
}

LogTarget RegisterServices::logTarget() const
{
    return LogTarget{state.settings(), state.userTag};
}

documents::ReportPlaces RegisterServices::reportPlaces() const
{
    return {state.folders.programDir, state.folders.dataDir, state.folders.machineTemp};
}

bool RegisterServices::readOnly() const
{
    return state.readOnlyMode;
}

} // namespace reg::ui
