/*
 * Checks and writes the parcels of Cap.2 b) and their titulars. CheckParcel turns the dialog's
 * ParcelInput into a Parcel, refusing a bad date, RAND or area and cutting each text to its column
 * width. The write commands then load the household header, open a CommandTransaction, write one
 * change-log line and run their statements, then recalculate lease rows when autoArenda is on.
 * Each builds its result from one chain of && calls, so the first failure stops the rest and the
 * transaction is left uncommitted. NextParcelRand and UsedRands give the caller its proposed RAND
 * and the duplicate check.
 */
#include "chapters/parcel_commands.h"

#include "chapters/household_header.h"
#include "chapters/parcel_lease.h"
#include "chapters/record_writer.h"
#include "common/text.h"
#include "dbase/database.h"
#include "store/change_log.h"
#include "store/schema.h"

#include <QSet>

using common::CommandResult;
using common::Notice;

namespace chapters {

namespace {

// Cuts to the declared width of the CAP2B column, so the written text never exceeds it.
QString fit(const QString& text, const QString& field)
{
    return text.left(store::fieldWidth(QStringLiteral("CAP2B"), field));
}

// A single-line field: upper case, as its box types it.
QString line(const QString& text, const QString& field)
{
    return fit(text.toUpper(), field);
}

// Like line, but CleanText runs on the upper-cased text before the cut.
QString cleanLine(const QString& text, const QString& field)
{
    return fit(common::CleanText(text.toUpper()), field);
}

CommandResult engineFailure(const QString& title, const QString& error)
{
    return common::failure(title, error);
}

// Twenty-one placeholders, bound in column order by AddParcel; FISIER takes the photo and IDCINEL
// the tenant.
const QString kInsert = QStringLiteral(
    "INSERT INTO CAP2B (IDID, ANUL, RAND, MENTIUNI, ACT, NRACT, DATAELIB, TARLA, NRTARLA, NRPARC, CATEG, "
    "NRCAD, BLOCF, VECN, VECS, VECE, VECV, SUPIN, SUPEX, FISIER, IDCINEL) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// Invalid dates and those before 1900-01-01 become a null QVariant of date type, so the column
// receives no date.
QVariant dateValue(const QDate& date)
{
    return date.isValid() && date >= QDate(1900, 1, 1) ? QVariant(date)
                                                       : QVariant(QMetaType(QMetaType::QDate));
}

bool insertTitulars(dbase::Database& db, const Parcel& p, QString* error)
{
    // Each titular is cut to the TITULAR column width; an empty list inserts nothing.
    const int width = store::fieldWidth(QStringLiteral("CAP2BTITULARI"), QStringLiteral("TITULAR"));
    for (const QString& titular : p.titulars) {
        if (!RunStatement(
                db,
                QStringLiteral("INSERT INTO CAP2BTITULARI (IDID, ANUL, RAND, TITULAR) VALUES (?, ?, ?, ?)"),
                {p.idid, p.year, p.rand, titular.left(width)}, nullptr, error)) {
            return false;
        }
    }
    return true;
}

bool randTaken(dbase::Database& db, qint64 idid, int year, qint64 rand, qint64 except, QString* error,
               bool* taken)
{
    // RAND <> except leaves out the parcel being modified; AddParcel passes -1.
    const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM CAP2B WHERE IDID = ? AND ANUL = ? AND "
                                                "RAND = ? AND RAND <> ?"),
                                 {idid, year, rand, except});
    if (n.isNull()) {
        *error = db.lastError();
        return false;
    }
    *taken = n.toLongLong() > 0;
    return true;
}

// The lease rows of the owners and tenants a change touched.
bool followLeases(dbase::Database& db, int year, const QList<qint64>& owners, const QList<qint64>& tenants,
                  QString* error)
{
    // done skips a household met twice, such as an old and new tenant that are the same; negative
    // IDIDs mean none and are skipped.
    QSet<qint64> done;
    for (qint64 owner : owners) {
        if (owner >= 0 && !done.contains(owner)) {
            done.insert(owner);
            if (!RecalcLeaseGiven(db, owner, year, error)) {
                return false;
            }
        }
    }
    // Cleared so a household that is both an owner and a tenant of the change gets both
    // recalculations.
    done.clear();
    for (qint64 tenant : tenants) {
        if (tenant >= 0 && !done.contains(tenant)) {
            done.insert(tenant);
            if (!RecalcLeaseReceived(db, tenant, year, error)) {
                return false;
            }
        }
    }
    return true;
}

// Action text, then place(), then " Rand " and the number, such as " Rand 7".
QString logLine(const QString& action, const HouseholdHeader& household, qint64 rand)
{
    return action + household.place() + QStringLiteral(" Rand ") + QString::number(rand);
}

Notice randExists()
{
    return Notice::balloon(QStringLiteral("Rand"), QStringLiteral("Acest Cod Rand exista deja !"));
}

} // namespace

