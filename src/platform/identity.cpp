#include "platform/identity.h"

#include <QSysInfo>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace platform {

QString hostName()
{
    return QSysInfo::machineHostName();
}

QString loginName()
{
#ifdef Q_OS_UNIX
    // The account of the process, not what the environment claims.
    if (const passwd* account = getpwuid(geteuid()); account && account->pw_name && *account->pw_name) {
        return QString::fromLocal8Bit(account->pw_name);
    }
    return qEnvironmentVariable("LOGNAME", qEnvironmentVariable("USER"));
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace platform
