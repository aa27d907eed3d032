#pragma once

#include "common/export_xls_model.h"
#include "common/template_file.h"
#include "register/command_result.h"

namespace dbase {
class Database;
}

namespace reg {

// "Tipareste" on page 3: the members of the household in the year, written
// into the template RapC1.xlsx (TemplateFile) under the household's
// locality, type, volume and position, saved as Rap<n>.xlsx in the program
// folder and shown with `opener` (the desktop's application when none is
// given). On Done, *reportPath is the saved workbook.
CommandResult PrintMembersList(dbase::Database& db, const common::ReportPlaces& places, qint64 idid,
                               int year, const common::TExportXLSModel::Opener& opener = {},
                               QString* reportPath = nullptr);

} // namespace reg