CommandResult CheckParcel(const ParcelInput& input, const QList<qint64>& usedRands, Parcel* parcel)
{
    // Dates before 1899-12-30 are refused; a date from then up to 1899-12-31 passes here but is
    // stored as empty below.
    if (input.date.isValid() && input.date < QDate(1899, 12, 30)) {
        return common::refuse(Notice::balloon(QStringLiteral("DataElib"), QStringLiteral("Data aiurita!")));
    }
    bool isNumber = false;
    // The RAND is read as a double, so "3.7" passes and is cut to 3 further down; not a number or
    // below 1 is refused.
    const double randValue = input.rand.trimmed().toDouble(&isNumber);
    if (!isNumber || randValue < 1) {
        return common::refuse(
            Notice::balloon(QStringLiteral("Rand"), QStringLiteral("Codul Rand lipseste!")));
    }
    // The three units are joined into one stored area; a joined area below 1 is refused.
    const qint64 area = JoinArea(input.hectares, input.ares, input.squareMetres);
    if (area < 1) {
        return common::refuse(
            Notice::balloon(QStringLiteral("Ari"), QStringLiteral("Nu ati scris suprafata!")));
    }
    const qint64 rand = qint64(randValue);
    // usedRands comes from the caller's loaded list; the write commands check the database again
    // inside their transaction.
    if (usedRands.contains(rand)) {
        return common::refuse(randExists());
    }
    Parcel p;
    p.idid = parcel->idid;
    p.year = parcel->year;
    p.rand = rand;
    // Titulars are cleaned and the empty ones dropped, so blank lines of the dialog are not
    // written.
    for (const QString& titular : input.titulars) {
        const QString clean = common::CleanText(titular);
        if (!clean.isEmpty()) {
            p.titulars << clean;
        }
    }
    p.mentions = fit(common::MemoText(input.mentions), QStringLiteral("MENTIUNI"));
    p.act = cleanLine(input.act, QStringLiteral("ACT"));
    p.actNumber = line(input.actNumber, QStringLiteral("NRACT"));
    p.actDate = input.date.isValid() && input.date >= QDate(1900, 1, 1) ? input.date : QDate();
    p.tarla = cleanLine(input.tarla, QStringLiteral("TARLA"));
    p.tarlaNumber = cleanLine(input.tarlaNumber, QStringLiteral("NRTARLA"));
    p.parcelNumber = line(input.parcelNumber, QStringLiteral("NRPARC"));
    // An out-of-range category is clamped to 1..the number of land categories instead of refused.
    p.category = qBound(1, input.category, int(store::landCategories().size()));
    p.cadastral = line(input.cadastral, QStringLiteral("NRCAD"));
    p.block = line(input.block, QStringLiteral("BLOCF"));
    p.north = cleanLine(input.north, QStringLiteral("VECN"));
    p.south = cleanLine(input.south, QStringLiteral("VECS"));
    p.east = cleanLine(input.east, QStringLiteral("VECE"));
    p.west = cleanLine(input.west, QStringLiteral("VECV"));
    // The whole area goes into SUPIN or SUPEX by extravilan; the other gets 0.
    p.inside = input.extravilan ? 0 : area;
    p.outside = input.extravilan ? area : 0;
    // idid, year and photo come from the parcel passed in, not from the input.
    p.photo = parcel->photo;
    p.tenant = input.tenant;
    *parcel = p;
    return {};
}

