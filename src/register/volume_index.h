#pragma once

#include "common/template_file.h"
#include "register/command.h"

#include <QString>
#include <functional>

namespace reg {

// The two orders of TOpisOrd.
enum class IndexOrder
{
    ByPosition, // "Ordonare dupa numarul pozitiei"
    ByName,     // "Ordonare dupa numele gospodariei"
};

// Where the volume index finds its template and writes its workbook.
using IndexPlaces = common::ReportPlaces;

// "&Opis": the volume index of the volume the filter combos name, from the
// template ModelOpis.xlsx (TemplateFile), one row per position with POZ,
// NUMEAF, ROL and ADRESAAF. Ordered by name, the
// names are cut to 40 characters and the addresses to 60, and the rows
// sorted on the cut names. The saved workbook goes to `open`. Done: `file`
// is the workbook.
CommandResult WriteVolumeIndex(dbase::Database& db, const IndexPlaces& places, const VolumeKey& volume,
                               IndexOrder order, const std::function<void(const QString&)>& open);

} // namespace reg
