#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

class NativeDatabase;

// B16: the totals per chapter over every household for one year, the whole
// workbook written, against native SQLite computing the same sums. B17: a
// list by assets on two conditions over the whole register (no anchor).
// Reports are written into `scratch`, removed at the end.
void runReportMeasures(dbase::Database& ours, NativeDatabase& anchor, const QString& scratch);

} // namespace bench
