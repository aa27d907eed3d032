#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace transfer {

// The tables of another vendor's register program: Idg2.dbf (one row per
// person, with the household IDG, its volume and position, the kinship
// LEGATURA_2) and Cap2b.dbf (parcels, ID_INTRARE naming the household), in
// their own code page and with memo files.

// Whether the folder holds the vendor's tables (its "idg2.dbf").
bool VendorFolderHasTables(const QString& folder);

struct VendorImportOptions
{
    QString dataDir;
    QString sourceDir; // the vendor's tables, only read
    QString machineDir;
    QString userTag;
    std::function<void(const QString& caption, int done, int total)> progress;
    // Asked after each household of every step: false stops the import as
    // a failure would (tests put a failure half way).
    std::function<bool()> proceed;
};

struct VendorImportResult
{
    bool done = false;
    QString title = QStringLiteral("Import Rotarexim");
    QString message;
    // Rows of the vendor's that could not be placed; the import went on.
    QStringList problems;
    int volumes = 0;
    int positions = 0;
    int members = 0;
    int parcels = 0;
};

// Converts the vendor's tables into the register of the data folder, which
// must hold no volume and no position yet: IDID = the vendor's IDG. One
// transaction: on any failure the register is left as it was.
VendorImportResult ImportVendorTables(const VendorImportOptions& options);

} // namespace transfer
