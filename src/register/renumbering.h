#pragma once

#include "register/command.h"

namespace reg {

// "Renumeroteaza": every position of the locality and register type, from
// the selected volume to the last, is numbered anew so that the volumes fill
// in order from their first position without gaps (the last volume takes
// whatever remains, past its size), and volumes left without positions are
// deleted. Asks RenumberLocality first. Refused, with nothing changed, when a
// volume of no size (NRFILE 0) would have to be passed over before the last
// one. Done: the notice says "Renumerotarea s-a facut cu bine!".
CommandResult Renumber(const CommandContext& ctx, const VolumeKey& from, const Answers& answers = {});

} // namespace reg
