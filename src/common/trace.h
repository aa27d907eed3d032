#pragma once

#include <QString>

namespace common {

// The start-up trace "Log.txt" in the program folder: one line per step, so
// the last line tells how far start-up came. Each line is appended and the
// file closed at once, so the trace survives a crash.
bool ClearTrace(const QString& programDir);
bool WriteTrace(const QString& programDir, const QString& line);

} // namespace common
