#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

class NativeDatabase;

// B13: the recalculation of Cap.2a and Cap.3 from the parcels for every
// household of one year, as the dialog and `recalc` run it, against native
// SQLite rebuilding the same rows with set-based statements.
// `folder` is the data folder `ours` works on.
void runRecalcMeasures(dbase::Database& ours, NativeDatabase& anchor, const QString& folder);

} // namespace bench
