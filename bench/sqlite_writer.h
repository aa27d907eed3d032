#pragma once

#include "native_sqlite.h"
#include "row_sink.h"

#include <QElapsedTimer>

namespace bench {

// Writes the register into a native SQLite file, the anchor of every measure:
// the same tables and columns (numbers as INTEGER, texts and dates as TEXT)
// with indexes on the keys the engine indexes in memory.
class SqliteWriter : public RowSink
{
public:
    bool create(const QString& path);
    bool finish();

    bool beginTable(const store::TableDef& table) override;
    bool addRow(const QVariantList& values) override;
    bool endTable() override;
    QString lastError() const override { return m_lastError; }

    // Time spent writing, in nanoseconds.
    qint64 elapsed() const { return m_elapsed; }

private:
    bool fail(const QString& message);

    NativeDatabase m_db;
    NativeStatement m_insert;
    const store::TableDef* m_table = nullptr;
    QString m_lastError;
    qint64 m_elapsed = 0;
};

} // namespace bench
