/*
 * Builds the SQL for the land, buildings and combined accounting reports and passes it to
 * WriteQueryList. WriteAccountingReport picks from the report kind which column groups to select:
 * land sums from CAP2A, building values from CAP11 and, for single reports, addresses. Each group
 * is joined to IDENTIFICARE and VOLUME with its own year parameter. The helper functions only
 * produce SQL text.
 */
#include "documents/accounting.h"

#include "documents/population_list.h"

#include <QStringList>

namespace documents {

namespace {

// Report column, then the Cap.2a rows it sums.
struct LandColumn
{
    int column;
    QList<int> rows;
};

const QList<LandColumn>& landColumns()
{
    // Column 1 sums rows 1 and 9; column 5 takes row 4. Each entry yields an INTRA and an EXTRA
    // column.
    static const QList<LandColumn> columns{{1, {1, 9}}, {2, {2}},   {3, {3}},   {5, {4}},
                                           {8, {7}},    {11, {11}}, {12, {12}}, {13, {13}},
                                           {14, {14}},  {16, {16}}, {15, {15}}};
    return columns;
}

QString landExpressions()
{
    QStringList expressions;
    for (const LandColumn& land : landColumns()) {
        for (const QString& side : {QStringLiteral("INTRA"), QStringLiteral("EXTRA")}) {
            QStringList terms;
            for (int row : land.rows) {
                // COALESCE makes a null row count as 0 instead of nulling the whole sum.
                terms << QStringLiteral("COALESCE(T.%1%2, 0)").arg(side).arg(row);
            }
            // INTRA1 = 25000 and INTRA9 = 5000 give ROUND(30000 / 10000.0, 4) = 3.0, named INTRA1.
            expressions << QStringLiteral("ROUND((%1) / 10000.0, 4) AS %2%3")
                               .arg(terms.join(QStringLiteral(" + ")), side)
                               .arg(land.column);
        }
    }
    return expressions.join(QStringLiteral(", "));
}

// The dwellings a) to d): area, year, material code under S(3i-2), S(3i-1),
// S(3i) of the report; then the annexes, all areas in m2.
QString buildingExpressions()
{
    QStringList expressions;
    // first takes 1, 4, 7 and 10. For 1 the output is C.S1 / 100 as S1, C.S3 as S2 and C.S2 as S3,
    // so the second and third source columns come out swapped.
    for (int first = 1; first <= 10; first += 3) {
        expressions << QStringLiteral("ROUND(C.S%1 / 100.0, 2) AS S%1").arg(first)
                    << QStringLiteral("C.S%1 AS S%2").arg(first + 2).arg(first + 1)
                    << QStringLiteral("C.S%1 AS S%2").arg(first + 1).arg(first + 2);
    }
    // Annex areas keep their names and are divided by 100 and rounded to two decimals.
    for (int annex : {19, 13, 15, 18}) {
        expressions << QStringLiteral("ROUND(C.S%1 / 100.0, 2) AS S%1").arg(annex);
    }
    return expressions.join(QStringLiteral(", "));
}

// "str.X nr.Y bl. sc. et. ap." of an address block.
QString address(const QString& block)
{
    // Each part passes through COALESCE, so a null part leaves its label with empty text instead
    // of nulling the whole address.
    return QStringLiteral("'str.' || COALESCE(I.STRADA%1, '') || ' nr.' || COALESCE(I.NR%1, '') || "
                          "' bl.' || COALESCE(I.BLOC%1, '') || ' sc.' || COALESCE(I.SCARA%1, '') || "
                          "' et.' || COALESCE(I.ETAJ%1, '') || ' ap.' || COALESCE(I.APART%1, '')")
        .arg(block);
}

// Who the position is, and for the address reports where.
QString identification(bool addresses)
{
    // TIPRA below 3 takes NUME1 and CNP1; 3 takes NUME3 and 4 or more take NUME4, both with CUIR
    // in the CNP column.
    const QString holder = QStringLiteral(
        "V.LOCALIT AS LOCALIT, I.ROL AS ROL, "
        "CASE WHEN V.TIPRA < 3 THEN I.NUME1 WHEN V.TIPRA = 3 THEN I.NUME3 ELSE I.NUME4 END AS NUMEP, "
        "CASE WHEN V.TIPRA < 3 THEN I.CNP1 ELSE I.CUIR END AS CNP");
    if (!addresses) {
        return holder;
    }
    // An address of labels alone is left blank.
    return QStringLiteral(
               "V.VOLUM AS VOLUM, I.POZ AS POZ, V.TIPRA AS TIPRA, "
               "NULLIF(CASE WHEN V.TIPRA < 3 THEN %1 ELSE %2 END, 'str. nr. bl. sc. et. ap.') AS ADRESA, "
               "NULLIF(CASE WHEN V.TIPRA < 3 THEN 'loc.' || COALESCE(I.LOC2, '') || ' ' || %3 "
               "ELSE 'loc.' || COALESCE(I.LOC4, '') || ' ' || %4 END, "
               "'loc. str. nr. bl. sc. et. ap.') AS DOMICILIUL, ")
               .arg(address(QStringLiteral("1")), address(QStringLiteral("3")), address(QStringLiteral("2")),
                    address(QStringLiteral("4"))) +
           holder;
}

} // namespace

QString AccountingTemplate(AccountingReport report)
{
    switch (report) {
    case AccountingReport::Land:
        return QStringLiteral("CCT.xlsx");
    case AccountingReport::Buildings:
        return QStringLiteral("CCC.xlsx");
    case AccountingReport::LandAndBuildings:
        break;
    }
    // Reached for LandAndBuildings and for any value outside the three cases.
    return QStringLiteral("Contab.xlsx");
}

ReportResult WriteAccountingReport(dbase::Database& db, const common::ReportPlaces& places, int year,
                                   AccountingReport report, ReportProgress* progress,
                                   const std::function<void(const QString&)>& open)
{
    // Land columns appear in Land and the combined report, building columns in Buildings and the
    // combined report; addresses appear only in the single reports.
    const bool land = report != AccountingReport::Buildings;
    const bool buildings = report != AccountingReport::Land;
    const bool addresses = report != AccountingReport::LandAndBuildings;

    QStringList columns{identification(addresses)};
    QString from = QStringLiteral("FROM IDENTIFICARE I JOIN VOLUME V ON I.IDVOL = V.IDVOL");
    QueryList list;
    if (land) {
        columns << landExpressions();
        // These are inner joins, so positions with no row for the year are left out of the report.
        from += QStringLiteral(" JOIN CAP2A T ON T.IDID = I.IDID AND T.ANUL = ?");
        list.params << year;
    }
    if (buildings) {
        columns << buildingExpressions();
        from += QStringLiteral(" JOIN CAP11 C ON C.IDID = I.IDID AND C.ANUL = ?");
        // Parameters are appended in join order, matching the order of the ? marks in the FROM
        // text.
        list.params << year;
    }
    // Cancelled positions (ANULAT 'DA') and TIPRA above 4 are excluded. CAST sorts ROL as a
    // number, so "9" comes before "10"; only the combined report also sorts by holder name.
    list.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + u' ' + from +
               QStringLiteral(" WHERE COALESCE(I.ANULAT, '') <> 'DA' AND V.TIPRA <= 4 "
                              "ORDER BY V.LOCALIT COLLATE ROMANIAN, CAST(I.ROL AS INTEGER)") +
               (addresses ? QString() : QStringLiteral(", NUMEP COLLATE ROMANIAN")) +
               QStringLiteral(", V.VOLUM, I.POZ");
    switch (report) {
    case AccountingReport::LandAndBuildings:
        list.title = QStringLiteral("Raport Contabilitate");
        break;
    case AccountingReport::Land:
        list.title = QStringLiteral("Raport Terenuri");
        break;
    case AccountingReport::Buildings:
        list.title = QStringLiteral("Raport Constructii");
        break;
    }
    list.templateName = AccountingTemplate(report);
    list.progressText = QStringLiteral("Creez Raportul...");
    list.nothingText = QStringLiteral("Nu exista pozitii cu date in anul %1!").arg(year);
    return WriteQueryList(db, places, list, progress, open);
}

} // namespace documents
