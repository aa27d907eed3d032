#pragma once

#include "dbase/field.h"

#include <QHash>
#include <QString>

namespace dbase {

// Whole-file operations on one table. Each takes the table's write lock,
// builds the new file beside the old one and renames it into place, so the
// table is never seen half made.

// Creates an empty dBase IV table (language driver Windows-1250). Fails when
// the file exists.
bool createTableFile(const QString& path, const FieldList& fields, QString* error);
// Removes deleted records. A table whose header counts more records than the
// file holds keeps the records that can be read.
bool packTableFile(const QString& path, QString* error);
// Gives the table a new column list, keeping every row: new columns are
// matched to old ones by name (renames maps new names to old ones) and the
// values are converted; a value that does not fit stops the change.
bool restructureTableFile(const QString& path, const FieldList& fields,
                          const QHash<QString, QString>& renames, QString* error);
// Clears the production-index flag (header byte 28) so that no index file
// is looked for.
bool clearProductionIndexFlag(const QString& path, QString* error);

} // namespace dbase
