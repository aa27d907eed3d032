#pragma once

#include "common/template_file.h"
#include "documents/report_result.h"

#include <functional>

namespace dbase {
class Database;
}

namespace documents {

inline constexpr auto kRepertoryTemplate = "ModelRep.xlsx";

// "Repertoar Pozitii": every position not cancelled, by register type,
// locality and holder's name, with its CNP (CUI for legal entities), volume
// and position, from ModelRep.xlsx. Refused with a message when the register
// has no position.
ReportResult WritePositionRepertory(dbase::Database& db, const common::ReportPlaces& places,
                                    ReportProgress* progress,
                                    const std::function<void(const QString&)>& open);

} // namespace documents
