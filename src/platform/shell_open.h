#pragma once

#include <QString>

namespace platform {

// Opens a document or a URL with the desktop's default application. With
// $ZAVOK_OPEN_LOG set, the path is appended as a line to that file instead,
// so tests see what would have been opened without starting anything.
bool openWithShell(const QString& path, QString* error = nullptr);

// Whether a desktop application holds the file open for editing, as told by
// the lock file it keeps beside it. Deleting such a file succeeds on this
// system, yet the user would go on seeing the old document.
bool isOpenForEditing(const QString& path);

} // namespace platform
