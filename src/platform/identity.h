#pragma once

#include <QString>

namespace platform {

// Name of this computer on the network; empty when it cannot be read.
QString hostName();

// Name the current user logged in with; empty when it cannot be read.
QString loginName();

} // namespace platform
