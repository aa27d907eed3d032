#pragma once

#include <QString>

namespace platform {

// Makes the desktop open files with the extension (without the dot) with
// the program: a MIME type for the extension and an application entry that
// opens such files, in the user's own data folders. Written once: nothing
// is done when the entry already names this executable. False when it could
// not be written; the caller goes on without it.
bool RegisterArchiveType(const QString& extension, const QString& executablePath);

} // namespace platform
