#pragma once

#include "register_generator.h"

#include <QString>

namespace dbase {
class Database;
}

namespace bench {

class NativeDatabase;

// B11: one entry typed into a Cap.4a cell through the command-line tool's
// code (filter, normalisation, the 166-field save with its history line, in
// one transaction) until it is committed. The anchor runs the same
// statements on native SQLite: the household's header, then the history
// line and the record's update in one transaction.
// B12: a household's Cap.4a page loaded into the real chapter grid
// (offscreen) and painted.
// `scratch` holds the settings the history's counter is kept in.
void runChapterMeasures(dbase::Database& ours, NativeDatabase& anchor, const RegisterGenerator& generator,
                        quint64 seed, const QString& scratch);

} // namespace bench
