#pragma once

#include "register_generator.h"

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

class NativeDatabase;

// B8: moving the cursor through the positions list of the register window
// (the real window, offscreen) while the members page is shown: each move
// reloads the header, the members memo and the page. The anchor runs the
// same two member queries per household on native SQLite.
// `folder` is the data folder `ours` works on.
void runWindowMeasures(dbase::Database& ours, NativeDatabase& anchor, const RegisterGenerator& generator,
                       const QString& folder, const QString& scratch);

} // namespace bench
