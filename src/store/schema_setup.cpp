/*
 * Creates the register's tables from the catalogue in schema.cpp. CreateDatabase walks every
 * catalogue entry and skips any table whose file already exists. It creates the rest with their
 * catalogue layout, then has the database reread its folder. The five single-table helpers each
 * make one table of a known layout at any path.
 */
#include "store/schema_setup.h"

#include "dbase/database.h"
#include "dbase/table_files.h"
#include "store/folders.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {

namespace {

bool createWithLayout(const QString& table, const QString& path, QString* error)
{
    return dbase::createTableFile(path, tableLayout(table), error);
}

} // namespace

bool CreateDatabase(dbase::Database& db, QStringList* damaged, QString* error)
{
    const QString folder = db.folder();
    // Tables made by this call: taken back when a later one fails, so a
    // folder is never left with part of a register.
    QStringList created;
    for (const TableDef& table : tableCatalogue()) {
        const QString existing = FindTableFile(folder, table.name);
        if (!existing.isEmpty()) {
            // A file that exists but that the database did not open is reported with the
            // database's messages naming that file, or with its path when there are none.
            if (!db.hasTable(table.name) && damaged) {
                const QStringList problems = db.problems().filter(QFileInfo(existing).fileName());
                damaged->append(problems.isEmpty() ? QDir::toNativeSeparators(existing)
                                                   : problems.join(u' '));
            }
            continue;
        }
        const QString path = QDir(folder).filePath(table.fileName);
        if (!createWithLayout(table.name, path, error)) {
            // Only files made by this call are removed; tables that were already there stay as
            // they were.
            for (const QString& made : created) {
                QFile::remove(made);
            }
            return false;
        }
        created << path;
    }
    // refresh runs only when a file was added, so a complete folder leaves the database as it was.
    if (!created.isEmpty() && !db.refresh()) {
        if (error) {
            *error = db.lastError();
        }
        return false;
    }
    return true;
}

bool CreateCap1Table(const QString& path, QString* error)
{
    return createWithLayout(QStringLiteral("CAP1"), path, error);
}

bool CreateCap2aTable(const QString& path, QString* error)
{
    return createWithLayout(QStringLiteral("CAP2A"), path, error);
}

bool CreateCap2bTable(const QString& path, QString* error)
{
    return createWithLayout(QStringLiteral("CAP2B"), path, error);
}

bool CreateCap2bTitulariTable(const QString& path, QString* error)
{
    return createWithLayout(QStringLiteral("CAP2BTITULARI"), path, error);
}

bool CreateAdeverinteTable(const QString& path, QString* error)
{
    return createWithLayout(QStringLiteral("ADEVERINTE"), path, error);
}

} // namespace store
