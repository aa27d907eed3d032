#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

// B19: importing a filled model workbook of the whole register (volumes,
// identification, members, land and buildings of one year) into a new data
// folder, with the program's own import. No native anchor: the line gives
// our time, the target is under 60 s for 10 000 households.
void runImportMeasures(dbase::Database& ours, const QString& scratch);

} // namespace bench
