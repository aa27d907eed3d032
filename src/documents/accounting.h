#pragma once

#include "common/template_file.h"
#include "documents/report_result.h"

#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// The three reports of "Raport Contabilitate / CC".
enum class AccountingReport
{
    LandAndBuildings, // "Cumulat", Contab.xlsx
    Land,             // "Terenuri", CCT.xlsx, with addresses
    Buildings         // "Constructii", CCC.xlsx, with addresses
};

// The template of a report: "Contab.xlsx", "CCT.xlsx", "CCC.xlsx".
QString AccountingTemplate(AccountingReport report);

// One row per register position not cancelled that has the year's record
// of Cap.2a (land reports) and of Cap.11 (building reports): the holder
// (head of household, unit or sub-unit) with its CNP or CUI, the land by
// category in hectares, intravilan and extravilan (arable land with the
// family gardens), the four dwellings (area in m2, year, material code)
// and the annexes in m2. The address reports add the address of the
// position and the holder's domicile, blank when none of their parts is
// filled in. Sorted by locality and by the number of the tax roll.
// Refused with a message when no position has the records of the year.
ReportResult WriteAccountingReport(dbase::Database& db, const common::ReportPlaces& places, int year,
                                   AccountingReport report, ReportProgress* progress,
                                   const std::function<void(const QString&)>& open);

} // namespace documents
