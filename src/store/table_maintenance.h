#pragma once

#include <QString>

namespace dbase {
class Database;
}

namespace store {

// The physical descriptor of one column of a dBase table. In a change, the
// parts left empty or 0 keep what the column has.
struct FieldDescriptor
{
    QString name;  // at most 10 characters in a dBase file
    char type = 0; // C text, N number, D date, L logical ...
    int width = 0;
    int decimals = 0;

    bool operator==(const FieldDescriptor&) const = default;
};

// Tables are named as the database names them (the file name without its
// extension), without regard to case: "CAP2B" finds Cap2B.dbf.

// Why the table cannot be changed safely: its file is missing, cannot be
// opened or is damaged. Empty when the table is sound.
QString TableProblem(const dbase::Database& db, const QString& table);

bool ReadFieldDescriptor(const dbase::Database& db, const QString& table, const QString& column,
                         FieldDescriptor* descriptor, QString* error = nullptr);

// Rebuilds the table so that the column takes the given parts of the
// descriptor; every other column and every row are kept. A change that would
// lose a value (a text cut short, a number that no longer fits) is refused
// and leaves the table as it was.
bool ChangeFieldDescriptor(dbase::Database& db, const QString& table, const QString& column,
                           const FieldDescriptor& descriptor, QString* error = nullptr);

// Removes the deleted rows for good. A damaged table is left as it is: a
// rewrite would keep only what can still be read.
bool PackTable(dbase::Database& db, const QString& table, QString* error = nullptr);

} // namespace store
