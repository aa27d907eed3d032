#pragma once

#include "register_generator.h"

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

// B10: deleting a whole volume of 100 positions with the register's own
// command (every chapter table, one transaction). No native anchor: the
// line gives our time only. Deletes volumes of the work copy.
void runVolumeMeasures(dbase::Database& ours, const RegisterGenerator& generator, const QString& scratch);

} // namespace bench
