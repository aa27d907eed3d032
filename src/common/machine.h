#pragma once

#include <QString>

namespace common {

// The computer's name, cut to 15 characters like a Windows network name.
QString GetMachineName();

// The user's login name, "Unknown" when it cannot be read.
QString GetLoginName();

} // namespace common
