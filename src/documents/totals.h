#pragma once

#include "common/template_file.h"
#include "documents/report_result.h"
#include "store/settings.h"

#include <QString>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// The households TTotalCap sums: those of the volumes of one locality and
// one register type; an empty locality or type 0 is no restriction.
struct TotalsSelection
{
    QString locality;
    int type = 0;

    bool filtered() const { return !locality.isEmpty() || type != 0; }
};

inline constexpr auto kTotalsTemplate = "ModelTotal.xlsx";

// "Totaluri pe capitole": every chapter summed over the selected households
// for `year` into ModelTotal.xlsx (the council's copy in the data folder, or
// the program's): the volumes and their positions on the summary sheet, one
// sheet per chapter, Cap.11 by wall material and kind of building; a sum of
// 0 is left blank. The selection lives in a temporary table of the
// connection, dropped at the end whatever happens. Saved as Rap<n>.xlsx in
// the program folder and handed to `open`; done: `file` is the workbook.
// Refused with a message when no household matches the selection.
ReportResult ComputeTotals(dbase::Database& db, const common::ReportPlaces& places,
                           const store::SettingsLocation& where, int year, const TotalsSelection& selection,
                           ReportProgress* progress, const std::function<void(const QString&)>& open);

} // namespace documents
