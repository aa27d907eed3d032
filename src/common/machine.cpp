/*
 * Reports the computer name cut to 15 characters and the login name, with "Unknown" standing in
 * for an empty login name.
 */
#include "common/machine.h"

#include "platform/identity.h"

namespace common {

QString GetMachineName()
{
    return platform::hostName().left(15);
}

QString GetLoginName()
{
    const QString name = platform::loginName();
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

} // namespace common
