#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dbase {
class Database;
}

namespace common {

// The suggestions of a combo box: the distinct values of a column, in order
// (texts in Romanian order), without the blank ones. condition is an SQL
// condition of the program (empty for none) whose values come as parameters.
QStringList DistinctValues(dbase::Database& db, const QString& table, const QString& column,
                           const QString& condition = {}, const QVariantList& params = {},
                           QString* error = nullptr);

} // namespace common
