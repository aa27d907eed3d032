#pragma once

namespace dbase {
class Database;
}

namespace bench {

// B21: the register check of every position for one year, every rule, until
// the findings are in order (no workbook). No native anchor; the target is
// under 10 s for the 10 000-household register.
void runVerifyMeasures(dbase::Database& ours);

} // namespace bench
