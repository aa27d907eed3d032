/*
 * Lists the parcels of Cap.2b. ParcelSearch::build fills a temporary table with one numbered row
 * per parcel of a year, together with its household's name, its act with the date, its tenant and
 * its category text. ParcelConditions turns ParcelCriteria into a WHERE clause with bound
 * parameters, which count, select and list apply to that table, while choices gives the distinct
 * values of a text column. The table lasts until the ParcelSearch is destroyed, and its destructor
 * drops it. MakePropertyTitleList reads the register itself and writes one row per household and
 * act.
 */
#include "documents/parcel_lists.h"

#include "chapters/parcel_record.h"
#include "common/export_xls_model.h"
#include "common/filters.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"

namespace documents {

namespace {

// A table of the temp schema, kept on this connection and not stored with the register.
const QString kTable = QStringLiteral("temp.ZAVOK_PARCELE");
const QString kListTitle = QStringLiteral("Listare Tabel");
const QString kTitleListTitle = QStringLiteral("Borderou Acte de proprietate");

// A date later than 26.09.1902 is a date; earlier ones stand for none.
const QString kDated = QStringLiteral("A.DATAELIB > '1902-09-26'");

// The columns of the list in the order FillFromDataset receives them; SUPINC and SUPEXC are the
// areas divided by 10000, e.g. 25000 gives 2.5.
const QString kColumns = QStringLiteral(
    "NRCRT, LOCALIT, TIPRA, VOLUM, POZ, ROL, NUME1, ACTDATA, ACTNR, TARLA, NRTARLA, NRPARC, CATEG, CATEGS, "
    "NRCAD, BLOCF, VECN, VECS, VECE, VECV, SUPIN, SUPEX, SUPIN / 10000.0 AS SUPINC, SUPEX / 10000.0 AS "
    "SUPEXC, "
    "IDCINEL, ARENDAT");

// Used when no valid sort column is given: by locality, household, tarla, then NRCRT, which keeps
// the order of build.
const QString kDefaultOrder = QStringLiteral(
    "LOCALIT COLLATE ROMANIAN, TIPRA, VOLUM, POZ, TARLA COLLATE ROMANIAN, NRTARLA COLLATE ROMANIAN, NRCRT");

// The text columns: only these sort in Romanian collation, and only these are accepted by choices.
const QStringList& textColumns()
{
    static const QStringList columns{
        QStringLiteral("LOCALIT"), QStringLiteral("ROL"),    QStringLiteral("NUME1"),
        QStringLiteral("ACTDATA"), QStringLiteral("ACTNR"),  QStringLiteral("TARLA"),
        QStringLiteral("NRTARLA"), QStringLiteral("NRPARC"), QStringLiteral("CATEGS"),
        QStringLiteral("NRCAD"),   QStringLiteral("BLOCF"),  QStringLiteral("VECN"),
        QStringLiteral("VECS"),    QStringLiteral("VECE"),   QStringLiteral("VECV"),
        QStringLiteral("ARENDAT")};
    return columns;
}

// An absent value adds nothing. Otherwise the condition gets a placeholder and its value is
// appended to params at the same time, so the parameters stay in the order of their placeholders.
void addEqual(ParcelFilter* filter, const QString& column, const std::optional<QString>& value)
{
    if (value) {
        filter->conditions += QStringLiteral("(%1 = ?)").arg(column);
        filter->params << *value;
    }
}

// An empty text keeps the rows without a value.
void addEqualOrNone(ParcelFilter* filter, const QString& column, const std::optional<QString>& value)
{
    if (!value) {
        return;
    }
    // An empty text matches NULL or empty values and binds no parameter.
    if (value->isEmpty()) {
        filter->conditions += QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column);
    } else {
        addEqual(filter, column, value);
    }
}

// An empty text is no condition.
void addEqualUnlessEmpty(ParcelFilter* filter, const QString& column, const std::optional<QString>& value)
{
    if (value && !value->isEmpty()) {
        addEqual(filter, column, value);
    }
}

void addNumber(ParcelFilter* filter, const QString& column, const std::optional<int>& value)
{
    if (value) {
        filter->conditions += QStringLiteral("(%1 = ?)").arg(column);
        filter->params << *value;
    }
}

// A name outside ParcelSortColumns falls back to kDefaultOrder, so only listed names reach the
// SQL. "TARLA" gives "TARLA COLLATE ROMANIAN, NRCRT" and "SUPINC" gives "SUPINC, NRCRT"; ties go
// by NRCRT.
QString orderOf(const QString& sortColumn)
{
    if (sortColumn.isEmpty() || !ParcelSortColumns().contains(sortColumn)) {
        return kDefaultOrder;
    }
    const bool text = textColumns().contains(sortColumn);
    return sortColumn + (text ? QStringLiteral(" COLLATE ROMANIAN") : QString()) + QStringLiteral(", NRCRT");
}

// No conditions means no WHERE, so every row of the table is taken.
QString whereOf(const ParcelFilter& filter)
{
    return filter.conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + filter.conditions;
}

} // namespace

