#pragma once

#include "chapters/chapter_save.h"
#include "chapters/parcel_record.h"
#include "common/command_result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace chapters {

// The questions of the parcel commands.
enum class ParcelQuestion
{
    DeleteParcel,
    RemovePhoto,
};

} // namespace chapters

template <> inline constexpr bool common::IsQuestionEnum<chapters::ParcelQuestion> = true;

namespace chapters {

// What the parcel dialog's fields hold when "&Memoreaza" is pressed.
struct ParcelInput
{
    QString rand;
    QString act;
    QString actNumber;
    QDate date; // null or 30.12.1899: no date
    QStringList titulars;
    QString mentions;
    QString tarla;
    bool extravilan = false;
    QString tarlaNumber;
    QString parcelNumber;
    QString cadastral;
    QString block;
    int category = 1;
    double hectares = 0;
    double ares = 0;
    double squareMetres = 0;
    QString north;
    QString east;
    QString south;
    QString west;
    qint64 tenant = -1;
};

// The dialog's checks in their order, each refusal a balloon on its field:
// the date, the RAND, the area, a RAND already used by another parcel of
// the household. On Done, `parcel` holds what will be stored: the texts
// cleaned or upper case as their fields are, cut to their widths, the area
// in the zone chosen (its idid and year are the caller's).
common::CommandResult CheckParcel(const ParcelInput& input, const QList<qint64>& usedRands, Parcel* parcel);

// "Alege" of the tenant: the owner cannot lease to itself.
common::CommandResult CheckTenant(qint64 owner, qint64 chosen);

// The commands. Each one is one transaction with its line of change
// history; with `autoArenda` the lease rows of Cap.3 of every household
// concerned follow in the same transaction.
common::CommandResult AddParcel(dbase::Database& db, const SaveContext& context, bool autoArenda,
                                const Parcel& parcel);
common::CommandResult ModifyParcel(dbase::Database& db, const SaveContext& context, bool autoArenda,
                                   qint64 oldRand, const Parcel& parcel);
common::CommandResult DeleteParcel(dbase::Database& db, const SaveContext& context, bool autoArenda,
                                   qint64 idid, int year, qint64 rand, const common::Answers& answers);
// The parcel takes the next RAND of the target (*newRand), with its
// titulars, tenant and photo.
common::CommandResult MoveParcel(dbase::Database& db, const SaveContext& context, bool autoArenda,
                                 qint64 idid, int year, qint64 rand, qint64 target,
                                 qint64* newRand = nullptr);

// The RAND proposed for a new parcel, and those the household already uses.
qint64 NextParcelRand(const QList<Parcel>& parcels);
QList<qint64> UsedRands(const QList<Parcel>& parcels, qint64 except = -1);

// The information shown once a parcel is deleted.
QString DeletedParcelTitle();
QString DeletedParcelText();

} // namespace chapters
