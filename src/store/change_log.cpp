/*
 * Appends to, trims and lists the change history in table LOG. WriteLog takes each line's IDLOG
 * from the settings counter through NextId, so machines sharing the settings draw numbers from one
 * series. PruneLog measures what it keeps from the IDLOG of the row inserted last, and ReadLog
 * returns every line sorted by IDLOG.
 */
#include "store/change_log.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "platform/clock.h"
#include "store/identifiers.h"

namespace store {

namespace {

constexpr int KeptLines = 1000;
constexpr int UserTagWidth = 16;

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

} // namespace

bool WriteLog(dbase::Database& db, const SettingsLocation& where, const QString& userTag,
              const QString& action, QString* error)
{
    const qint64 id = NextId(where, QStringLiteral("IDLOG"), error);
    // NextId returns 0 on failure and has already filled error.
    if (id == 0) {
        return false;
    }
    const QDateTime now = platform::now();
    // The time is stored as "HH:mm:ss" text next to the date, and the user tag is cut to
    // UserTagWidth characters.
    const QVariantList values{id, now.date(), now.time().toString(QStringLiteral("HH:mm:ss")), action,
                              userTag.left(UserTagWidth)};
    if (!db.exec(
            QStringLiteral("INSERT INTO LOG (IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR) VALUES (?, ?, ?, ?, ?)"),
            values)) {
        return fail(error, db.lastError());
    }
    return true;
}

bool PruneLog(dbase::Database& db, QString* error)
{
    // The last line in the table's own order, as lines are appended.
    dbase::Query last = db.query(QStringLiteral("SELECT COUNT(*), (SELECT IDLOG FROM LOG ORDER BY rowid DESC "
                                                "LIMIT 1) FROM LOG"));
    if (!last.exec() || !last.next()) {
        return fail(error, last.lastError());
    }
    const qint64 count = last.value(0).toLongLong();
    // With fewer than 1000 lines nothing is deleted.
    if (count < KeptLines) {
        return true;
    }
    const qint64 lastId = last.value(1).toLongLong();
    // For example, if the last line has IDLOG 5200, lines below 4200 go and IDLOG 4200 to 5200
    // stay; lines sharing an IDLOG can make the kept count exceed 1000.
    if (!db.exec(QStringLiteral("DELETE FROM LOG WHERE IDLOG < ?"), {lastId - KeptLines})) {
        return fail(error, db.lastError());
    }
    return true;
}

bool ReadLog(dbase::Database& db, QList<LogLine>* lines, QString* error)
{
    lines->clear();
    dbase::Query query = db.query(QStringLiteral("SELECT IDLOG, DATAL, ORA, ACTIUNE, UTILIZATOR FROM LOG "
                                                 "ORDER BY IDLOG, rowid"));
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    while (query.next()) {
        LogLine line;
        line.id = query.value(0).toLongLong();
        line.day = QDate::fromString(query.value(1).toString(), Qt::ISODate);
        line.time = query.value(2).toString();
        line.action = query.value(3).toString();
        line.user = query.value(4).toString();
        lines->append(line);
    }
    // next() returns false both at the end and on a read error; the error text tells the two
    // apart.
    if (!query.lastError().isEmpty()) {
        return fail(error, query.lastError());
    }
    return true;
}

} // namespace store