// Each criterion given adds its condition in a fixed order, and value conditions add their
// parameter with it. Placement and Leased add a condition without a parameter. The list is then
// joined by common::JoinFilterConditions.
ParcelFilter ParcelConditions(const ParcelCriteria& c)
{
    ParcelFilter filter;
    addEqual(&filter, QStringLiteral("LOCALIT"), c.locality);
    addNumber(&filter, QStringLiteral("TIPRA"), c.type);
    addEqual(&filter, QStringLiteral("NUME1"), c.holder);
    addEqual(&filter, QStringLiteral("ACTDATA"), c.act);
    addEqualOrNone(&filter, QStringLiteral("ACTNR"), c.actNumber);
    addNumber(&filter, QStringLiteral("CATEG"), c.category);
    if (c.placement == ParcelCriteria::Placement::Intravilan) {
        filter.conditions += QStringLiteral("(SUPIN > 0)");
    } else if (c.placement == ParcelCriteria::Placement::Extravilan) {
        filter.conditions += QStringLiteral("(SUPEX > 0)");
    }
    addEqual(&filter, QStringLiteral("TARLA"), c.tarla);
    addEqualOrNone(&filter, QStringLiteral("NRTARLA"), c.tarlaNumber);
    addEqualOrNone(&filter, QStringLiteral("NRPARC"), c.parcel);
    addEqualUnlessEmpty(&filter, QStringLiteral("NRCAD"), c.cadastral);
    addEqualUnlessEmpty(&filter, QStringLiteral("BLOCF"), c.block);
    addEqual(&filter, QStringLiteral("ARENDAT"), c.tenant);
    // IDCINEL -1 is what build stores for a parcel without a tenant.
    if (c.leased == ParcelCriteria::Leased::Yes) {
        filter.conditions += QStringLiteral("(IDCINEL <> -1)");
    } else if (c.leased == ParcelCriteria::Leased::No) {
        filter.conditions += QStringLiteral("(IDCINEL = -1)");
    }
    filter.conditions = common::JoinFilterConditions(filter.conditions);
    return filter;
}

// SUPINC and SUPEXC are the aliases defined in kColumns, not columns of the table.
const QStringList& ParcelSortColumns()
{
    static const QStringList columns{
        QStringLiteral("LOCALIT"), QStringLiteral("TIPRA"),   QStringLiteral("VOLUM"),
        QStringLiteral("POZ"),     QStringLiteral("ROL"),     QStringLiteral("NUME1"),
        QStringLiteral("TARLA"),   QStringLiteral("NRTARLA"), QStringLiteral("NRPARC"),
        QStringLiteral("CATEGS"),  QStringLiteral("SUPINC"),  QStringLiteral("SUPEXC"),
        QStringLiteral("ARENDAT"), QStringLiteral("ACTDATA"), QStringLiteral("ACTNR"),
        QStringLiteral("NRCAD"),   QStringLiteral("BLOCF"),   QStringLiteral("VECN"),
        QStringLiteral("VECS"),    QStringLiteral("VECE"),    QStringLiteral("VECV")};
    return columns;
}