CommandResult CheckTenant(qint64 owner, qint64 chosen)
{
    // Only a household leasing to itself is refused; any other choice, -1 included, passes.
    if (chosen == owner) {
        return common::refuse(
            common::CommandStatus::Refused,
            Notice::message(QStringLiteral("Alegere Arendas"),
                            QStringLiteral("Nu puteti alege Arendasul tot persoana care arendeaza!"),
                            common::ButtonOK, common::KindEroare));
    }
    return {};
}

CommandResult AddParcel(dbase::Database& db, const SaveContext& context, bool autoArenda, const Parcel& p)
{
    const QString title = QStringLiteral("Adaugare parcela");
    QString error;
    HouseholdHeader household;
    // The header gives the log line its place; a household that is gone fails the command before
    // anything is written.
    if (!LoadHouseholdHeader(db, p.idid, &household, &error)) {
        return engineFailure(title, error);
    }
    CommandTransaction tx(db);
    if (!tx.isActive()) {
        return engineFailure(title, db.lastError());
    }
    bool taken = false;
    // Rechecked in the database inside the transaction, since the caller's usedRands may be older
    // than the stored rows.
    if (!randTaken(db, p.idid, p.year, p.rand, -1, &error, &taken)) {
        return engineFailure(title, error);
    }
    if (taken) {
        return common::refuse(randExists());
    }
    // The log line comes first; with autoArenda and a tenant, the owner's given and the tenant's
    // received lease rows are recalculated last.
    const bool written =
        store::WriteLog(db, context.where, context.userTag,
                        logLine(QStringLiteral("Adaugare Parcela Cap.2 b) "), household, p.rand), &error) &&
        RunStatement(db, kInsert, {p.idid,
                                   p.year,
                                   p.rand,
                                   p.mentions,
                                   p.act,
                                   p.actNumber,
                                   dateValue(p.actDate),
                                   p.tarla,
                                   p.tarlaNumber,
                                   p.parcelNumber,
                                   p.category,
                                   p.cadastral,
                                   p.block,
                                   p.north,
                                   p.south,
                                   p.east,
                                   p.west,
                                   p.inside,
                                   p.outside,
                                   p.photo,
                                   p.tenant},
                     nullptr, &error) &&
        insertTitulars(db, p, &error) &&
        (!autoArenda || p.tenant < 0 || followLeases(db, p.year, {p.idid}, {p.tenant}, &error));
    // When every step succeeded but the commit failed, the database's error is reported; otherwise
    // the error of the step that failed.
    if (!written || !tx.commit()) {
        return engineFailure(title, written ? db.lastError() : error);
    }
    return {};
}

