#pragma once

#include "store/schema.h"

#include <QString>
#include <QVariantList>

namespace bench {

// Receives the generated register table by table. Values come in the
// table's column order: whole numbers as int or qlonglong, texts as QString (right-trimmed),
// dates as QDate, an empty date as a null QVariant.
class RowSink
{
public:
    virtual ~RowSink() = default;

    virtual bool beginTable(const store::TableDef& table) = 0;
    virtual bool addRow(const QVariantList& values) = 0;
    virtual bool endTable() = 0;
    virtual QString lastError() const = 0;
};

} // namespace bench
