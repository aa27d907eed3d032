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

inline constexpr auto kPaidTemplate = "Paid.xlsx";

// The owner of a dwelling as the list names a natural person: from the
// head's full name ("POPESCU I. ION") the initial with its period and the
// blank after it are dropped; the surname is the first word as written,
// the given names the rest in capitals.
struct OwnerName
{
    QString surname;
    QString givenNames;
};
OwnerName SplitOwnerName(const QString& fullName);

// "TIP CLADIRE": "B" for walls of wood, paianta or other materials (codes
// above 2), otherwise "A".
QString BuildingKind(qint64 materialCode);

// "PAID - Lista Constructiilor cu destinatia locuinta": one row per dwelling
// a) to d) of Cap.11 with a built area for `year`, in the columns of sheet
// 'Adrese' of Paid.xlsx: the building, its address, its area in m2 and its
// owner with the owner's domicile. Cancelled positions are left out. A year
// without dwellings gives the workbook with its headings only.
ReportResult WritePaidList(dbase::Database& db, const common::ReportPlaces& places,
                           const store::SettingsLocation& where, int year, ReportProgress* progress,
                           const std::function<void(const QString&)>& open);

} // namespace documents
