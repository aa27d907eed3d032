#pragma once

#include "common/template_file.h"
#include "documents/report_result.h"
#include "store/settings.h"

#include <QDate>
#include <QString>
#include <functional>

namespace dbase {
class Database;
}

namespace documents {

// The lists of persons, families and streets of the households with
// domicile in the locality (register type 1; the street lists also take
// the legal entities of type 3). Cancelled positions are left out. Each is
// written from its template (the council's copy in the data folder, or the
// program's) as Rap<n>.xlsx in the program folder and handed to `open`;
// a list with nothing in it is refused with a message and no workbook.

inline constexpr auto kPopulationTemplate = "EviPop.xlsx";
inline constexpr auto kPersonsByBirthTemplate = "ListaPers.xlsx";
inline constexpr auto kFamilySizesTemplate = "NrMem.xlsx";
inline constexpr auto kStreetsByHouseholdTemplate = "NomStradal.xlsx";
inline constexpr auto kStreetsTemplate = "NomStradal2.xlsx";

enum class PersonSex
{
    Any,
    Male,
    Female
};

// "* indiferent *", "masculin", "feminin": the dialog's choices and the
// header of the list.
QString PersonSexText(PersonSex sex);

// The persons TEviPop chooses.
struct PopulationSelection
{
    QString locality; // empty: every locality
    PersonSex sex = PersonSex::Any;
    // Born on or after; a date not later than 10.01.1900 (the dialog starts
    // at 31.12.1899) sets no lower bound.
    QDate bornFrom;
    // Born on or before: always applied.
    QDate bornTo;
};

// The first day of the dialog's dates, 31.12.1899: no lower bound.
QDate NoBirthBound();

// "Evidenta populatiei": the living members of `year`, by locality and
// name ("NUME INIT. PRENUME"), with birth date and the address of the
// household.
ReportResult WritePopulationRecord(dbase::Database& db, const common::ReportPlaces& places, int year,
                                   const PopulationSelection& selection, ReportProgress* progress,
                                   const std::function<void(const QString&)>& open);

// "Lista persoane dupa varsta": one row per household with the number of
// its living members of `year` born from `first` to `last`; households
// with none are not listed.
ReportResult WritePersonsByBirth(dbase::Database& db, const common::ReportPlaces& places, int year,
                                 const QDate& first, const QDate& last, ReportProgress* progress,
                                 const std::function<void(const QString&)>& open);

// "Centralizator Familii - Numar membri": per locality, how many households
// have 1, 2, 3 ... living members in `year`.
ReportResult WriteFamilySizes(dbase::Database& db, const common::ReportPlaces& places, int year,
                              ReportProgress* progress, const std::function<void(const QString&)>& open);

// "Nomenclator stradal - Dupa gospodarii": every household (type 1) and
// legal entity (type 3) with its street and number; localities and streets
// in capitals.
ReportResult WriteStreetsByHousehold(dbase::Database& db, const common::ReportPlaces& places,
                                     const store::SettingsLocation& where, ReportProgress* progress,
                                     const std::function<void(const QString&)>& open);

// "Nomenclator stradal - Dupa strazi": the number of households and legal
// entities of each street, streets written in other case merged.
ReportResult WriteStreets(dbase::Database& db, const common::ReportPlaces& places,
                          const store::SettingsLocation& where, ReportProgress* progress,
                          const std::function<void(const QString&)>& open);

} // namespace documents
