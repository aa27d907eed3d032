/*
 * Reads the sorted, distinct, non-blank values of one column for choice lists. On failure it
 * returns an empty list and sets the engine's error when asked for it.
 */
#include "common/distinct_values.h"

#include "dbase/database.h"
#include "dbase/query.h"

namespace common {

namespace {

// Doubles inner quotes and wraps the name in quotes: a"b becomes "a""b".
QString identifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(u'"', QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QStringList DistinctValues(dbase::Database& db, const QString& table, const QString& column,
                           const QString& condition, const QVariantList& params, QString* error)
{
    QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(identifier(column), identifier(table));
    if (!condition.trimmed().isEmpty()) {
        // The condition is appended as raw SQL; `params` bind its placeholders.
        sql += QStringLiteral(" WHERE ") + condition;
    }
    // Sorts by the selected column with the ROMANIAN collation.
    sql += QStringLiteral(" ORDER BY 1 COLLATE ROMANIAN");
    dbase::Query query = db.query(sql);
    query.bindAll(params);
    QStringList values;
    if (!query.exec()) {
        if (error) {
            *error = query.lastError();
        }
        return values;
    }
    while (query.next()) {
        const QString text = query.value(0).toString();
        // Whitespace-only values are skipped; the values kept are not trimmed.
        if (!text.trimmed().isEmpty()) {
            values << text;
        }
    }
    return values;
}

} // namespace common
