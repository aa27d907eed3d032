#pragma once

#include "transfer/predecessor_source.h"

#include <QString>

namespace dbase {
class Database;
}

namespace transfer {

// Converts the old household `old` into the register's new position `idid`
// (made just before, with its zeroed records): the identification data, the
// members (in the records of `membersYear`), and every chapter with a
// counterpart, the yearly ones in 2010 and the parcels in every year of the
// cycle. Runs inside the caller's transaction; false with error on the
// first statement refused.
bool ConvertOldPosition(dbase::Database& db, const OldRegister& old, const OldPosition& position, qint64 idid,
                        int membersYear, QString* error);

} // namespace transfer
