/*
 * Checks the register for inconsistencies and writes what it finds into a spreadsheet report.
 * CheckRegister holds a read snapshot and loads the selected, non-cancelled positions into a hash
 * keyed by IDID. It then runs each rule's query with the year bound, keeping only the rows whose
 * IDID is in that hash and that the rule's optional test rejects, and stable-sorts the findings
 * into register order. WriteRegisterCheck calls it, opens the template and copies the findings
 * into a temporary table. It then fills the template's markers and rows from a query of that
 * table, and a guard drops the table on every return after the template opens.
 */
#include "documents/register_check.h"

#include "common/export_xls_model.h"
#include "dbase/collation.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "dbase/read_snapshot.h"

#include <QHash>
#include <algorithm>

namespace documents {

namespace {

const QString kTitle = QStringLiteral("Verificare registru");
const QString kFindingsTable = QStringLiteral("temp.ZAVOK_VERIFICARE");

// What a finding shows of its position, looked up by IDID for each record a rule returns.
struct Position
{
    QString locality;
    int type = 0;
    int volume = 0;
    int position = 0;
};

// Empty locality, type 0 and a negative volume each leave that part of the selection open, so
// volume 0 is a real restriction. Each row is keyed by IDID, so a repeated IDID keeps its last
// row.
bool selectPositions(dbase::Database& db, const CheckSelection& selection, QHash<qint64, Position>* positions,
                     QString* error)
{
    // Without COALESCE a NULL ANULAT would make the comparison NULL and drop that position; with
    // it, only 'DA' counts as cancelled.
    QString sql = QStringLiteral("SELECT I.IDID, V.LOCALIT, V.TIPRA, V.VOLUM, I.POZ FROM IDENTIFICARE I "
                                 "JOIN VOLUME V ON V.IDVOL = I.IDVOL WHERE COALESCE(I.ANULAT, '') <> 'DA'");
    QVariantList params;
    if (!selection.locality.isEmpty()) {
        sql += QStringLiteral(" AND V.LOCALIT = ?");
        params << selection.locality;
    }
    if (selection.type != 0) {
        sql += QStringLiteral(" AND V.TIPRA = ?");
        params << selection.type;
    }
    if (selection.volume >= 0) {
        sql += QStringLiteral(" AND V.VOLUM = ?");
        params << selection.volume;
    }
    dbase::Query query = db.query(sql);
    query.bindAll(params);
    if (!query.exec()) {
        *error = query.lastError();
        return false;
    }
    while (query.next()) {
        positions->insert(query.value(0).toLongLong(),
                          {query.value(1).toString().trimmed(), query.value(2).toInt(),
                           query.value(3).toInt(), query.value(4).toInt()});
    }
    // next() returns false both at the end and on a failed step, so the error is checked here to
    // tell them apart.
    if (!query.lastError().isEmpty()) {
        *error = query.lastError();
        return false;
    }
    return true;
}

// Calls begin in the constructor and end in the destructor, so every return of CheckRegister
// closes the progress. A null reporter makes each call do nothing, and copying is disabled so end
// runs once.
class Progress
{
public:
    Progress(ReportProgress* progress, int maximum) : m_progress(progress)
    {
        if (m_progress) {
            m_progress->begin(QStringLiteral("Verific registrul..."), maximum);
        }
    }
    ~Progress()
    {
        if (m_progress) {
            m_progress->end();
        }
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void step()
    {
        if (m_progress) {
            m_progress->step();
        }
    }

private:
    ReportProgress* m_progress;
};

// Recreates the table on each call. NR is an INTEGER PRIMARY KEY that takes increasing values in
// insert order, so ORDER BY NR reads the findings back in their sorted order. The first failing
// insert stops the fill.
bool fillFindingsTable(dbase::Database& db, const QList<CheckFinding>& findings, QString* error)
{
    if (!db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kFindingsTable) ||
        !db.exec(
            QStringLiteral("CREATE TABLE %1 (NR INTEGER PRIMARY KEY, POZITIA TEXT, LOCALIT TEXT, "
                           "TIPRA INTEGER, VOLUM INTEGER, POZ INTEGER, CAP TEXT, RAND TEXT, REGULA TEXT, "
                           "VALORI TEXT, MESAJ TEXT)")
                .arg(kFindingsTable))) {
        *error = db.lastError();
        return false;
    }
    dbase::Query insert = db.query(QStringLiteral("INSERT INTO %1 (POZITIA, LOCALIT, TIPRA, VOLUM, POZ, CAP, "
                                                  "RAND, REGULA, VALORI, MESAJ) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                                  "?, ?, ?)")
                                       .arg(kFindingsTable));
    for (const CheckFinding& f : findings) {
        // The bound values follow the column list of the INSERT one for one.
        insert.bindAll({f.positionText(), f.locality, f.type, f.volume, f.position, f.chapter, f.row, f.rule,
                        f.values, f.message});
        if (!insert.exec()) {
            *error = insert.lastError();
            return false;
        }
    }
    return true;
}

} // namespace

QString CheckFinding::positionText() const
{
    return QStringLiteral("%1/%2/%3/%4").arg(locality).arg(type).arg(volume).arg(position);
}

bool CheckRegister(dbase::Database& db, int year, const CheckSelection& selection,
                   QList<CheckFinding>* findings, QString* error, ReportProgress* progress)
{
    // Cleared first, so the list only ever holds findings of this call.
    findings->clear();
    const QList<CheckRule>& rules = RegisterCheckRules();
    // One step for the position selection plus one per rule. When the loop stops early, fewer
    // steps are taken, but end still runs.
    Progress steps(progress, int(rules.size()) + 1);
    // Every rule reads the same state of the register.
    const dbase::ReadSnapshot snapshot(db);
    // A snapshot that could not be taken fails the check before any query runs.
    if (!snapshot.isHeld()) {
        *error = snapshot.error();
        return false;
    }
    QHash<qint64, Position> positions;
    if (!selectPositions(db, selection, &positions, error)) {
        return false;
    }
    steps.step();
    for (const CheckRule& rule : rules) {
        // Every record is matched against this hash, so once it is empty no rule can report
        // anything. An empty selection therefore returns true with no findings.
        if (positions.isEmpty()) {
            break;
        }
        // Columns are read by position: 0 IDID, 1 CAP, 2 RAND, 3 VALORI. A rule's query must
        // return them in that order.
        dbase::Query query = db.query(rule.condition);
        query.bind(QStringLiteral(":year"), year);
        if (!query.exec()) {
            *error = QStringLiteral("%1: %2").arg(rule.name, query.lastError());
            return false;
        }
        while (query.next()) {
            // Records of positions outside the selection or cancelled are dropped here, so the
            // rule queries need not filter for them.
            const auto at = positions.constFind(query.value(0).toLongLong());
            if (at == positions.constEnd()) {
                continue;
            }
            const QString row = query.value(2).toString();
            const QString values = query.value(3).toString();
            // A rule without a test reports every record its query returns. A rule with one
            // reports a record only when the test returns true.
            if (rule.fails && !rule.fails(row, values)) {
                continue;
            }
            findings->append({at.key(), at->locality, at->type, at->volume, at->position,
                              query.value(1).toString(), row, rule.name, values, rule.message});
        }
        if (!query.lastError().isEmpty()) {
            *error = QStringLiteral("%1: %2").arg(rule.name, query.lastError());
            return false;
        }
        steps.step();
    }
    // The sort is stable, so findings of one position keep the rule order and, within a rule, the
    // query's row order. IDID is the last tie-break, for two positions with the same locality,
    // type, volume and number.
    std::stable_sort(findings->begin(), findings->end(), [](const CheckFinding& a, const CheckFinding& b) {
        if (a.locality != b.locality) {
            return dbase::CompareRomanian(a.locality, b.locality) < 0;
        }
        if (a.type != b.type) {
            return a.type < b.type;
        }
        if (a.volume != b.volume) {
            return a.volume < b.volume;
        }
        if (a.position != b.position) {
            return a.position < b.position;
        }
        return a.idid < b.idid;
    });
    return true;
}

ReportResult WriteRegisterCheck(dbase::Database& db, const common::ReportPlaces& places, int year,
                                const CheckSelection& selection, ReportProgress* progress,
                                const std::function<void(const QString&)>& open, QList<CheckFinding>* found)
{
    QList<CheckFinding> findings;
    QString error;
    if (!CheckRegister(db, year, selection, &findings, &error, progress)) {
        return reportFailure(kTitle, error);
    }
    // Copied before the empty check, so a caller also gets an empty list when nothing was found.
    if (found) {
        *found = findings;
    }
    // Nothing was found, so the method returns before any template is opened or table created.
    if (findings.isEmpty()) {
        return nothingToList(kTitle, QStringLiteral("Nu am gasit nicio neconcordanta in registru."));
    }

    common::TemplateFile model(places, QLatin1String(kRegisterCheckTemplate));
    const QString templatePath = model.path(&error);
    // The wrapper lets an empty `open` pass without a call.
    common::TExportXLSModel report(places.programDir, [&open](const QString& path) {
        if (open) {
            open(path);
        }
    });
    if (templatePath.isEmpty() || !report.OpenTemplate(templatePath, &error)) {
        return reportFailure(kTitle, error);
    }
    // Built before the table is filled, so the table is dropped on any later return, including a
    // failed fill; the drop's own result is ignored.
    struct DropTable
    {
        dbase::Database& db;
        ~DropTable() { db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kFindingsTable); }
    } dropTable{db};
    if (!fillFindingsTable(db, findings, &error)) {
        return reportFailure(kTitle, error);
    }
    // For example, locality ARINI, type 1 and volume 2 give "loc. ARINI, TIP 1, Vol. 2"; no
    // restriction gives "toate localitatile".
    QString scope = selection.locality.isEmpty() ? QStringLiteral("toate localitatile")
                                                 : QStringLiteral("loc. ") + selection.locality;
    if (selection.type != 0) {
        scope += QStringLiteral(", TIP %1").arg(selection.type);
    }
    if (selection.volume >= 0) {
        scope += QStringLiteral(", Vol. %1").arg(selection.volume);
    }
    dbase::Query rows = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY NR").arg(kFindingsTable));
    // The chain stops at the first failure. A failed rows.exec() leaves `error` empty, so the
    // query's own error is reported instead.
    const bool filled =
        report.ReplaceMarker(QStringLiteral("[ANUL]"), QString::number(year), &error) &&
        report.ReplaceMarker(QStringLiteral("[SELECTIA]"), scope, &error) &&
        report.ReplaceMarker(QStringLiteral("[NRPROBLEME]"), QString::number(findings.size()), &error) &&
        rows.exec() && report.FillFromDataset(rows, &error);
    if (!filled) {
        return reportFailure(kTitle, error.isEmpty() ? rows.lastError() : error);
    }
    if (!report.FinishReport(true, &error)) {
        return reportFailure(kTitle, error);
    }
    ReportResult result;
    // The path of the report that has just been saved.
    result.file = report.lastReportPath();
    return result;
}

} // namespace documents
