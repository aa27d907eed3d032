#pragma once

#include "common/command_result.h"

namespace dbase {
class Database;
}

namespace transfer {

struct VineCopyResult : common::CommandResult
{
    int rows = 0; // records of Cap.2a changed
};

// Cap.2a row 05 (vines in bearing) := row 04 (all vines) - row 06 in each of
// the five area columns, for every household of the year whose row 04 total
// is not below its row 06 total; the others are left alone. One statement.
// Done with the notice "Copiere vie pe rod" / "Via a fost pusa toata pe rod!".
VineCopyResult CopyVineToBearing(dbase::Database& db, int year);

} // namespace transfer
