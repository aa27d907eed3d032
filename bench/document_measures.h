#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

// B14: one certificate with every chapter box ticked, for a household with
// members, parcels and animals, until the file is written. B15: the full
// register sheet of that household's position. No native anchor: the lines
// give our time only. Adds a certificate type to the work copy.
void runDocumentMeasures(dbase::Database& ours, const QString& scratch);

} // namespace bench