ParcelSearch::ParcelSearch(dbase::Database& db) : m_db(db) {}

ParcelSearch::~ParcelSearch()
{
    // Drops the table through the stored reference, so the Database must outlive the ParcelSearch.
    m_db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kTable);
}

bool ParcelSearch::build(int year, ReportProgress* progress, QString* error)
{
    // Cleared first, so after a failed build count reports zero rows.
    m_built = false;
    ProgressStage stage(progress, QStringLiteral("Pregatesc datele..."), 3);
    // The parcels, their holders and their tenants as one state.
    const dbase::ReadSnapshot snapshot(m_db);
    if (!snapshot.isHeld()) {
        *error = snapshot.error();
        return false;
    }
    // Keeps the database's error and drops a half-built table before reporting failure.
    const auto fail = [this, error] {
        *error = m_db.lastError();
        m_db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kTable);
        return false;
    };
    // Any table left by an earlier build is dropped before the table is created again.
    if (!m_db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kTable) ||
        !m_db.exec(
            QStringLiteral(
                "CREATE TABLE %1 (NRCRT INTEGER PRIMARY KEY, LOCALIT TEXT, TIPRA INTEGER, VOLUM INTEGER, "
                "POZ INTEGER, ROL TEXT, NUME1 TEXT, ACTDATA TEXT, ACTNR TEXT, TARLA TEXT, NRTARLA TEXT, "
                "NRPARC TEXT, CATEG INTEGER, CATEGS TEXT, NRCAD TEXT, BLOCF TEXT, VECN TEXT, VECS TEXT, "
                "VECE TEXT, VECV TEXT, SUPIN INTEGER, SUPEX INTEGER, IDCINEL INTEGER, ARENDAT TEXT)")
                .arg(kTable))) {
        return fail();
    }
    stage.step();
    // Households of types 1 and 2 first, then 3, then 4; the rows numbered
    // in that order.
    const QString fill =
        QStringLiteral(
            "INSERT INTO %1 (LOCALIT, TIPRA, VOLUM, POZ, ROL, NUME1, ACTDATA, ACTNR, TARLA, NRTARLA, NRPARC, "
            "CATEG, NRCAD, BLOCF, VECN, VECS, VECE, VECV, SUPIN, SUPEX, IDCINEL, ARENDAT) "
            "SELECT C.LOCALIT, C.TIPRA, C.VOLUM, B.POZ, B.ROL, "
            "CASE C.TIPRA WHEN 3 THEN B.NUME3 WHEN 4 THEN B.NUME4 ELSE B.NUME1 END, "
            "CASE WHEN %2 THEN COALESCE(A.ACT, '') || ' / ' || substr(A.DATAELIB, 9, 2) || '.' || "
            "substr(A.DATAELIB, 6, 2) || '.' || substr(A.DATAELIB, 1, 4) ELSE A.ACT END, "
            "A.NRACT, A.TARLA, A.NRTARLA, A.NRPARC, A.CATEG, A.NRCAD, A.BLOCF, A.VECN, A.VECS, A.VECE, "
            "A.VECV, "
            "COALESCE(A.SUPIN, 0), COALESCE(A.SUPEX, 0), COALESCE(A.IDCINEL, -1), "
            "CASE WHEN COALESCE(A.IDCINEL, -1) < 0 THEN NULL "
            "ELSE CASE TV.TIPRA WHEN 1 THEN T.NUME1 WHEN 2 THEN T.NUME1 WHEN 3 THEN T.NUME3 "
            "WHEN 4 THEN T.NUME4 END END "
            "FROM CAP2B A JOIN IDENTIFICARE B ON B.IDID = A.IDID JOIN VOLUME C ON C.IDVOL = B.IDVOL "
            "LEFT JOIN IDENTIFICARE T ON T.IDID = A.IDCINEL LEFT JOIN VOLUME TV ON TV.IDVOL = T.IDVOL "
            "WHERE A.ANUL = ? AND COALESCE(B.ANULAT, '') <> 'DA' AND C.TIPRA BETWEEN 1 AND 4 "
            "ORDER BY CASE WHEN C.TIPRA <= 2 THEN 0 ELSE C.TIPRA END, A.IDID, A.RAND")
            .arg(kTable, kDated);
    if (!m_db.exec(fill, {year})) {
        return fail();
    }
    stage.step();
    // CATEGS is filled for categories 1 to 11 only; other codes keep a null text.
    for (int category = 1; category <= 11; ++category) {
        if (!m_db.exec(QStringLiteral("UPDATE %1 SET CATEGS = ? WHERE CATEG = ?").arg(kTable),
                       {chapters::CategoryText(category), category})) {
            return fail();
        }
    }
    stage.step();
    m_built = true;
    return true;
}

