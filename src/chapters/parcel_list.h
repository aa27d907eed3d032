#pragma once

#include "common/command_result.h"
#include "common/export_xls_model.h"
#include "common/template_file.h"

namespace dbase {
class Database;
}

namespace chapters {

// The parcel list of the page as the report and the list show it: the
// record's fields and SUPINTXT, SUPEXTXT (hectares, four decimals),
// DATAELIBT (dd.mm.yyyy or "-") and CATEGTXT, ordered by RAND; two
// parameters, IDID and ANUL.
QString ParcelListSql();

// "Tipareste": the parcels of the household and year written into the
// template RapC2b.xlsx under the household's locality, type, volume and
// position, saved as Rap<n>.xlsx in the program folder and shown with
// `opener`. An empty list is refused with the balloon "Nu aveti ce Tipari!"
// on the list. On Done, *reportPath is the saved workbook.
common::CommandResult PrintParcelList(dbase::Database& db, const common::ReportPlaces& places, qint64 idid,
                                      int year, const common::TExportXLSModel::Opener& opener = {},
                                      QString* reportPath = nullptr);

} // namespace chapters