CommandResult ModifyParcel(dbase::Database& db, const SaveContext& context, bool autoArenda, qint64 oldRand,
                           const Parcel& p)
{
    const QString title = QStringLiteral("Modificare parcela");
    QString error;
    HouseholdHeader household;
    Parcel old;
    // The old parcel is read for its tenant, so a tenant that was removed or replaced has its
    // lease rows recalculated too.
    if (!LoadHouseholdHeader(db, p.idid, &household, &error) ||
        !LoadParcel(db, p.idid, p.year, oldRand, &old, &error)) {
        return engineFailure(title, error);
    }
    CommandTransaction tx(db);
    if (!tx.isActive()) {
        return engineFailure(title, db.lastError());
    }
    bool taken = false;
    if (!randTaken(db, p.idid, p.year, p.rand, oldRand, &error, &taken)) {
        return engineFailure(title, error);
    }
    if (taken) {
        return common::refuse(randExists());
    }
    // Key order is IDID, RAND, ANUL as the WHERE clauses use it; RAND is the old one, so the
    // UPDATE finds the row before its RAND changes.
    const QVariantList key{p.idid, oldRand, p.year};
    // The titulars are deleted under the old RAND and inserted again under the new one, so a RAND
    // change carries them along.
    const bool written =
        store::WriteLog(db, context.where, context.userTag,
                        logLine(QStringLiteral("Modificare Parcela Cap.2 b) "), household, p.rand), &error) &&
        RunStatement(db, QStringLiteral("DELETE FROM CAP2BTITULARI WHERE IDID = ? AND RAND = ? AND ANUL = ?"),
                     key, nullptr, &error) &&
        RunStatement(
            db,
            QStringLiteral("UPDATE CAP2B SET RAND = ?, MENTIUNI = ?, ACT = ?, NRACT = ?, DATAELIB = ?, "
                           "TARLA = ?, NRTARLA = ?, NRPARC = ?, CATEG = ?, NRCAD = ?, BLOCF = ?, VECN = ?, "
                           "VECS = ?, VECE = ?, VECV = ?, SUPIN = ?, SUPEX = ?, IDCINEL = ? "
                           "WHERE IDID = ? AND RAND = ? AND ANUL = ?"),
            QVariantList{p.rand, p.mentions, p.act, p.actNumber, dateValue(p.actDate), p.tarla, p.tarlaNumber,
                         p.parcelNumber, p.category, p.cadastral, p.block, p.north, p.south, p.east, p.west,
                         p.inside, p.outside, p.tenant} +
                key,
            nullptr, &error) &&
        insertTitulars(db, p, &error) &&
        (!autoArenda || (old.tenant < 0 && p.tenant < 0) ||
         followLeases(db, p.year, {p.idid}, {old.tenant, p.tenant}, &error));
    if (!written || !tx.commit()) {
        return engineFailure(title, written ? db.lastError() : error);
    }
    return {};
}

CommandResult DeleteParcel(dbase::Database& db, const SaveContext& context, bool autoArenda, qint64 idid,
                           int year, qint64 rand, const common::Answers& answers)
{
    const QString title = QStringLiteral("Stergere Parcela");
    // Without a yes the command only asks and writes nothing; the caller calls again with the
    // answer.
    if (!answers.yes(ParcelQuestion::DeleteParcel)) {
        return common::ask(ParcelQuestion::DeleteParcel, title,
                           QStringLiteral("Doriti sa stergeti parcela de la randul %1?").arg(rand),
                           common::KindConfirmare);
    }
    QString error;
    HouseholdHeader household;
    Parcel old;
    if (!LoadHouseholdHeader(db, idid, &household, &error) ||
        !LoadParcel(db, idid, year, rand, &old, &error)) {
        return engineFailure(title, error);
    }
    CommandTransaction tx(db);
    if (!tx.isActive()) {
        return engineFailure(title, db.lastError());
    }
    // The parcel and its titular rows are removed by the same key.
    const QVariantList key{idid, rand, year};
    const bool written =
        store::WriteLog(db, context.where, context.userTag,
                        logLine(QStringLiteral("Stergere Parcela Cap.2 b) "), household, rand), &error) &&
        RunStatement(db, QStringLiteral("DELETE FROM CAP2B WHERE IDID = ? AND RAND = ? AND ANUL = ?"), key,
                     nullptr, &error) &&
        RunStatement(db, QStringLiteral("DELETE FROM CAP2BTITULARI WHERE IDID = ? AND RAND = ? AND ANUL = ?"),
                     key, nullptr, &error) &&
        (!autoArenda || old.tenant < 0 || followLeases(db, year, {idid}, {old.tenant}, &error));
    if (!written || !tx.commit()) {
        return engineFailure(title, written ? db.lastError() : error);
    }
    return {};
}

