/*
 * Finds a household's head row in CAP1: the lowest RAND coded '1' for that household and year, or
 * row 1 when there is none.
 */
#include "register/household_head.h"

#include "dbase/database.h"
#include "dbase/query.h"

namespace reg {

QString HeadRowSql()
{
    // Positional form: the caller binds idid and year for the subquery after any earlier
    // placeholders, as ReadHead does with its four values.
    return HeadRowSql(QStringLiteral("?"), QStringLiteral("?"));
}

QString HeadRowSql(const QString& ididColumn, const QString& yearColumn)
{
    return QStringLiteral("COALESCE((SELECT MIN(H.RAND) FROM CAP1 H WHERE H.IDID = %1 AND H.ANUL = %2 "
                          "AND TRIM(H.COD) = '1'), 1)")
        .arg(ididColumn, yearColumn);
}

bool ReadHead(dbase::Database& db, qint64 idid, int year, HouseholdHead* head, QString* error)
{
    *head = HouseholdHead();
    dbase::Query q =
        db.query(QStringLiteral("SELECT RAND, DECEDAT FROM CAP1 WHERE IDID = ? AND ANUL = ? AND RAND = ") +
                 HeadRowSql());
    q.bindAll({idid, year, idid, year});
    if (!q.exec()) {
        if (error) {
            *error = q.lastError();
        }
        return false;
    }
    if (q.next()) {
        head->row = q.value(0).toInt();
        head->exists = true;
        head->deceased = q.value(1).toString().trimmed() == QLatin1String("DA");
    }
    // An error raised while stepping through rows is caught here too. No matching row leaves head
    // empty and still returns true.
    if (!q.lastError().isEmpty()) {
        if (error) {
            *error = q.lastError();
        }
        return false;
    }
    return true;
}

} // namespace reg
