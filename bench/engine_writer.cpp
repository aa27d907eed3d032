/*
 * Implements the RowSink callbacks over our dBase engine. The calls go create, then beginTable,
 * addRow for each row and endTable for each table, and finally finish. Each step adds its own
 * duration to m_elapsed only when it succeeds, so the total leaves out folder creation, opening
 * and failed steps. Every failure stores an engine-prefixed message for lastError.
 */
#include "engine_writer.h"

#include "bench_sql.h"
#include "store/schema_setup.h"

#include <QDir>
#include <QElapsedTimer>

namespace bench {

using namespace Qt::StringLiterals;

bool EngineWriter::create(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        return fail(u"cannot create "_s + folder);
    }
    if (!m_db.open(folder)) {
        return fail(m_db.lastError());
    }
    // The register tables as the program creates them at start.
    QElapsedTimer timer;
    timer.start();
    QStringList damaged;
    QString error;
    // Creating the schema is timed like the inserts; a table reported as damaged fails the
    // creation, with the damaged names joined by spaces.
    if (!store::CreateDatabase(m_db, &damaged, &error)) {
        return fail(error);
    }
    if (!damaged.isEmpty()) {
        return fail(damaged.join(u' '));
    }
    m_elapsed += timer.nsecsElapsed();
    return true;
}

bool EngineWriter::finish()
{
    m_insert = {};
    m_db.close();
    return true;
}

bool EngineWriter::beginTable(const store::TableDef& table)
{
    QElapsedTimer timer;
    timer.start();
    // The insert is prepared once per table and reused for all of its rows.
    m_insert = m_db.query(sql::insertRow(table));
    if (!m_insert.isValid()) {
        return fail(m_insert.lastError().isEmpty() ? m_db.lastError() : m_insert.lastError());
    }
    // The transaction stays open until endTable, so all the rows of a table commit together.
    if (!m_db.transaction()) {
        return fail(m_db.lastError());
    }
    m_elapsed += timer.nsecsElapsed();
    return true;
}

bool EngineWriter::addRow(const QVariantList& values)
{
    QElapsedTimer timer;
    timer.start();
    // Values bind by position, in the order of table.fields that insertRow used for the column
    // list.
    for (int i = 0; i < values.size(); ++i) {
        m_insert.bind(i, values.at(i));
    }
    if (!m_insert.exec()) {
        return fail(m_insert.lastError());
    }
    m_elapsed += timer.nsecsElapsed();
    return true;
}

bool EngineWriter::endTable()
{
    QElapsedTimer timer;
    timer.start();
    // The prepared insert is released before the commit.
    m_insert = {};
    if (!m_db.commit()) {
        return fail(m_db.lastError());
    }
    m_elapsed += timer.nsecsElapsed();
    return true;
}

bool EngineWriter::fail(const QString& message)
{
    // Every message gets the engine: prefix, and the method returns false so that callers can
    // return its result directly.
    m_lastError = u"engine: "_s + message;
    return false;
}

} // namespace bench
