/*
 * Builds the members memo lines of a household and year from Cap1, one line per row in row order,
 * stopping at the first engine error.
 */
#include "register/household_memo.h"

#include "dbase/database.h"
#include "dbase/query.h"

namespace reg {

QStringList MemberNameLines(dbase::Database& db, qint64 idid, int year)
{
    QStringList lines;
    dbase::Query query =
        db.query(QStringLiteral("SELECT RAND, NUME, INIT, PRENUME FROM CAP1 WHERE IDID = ? AND ANUL = ? "
                                "ORDER BY RAND"));
    query.bindAll({idid, year});
    if (!query.exec()) {
        return lines;
    }
    while (query.next()) {
        QString line = query.value(0).toString() + QStringLiteral(". ") + query.value(1).toString().trimmed();
        const QString initial = query.value(2).toString().trimmed();
        // An empty initial adds nothing, so a member without one reads "3. POPESCU MARIA", with no
        // stray dot.
        if (!initial.isEmpty()) {
            line += QLatin1Char(' ') + initial + QLatin1Char('.');
        }
        line += QLatin1Char(' ') + query.value(3).toString().trimmed();
        lines << line;
    }
    return lines;
}

} // namespace reg
