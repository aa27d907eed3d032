/*
 * Trims the text and inserts " AND " at each ")(" pair, so "(A) (B)", with a blank between the
 * groups, stays unjoined.
 */
#include "common/filters.h"

namespace common {

QString JoinFilterConditions(const QString& text)
{
    return text.trimmed().replace(QLatin1StringView(")("), QLatin1StringView(") AND ("));
}

} // namespace common
