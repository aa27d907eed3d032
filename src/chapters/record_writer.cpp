/*
 * Helpers for writing records: a transaction wrapper that joins an already open transaction
 * instead of starting one inside it, a statement runner that reports errors and rows changed, an
 * insert that fills omitted numeric fields with 0, and an update that falls back to an insert when
 * no row matched.
 */
#include "chapters/record_writer.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "store/schema.h"

namespace chapters {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

} // namespace

CommandTransaction::CommandTransaction(dbase::Database& db)
{
    // When a transaction is already open, m_own stays null, so the enclosing transaction alone
    // decides whether the work is committed.
    if (!db.inTransaction()) {
        m_own = std::make_unique<dbase::Transaction>(db);
    }
}

CommandTransaction::~CommandTransaction() = default;

bool CommandTransaction::isActive() const
{
    // Without its own transaction, the wrapper reports itself active and commit() succeeds; the
    // outcome is left to the enclosing transaction.
    return !m_own || m_own->isActive();
}

bool CommandTransaction::commit()
{
    return !m_own || m_own->commit();
}

bool RunStatement(dbase::Database& db, const QString& sql, const QVariantList& values, qint64* changed,
                  QString* error)
{
    dbase::Query query = db.query(sql);
    if (!query.isValid()) {
        // The query's own error comes first; the database's error is used when the query has none.
        return fail(error, query.lastError().isEmpty() ? db.lastError() : query.lastError());
    }
    query.bindAll(values);
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    // UpdateOrInsert relies on this count to tell whether the UPDATE matched any row.
    if (changed) {
        *changed = query.numRowsAffected();
    }
    return true;
}

bool InsertRecord(dbase::Database& db, const QString& table, QStringList fields, QVariantList values,
                  QString* error)
{
    for (const dbase::FieldSpec& field : store::tableLayout(table)) {
        // Every 'N' field of the table's layout not already named (case-insensitively) is added
        // with 0, so a new record gets no NULL numbers. The lists are taken by value, so the
        // caller's lists are not changed.
        if (field.type == 'N' && !fields.contains(field.name, Qt::CaseInsensitive)) {
            fields << field.name;
            values << 0;
        }
    }
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        marks << QStringLiteral("?");
    }
    return RunStatement(db,
                        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values, nullptr, error);
}

bool UpdateOrInsert(dbase::Database& db, const QString& table, const QStringList& fields,
                    const QVariantList& values, const QStringList& keys, const QVariantList& keyValues,
                    QString* error)
{
    QStringList sets;
    for (const QString& field : fields) {
        sets << field + QStringLiteral(" = ?");
    }
    QStringList where;
    for (const QString& key : keys) {
        where << key + QStringLiteral(" = ?");
    }
    qint64 changed = 0;
    // The values are bound in order, SET values then key values, matching the placeholders of the
    // SET part and then the WHERE part.
    if (!RunStatement(db,
                      QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                      values + keyValues, &changed, error)) {
        return false;
    }
    // When no row matched, a record is inserted with the keys first, then the fields.
    return changed > 0 || InsertRecord(db, table, keys + fields, keyValues + values, error);
}

} // namespace chapters
