/*
 * Builds the household's member list report. It loads the position for the header markers and
 * opens the RapC1.xlsx template through TemplateFile. It then replaces the locality, type, volume
 * and position markers, fills the rows from kMembersSql and finishes the workbook. Every failure
 * ends in the same error notice carrying the underlying message.
 */
#include "register/members_list.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "register/household_lookup.h"

namespace reg {

namespace {

// Page 3's rows with the computed NUMEAF and DATANAF; a birth date of day 9
// of the calendar or earlier is no date and shows "-".
const QString kMembersSql =
    QStringLiteral("SELECT RAND, "
                   "TRIM(COALESCE(NUME, '') || CASE WHEN TRIM(COALESCE(INIT, '')) <> '' THEN ' ' || "
                   "TRIM(INIT) || '.' ELSE '' END "
                   "|| ' ' || COALESCE(PRENUME, '')) AS NUMEAF, "
                   "CNP, CODSEX, DENUM, COD, "
                   "CASE WHEN DATAN IS NULL OR DATAN <= '1900-01-08' THEN '-' ELSE DATAN END AS DATANAF, "
                   "DECEDAT FROM CAP1 WHERE IDID = ? AND ANUL = ? ORDER BY RAND");

// Builds an error notice with status Failed; the underlying text follows the fixed line after a
// carriage return.
CommandResult failed(const QString& error)
{
    return refuse(CommandStatus::Failed,
                  Notice::message(QStringLiteral("Eroare"),
                                  QStringLiteral("Lista membrilor nu a putut fi facuta.\r") + error, ButtonOK,
                                  KindEroare));
}

} // namespace

CommandResult PrintMembersList(dbase::Database& db, const common::ReportPlaces& places, qint64 idid,
                               int year, const common::TExportXLSModel::Opener& opener,
                               QString* reportPath)
{
    QString error;
    PositionInfo position;
    if (!LoadPositionInfo(db, idid, &position, &error)) {
        return failed(error);
    }
    common::TemplateFile rapC1(places, QStringLiteral("RapC1.xlsx"));
    const QString templateFile = rapC1.path(&error);
    common::TExportXLSModel model(places.programDir, opener);
    // An empty template path stops the report before the template is opened.
    if (templateFile.isEmpty() || !model.OpenTemplate(templateFile, &error)) {
        return failed(error);
    }
    dbase::Query members = db.query(kMembersSql);
    members.bindAll({idid, year});
    // The steps run in order and stop at the first failure. The comma expression copies the
    // query's error into error and stays false, so a failed exec is reported like the other steps.
    const bool ok =
        model.ReplaceMarker(QStringLiteral("#LOCALITATEA"), position.locality, &error) &&
        model.ReplaceMarker(QStringLiteral("#TIPUL"), QString::number(position.type), &error) &&
        model.ReplaceMarker(QStringLiteral("#VOLUMUL"), QString::number(position.volume), &error) &&
        model.ReplaceMarker(QStringLiteral("#POZITIA"), QString::number(position.position), &error) &&
        (members.exec() || (error = members.lastError(), false)) && model.FillFromDataset(members, &error) &&
        model.FinishReport(true, &error);
    if (!ok) {
        return failed(error);
    }
    if (reportPath) {
        *reportPath = model.lastReportPath();
    }
    return {};
}

} // namespace reg
