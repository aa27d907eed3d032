#pragma once

#include <QString>

namespace bench {

// B6 and B7: writing and unpacking the backup archive of the register's
// folder, against gzip -9 and gzip -d of the same files in the same run.
void runArchiveMeasures(const QString& folder, const QString& scratch);

} // namespace bench
