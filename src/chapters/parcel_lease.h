#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace chapters {

// The lease rows of Cap.3 that follow the parcels. Each one recomputes rows
// 02, 09 and 17 of the household as well, and creates its Cap.3 record of
// the year when it is missing. A household without such parcels gets 0,
// never an empty total.

// Row 10 ("data in arenda"): the area of h's parcels that have a tenant.
bool RecalcLeaseGiven(dbase::Database& db, qint64 household, int year, QString* error = nullptr);
// Row 03 ("primita in arenda"): the area of other households' parcels
// leased to h.
bool RecalcLeaseReceived(dbase::Database& db, qint64 household, int year, QString* error = nullptr);
// Rows 02 = 03+...+08, 09 = 10+...+15, 17 = 01 + 02 - 09.
bool RecalcCap3Totals(dbase::Database& db, qint64 household, int year, QString* error = nullptr);

// The statements' own parts, for the recalculation of a whole run.
QString Cap3TotalsAssignments();

} // namespace chapters
