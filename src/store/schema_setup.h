#pragma once

#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

namespace store {

// Creates, in the database's folder, each register table whose file is
// missing (looked up without regard to case), under the file name of the
// catalogue. An existing file is never touched: one that cannot be opened is
// listed in damaged. False, with the failing file in error, when a table
// cannot be created (no rights, disk full).
bool CreateDatabase(dbase::Database& db, QStringList* damaged, QString* error);

// Create at the given path a table with the layout of Cap1, Cap2a, Cap2b,
// Cap2bTitulari or Adeverinte: for working tables and upgrade copies.
bool CreateCap1Table(const QString& path, QString* error = nullptr);
bool CreateCap2aTable(const QString& path, QString* error = nullptr);
bool CreateCap2bTable(const QString& path, QString* error = nullptr);
bool CreateCap2bTitulariTable(const QString& path, QString* error = nullptr);
bool CreateAdeverinteTable(const QString& path, QString* error = nullptr);

} // namespace store
