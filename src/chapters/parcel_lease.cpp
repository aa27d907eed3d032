/*
 * Keeps the lease rows of Cap.3 in step with the parcels in CAP2B. Each lease row is set to the
 * summed area (SUPIN + SUPEX) of the matching parcels of the year, after the household's Cap.3
 * record for that year is created if it is missing. Rows 02, 09 and 17 are then recomputed from
 * the rows they add up. The totals are one string of SET assignments, shared by RecalcCap3Totals
 * and by any caller that rebuilds many households in one statement. Every step stops at the first
 * failure and leaves the reason in *error.
 */
#include "chapters/parcel_lease.h"

#include "chapters/record_writer.h"
#include "dbase/database.h"

namespace chapters {

namespace {

bool ensureCap3(dbase::Database& db, qint64 household, int year, QString* error)
{
    // A null count means the query itself failed, not that no record exists. A count above zero
    // short-circuits the insert, so an existing record is never duplicated.
    const QVariant count =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CAP3 WHERE IDID = ? AND ANUL = ?"), {household, year});
    if (count.isNull()) {
        if (error) {
            *error = db.lastError();
        }
        return false;
    }
    return count.toLongLong() > 0 ||
           InsertRecord(db, QStringLiteral("CAP3"), {QStringLiteral("IDID"), QStringLiteral("ANUL")},
                        {household, year}, error);
}

bool setLeaseRow(dbase::Database& db, qint64 household, int year, const QString& field,
                 const QString& condition, QString* error)
{
    if (!ensureCap3(db, household, year, error)) {
        return false;
    }
    // `condition` must hold exactly one placeholder. The bound order is year (subquery ANUL),
    // household (the condition), household (outer IDID), year. COALESCE turns "no matching
    // parcels" into 0 rather than NULL.
    const QString sql =
        QStringLiteral("UPDATE CAP3 SET %1 = (SELECT COALESCE(SUM(SUPIN + SUPEX), 0) FROM CAP2B "
                       "WHERE ANUL = ? AND %2) WHERE IDID = ? AND ANUL = ?")
            .arg(field, condition);
    // The totals run after the row is set, so rows 02, 09 and 17 include the new value.
    return RunStatement(db, sql, {year, household, household, year}, nullptr, error) &&
           RecalcCap3Totals(db, household, year, error);
}

} // namespace

QString Cap3TotalsAssignments()
{
    // S17 repeats the sums of S2 and S9 instead of reading them, because the right-hand sides of
    // one UPDATE see the row's old values. Example: S1=500, S3=200, S10=100 gives S2=200, S9=100
    // and S17=600, with blanks counted as 0.
    return QStringLiteral(
        "S2 = COALESCE(S3,0)+COALESCE(S4,0)+COALESCE(S5,0)+COALESCE(S6,0)+COALESCE(S7,0)+"
        "COALESCE(S8,0), "
        "S9 = COALESCE(S10,0)+COALESCE(S11,0)+COALESCE(S12,0)+COALESCE(S13,0)+"
        "COALESCE(S14,0)+COALESCE(S15,0), "
        "S17 = COALESCE(S1,0) + (COALESCE(S3,0)+COALESCE(S4,0)+COALESCE(S5,0)+COALESCE(S6,0)+"
        "COALESCE(S7,0)+COALESCE(S8,0)) - (COALESCE(S10,0)+COALESCE(S11,0)+COALESCE(S12,0)+"
        "COALESCE(S13,0)+COALESCE(S14,0)+COALESCE(S15,0))");
}

// IDCINEL >= 0 selects the parcels that have a tenant; a negative value means no tenant.
bool RecalcLeaseGiven(dbase::Database& db, qint64 household, int year, QString* error)
{
    // The first bound household is the owner of the parcels.
    return setLeaseRow(db, household, year, QStringLiteral("S10"),
                       QStringLiteral("IDID = ? AND IDCINEL >= 0"), error);
}

bool RecalcLeaseReceived(dbase::Database& db, qint64 household, int year, QString* error)
{
    // A household never leases to itself; a stray record saying so is no
    // land received.
    return setLeaseRow(db, household, year, QStringLiteral("S3"),
                       QStringLiteral("IDCINEL = ? AND IDID <> IDCINEL"), error);
}

bool RecalcCap3Totals(dbase::Database& db, qint64 household, int year, QString* error)
{
    return RunStatement(
        db, QStringLiteral("UPDATE CAP3 SET %1 WHERE IDID = ? AND ANUL = ?").arg(Cap3TotalsAssignments()),
        {household, year}, nullptr, error);
}

} // namespace chapters
