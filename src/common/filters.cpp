#include "shell/filters.h"

namespace shell {

QString JoinFilterConditions(const QString& text)
{
    return text.trimmed().replace(QLatin1StringView(")("), QLatin1StringView(") AND ("));
}

} // namespace shell
