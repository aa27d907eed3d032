#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace dbase {

class DbfTable;

// The hidden column of every table whose writing runs the connection's bulk
// operation; longer than a dBase field name can be, so never a real one.
inline constexpr char BulkColumn[] = "zavok_bulk_op";

// A change of many records of one table at once, on the records' bytes
// instead of a value at a time through SQL: deleting the records of one
// year of some households, or copying them as new records with some
// columns changed (the copy of a register's year). It runs inside the
// connection's transaction like any statement (Database::bulk).
struct BulkOperation
{
    enum class Kind
    {
        Delete,
        Copy
    };
    Kind kind = Kind::Delete;
    // The records taken: keyColumn holds keyValue and amongColumn one of
    // among. Both are key columns (whole numbers, indexed).
    QString keyColumn;
    qint64 keyValue = 0;
    QString amongColumn;
    std::vector<qint64> among;
    // Copy: the columns of each new record that differ from its source, as
    // a value, or as the value of another column of the source.
    QList<std::pair<QString, QVariant>> constants;
    QList<std::pair<QString, QString>> fromColumns;

    // How many records were deleted or added.
    int done = 0;
};

// Runs the operation on a table its transaction writes. Tables with memo
// columns are refused: a copied record would share its memo with the source.
bool runBulk(DbfTable& table, BulkOperation& op, QString* error);

} // namespace dbase
