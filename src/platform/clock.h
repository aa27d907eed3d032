#pragma once

#include <QDateTime>

namespace platform {

// The time the program stamps on what it records. Tests set a fixed time.
QDateTime now();
void setNowForTesting(const QDateTime& fixed);

} // namespace platform