CommandResult MoveParcel(dbase::Database& db, const SaveContext& context, bool autoArenda, qint64 idid,
                         int year, qint64 rand, qint64 target, qint64* newRand)
{
    const QString title = QStringLiteral("Mutare parcela");
    auto refusal = [&title](const QString& text) {
        return common::refuse(common::CommandStatus::Refused,
                              Notice::message(title, text, common::ButtonOK, common::KindEroare));
    };
    if (target == idid) {
        return refusal(QStringLiteral("Alegeti o alta gospodarie, nu tot asta!"));
    }
    QString error;
    HouseholdHeader household;
    Parcel old;
    if (!LoadHouseholdHeader(db, idid, &household, &error) ||
        !LoadParcel(db, idid, year, rand, &old, &error)) {
        return engineFailure(title, error);
    }
    // The parcel cannot go to its own tenant; checked against the stored parcel before the
    // transaction opens.
    if (target == old.tenant) {
        return refusal(QStringLiteral("Nu puteti muta parcela la Arendas!"));
    }
    CommandTransaction tx(db);
    if (!tx.isActive()) {
        return engineFailure(title, db.lastError());
    }
    // Read inside the transaction: another machine may have deleted the
    // target since it was chosen.
    HouseholdHeader destination;
    // A target that is gone is refused as a check, not reported as an engine failure, and nothing
    // is committed.
    if (!LoadHouseholdHeader(db, target, &destination, &error)) {
        return refusal(
            QStringLiteral("Gospodaria aleasa nu mai exista in registru! Parcela nu a fost mutata."));
    }
    // The target's next RAND is its highest plus one; COALESCE makes an empty target start at 1,
    // and a null result means the query failed.
    const QVariant highest =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(RAND), 0) FROM CAP2B WHERE ANUL = ? AND IDID = ?"),
                  {year, target});
    if (highest.isNull()) {
        return engineFailure(title, db.lastError());
    }
    const qint64 r = highest.toLongLong() + 1;
    const QString action = logLine(QStringLiteral("Mutare Parcela Cap.2 b) "), household, rand) +
                           QStringLiteral(" la ") + destination.place() + QStringLiteral(" Rand ") +
                           QString::number(r);
    // The new IDID and RAND, then the old key; both updates use it, so the titulars follow the
    // parcel.
    const QVariantList values{target, r, year, idid, rand};
    // Both the old and the new owner have their given leases recalculated, and the tenant its
    // received ones.
    const bool written =
        store::WriteLog(db, context.where, context.userTag, action, &error) &&
        RunStatement(
            db,
            QStringLiteral("UPDATE CAP2B SET IDID = ?, RAND = ? WHERE ANUL = ? AND IDID = ? AND RAND = ?"),
            values, nullptr, &error) &&
        RunStatement(
            db,
            QStringLiteral("UPDATE CAP2BTITULARI SET IDID = ?, RAND = ? WHERE ANUL = ? AND IDID = ? AND "
                           "RAND = ?"),
            values, nullptr, &error) &&
        (!autoArenda || followLeases(db, year, {idid, target}, {old.tenant}, &error));
    if (!written || !tx.commit()) {
        return engineFailure(title, written ? db.lastError() : error);
    }
    // newRand is optional; the caller may pass null when it does not need the new RAND.
    if (newRand) {
        *newRand = r;
    }
    return {};
}

qint64 NextParcelRand(const QList<Parcel>& parcels)
{
    // The count plus one, unless a gap left it taken: then after the highest.
    qint64 next = parcels.size() + 1;
    qint64 highest = 0;
    bool taken = false;
    for (const Parcel& p : parcels) {
        highest = qMax(highest, p.rand);
        taken = taken || p.rand == next;
    }
    // Rands 1, 2, 4 give next 4, which is taken, so 5; rands 2, 5 give 3, which is free, so 3.
    return taken ? highest + 1 : next;
}

QList<qint64> UsedRands(const QList<Parcel>& parcels, qint64 except)
{
    QList<qint64> rands;
    for (const Parcel& p : parcels) {
        // Leaves out except, so the RAND of the parcel being modified does not count as used.
        if (p.rand != except) {
            rands << p.rand;
        }
    }
    return rands;
}

// Same title as DeleteParcel's question, for the message shown after a deletion.
QString DeletedParcelTitle()
{
    return QStringLiteral("Stergere Parcela");
}

QString DeletedParcelText()
{
    return QStringLiteral("Parcela a fost stearsa!");
}

} // namespace chapters
