/*
 * Loads the generated register into a native SQLite file through the RowSink calls. create() opens
 * a fresh file with journalling and syncing off. Each beginTable creates the table, opens a
 * transaction and prepares one insert; addRow binds and runs that insert for each row; endTable
 * commits and only then builds the table's indexes. Only the time spent inside those three calls
 * is added to m_elapsed.
 */
#include "sqlite_writer.h"

#include "bench_sql.h"

#include <QFile>
#include <QStringList>

namespace bench {

using namespace Qt::StringLiterals;

namespace {

// Indexes on the columns the engine answers equality constraints from.
QStringList indexStatements(const store::TableDef& table)
{
    const QString stem = table.fileStem();
    QStringList statements;
    // A table with both keys gets one composite index, named stem_IDID_ANUL, instead of one on
    // IDID alone. IDVOL gets its own index either way.
    if (table.hasField(u"IDID"_s) && table.hasField(u"ANUL"_s)) {
        statements << u"CREATE INDEX %1_IDID_ANUL ON %1 (IDID, ANUL)"_s.arg(stem);
    } else if (table.hasField(u"IDID"_s)) {
        statements << u"CREATE INDEX %1_IDID ON %1 (IDID)"_s.arg(stem);
    }
    if (table.hasField(u"IDVOL"_s)) {
        statements << u"CREATE INDEX %1_IDVOL ON %1 (IDVOL)"_s.arg(stem);
    }
    return statements;
}

} // namespace

bool SqliteWriter::create(const QString& path)
{
    // Any earlier file is deleted first, because CREATE TABLE would fail on a table left over from
    // a previous run.
    QFile::remove(path);
    if (!m_db.open(path)) {
        return fail(m_db.lastError());
    }
    // Loading only: the file is thrown away if generation does not finish.
    if (!m_db.exec(u"PRAGMA journal_mode = OFF"_s) || !m_db.exec(u"PRAGMA synchronous = OFF"_s)) {
        return fail(m_db.lastError());
    }
    return true;
}

bool SqliteWriter::finish()
{
    m_insert = {};
    m_db.close();
    return true;
}

bool SqliteWriter::beginTable(const store::TableDef& table)
{
    QElapsedTimer timer;
    timer.start();
    m_table = &table;
    QStringList columns;
    for (const dbase::FieldSpec& field : table.fields) {
        // Only 'N' fields become INTEGER; every other field type, dates included, is stored as
        // TEXT.
        columns << field.name + (field.type == 'N' ? u" INTEGER"_s : u" TEXT"_s);
    }
    if (!m_db.exec(u"CREATE TABLE "_s + table.fileStem() + u" ("_s + columns.join(u", "_s) + u')') ||
        !m_db.transaction()) {
        return fail(m_db.lastError());
    }
    m_insert = m_db.query(sql::insertRow(table));
    if (!m_insert.isValid()) {
        return fail(m_db.lastError());
    }
    m_elapsed += timer.nsecsElapsed();
    return true;
}

bool SqliteWriter::addRow(const QVariantList& values)
{
    QElapsedTimer timer;
    timer.start();
    // Values are bound by position, so they must arrive in the table's column order.
    for (int i = 0; i < values.size(); ++i) {
        m_insert.bind(i, values.at(i));
    }
    if (!m_insert.exec()) {
        return fail(m_insert.lastError());
    }
    m_elapsed += timer.nsecsElapsed();
    return true;
}

bool SqliteWriter::endTable()
{
    QElapsedTimer timer;
    timer.start();
    m_insert = {};
    if (!m_db.commit()) {
        return fail(m_db.lastError());
    }
    // Indexes are created after the rows are committed, so the inserts do not maintain them row by
    // row.
    for (const QString& statement : indexStatements(*m_table)) {
        if (!m_db.exec(statement)) {
            return fail(m_db.lastError());
        }
    }
    m_elapsed += timer.nsecsElapsed();
    return true;
}

bool SqliteWriter::fail(const QString& message)
{
    m_lastError = u"native SQLite: "_s + message;
    return false;
}

} // namespace bench
