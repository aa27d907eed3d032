/*
 * Builds the SQL text shared by both engines, each statement assembled from fixed names or from
 * the table's field list, with ? placeholders that callers bind by position.
 */
#include "bench_sql.h"

#include <QStringList>

namespace bench::sql {

using namespace Qt::StringLiterals;

QString insertRow(const store::TableDef& table)
{
    QStringList columns;
    QStringList marks;
    // Columns follow the order of table.fields, so values bound by index must come in the same
    // order; for fields A and B the result is INSERT INTO <stem> (A, B) VALUES (?, ?).
    for (const dbase::FieldSpec& field : table.fields) {
        columns << field.name;
        marks << u"?"_s;
    }
    return u"INSERT INTO "_s + table.fileStem() + u" ("_s + columns.join(u", "_s) + u") VALUES ("_s +
           marks.join(u", "_s) + u')';
}

QString pageLoad()
{
    return u"SELECT * FROM Cap4a WHERE IDID = ? AND ANUL = ?"_s;
}

QString chapterSave()
{
    QStringList assignments;
    // Placeholders 0 to 165 are S1 to S166, and IDID and ANUL follow at 166 and 167.
    for (int n = 1; n <= 166; ++n) {
        assignments << u"S%1 = ?"_s.arg(n);
    }
    return u"UPDATE Cap4a SET "_s + assignments.join(u", "_s) + u" WHERE IDID = ? AND ANUL = ?"_s;
}

QString totals()
{
    QStringList sums;
    // Two sums for each n, so n from 1 to 72 gives 144 result columns.
    for (int n = 1; n <= 72; ++n) {
        sums << u"SUM(SEMI%1), SUM(SEMII%1)"_s.arg(n);
    }
    return u"SELECT "_s + sums.join(u", "_s) + u" FROM Cap7 WHERE ANUL = ?"_s;
}

QString volumeList()
{
    return u"SELECT I.IDID, I.POZ, I.ROL, I.NUME1, I.NUME3, I.NUME4, I.STRADA1, I.NR1, I.ANULAT, V.LOCALIT, "
           u"V.TIPRA, V.VOLUM FROM Identificare I JOIN Volume V ON V.IDVOL = I.IDVOL "
           u"WHERE I.IDVOL = ? ORDER BY I.POZ"_s;
}

QString deleteHousehold(const store::TableDef& table)
{
    return u"DELETE FROM "_s + table.fileStem() + u" WHERE IDID = ?"_s;
}

} // namespace bench::sql
