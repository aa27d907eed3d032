#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

class NativeDatabase;

// B18: copying every chapter of one year onto another for the whole
// register, against native SQLite running the same statements. B20: adding
// a save of 2 000 households (made from the register's first households,
// moved to a locality of their own) to the register. Both change the data.
void runTransferMeasures(dbase::Database& ours, NativeDatabase& anchor, const QString& folder,
                         const QString& scratch);

} // namespace bench
