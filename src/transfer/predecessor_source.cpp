/*
 * Finds the old program's data folder and reads one year of its data into memory. A folder
 * qualifies only if it has a file for every name in OldTableNames; the lookups try a Data
 * subfolder first. LatestOldYear gives the year to read, and OldRegister::load reads that year's
 * positions in the chosen order. It then reads each listed table, grouping rows by the key as
 * OldKey renders it, and sorts members and parcels within their groups. rows() later returns a
 * group by table and key.
 */
#include "transfer/predecessor_source.h"

#include "common/text.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "store/folders.h"
#include "store/ini_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace transfer {

namespace {

// Machine settings section and key of the old program's folder.
constexpr auto kOldSection = "19";
constexpr auto kOldFolderKey = "CALE";

// An empty path, a non-directory or any missing table file disqualifies the folder.
bool holdsOldTables(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    for (const QString& table : OldTableNames()) {
        if (store::FindTableFile(folder, table).isEmpty()) {
            return false;
        }
    }
    return true;
}

bool openOld(dbase::Database& db, const QString& dataFolder, QString* error)
{
    if (db.open(dataFolder)) {
        return true;
    }
    if (error) {
        *error = db.lastError();
    }
    return false;
}

struct TableRead
{
    // The table read and the field its rows are grouped by.
    const char* table;
    const char* key;
};

} // namespace

QStringList OldTableNames()
{
    // Four named tables plus Cap1 to Cap11 make 15 required files.
    QStringList names{QStringLiteral("Identificare"), QStringLiteral("Tarlale"), QStringLiteral("OmTarla"),
                      QStringLiteral("PozeTarla")};
    for (int n = 1; n <= 11; ++n) {
        names << QStringLiteral("Cap%1").arg(n);
    }
    return names;
}

QString InstalledOldDataFolder(const store::SettingsLocation& where)
{
    const store::IniFile machine(where.machineSettingsFile());
    // The stored folder is trimmed and its Data subfolder returned only if that subfolder
    // qualifies; otherwise the result is empty.
    const QString folder = machine.value(QLatin1String(kOldSection), QLatin1String(kOldFolderKey)).trimmed();
    if (folder.isEmpty()) {
        return {};
    }
    const QString data = QDir(folder).filePath(QStringLiteral("Data"));
    return holdsOldTables(data) ? data : QString();
}

QString OldDataFolderIn(const QString& folder)
{
    const QString data = QDir(folder).filePath(QStringLiteral("Data"));
    if (holdsOldTables(data)) {
        return data;
    }
    // The Data subfolder wins when both qualify.
    return holdsOldTables(folder) ? folder : QString();
}

int LatestOldYear(const QString& dataFolder, QString* error)
{
    dbase::Database db;
    if (!openOld(db, dataFolder, error)) {
        return 0;
    }
    const QVariant year = db.scalar(QStringLiteral("SELECT MAX(ANUL) AS MAXAN FROM IDENTIFICARE"));
    // A failure needs both an error and a null result. An empty table yields a null value, and the
    // conversion below turns it into 0.
    if (!db.lastError().isEmpty() && year.isNull()) {
        if (error) {
            *error = db.lastError();
        }
        return 0;
    }
    // ANUL may come back as a floating value, so it is truncated to a whole year.
    return int(year.toDouble());
}

QString OldKey(const QVariant& value)
{
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // A whole double drops its decimals, so 12.0 becomes "12" and matches a key stored as the
        // text "12"; 12.5 falls through to "12.5".
        if (d == double(qint64(d))) {
            return QString::number(qint64(d));
        }
    }
    return value.toString().trimmed();
}

