/*
 * Recomputes Cap.2a row 05 for one year with a single UPDATE. It reports either the query's error
 * or the number of changed records with an information notice.
 */
#include "transfer/vine_copy.h"

#include "dbase/database.h"
#include "dbase/query.h"

namespace transfer {

VineCopyResult CopyVineToBearing(dbase::Database& db, int year)
{
    VineCopyResult result;
    // The guard compares only the TOT pair. For example, TOT4 2.50 and TOT6 0.30 give TOT5 2.20,
    // and each of the other four column pairs is subtracted the same way.
    dbase::Query q = db.query(QStringLiteral("UPDATE CAP2A SET TOT5 = TOT4 - TOT6, LOC5 = LOC4 - LOC6, "
                                             "ALTE5 = ALTE4 - ALTE6, INTRA5 = INTRA4 - INTRA6, "
                                             "EXTRA5 = EXTRA4 - EXTRA6 WHERE ANUL = ? AND TOT4 >= TOT6"));
    q.bind(0, year);
    if (!q.exec()) {
        static_cast<common::CommandResult&>(result) =
            common::failure(QStringLiteral("Copiere vie pe rod"), q.lastError());
        return result;
    }
    result.rows = int(q.numRowsAffected());
    result.notice = common::Notice::message(QStringLiteral("Copiere vie pe rod"),
                                            QStringLiteral("Via a fost pusa toata pe rod!"), common::ButtonOK,
                                            common::KindInformatie);
    return result;
}

} // namespace transfer
