/*
 * Returns the test time while a valid one is set, and the current time otherwise; setting an
 * invalid time restores the real clock.
 */
#include "platform/clock.h"

namespace platform {

namespace {
QDateTime& fixedTime()
{
    static QDateTime fixed;
    return fixed;
}
} // namespace

QDateTime now()
{
    return fixedTime().isValid() ? fixedTime() : QDateTime::currentDateTime();
}

void setNowForTesting(const QDateTime& fixed)
{
    fixedTime() = fixed;
}

} // namespace platform
