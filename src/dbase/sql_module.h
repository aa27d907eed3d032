#pragma once

struct sqlite3;

namespace dbase {

class Connection;

// Registers the "dbf" virtual-table module: CREATE VIRTUAL TABLE name USING
// dbf('path') shows a dBase file as a table. Equality constraints on key
// columns are answered from the table's index.
bool registerDbfModule(sqlite3* db, Connection* connection);

// UPPER and LOWER that know the Romanian letters, in place of SQLite's
// ASCII-only ones.
bool registerTextFunctions(sqlite3* db);

} // namespace dbase