QStringList ParcelSearch::choices(const QString& column, QString* error) const
{
    // A column outside textColumns gives an empty list and no error, so only listed names are put
    // into the SQL.
    if (!textColumns().contains(column)) {
        return {};
    }
    // Null and blank values are left out; the others come once each, in Romanian order.
    dbase::Query q = m_db.query(
        QStringLiteral(
            "SELECT DISTINCT %1 FROM %2 WHERE TRIM(COALESCE(%1, '')) <> '' ORDER BY 1 COLLATE ROMANIAN")
            .arg(column, kTable));
    QStringList values;
    if (!q.exec()) {
        if (error) {
            *error = q.lastError();
        }
        return values;
    }
    while (q.next()) {
        values << q.value(0).toString();
    }
    return values;
}

bool ParcelSearch::count(const ParcelCriteria& criteria, qint64* rows, qint64* area, QString* error) const
{
    *rows = 0;
    *area = 0;
    // With no built table, both totals stay 0 and the call succeeds.
    if (!m_built) {
        return true;
    }
    const ParcelFilter filter = ParcelConditions(criteria);
    // SUM over no matching rows is NULL, which toLongLong reads as 0. The area is SUPIN + SUPEX in
    // stored units.
    dbase::Query q = m_db.query(QStringLiteral("SELECT COUNT(*), SUM(SUPIN + SUPEX) FROM %1").arg(kTable) +
                                whereOf(filter));
    q.bindAll(filter.params);
    if (!q.exec() || !q.next()) {
        *error = q.lastError();
        return false;
    }
    *rows = q.value(0).toLongLong();
    *area = q.value(1).toLongLong();
    return true;
}

bool ParcelSearch::select(const ParcelCriteria& criteria, const QString& sortColumn, dbase::Query* query,
                          QString* error) const
{
    // The conditions and the sort are built again from the criteria, so the rows listed are the
    // ones count measured.
    const ParcelFilter filter = ParcelConditions(criteria);
    *query = m_db.query(QStringLiteral("SELECT %1 FROM %2").arg(kColumns, kTable) + whereOf(filter) +
                        QStringLiteral(" ORDER BY ") + orderOf(sortColumn));
    query->bindAll(filter.params);
    if (!query->exec()) {
        *error = query->lastError();
        return false;
    }
    return true;
}

