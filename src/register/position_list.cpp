/*
 * Builds the SQL of the register window's position list and reads its rows. One fixed SELECT joins
 * Identificare with its volume and adds the computed holder name and address; the two public
 * readers append either the volume filter with its order or a single IDID. Both go through
 * readRows, which empties the output, binds the parameters, copies the column names in upper case
 * and every value of every row, and returns false with the engine's error on a bad statement, a
 * failed run or an error while stepping.
 */
#include "register/position_list.h"

#include "dbase/database.h"
#include "dbase/query.h"

#include <QStringList>

namespace reg {

namespace {

// The holder name is cut to 68 characters and the address to 90, by SUBSTR inside the SQL.
constexpr int NameWidth = 68;
constexpr int AddressWidth = 90;

// One address part: the text written before it and the Identificare column it reads.
struct AddressPart
{
    const char* prefix;
    const char* field;
};

// The address of one register type, part by part.
QString addressOf(std::initializer_list<AddressPart> parts)
{
    // Each part yields its own CASE, e.g. STRADA1 = ' MORII ' gives 'str.MORII ', while a NULL or
    // blank column gives '' so no prefix stands alone; the terms are joined by SQL concatenation.
    QStringList terms;
    for (const AddressPart& part : parts) {
        terms << QStringLiteral(
                     "CASE WHEN TRIM(COALESCE(I.%1, '')) <> '' THEN '%2' || TRIM(I.%1) || ' ' ELSE '' END")
                     .arg(QLatin1String(part.field), QLatin1String(part.prefix));
    }
    return terms.join(QStringLiteral(" || "));
}

} // namespace

QString HolderNameSql()
{
    // Types 1 and 2 share NUME1; COALESCE turns a missing name, or a type outside 1 to 4, into ''
    // so the column is never NULL.
    return QStringLiteral(
               "SUBSTR(COALESCE(CASE WHEN V.TIPRA IN (1, 2) THEN I.NUME1 WHEN V.TIPRA = 3 THEN I.NUME3 "
               "WHEN V.TIPRA = 4 THEN I.NUME4 END, ''), 1, %1)")
        .arg(NameWidth);
}

QString HolderAddressSql()
{
    // Types 2 and 4 begin with county and locality, types 1 and 3 with the street.
    const QString type1 = addressOf({{"str.", "STRADA1"},
                                     {"nr.", "NR1"},
                                     {"bl.", "BLOC1"},
                                     {"sc.", "SCARA1"},
                                     {"et.", "ETAJ1"},
                                     {"ap.", "APART1"}});
    const QString type2 = addressOf({{"jud.", "JUD2"},
                                     {"loc.", "LOC2"},
                                     {"str.", "STRADA2"},
                                     {"nr.", "NR2"},
                                     {"bl.", "BLOC2"},
                                     {"sc.", "SCARA2"},
                                     {"et.", "ETAJ2"},
                                     {"ap.", "APART2"}});
    const QString type3 = addressOf({{"str.", "STRADA3"},
                                     {"nr.", "NR3"},
                                     {"bl.", "BLOC3"},
                                     {"sc.", "SCARA3"},
                                     {"et.", "ETAJ3"},
                                     {"ap.", "APART3"}});
    const QString type4 = addressOf({{"jud.", "JUD4"},
                                     {"loc.", "LOC4"},
                                     {"str.", "STRADA4"},
                                     {"nr.", "NR4"},
                                     {"bl.", "BLOC4"},
                                     {"sc.", "SCARA4"},
                                     {"et.", "ETAJ4"},
                                     {"ap.", "APART4"}});
    // The outer TRIM drops the blank each part leaves after itself, before the cut to
    // AddressWidth.
    return QStringLiteral(
               "SUBSTR(TRIM(CASE V.TIPRA WHEN 1 THEN %1 WHEN 2 THEN %2 WHEN 3 THEN %3 WHEN 4 THEN %4 "
               "ELSE '' END), 1, %5)")
        .arg(type1, type2, type3, type4, QString::number(AddressWidth));
}

namespace {

QString positionColumns()
{
    // The trailing blank after the WHERE clause lets callers append conditions beginning with AND.
    return QStringLiteral("SELECT I.*, V.LOCALIT, V.TIPRA, V.SIRUTA, V.VOLUM, V.NRFILE, V.POZSTART, "
                          "%1 AS NUMEAF, %2 AS ADRESAAF "
                          "FROM IDENTIFICARE I, VOLUME V WHERE V.IDVOL = I.IDVOL ")
        .arg(HolderNameSql(), HolderAddressSql());
}

bool readRows(dbase::Database& db, const QString& sql, const QVariantList& params, PositionRows* out,
              QString* error)
{
    // The output is emptied first, so rows of an earlier read never mix with these.
    out->columns.clear();
    out->rows.clear();
    dbase::Query query(db, sql);
    query.bindAll(params);
    if (!query.isValid() || !query.exec()) {
        if (error) {
            *error = query.lastError();
        }
        return false;
    }
    const int count = query.columnCount();
    for (int c = 0; c < count; ++c) {
        // Names are upper-cased so callers can look columns up as NUMEAF or ADRESAAF whatever case
        // the engine reports.
        out->columns << query.columnName(c).toUpper();
    }
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int c = 0; c < count; ++c) {
            row << query.value(c);
        }
        out->rows << row;
    }
    // next() returning false also ends the loop on an error; this check tells that apart from the
    // end of the rows, and rows read so far stay in `out`.
    if (!query.lastError().isEmpty()) {
        if (error) {
            *error = query.lastError();
        }
        return false;
    }
    return true;
}

} // namespace

QString PositionListSql()
{
    return positionColumns() +
           QStringLiteral("AND V.LOCALIT = ? AND V.TIPRA = ? AND V.VOLUM = ? ORDER BY I.POZ");
}

bool ReadPositionList(dbase::Database& db, const VolumeKey& volume, PositionRows* out, QString* error)
{
    // The parameters follow the order of the placeholders: locality, type, volume.
    return readRows(db, PositionListSql(), {volume.locality, volume.type, volume.volume}, out, error);
}

bool ReadPositionRow(dbase::Database& db, qint64 idid, PositionRows* out, QString* error)
{
    // The same columns as the list, narrowed to one IDID, so a single row matches the list's
    // layout column for column.
    return readRows(db, positionColumns() + QStringLiteral("AND I.IDID = ?"), {idid}, out, error);
}

} // namespace reg