bool OldRegister::load(const QString& dataFolder, int year, OldOrder order, QString* error,
                       const std::function<void(int step)>& progress)
{
    // Both collections are cleared so a second load does not add to the first.
    m_positions.clear();
    m_rows.clear();
    dbase::Database db;
    if (!openOld(db, dataFolder, error)) {
        return false;
    }
    auto failed = [&](const dbase::Query& q) {
        if (error) {
            *error = q.lastError();
        }
        return false;
    };
    int step = 0;
    auto advance = [&] {
        if (progress) {
            progress(++step);
        }
    };

    // NR cast to a number sorts house numbers as numbers, "9" before "10". Both orders begin with
    // LOCALIT and TIPRA, so each locality and type forms one unbroken run of positions.
    const QString orderBy = order == OldOrder::ByStreet
                                ? QStringLiteral("ORDER BY LOCALIT, TIPRA, STRADA, NRX, VOLUM, POZ")
                                : QStringLiteral("ORDER BY LOCALIT, TIPRA, VOLUM, POZ");
    dbase::Query positions(
        db, QStringLiteral("SELECT *, CAST(NR AS FLOAT) AS NRX FROM IDENTIFICARE WHERE ANUL = ? ") + orderBy);
    positions.bind(0, year);
    if (!positions.exec()) {
        return failed(positions);
    }
    while (positions.next()) {
        OldPosition p;
        for (int col = 0; col < positions.columnCount(); ++col) {
            // Column names are stored upper-case, so every lookup uses upper-case names.
            p.row.insert(positions.columnName(col).toUpper(), positions.value(col));
        }
        p.codid = OldKey(p.row.value(QStringLiteral("CODID")));
        p.locality = common::CleanText(p.row.value(QStringLiteral("LOCALIT")).toString());
        p.type = int(p.row.value(QStringLiteral("TIPRA")).toDouble());
        p.siruta = p.row.value(QStringLiteral("SIRUTA")).toString().trimmed();
        m_positions << p;
    }
    // The positions make step 1 and each of the 12 tables below adds one, 13 steps in all.
    advance();

    static const TableRead reads[] = {{"CAP1", "CODID"},   {"CAP2", "CODID"},     {"TARLALE", "CODID"},
                                      {"OMTARLA", "CODT"}, {"POZETARLA", "CODT"}, {"CAP3", "CODID"},
                                      {"CAP4", "CODID"},   {"CAP5", "CODID"},     {"CAP7", "CODID"},
                                      {"CAP9", "CODID"},   {"CAP10", "CODID"},    {"CAP11", "CODID"}};
    for (const TableRead& read : reads) {
        const QString table = QLatin1String(read.table);
        const QString key = QLatin1String(read.key);
        dbase::Query q(db, QStringLiteral("SELECT * FROM %1 WHERE ANUL = ?").arg(table));
        q.bind(0, year);
        if (!q.exec()) {
            return failed(q);
        }
        // Groups are stored under the upper-case table name, which callers of rows() must use.
        QHash<QString, QList<OldRow>>& groups = m_rows[table];
        while (q.next()) {
            OldRow row;
            for (int col = 0; col < q.columnCount(); ++col) {
                row.insert(q.columnName(col).toUpper(), q.value(col));
            }
            groups[OldKey(row.value(key))] << row;
        }
        advance();
    }
    // Members by COD, parcels by CODT; both keep the stored order otherwise.
    auto sortBy = [this](const QString& table, const QString& field) {
        for (QList<OldRow>& group : m_rows[table]) {
            // The stable sort compares numerically, so rows with equal keys keep the order in
            // which they were read.
            std::stable_sort(group.begin(), group.end(), [&field](const OldRow& a, const OldRow& b) {
                return a.value(field).toDouble() < b.value(field).toDouble();
            });
        }
    };
    sortBy(QStringLiteral("CAP1"), QStringLiteral("COD"));
    sortBy(QStringLiteral("TARLALE"), QStringLiteral("CODT"));
    return true;
}

QList<OldRow> OldRegister::rows(const QString& table, const QString& key) const
{
    // An unknown table or key gives an empty list.
    return m_rows.value(table).value(key);
}

} // namespace transfer
