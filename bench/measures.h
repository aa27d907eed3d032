#pragma once

#include "register_generator.h"

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

class NativeDatabase;

// Runs B1 ... B5 on both sides and prints one line per measure. The
// households, years and values each measure uses are drawn from the seed, the
// same for both sides. B2 and B5 change the data.
void runMeasures(dbase::Database& ours, NativeDatabase& anchor, const RegisterGenerator& generator,
                 quint64 seed);

} // namespace bench
