#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace platform {

// Makes the desktop open files with the extension (without the dot) with
// the program: a MIME type for the extension and an application entry that
// opens such files, in the user's own data folders, both shown with the
// program's icon (PNG images by their size in pixels, put in the user's icon
// theme). Written once: nothing is done when everything is already as it
// would be written. False when it could not be written; the caller goes on
// without it.
bool RegisterArchiveType(const QString& extension, const QString& executablePath,
                         const QMap<int, QByteArray>& icons = {});

} // namespace platform
