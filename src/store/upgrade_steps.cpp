/*
 * Implements the ten upgrade steps, each a function that reshapes some tables through
 * dbase::Database and then rewrites their rows in SQL. Column changes go through restructure,
 * which does nothing when the table already has the wanted fields. withLayoutColumns and without
 * build those field lists from the current fields and tableLayout. Row changes that belong
 * together run inside a dbase::Transaction, and an early return lets the transaction go out of
 * scope without commit. The widening steps only note failures and carry on, while every other step
 * stops at the first error and reports it through the error string.
 */
#include "store/upgrade_steps.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "store/schema.h"
#include "store/table_maintenance.h"
#include "store/upgrade.h"

namespace store::upgrade {

namespace {

using dbase::FieldList;
using dbase::FieldSpec;

// Table and column names used both in SQL and in field lookups; indexOf compares them without
// regard to case.
const QString Cap1 = QStringLiteral("CAP1");
const QString Cap2b = QStringLiteral("CAP2B");
const QString Cap2bPhotos = QStringLiteral("CAP2BPOZE");
const QString Cap2bHolders = QStringLiteral("CAP2BTITULARI");
const QString Identificare = QStringLiteral("IDENTIFICARE");
const QString Year = QStringLiteral("ANUL");
const QString Photo = QStringLiteral("FISIER");

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Position of the first field with this name, ignoring case, or -1 when there is none.
int indexOf(const FieldList& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// The table's columns with the named columns of its layout added, all in the
// layout's order; columns the layout does not know follow them.
FieldList withLayoutColumns(const FieldList& current, const QString& table, const QStringList& added)
{
    // The layout gives the order: a layout column is taken from the table when present, keeping
    // its current spec, and from the layout only when named in added. E.g. table [A, C, X], layout
    // [A, B, C], added [B] gives [A, B, C, X].
    FieldList result;
    for (const FieldSpec& field : tableLayout(table)) {
        const int index = indexOf(current, field.name);
        if (index >= 0) {
            result << current.at(index);
        } else if (added.contains(field.name, Qt::CaseInsensitive)) {
            result << field;
        }
    }
    // Columns the layout does not know are kept, after the layout ones and in their current order,
    // so no data column is dropped here.
    for (const FieldSpec& field : current) {
        if (indexOf(result, field.name) < 0) {
            result << field;
        }
    }
    return result;
}

// Works on its own copy and removes only the first match; an absent name returns the list
// unchanged.
FieldList without(FieldList fields, const QString& name)
{
    const int index = indexOf(fields, name);
    if (index >= 0) {
        fields.removeAt(index);
    }
    return fields;
}

bool restructure(dbase::Database& db, const QString& table, const FieldList& fields, QString* error)
{
    // A table already in the wanted shape is not rebuilt, so running a step over it again changes
    // nothing here.
    if (db.fields(table) == fields) {
        return true;
    }
    // Joining the call to fail with || turns a failed rebuild into false that carries the
    // database's message.
    return db.restructureTable(table, fields) || fail(error, db.lastError());
}

bool exec(dbase::Database& db, const QString& sql, const QVariantList& params, QString* error)
{
    return db.exec(sql, params) || fail(error, db.lastError());
}

// Inside a transaction: every row of the table goes to the first year and is
// copied into each further year.
bool copyIntoEveryYear(dbase::Database& db, const QString& table, QString* error)
{
    // Every row is first stamped FirstYear and copied into UPCOPY; each later year re-stamps the
    // copy and appends it. With years 2010 to 2014, a table of n rows ends with 5n rows.
    if (!exec(db, QStringLiteral("UPDATE %1 SET ANUL = ?").arg(table), {FirstYear}, error) ||
        !exec(db, QStringLiteral("DROP TABLE IF EXISTS temp.UPCOPY"), {}, error) ||
        !exec(db, QStringLiteral("CREATE TEMP TABLE UPCOPY AS SELECT * FROM %1").arg(table), {}, error)) {
        return false;
    }
    // The copy keeps the previous year's stamp until this UPDATE overwrites it, so each INSERT
    // adds rows for one year only.
    for (int year = FirstYear + 1; year <= LastYear; ++year) {
        if (!exec(db, QStringLiteral("UPDATE temp.UPCOPY SET ANUL = ?"), {year}, error) ||
            !exec(db, QStringLiteral("INSERT INTO %1 SELECT * FROM temp.UPCOPY").arg(table), {}, error)) {
            return false;
        }
    }
    return exec(db, QStringLiteral("DROP TABLE temp.UPCOPY"), {}, error);
}

bool commit(dbase::Transaction& transaction, dbase::Database& db, QString* error)
{
    return transaction.commit() || fail(error, db.lastError());
}

// "a = a <op> ?1, b = b <op> ?1, ..." for the given columns.
QString scaleColumns(const QStringList& columns, const QString& op)
{
    // E.g. columns [S1, S2] with "/" give "S1 = S1 / ?1, S2 = S2 / ?1"; every column uses the same
    // single bound value.
    QStringList items;
    for (const QString& column : columns) {
        items << QStringLiteral("%1 = %1 %2 ?1").arg(column, op);
    }
    return items.join(QStringLiteral(", "));
}

void widen(dbase::Database& db, const QString& table, const QString& from, const QStringList& columns,
           int width, QStringList* notes)
{
    // The descriptor of column from serves as a template: each listed column gets it under its own
    // name with the new width. A failed read adds one note and changes nothing, while a failed
    // change adds a note and the remaining columns are still tried.
    FieldDescriptor descriptor;
    QString error;
    if (!ReadFieldDescriptor(db, table, from, &descriptor, &error)) {
        notes->append(error);
        return;
    }
    descriptor.width = width;
    for (const QString& column : columns) {
        descriptor.name = column;
        if (!ChangeFieldDescriptor(db, table, column, descriptor, &error)) {
            notes->append(error);
        }
    }
}

// Progress shown for as long as it lives.
class ProgressScope
{
public:
    // begin runs in the constructor and end in the destructor, so every return inside the scope
    // closes the progress; a null progress turns all calls into no-ops.
    ProgressScope(UpgradeProgress* progress, const QString& text, int maximum) : m_progress(progress)
    {
        if (m_progress) {
            m_progress->begin(text, maximum);
        }
    }
    ~ProgressScope()
    {
        if (m_progress) {
            m_progress->end();
        }
    }
    void advance(int value)
    {
        if (m_progress) {
            m_progress->advance(value);
        }
    }

private:
    UpgradeProgress* m_progress;
};

// One CAP2BPOZE row, kept as variants so the values bind back unchanged into the CAP2B update.
struct ParcelPhoto
{
    QVariant idid;
    QVariant year;
    QVariant row;
    QVariant file;
};

bool readParcelPhotos(dbase::Database& db, QList<ParcelPhoto>* photos, QString* error)
{
    // Photo tables older than step 1 have no year: theirs is the first.
    const bool hasYear = indexOf(db.fields(Cap2bPhotos), Year) >= 0;
    // Without an ANUL column, NULL is selected in its place and the loop below replaces it with
    // FirstYear.
    dbase::Query query = db.query(hasYear ? QStringLiteral("SELECT IDID, ANUL, RAND, FISIER FROM CAP2BPOZE "
                                                           "ORDER BY IDID, ANUL, RAND")
                                          : QStringLiteral("SELECT IDID, NULL, RAND, FISIER FROM CAP2BPOZE "
                                                           "ORDER BY IDID, RAND"));
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    while (query.next()) {
        const QVariant year = query.value(1);
        const QVariant row = query.value(2);
        // A null RAND becomes 0, so such a photo is matched against parcel row 0.
        photos->append({query.value(0), year.isNull() ? QVariant(FirstYear) : year,
                        row.isNull() ? QVariant(0) : row, query.value(3)});
    }
    // An empty lastError means the rows ran out normally; otherwise the read failed partway.
    return query.lastError().isEmpty() || fail(error, query.lastError());
}

} // namespace

bool ParcelsPerYear(dbase::Database& db, QString* error)
{
    // CAP2B is rebuilt as its full layout minus FISIER, not from its current fields, so columns
    // outside the layout do not survive this step.
    if (!restructure(db, Cap2b, without(tableLayout(Cap2b), Photo), error)) {
        return false;
    }
    const bool hasPhotos = db.hasTable(Cap2bPhotos);
    if (hasPhotos) {
        const FieldList photos = db.fields(Cap2bPhotos);
        // ANUL is added only when missing, as a number of width 6 placed after the existing
        // columns.
        if (indexOf(photos, Year) < 0 &&
            !restructure(db, Cap2bPhotos, FieldList(photos) << FieldSpec::number(Year, 6), error)) {
            return false;
        }
    }
    const bool hasHolders = db.hasTable(Cap2bHolders);
    // Holders take their full layout, which includes the ANUL that copyIntoEveryYear sets.
    if (hasHolders && !restructure(db, Cap2bHolders, tableLayout(Cap2bHolders), error)) {
        return false;
    }

    // The table shapes change before the transaction begins; only the row updates below are inside
    // it.
    dbase::Transaction transaction(db);
    if (!transaction.isActive()) {
        return fail(error, db.lastError());
    }
    // Photos are only stamped FirstYear, not copied per year like parcels and holders.
    if (!copyIntoEveryYear(db, Cap2b, error) ||
        (hasPhotos && !exec(db, QStringLiteral("UPDATE CAP2BPOZE SET ANUL = ?"), {FirstYear}, error)) ||
        (hasHolders && !copyIntoEveryYear(db, Cap2bHolders, error))) {
        return false;
    }
    // The fertiliser areas and quantities are kept at another scale since.
    if (db.hasTable(QStringLiteral("CAP10A"))) {
        // S1 to S8 of CAP10A are all divided by the one bound value 10.0.
        QStringList areas;
        for (int n = 1; n <= 8; ++n) {
            areas << QStringLiteral("S%1").arg(n);
        }
        if (!exec(db, QStringLiteral("UPDATE CAP10A SET ") + scaleColumns(areas, QStringLiteral("/")), {10.0},
                  error)) {
            return false;
        }
    }
    if (db.hasTable(QStringLiteral("CAP10B"))) {
        QStringList quantities;
        // 20 numbers times 4 prefixes give 80 columns (TC1, AZC1, FOC1, POC1, TC2, ...), each
        // multiplied by 10.
        for (int n = 1; n <= 20; ++n) {
            for (const char* prefix : {"TC", "AZC", "FOC", "POC"}) {
                quantities << QLatin1String(prefix) + QString::number(n);
            }
        }
        if (!exec(db, QStringLiteral("UPDATE CAP10B SET ") + scaleColumns(quantities, QStringLiteral("*")),
                  {10}, error)) {
            return false;
        }
    }
    return commit(transaction, db, error);
}

void WidenNameColumns(dbase::Database& db, QStringList* notes)
{
    if (db.hasTable(Identificare)) {
        widen(db, Identificare, QStringLiteral("NUME1"),
              {QStringLiteral("NUME1"), QStringLiteral("NUME3"), QStringLiteral("NUMER"),
               QStringLiteral("NUME4")},
              68, notes);
    }
    if (db.hasTable(Cap1)) {
        widen(db, Cap1, QStringLiteral("NUME"), {QStringLiteral("NUME"), QStringLiteral("PRENUME")}, 32,
              notes);
    }
}

bool MoveParcelPhotos(dbase::Database& db, UpgradeProgress* progress, QString* error)
{
    // FISIER is added back in layout order even when there is no photo table to fill it from.
    if (!restructure(db, Cap2b, withLayoutColumns(db.fields(Cap2b), Cap2b, {Photo}), error)) {
        return false;
    }
    if (!db.hasTable(Cap2bPhotos)) {
        return true;
    }
    QList<ParcelPhoto> photos;
    // All photos are read before the transaction opens, so the SELECT is finished before any
    // update runs.
    if (!readParcelPhotos(db, &photos, error)) {
        return false;
    }
    {
        // The progress counts photos and ends at the closing brace, before the photo table is
        // dropped.
        ProgressScope shown(progress, QStringLiteral("Actualizare Poze..."), int(photos.size()));
        dbase::Transaction transaction(db);
        if (!transaction.isActive()) {
            return fail(error, db.lastError());
        }
        // The update matches on parcel, year and row; a photo with no matching parcel updates no
        // row and raises no error.
        dbase::Query update =
            db.query(QStringLiteral("UPDATE CAP2B SET FISIER = ? WHERE IDID = ? AND ANUL = ? AND RAND = ?"));
        for (int i = 0; i < photos.size(); ++i) {
            const ParcelPhoto& photo = photos.at(i);
            update.bindAll({photo.file, photo.idid, photo.year, photo.row});
            if (!update.exec()) {
                return fail(error, update.lastError());
            }
            // Progress advances to the number of photos written so far, e.g. 1 after the first.
            shown.advance(i + 1);
        }
        update = {};
        if (!commit(transaction, db, error)) {
            return false;
        }
    }
    // The photo table is dropped only after the commit succeeds, so any earlier failure leaves it
    // in place.
    return db.dropTable(Cap2bPhotos) || fail(error, db.lastError());
}

void WidenParcelNumber(dbase::Database& db, QStringList* notes)
{
    if (db.hasTable(Cap2b)) {
        widen(db, Cap2b, QStringLiteral("NRPARC"), {QStringLiteral("NRPARC")}, 32, notes);
    }
}

void WidenCadastralNumber(dbase::Database& db, QStringList* notes)
{
    if (db.hasTable(Cap2b)) {
        widen(db, Cap2b, QStringLiteral("NRCAD"), {QStringLiteral("NRCAD")}, 30, notes);
    }
}

bool MembersPerYear(dbase::Database& db, QString* error)
{
    if (!db.hasTable(Cap1)) {
        return true;
    }
    // ANUL is added in layout order, and then each member is copied into every year as in step 1.
    if (!restructure(db, Cap1, withLayoutColumns(db.fields(Cap1), Cap1, {Year}), error)) {
        return false;
    }
    dbase::Transaction transaction(db);
    if (!transaction.isActive()) {
        return fail(error, db.lastError());
    }
    return copyIntoEveryYear(db, Cap1, error) && commit(transaction, db, error);
}

bool AddPageColumn(dbase::Database& db, QString* error)
{
    if (!db.hasTable(Identificare)) {
        return true;
    }
    // PAG is added in layout order and then set to 0 on every row; the UPDATE runs even when the
    // column already existed.
    return restructure(db, Identificare,
                       withLayoutColumns(db.fields(Identificare), Identificare, {QStringLiteral("PAG")}),
                       error) &&
           exec(db, QStringLiteral("UPDATE IDENTIFICARE SET PAG = ?"), {0}, error);
}

bool AddBuildingPhotoColumn(dbase::Database& db, QString* error)
{
    const QString table = QStringLiteral("CAP11");
    // A missing table counts as done.
    return !db.hasTable(table) ||
           restructure(db, table, withLayoutColumns(db.fields(table), table, {Photo}), error);
}

bool DropForestYear(dbase::Database& db, QString* error)
{
    const QString table = QStringLiteral("CAP2C");
    // ANUL is removed wherever it sits; a table without it is already in shape and restructure
    // returns at once.
    return !db.hasTable(table) || restructure(db, table, without(db.fields(table), Year), error);
}

bool AddTreeRows(dbase::Database& db, QString* error)
{
    const QString table = QStringLiteral("CAP5A");
    if (!db.hasTable(table)) {
        return true;
    }
    QStringList added;
    // T15 to T23 and R15 to R23: 18 columns, each zeroed by the update below.
    for (int n = 15; n <= 23; ++n) {
        added << QStringLiteral("T%1").arg(n) << QStringLiteral("R%1").arg(n);
    }
    QStringList zeroes;
    for (const QString& column : std::as_const(added)) {
        // Every assignment uses the one bound value ?1, here 0.
        zeroes << QStringLiteral("%1 = ?1").arg(column);
    }
    return restructure(db, table, withLayoutColumns(db.fields(table), table, added), error) &&
           exec(db, QStringLiteral("UPDATE CAP5A SET ") + zeroes.join(QStringLiteral(", ")), {0}, error);
}

} // namespace store::upgrade