ReportResult ParcelSearch::list(const ParcelCriteria& criteria, const QString& sortColumn,
                                const common::ReportPlaces& places,
                                const std::function<void(const QString&)>& open) const
{
    qint64 rows = 0;
    qint64 area = 0;
    QString error;
    // Counted first, so an empty selection is refused before any template is opened.
    if (!count(criteria, &rows, &area, &error)) {
        return reportFailure(kListTitle, error);
    }
    if (rows == 0) {
        ReportResult refused = nothingToList(kListTitle, QStringLiteral("Nu aveti ce lista!"));
        // The refusal is marked as an error.
        refused.notice.kind = common::KindEroare;
        return refused;
    }
    common::TemplateFile model(places, QLatin1String(kParcelListTemplate));
    const QString templatePath = model.path(&error);
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return reportFailure(kListTitle, error);
    }
    dbase::Query query;
    if (!select(criteria, sortColumn, &query, &error) || !report.FillFromDataset(query, &error)) {
        return reportFailure(kListTitle, error);
    }
    if (!report.FinishReport(true, &error)) {
        return reportFailure(kListTitle, error);
    }
    ReportResult result;
    result.file = report.lastReportPath();
    return result;
}

// Queries CAP2B directly, so no ParcelSearch or temporary table is needed.
ReportResult MakePropertyTitleList(dbase::Database& db, const common::ReportPlaces& places, int year,
                                   ReportProgress* progress, const std::function<void(const QString&)>& open)
{
    ProgressStage stage(progress, QStringLiteral("Prelucrez..."), 2);
    // One row per household and act; the date only when it is one.
    const QString rows =
        QStringLiteral(
            "SELECT A.ACT AS ACT, A.NRACT AS NRACT, CASE WHEN %1 THEN A.DATAELIB END AS DATAELIB, "
            "SUM(COALESCE(A.SUPIN, 0)) / 10000.0 AS SUPIN, SUM(COALESCE(A.SUPEX, 0)) / 10000.0 AS SUPEX, "
            "B.POZ AS POZ, CASE C.TIPRA WHEN 3 THEN B.NUME3 WHEN 4 THEN B.NUME4 ELSE B.NUME1 END AS NUME, "
            "C.LOCALIT AS LOCALIT, C.TIPRA AS TIPRA, C.VOLUM AS VOLUM "
            "FROM CAP2B A JOIN IDENTIFICARE B ON B.IDID = A.IDID JOIN VOLUME C ON C.IDVOL = B.IDVOL "
            "WHERE A.ANUL = ? AND C.TIPRA BETWEEN 1 AND 4 "
            "GROUP BY B.IDID, A.ACT, A.NRACT, CASE WHEN %1 THEN A.DATAELIB END")
            .arg(kDated);
    // The count and the rows read the same state of the register.
    const dbase::ReadSnapshot snapshot(db);
    if (!snapshot.isHeld()) {
        return reportFailure(kTitleListTitle, snapshot.error());
    }
    // Counts the groups by wrapping the same query; a null result means it failed.
    const QVariant found = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(rows), {year});
    if (found.isNull()) {
        return reportFailure(kTitleListTitle, db.lastError());
    }
    stage.step();
    // With no rows, no workbook is written and the notice names the year.
    if (found.toLongLong() == 0) {
        return nothingToList(
            kTitleListTitle,
            QStringLiteral("Nu exista parcele cu acte de proprietate in anul %1!").arg(year));
    }
    QString error;
    common::TemplateFile model(places, QLatin1String(kTitleListTemplate));
    const QString templatePath = model.path(&error);
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return reportFailure(kTitleListTitle, error);
    }
    // The sort is appended to the same grouped query, so the rows written are the ones counted.
    dbase::Query query =
        db.query(rows + QStringLiteral(
                            " ORDER BY C.TIPRA, C.LOCALIT COLLATE ROMANIAN, NUME COLLATE ROMANIAN, C.VOLUM, "
                            "B.POZ, A.ACT COLLATE ROMANIAN, A.NRACT"));
    query.bindAll({year});
    if (!query.exec() || !report.FillFromDataset(query, &error)) {
        // The error from FillFromDataset comes first; when it is empty, the query's own error is
        // reported.
        return reportFailure(kTitleListTitle, error.isEmpty() ? query.lastError() : error);
    }
    stage.step();
    if (!report.FinishReport(true, &error)) {
        return reportFailure(kTitleListTitle, error);
    }
    ReportResult result;
    result.file = report.lastReportPath();
    return result;
}

} // namespace documents
