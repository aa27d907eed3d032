#pragma once

#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

namespace store {

class UpgradeProgress;

// The ten steps of UpgradeDatabase, each bringing some tables of an older
// data folder to the register layout. Added columns take their place in the
// layout's order. A table that is missing is skipped: it will be created as
// current. The caller keeps copies of the files a step changes and puts them
// back when it fails.
namespace upgrade {

// The years of the register cycle, the first also the year of the data
// that older versions kept without one.
constexpr int FirstYear = 2010;
constexpr int LastYear = 2014;

// 1. Parcels, their holders and the photos become per year (every parcel
// copied into every year); Cap10A is divided by 10 and the quantity columns
// of Cap10B multiplied by 10. Cap2b is left without FISIER, which step 3 adds.
bool ParcelsPerYear(dbase::Database& db, QString* error);
// 2. The name columns of Identificare (68) and Cap1 (32) widened; a change
// that fails is noted and the next one tried.
void WidenNameColumns(dbase::Database& db, QStringList* notes);
// 3. Cap2b gets FISIER, filled from Cap2BPoze, which is then deleted.
bool MoveParcelPhotos(dbase::Database& db, UpgradeProgress* progress, QString* error);
// 4. Cap2b.NRPARC widened to 32; 8. Cap2b.NRCAD widened to 30.
void WidenParcelNumber(dbase::Database& db, QStringList* notes);
void WidenCadastralNumber(dbase::Database& db, QStringList* notes);
// 5. Members become per year: each person copied into every year.
bool MembersPerYear(dbase::Database& db, QString* error);
// 6. Identificare gets PAG, 0 for every position.
bool AddPageColumn(dbase::Database& db, QString* error);
// 7. Cap11 gets FISIER.
bool AddBuildingPhotoColumn(dbase::Database& db, QString* error);
// 9. Cap2c loses ANUL.
bool DropForestYear(dbase::Database& db, QString* error);
// 10. Cap5a gets rows 15 to 23, 0 for every household.
bool AddTreeRows(dbase::Database& db, QString* error);

} // namespace upgrade

} // namespace store
