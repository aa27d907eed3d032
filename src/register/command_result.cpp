/*
 * Tags the common refusal for the notice with the register check that refused.
 */
#include "register/command_result.h"

namespace reg {

CommandResult refuse(Refusal refusal, const Notice& notice)
{
    CommandResult result = common::refuse(notice);
    result.refusal = refusal;
    return result;
}

} // namespace reg
