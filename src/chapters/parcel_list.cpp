/*
 * Builds the parcel list of one household and year as a single SQL query and writes it into an
 * xlsx report template. PrintParcelList first makes sure there are parcels, then loads the
 * household header and opens the template. It fills four header markers and runs the query into
 * the sheet. Any failure along the way becomes one "Eroare" message with the reason appended.
 */
#include "chapters/parcel_list.h"

#include "chapters/household_header.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "store/schema.h"

#include <QStringList>

namespace chapters {

namespace {

common::CommandResult failed(const QString& error)
{
    // The reason goes on its own line, after the carriage return.
    return common::refuse(
        common::CommandStatus::Failed,
        common::Notice::message(QStringLiteral("Eroare"),
                                QStringLiteral("Lista parcelelor nu a putut fi facuta.\r") + error,
                                common::ButtonOK, common::KindEroare));
}

QString categoryCase()
{
    // Category codes map to names by position in store::landCategories(): code 1 is the first
    // name. Any other code gives ''. Single quotes inside a name are doubled, so the name stays a
    // valid SQL literal.
    QString sql = QStringLiteral("CASE CATEG");
    const QStringList names = store::landCategories();
    for (int i = 0; i < names.size(); ++i) {
        QString name = names.at(i);
        sql += QStringLiteral(" WHEN %1 THEN '%2'").arg(i + 1).arg(name.replace(u'\'', QStringLiteral("''")));
    }
    return sql + QStringLiteral(" ELSE '' END");
}

} // namespace

QString ParcelListSql()
{
    // The areas are divided by 10000 and printed with four decimals, so 12345 becomes "1.2345".
    // The DATAELIB text is reordered by substrings from positions 9-10, 6-7 and 1-4 into
    // dd.mm.yyyy. NULL or anything before 1900 shows "-", which covers the no-date value of the
    // parcel input.
    return QStringLiteral(
               "SELECT TARLA, RAND, printf('%.4f', SUPIN / 10000.0) AS SUPINTXT, "
               "printf('%.4f', SUPEX / 10000.0) AS SUPEXTXT, NRTARLA, NRPARC, NRCAD, %1 AS CATEGTXT, "
               "BLOCF, ACT, NRACT, "
               "CASE WHEN DATAELIB IS NULL OR DATAELIB < '1900-01-01' THEN '-' ELSE "
               "substr(DATAELIB, 9, 2) || '.' || substr(DATAELIB, 6, 2) || '.' || substr(DATAELIB, 1, 4) "
               "END AS DATAELIBT, VECN, VECS, VECE, VECV "
               "FROM CAP2B WHERE IDID = ? AND ANUL = ? ORDER BY RAND")
        .arg(categoryCase());
}

common::CommandResult PrintParcelList(dbase::Database& db, const common::ReportPlaces& places, qint64 idid,
                                      int year, const common::TExportXLSModel::Opener& opener,
                                      QString* reportPath)
{
    const QVariant count =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM CAP2B WHERE IDID = ? AND ANUL = ?"), {idid, year});
    // This is checked before the template is touched, so an empty list never produces a workbook.
    if (count.isNull()) {
        return failed(db.lastError());
    }
    if (count.toLongLong() == 0) {
        return common::refuse(
            common::Notice::balloon(QStringLiteral("Parcele"), QStringLiteral("Nu aveti ce Tipari!")));
    }
    QString error;
    HouseholdHeader household;
    if (!LoadHouseholdHeader(db, idid, &household, &error)) {
        return failed(error);
    }
    common::TemplateFile rapC2b(places, QStringLiteral("RapC2b.xlsx"));
    // An empty template path means the template could not be found, and `error` already says why.
    const QString templateFile = rapC2b.path(&error);
    common::TExportXLSModel model(places.programDir, opener);
    if (templateFile.isEmpty() || !model.OpenTemplate(templateFile, &error)) {
        return failed(error);
    }
    dbase::Query parcels = db.query(ParcelListSql());
    parcels.bindAll({idid, year});
    // Markers are replaced in order and the chain stops at the first failure. The comma expression
    // copies the query's own error into `error` and yields false, so a failed query reports its
    // reason like the other steps.
    const bool ok =
        model.ReplaceMarker(QStringLiteral("#LOCALITATEA"), household.locality, &error) &&
        model.ReplaceMarker(QStringLiteral("#TIPUL"), QString::number(household.type), &error) &&
        model.ReplaceMarker(QStringLiteral("#VOLUMUL"), QString::number(household.volume), &error) &&
        model.ReplaceMarker(QStringLiteral("#POZITIA"), QString::number(household.position), &error) &&
        (parcels.exec() || (error = parcels.lastError(), false)) && model.FillFromDataset(parcels, &error) &&
        model.FinishReport(true, &error);
    if (!ok) {
        return failed(error);
    }
    // The report path is given only after FinishReport has succeeded.
    if (reportPath) {
        *reportPath = model.lastReportPath();
    }
    return {};
}

} // namespace chapters
