/*
 * Upgrades the data folder in three phases inside a short-lived Upgrade object. openDatabase opens
 * the folder and puts back copies left by an interrupted step. probeSteps reads every marker
 * column and sets each step's Need. run then executes the steps marked Yes, in list order, through
 * runStep, which copies the step's table files aside with StepBackup, runs it, and either discards
 * the copies or closes the database and restores them. m_damaged and m_notes collect what probing
 * and the widening steps report, and run turns them into the message.
 */
#include "store/upgrade.h"

#include "common/trace.h"
#include "dbase/database.h"
#include "store/folders.h"
#include "store/table_maintenance.h"
#include "store/upgrade_backup.h"
#include "store/upgrade_steps.h"

#include <QFileInfo>
#include <functional>

namespace store {

namespace {

enum class Need
{
    No,
    Yes,
    // The marker's table is damaged: whether the step is due is not known.
    Unknown
};

// One table's columns as the probes see them.
struct Probe
{
    // False when no file of the table is found in the data folder.
    bool present = false;
    QString problem;
    dbase::FieldList fields;

    const dbase::FieldSpec* field(const QString& name) const
    {
        for (const dbase::FieldSpec& f : fields) {
            // Names match regardless of case, so "anul" finds ANUL.
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) {
                return &f;
            }
        }
        return nullptr;
    }
    bool has(const QString& name) const { return field(name) != nullptr; }
    // A missing column reads as width 0, so width markers such as NRPARC < 32 also call for their
    // step when the column is absent.
    int width(const QString& name) const { return field(name) ? field(name)->width : 0; }

    // A missing table is created current later: nothing to do for it.
    Need need(bool due) const
    {
        if (!present) {
            return Need::No;
        }
        if (!problem.isEmpty()) {
            return Need::Unknown;
        }
        return due ? Need::Yes : Need::No;
    }
};

Probe probe(const dbase::Database& db, const QString& table)
{
    Probe result;
    result.present = !FindTableFile(db.folder(), table).isEmpty();
    if (result.present) {
        result.problem = TableProblem(db, table);
        // Fields are read only from an undamaged table; need answers Unknown before it would look
        // at the empty list.
        if (result.problem.isEmpty()) {
            result.fields = db.fields(table);
        }
    }
    return result;
}

struct Step
{
    int number = 0;
    QString trace; // empty for the steps that write none
    // The tables whose files are copied aside before the step runs.
    QStringList tables;
    // Returns false with the error filled in when the step fails.
    std::function<bool(QString*)> run;
    Need need = Need::No;
};

class Upgrade
{
public:
    Upgrade(const Folders& folders, UpgradeProgress* progress) : m_folders(folders), m_progress(progress) {}

    bool run(QString* message);

private:
    void trace(const QString& line) { common::WriteTrace(m_folders.programDir, line); }
    bool openDatabase(QString* error);
    QList<Step> probeSteps();
    bool runStep(const Step& step, QString* error);

