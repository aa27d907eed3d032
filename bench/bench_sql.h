#pragma once

#include "store/schema.h"

#include <QString>

namespace bench {

// The statements of the benchmark, the same text for our engine and for
// native SQLite.
namespace sql {

// INSERT INTO <table> (all columns) VALUES (?, ...)
QString insertRow(const store::TableDef& table);
// One household's record of a year, every column.
QString pageLoad();
// Every S column of Cap4a, then IDID and ANUL.
QString chapterSave();
// The sum of every column of Cap7 over one year.
QString totals();
// The positions of one volume in order.
QString volumeList();
QString deleteHousehold(const store::TableDef& table);

} // namespace sql
} // namespace bench
