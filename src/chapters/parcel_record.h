#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

namespace chapters {

// One parcel of Cap.2b: a record of CAP2B with its titulars (CAP2BTITULARI)
// in the order they were written.
struct Parcel
{
    qint64 idid = 0;
    int year = 0;
    qint64 rand = 0;
    QString mentions;
    QString act;
    QString actNumber;
    QDate actDate; // null: no date
    QString tarla;
    QString tarlaNumber;
    QString parcelNumber;
    int category = 1; // 1..11, the land categories
    QString cadastral;
    QString block;
    QString north;
    QString south;
    QString east;
    QString west;
    qint64 inside = 0;  // SUPIN, square metres
    qint64 outside = 0; // SUPEX
    QString photo;
    qint64 tenant = -1; // IDCINEL: the household it is leased to, or -1
    QStringList titulars;

    qint64 area() const { return inside + outside; }
    bool extravilan() const { return inside < 1; }
};

// The parcels of a household and year by RAND, each with its titulars.
bool LoadParcels(dbase::Database& db, qint64 idid, int year, QList<Parcel>* parcels,
                 QString* error = nullptr);
// One parcel; false with a message when it no longer exists.
bool LoadParcel(dbase::Database& db, qint64 idid, int year, qint64 rand, Parcel* parcel,
                QString* error = nullptr);

// The tenant's name as the detail panel shows it: empty without a tenant,
// "* neidentificat! *" when its household is gone.
QString TenantName(dbase::Database& db, qint64 tenant);
QString UnknownTenantText();

// The household's members of the year, "NUME INIT. PRENUME" in their order:
// the titulars a first parcel starts with.
QStringList MemberTitulars(dbase::Database& db, qint64 idid, int year);

// The list's texts: an area in hectares with four decimals (12345 m2 is
// "1.2345"), a date as dd.MM.yyyy or "-", a category's name.
QString HectaresText(qint64 squareMetres);
QString ActDateText(const QDate& date);
QString CategoryText(int category);

// The three area fields of the dialog.
struct AreaParts
{
    qint64 hectares = 0;
    qint64 ares = 0;
    qint64 squareMetres = 0;
};
AreaParts SplitArea(qint64 squareMetres);
// ha x 10000 + ari x 100 + mp, rounded to the square metre (ha and ari may
// carry decimals).
qint64 JoinArea(double hectares, double ares, double squareMetres);

} // namespace chapters
