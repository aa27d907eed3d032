#pragma once

#include "dbase/database.h"
#include "dbase/query.h"
#include "row_sink.h"

namespace bench {

// Writes the register into a folder of dBase tables through our engine: the
// tables created as the program creates them, then each table's rows inserted
// with bound parameters in one transaction.
class EngineWriter : public RowSink
{
public:
    bool create(const QString& folder);
    bool finish();

    bool beginTable(const store::TableDef& table) override;
    bool addRow(const QVariantList& values) override;
    bool endTable() override;
    QString lastError() const override { return m_lastError; }

    // Time spent writing, in nanoseconds.
    qint64 elapsed() const { return m_elapsed; }

private:
    bool fail(const QString& message);

    dbase::Database m_db;
    dbase::Query m_insert;
    QString m_lastError;
    qint64 m_elapsed = 0;
};

} // namespace bench
