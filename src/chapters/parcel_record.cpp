/*
 * Reads Cap.2b parcels from CAP2B, each with its titulars from CAP2BTITULARI, and turns their
 * fields into the texts and area parts the list and dialog use. LoadParcels and LoadParcel share
 * one column list and one row converter, so the order of kParcelColumns and the indices in
 * parcelFrom must stay in step. Titulars are queried separately for each parcel, keyed by the
 * parcel's IDID, RAND and ANUL. The remaining functions name a tenant or the household's members,
 * format areas and dates, and split or join areas in hectares, ares and square metres.
 */
#include "chapters/parcel_record.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "store/schema.h"

#include <cmath>

namespace chapters {

namespace {

// Writes the message only when the caller passed somewhere to put it, and returns false so call
// sites can return its result directly.
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// parcelFrom reads these by position, so adding or moving a column means changing its indices too.
const QString kParcelColumns = QStringLiteral(
    "IDID, ANUL, RAND, MENTIUNI, ACT, NRACT, DATAELIB, TARLA, NRTARLA, NRPARC, CATEG, NRCAD, BLOCF, "
    "VECN, VECS, VECE, VECV, SUPIN, SUPEX, FISIER, IDCINEL");

// Every text field is trimmed. An invalid date or one before 1900-01-01 becomes a null QDate,
// which ActDateText shows as "-". A NULL IDCINEL becomes -1 (no tenant), while a stored 0 stays 0.
Parcel parcelFrom(const dbase::Query& q)
{
    Parcel p;
    p.idid = q.value(0).toLongLong();
    p.year = q.value(1).toInt();
    p.rand = q.value(2).toLongLong();
    p.mentions = q.value(3).toString().trimmed();
    p.act = q.value(4).toString().trimmed();
    p.actNumber = q.value(5).toString().trimmed();
    const QDate date = q.value(6).toDate();
    p.actDate = date.isValid() && date >= QDate(1900, 1, 1) ? date : QDate();
    p.tarla = q.value(7).toString().trimmed();
    p.tarlaNumber = q.value(8).toString().trimmed();
    p.parcelNumber = q.value(9).toString().trimmed();
    p.category = q.value(10).toInt();
    p.cadastral = q.value(11).toString().trimmed();
    p.block = q.value(12).toString().trimmed();
    p.north = q.value(13).toString().trimmed();
    p.south = q.value(14).toString().trimmed();
    p.east = q.value(15).toString().trimmed();
    p.west = q.value(16).toString().trimmed();
    p.inside = q.value(17).toLongLong();
    p.outside = q.value(18).toLongLong();
    p.photo = q.value(19).toString().trimmed();
    p.tenant = q.value(20).isNull() ? -1 : q.value(20).toLongLong();
    return p;
}

// Needs idid, rand and year already set on the parcel. Appends to its titulars without clearing
// them, in rowid order so they come back in the order they were written, and drops blank names.
bool loadTitulars(dbase::Database& db, Parcel* parcel, QString* error)
{
    dbase::Query q = db.query(QStringLiteral("SELECT TITULAR FROM CAP2BTITULARI WHERE IDID = ? AND RAND = ? "
                                             "AND ANUL = ? ORDER BY rowid"));
    q.bindAll({parcel->idid, parcel->rand, parcel->year});
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    while (q.next()) {
        const QString titular = q.value(0).toString().trimmed();
        if (!titular.isEmpty()) {
            parcel->titulars << titular;
        }
    }
    return true;
}

} // namespace

bool LoadParcels(dbase::Database& db, qint64 idid, int year, QList<Parcel>* parcels, QString* error)
{
    dbase::Query q = db.query(
        QStringLiteral("SELECT %1 FROM CAP2B WHERE ANUL = ? AND IDID = ? ORDER BY RAND").arg(kParcelColumns));
    q.bindAll({year, idid});
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    // Cleared only after the query succeeds, so a failed query leaves the caller's list as it was.
    parcels->clear();
    while (q.next()) {
        parcels->append(parcelFrom(q));
    }
    // Titulars are read only once the parcel query has been stepped to its end. A failure returns
    // false with the list filled, but only the earlier parcels holding their titulars.
    for (Parcel& p : *parcels) {
        if (!loadTitulars(db, &p, error)) {
            return false;
        }
    }
    return true;
}

bool LoadParcel(dbase::Database& db, qint64 idid, int year, qint64 rand, Parcel* parcel, QString* error)
{
    dbase::Query q = db.query(
        QStringLiteral("SELECT %1 FROM CAP2B WHERE ANUL = ? AND IDID = ? AND RAND = ?").arg(kParcelColumns));
    q.bindAll({year, idid, rand});
    if (!q.exec()) {
        return fail(error, q.lastError());
    }
    // A missing row means the parcel was deleted since it was listed.
    if (!q.next()) {
        return fail(error, QStringLiteral("Parcela de la randul %1 nu mai exista.").arg(rand));
    }
    *parcel = parcelFrom(q);
    return loadTitulars(db, parcel, error);
}

QString UnknownTenantText()
{
    return QStringLiteral("* neidentificat! *");
}

QString TenantName(dbase::Database& db, qint64 tenant)
{
    // A negative tenant gives empty text; a failed query or a missing IDENTIFICARE row gives the
    // unknown-tenant text.
    if (tenant < 0) {
        return {};
    }
    dbase::Query q = db.query(QStringLiteral("SELECT NUME1, NUME3, NUME4 FROM IDENTIFICARE WHERE IDID = ?"));
    q.bind(0, tenant);
    if (!q.exec() || !q.next()) {
        return UnknownTenantText();
    }
    QStringList parts;
    for (int i = 0; i < 3; ++i) {
        parts << q.value(i).toString();
    }
    // simplified() collapses the spaces left by empty name parts, so "POP", "", "ION" gives "POP
    // ION".
    return parts.join(u' ').simplified();
}

QStringList MemberTitulars(dbase::Database& db, qint64 idid, int year)
{
    dbase::Query q = db.query(
        QStringLiteral("SELECT NUME, INIT, PRENUME FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND"));
    q.bindAll({idid, year});
    QStringList names;
    // A failed query gives an empty list and reports no error.
    if (!q.exec()) {
        return names;
    }
    while (q.next()) {
        const QString joined = q.value(0).toString() + u' ' + q.value(1).toString() + QStringLiteral(". ") +
                               q.value(2).toString();
        const QString name = joined.trimmed();
        // A member without any name leaves only the initial's dot.
        if (!name.isEmpty() && name != QLatin1String(".")) {
            names << name;
        }
    }
    return names;
}

QString HectaresText(qint64 squareMetres)
{
    // The 'f' format with 4 always prints four decimals: 50000 m2 gives "5.0000".
    return QString::number(double(squareMetres) / 10000.0, 'f', 4);
}

QString ActDateText(const QDate& date)
{
    return date.isValid() && date >= QDate(1900, 1, 1) ? date.toString(QStringLiteral("dd.MM.yyyy"))
                                                       : QStringLiteral("-");
}

QString CategoryText(int category)
{
    // Category 1 reads index 0; value() gives an empty string for 0 or any number past the list's
    // end.
    return store::landCategories().value(category - 1);
}

AreaParts SplitArea(qint64 squareMetres)
{
    // 12345 m2 gives 1 ha, 23 ari, 45 mp. Negative input gives negative parts, since integer
    // division truncates toward zero.
    return {squareMetres / 10000, (squareMetres % 10000) / 100, squareMetres % 100};
}

qint64 JoinArea(double hectares, double ares, double squareMetres)
{
    // llround rounds halves away from zero: 1.5 ha, 0 ari, 0 mp gives 15000, and 0.00005 ha gives
    // 1.
    return std::llround(hectares * 10000.0 + ares * 100.0 + squareMetres);
}

} // namespace chapters