    const Folders& m_folders;
    UpgradeProgress* m_progress;
    dbase::Database m_db;
    // The problem text of each present but damaged probed table; m_notes gathers the widening
    // steps' refused columns.
    QStringList m_damaged;
    QStringList m_notes;
};

bool Upgrade::openDatabase(QString* error)
{
    if (!m_db.open(m_folders.dataDir)) {
        *error = m_db.lastError();
        return false;
    }
    // Opening rolled back the engine's own unfinished commands; only then may
    // the copies of a step cut short go back.
    if (HasInterruptedSteps(m_folders.dataDir)) {
        // The files are replaced while closed, then reopened so the markers and steps see the
        // restored tables.
        m_db.close();
        if (!RestoreInterruptedSteps(m_folders.dataDir, error)) {
            return false;
        }
        if (!m_db.open(m_folders.dataDir)) {
            *error = m_db.lastError();
            return false;
        }
    }
    return true;
}

// Every marker is read before anything changes.
QList<Step> Upgrade::probeSteps()
{
    using namespace upgrade;
    // Listed by ascending number so index = number - 1, which need relies on; run follows this
    // order, so step 1 runs before step 3 although both depend on CAP2B.
    QList<Step> steps{
        {1,
         QStringLiteral("Upgrade MustUp1."),
         {QStringLiteral("CAP2B"), QStringLiteral("CAP2BPOZE"), QStringLiteral("CAP2BTITULARI"),
          QStringLiteral("CAP10A"), QStringLiteral("CAP10B")},
         [this](QString* error) { return ParcelsPerYear(m_db, error); }},
        {2,
         QStringLiteral("Upgrade MustUp2."),
         {QStringLiteral("IDENTIFICARE"), QStringLiteral("CAP1")},
         [this](QString*) {
             WidenNameColumns(m_db, &m_notes);
             return true;
         }},
        {3,
         QStringLiteral("Upgrade MustUp3."),
         {QStringLiteral("CAP2B"), QStringLiteral("CAP2BPOZE")},
         [this](QString* error) { return MoveParcelPhotos(m_db, m_progress, error); }},
        {4,
         QStringLiteral("Upgrade MustUp4."),
         {QStringLiteral("CAP2B")},
         [this](QString*) {
             WidenParcelNumber(m_db, &m_notes);
             return true;
         }},
        {5,
         QStringLiteral("Upgrade MustUp5."),
         {QStringLiteral("CAP1")},
         [this](QString* error) { return MembersPerYear(m_db, error); }},
        {6,
         {},
         {QStringLiteral("IDENTIFICARE")},
         [this](QString* error) { return AddPageColumn(m_db, error); }},
        {7,
         {},
         {QStringLiteral("CAP11")},
         [this](QString* error) { return AddBuildingPhotoColumn(m_db, error); }},
        {8,
         QStringLiteral("Upgrade MustUp8."),
         {QStringLiteral("CAP2B")},
         [this](QString*) {
             WidenCadastralNumber(m_db, &m_notes);
             return true;
         }},
        {9, {}, {QStringLiteral("CAP2C")}, [this](QString* error) { return DropForestYear(m_db, error); }},
        {10, {}, {QStringLiteral("CAP5A")}, [this](QString* error) { return AddTreeRows(m_db, error); }},
    };
    // Returns a reference into steps, so need(10) = … sets step 10's field.
    const auto need = [&steps](int number) -> Need& { return steps[number - 1].need; };
    const auto noteDamage = [this](const Probe& p) {
        if (p.present && !p.problem.isEmpty()) {
            m_damaged << p.problem;
        }
    };

    const Probe trees = probe(m_db, QStringLiteral("CAP5A"));
    need(10) = trees.need(!trees.has(QStringLiteral("T15")));
    const Probe forests = probe(m_db, QStringLiteral("CAP2C"));
    need(9) = forests.need(forests.has(QStringLiteral("ANUL")));
    trace(QStringLiteral("Upgrade pas 1."));

    const Probe parcels = probe(m_db, QStringLiteral("CAP2B"));
    need(1) = parcels.need(!parcels.has(QStringLiteral("ANUL")));
    need(3) = parcels.need(!parcels.has(QStringLiteral("FISIER")));
    // An undamaged CAP2B with NRPARC 20 wide gives Yes; with 32 it gives No.
    need(4) = parcels.need(parcels.width(QStringLiteral("NRPARC")) < 32);
    need(8) = parcels.need(parcels.width(QStringLiteral("NRCAD")) < 30);
    trace(QStringLiteral("Upgrade pas 2."));

    const Probe buildings = probe(m_db, QStringLiteral("CAP11"));
    need(7) = buildings.need(!buildings.has(QStringLiteral("FISIER")));
    trace(QStringLiteral("Upgrade pas 3."));

    const Probe positions = probe(m_db, QStringLiteral("IDENTIFICARE"));
    // Any width other than exactly 68 calls for the step, wider ones included.
    need(2) = positions.need(positions.width(QStringLiteral("NUME1")) != 68);
    need(6) = positions.need(!positions.has(QStringLiteral("PAG")));
    trace(QStringLiteral("Upgrade pas 4."));

    const Probe members = probe(m_db, QStringLiteral("CAP1"));
    need(5) = members.need(!members.has(QStringLiteral("ANUL")));
    trace(QStringLiteral("Upgrade pas 5."));

    // Each damaged table is named once, though CAP2B alone decides four steps.
    for (const Probe* p : {&trees, &forests, &parcels, &buildings, &positions, &members}) {
        noteDamage(*p);
    }
    return steps;
}

bool Upgrade::runStep(const Step& step, QString* error)
{
    // Steps 6, 7, 9 and 10 write no trace line.
    if (!step.trace.isEmpty()) {
        trace(step.trace);
    }
    QStringList files;
    for (const QString& table : step.tables) {
        // A table with no file is skipped rather than treated as an error, and it gets no copy.
        if (FindTableFile(m_folders.dataDir, table).isEmpty()) {
            continue;
        }
        // Checked again just before the step; a damaged table stops it, with the problem as the
        // error.
        const QString problem = TableProblem(m_db, table);
        if (!problem.isEmpty()) {
            *error = problem;
            return false;
        }
        files << m_db.tableFile(table);
    }
    StepBackup backup(m_folders.dataDir, step.number);
    if (!backup.save(files, error)) {
        return false;
    }
    if (step.run(error)) {
        // The step counts as done only once its copies are discarded; a failed discard stops run
        // with that error.
        return backup.discard(error);
    }
    // Let go of the files before they are put back.
    m_db.close();
    // A restore failure is added to the step's error. The database stays closed, and run returns
    // at once.
    QString restoreError;
    if (!backup.restore(&restoreError)) {
        *error += QStringLiteral("; tabelele nu au putut fi readuse: ") + restoreError;
    }
    return false;
}

bool Upgrade::run(QString* message)
{
    trace(QStringLiteral("Start Upgrade."));
    QString error;
    if (!openDatabase(&error)) {
        *message = QStringLiteral("Datele nu pot fi actualizate: ") + error;
        return false;
    }
    const QList<Step> steps = probeSteps();
    for (const Step& step : steps) {
        // Unknown steps are skipped and reported through m_damaged. The first failing step ends
        // the run, and later steps do not run.
        if (step.need == Need::Yes && !runStep(step, &error)) {
            *message =
                QStringLiteral("Actualizarea datelor s-a oprit la pasul %1: %2").arg(step.number).arg(error);
            return false;
        }
    }
    trace(QStringLiteral("Iesire UpGrade."));

    QStringList parts;
    if (!m_damaged.isEmpty()) {
        parts << QStringLiteral("Tabele deteriorate, lasate asa cum sunt: ") +
                     m_damaged.join(QStringLiteral("; "));
    }
    if (!m_notes.isEmpty()) {
        parts << QStringLiteral("Campuri care nu au putut fi largite: ") + m_notes.join(QStringLiteral("; "));
    }
    *message = parts.join(u'\n');
    // Refused widenings still return true; only damaged tables make a finished run false.
    return m_damaged.isEmpty();
}

} // namespace

bool UpgradeDatabase(const Folders& folders, UpgradeProgress* progress, QString* message)
{
    // A null message is allowed; the text then goes into a local string that is never read.
    QString ignored;
    Upgrade upgrade(folders, progress);
    return upgrade.run(message ? message : &ignored);
}

} // namespace store
