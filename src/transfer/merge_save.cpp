/*
 * Merges the positions of a Zavok save into the open register. PrepareSave checks the archive's
 * name, unpacks it into a work folder under programDir/Temp, checks its tables and upgrades it
 * there. It then hands the folder to a PreparedSave, which deletes it when reset or destroyed.
 * MergeSave attaches that folder as schema sav and matches positions by locality, type, volume and
 * number. It asks the add and replace questions through Answers, maps the copied keys past the
 * register's, and copies every merged table in one transaction, putting the identifier counters
 * back on failure.
 */
#include "transfer/merge_save.h"

#include "common/files.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "store/change_log.h"
#include "store/folders.h"
#include "store/identifiers.h"
#include "store/schema.h"
#include "store/upgrade.h"
#include "transfer/archive.h"
#include "transfer/backup.h"

#include <QDir>
#include <QHash>
#include <QSet>

namespace transfer {

using common::Answers;
using common::CommandResult;
using common::CommandStatus;
using common::Notice;

namespace {

const QString kTitle = QStringLiteral("Adaugare date din salvare");
const QString kSave = QStringLiteral("sav");
// VOLUME ... CAP13: the register's tables a save brings; LOG and ADEVERINTE stay.
constexpr int kMergedTables = 24;

// Every refusal shows an error message with only an OK button, under the merge's title, with
// status Refused.
CommandResult refusal(const QString& text)
{
    return common::refuse(CommandStatus::Refused,
                          Notice::message(kTitle, text, common::ButtonOK, common::KindEroare));
}

QStringList mergedTables()
{
    // MergeSave deletes by IDID from every merged table but the first, so only the first of these
    // may lack an IDID column.
    return store::tableNames().mid(0, kMergedTables);
}

void report(const StepProgress& progress, const QString& text, int done, int total)
{
    // progress is optional: an empty function is skipped.
    if (progress) {
        progress(text, done, total);
    }
}

// A position as the merge matches it: locality, register type, volume and
// position number (a CHAR locality compares without its trailing blanks).
struct Position
{
    qint64 idid = 0;
    qint64 idvol = 0;
    QString volumeKey;
    QString key;
};

// The parts are joined with \x1f so that they can be split back. For example, locality "Sat  "
// with type 1 and volume 3 gives "Sat\x1f1\x1f3".
QString volumeKey(const QVariant& locality, const QVariant& type, const QVariant& volume)
{
    QString place = locality.toString();
    while (place.endsWith(u' ')) {
        place.chop(1);
    }
    return place + u'\x1f' + QString::number(type.toLongLong()) + u'\x1f' +
           QString::number(volume.toLongLong());
}

// Reads the register's positions (empty schema) or the attached save's (schema sav) in IDID order.
// The inner join leaves out a position whose volume is missing. On a failed query error gets the
// message, and the rows already appended stay.
bool readPositions(dbase::Database& db, const QString& schema, QList<Position>* positions, QString* error)
{
    const QString prefix = schema.isEmpty() ? QString() : schema + u'.';
    dbase::Query q = db.query(QStringLiteral("SELECT I.IDID, I.IDVOL, V.LOCALIT, V.TIPRA, V.VOLUM, I.POZ "
                                             "FROM %1IDENTIFICARE I JOIN %1VOLUME V ON V.IDVOL = I.IDVOL "
                                             "ORDER BY I.IDID")
                                  .arg(prefix));
    if (!q.exec()) {
        *error = q.lastError();
        return false;
    }
    while (q.next()) {
        Position p;
        p.idid = q.value(0).toLongLong();
        p.idvol = q.value(1).toLongLong();
        p.volumeKey = volumeKey(q.value(2), q.value(3), q.value(4));
        p.key = p.volumeKey + u'\x1f' + QString::number(q.value(5).toLongLong());
        positions->append(p);
    }
    return true;
}

// Detaches the save when the merge ends, however it ends.
class AttachedSave
{
public:
    // Attaching may fail: ok() reports it, and the destructor detaches only after a successful
    // attach.
    AttachedSave(dbase::Database& db, const QString& folder) : m_db(db)
    {
        m_attached = db.attach(kSave, folder);
    }
    ~AttachedSave()
    {
        if (m_attached) {
            m_db.detach(kSave);
        }
    }
    AttachedSave(const AttachedSave&) = delete;
    AttachedSave& operator=(const AttachedSave&) = delete;
    bool ok() const { return m_attached; }

private:
    dbase::Database& m_db;
    bool m_attached = false;
};

// The work tables of one merge, in memory, dropped when it ends.
class WorkTables
{
public:
    explicit WorkTables(dbase::Database& db) : m_db(db) {}
    // Every name given to create is dropped here, even one whose creation failed.
    ~WorkTables()
    {
        for (const QString& name : m_names) {
            m_db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(name));
        }
    }
    WorkTables(const WorkTables&) = delete;
    WorkTables& operator=(const WorkTables&) = delete;

    // An existing temp table of that name is dropped first, so CREATE does not fail on it.
    bool create(const QString& name, const QString& columns)
    {
        m_names << name;
        return m_db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(name)) &&
               m_db.exec(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(name, columns));
    }

    // One prepared statement sized by the first row serves every row, so all rows must have as
    // many values. An empty list inserts nothing and succeeds, and the first failing row stops the
    // fill with the earlier rows left in.
    bool fill(const QString& name, const QList<QVariantList>& rows)
    {
        if (rows.isEmpty()) {
            return true;
        }
        const QString marks = QStringList(rows.first().size(), QStringLiteral("?")).join(u", ");
        dbase::Query q = m_db.query(QStringLiteral("INSERT INTO temp.%1 VALUES (%2)").arg(name, marks));
        for (const QVariantList& row : rows) {
            q.bindAll(row);
            if (!q.exec()) {
                return false;
            }
        }
        return true;
    }

private:
    dbase::Database& m_db;
    QStringList m_names;
};

// The largest key of a column + 1, or the counter when that is higher: a
// counter fallen behind the keys never hands out a key in use.
qint64 firstFreeKey(dbase::Database& db, const store::SettingsLocation& where, const QString& key,
                    const QString& table)
{
    // For an empty table MAX is NULL and converts to 0, so the result is at least 1. For example,
    // MAX 120 with counter 100 gives 121, and counter 150 gives 150.
    const qint64 stored = db.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table)).toLongLong();
    return std::max(store::PeekId(where, key), stored + 1);
}

// The column list of a save's table copied into the register: the keys
// take their new numbers, the other columns go as they are.
QString copiedColumns(const dbase::FieldList& fields, const QString& table, QStringList* names)
{
    QStringList values;
    for (const dbase::FieldSpec& field : fields) {
        const QString name = field.name.toUpper();
        names->append(name);
        if (name == u"IDID") {
            values << QStringLiteral("M.IDIDO");
        } else if (name == u"IDVOL") {
            values << (table == u"VOLUME"
                           ? QStringLiteral("M.IDVOLO")
                           : QStringLiteral(
                                 "(SELECT W.IDVOLO FROM temp.MERGE_VOL W WHERE W.IDVOLI = S.IDVOL)"));
        } else if (table == u"CAP2B" && name == u"IDCINEL") {
            // A parcel leased to another household of the save follows it
            // to its new key, or to the register's own copy of it.
            values << QStringLiteral(
                "COALESCE((SELECT L.IDIDO FROM temp.MERGE_ID L WHERE L.IDIDI = S.IDCINEL), "
                "S.IDCINEL)");
        } else {
            values << QStringLiteral("S.") + name;
        }
    }
    return values.join(u", ");
}

} // namespace

PreparedSave::~PreparedSave()
{
    reset();
}

// Moving takes the folder and leaves the source empty, so only the receiving object deletes it.
PreparedSave::PreparedSave(PreparedSave&& other) noexcept : m_folder(std::exchange(other.m_folder, {})) {}

// Assignment first deletes the folder this object already holds.
PreparedSave& PreparedSave::operator=(PreparedSave&& other) noexcept
{
    if (this != &other) {
        reset();
        m_folder = std::exchange(other.m_folder, {});
    }
    return *this;
}

// Clearing the name after deleting makes a second reset do nothing.
void PreparedSave::reset()
{
    if (!m_folder.isEmpty()) {
        DelDir(m_folder);
        m_folder.clear();
    }
}

// Any folder that save already holds is deleted first. The new folder stays in a local
// PreparedSave until every check has passed, so on each refusal that object deletes it and save
// stays empty. On success save takes it, and an empty CommandResult is returned.
CommandResult PrepareSave(const QString& archive, const QString& programDir, PreparedSave* save,
                          const StepProgress& progress)
{
    save->reset();
    // The name is compared as written: "SALVARE.ZVK" is not taken for a save.
    if (!archive.endsWith(QStringLiteral(".zvk"))) {
        return refusal(QStringLiteral("Fisierul ") + archive + QStringLiteral(" nu are extensia .") +
                       QStringLiteral("zvk") + QStringLiteral("!\rDeci nu este salvare Zavok 2010!"));
    }
    // An empty name means that no work folder could be made.
    const QString folder = common::NewWorkFolder(QDir(programDir).filePath(QStringLiteral("Temp")));
    if (folder.isEmpty()) {
        return refusal(QStringLiteral("Nu am permisiunea sa scriu in Windows\\Temp!"));
    }
    PreparedSave prepared;
    prepared.m_folder = folder;
    QString error;
    const auto unpacking = [&progress](int done, int total) {
        report(progress, QStringLiteral("Desfac salvarea..."), done, total);
    };
    if (!unpackArchive(archive, folder, unpacking, &error)) {
        return refusal(QStringLiteral("Salvarea indicata este defecta!"));
    }
    // Only the merged tables are required, and a save lacking any of them is refused before it is
    // upgraded.
    for (const QString& table : mergedTables()) {
        if (store::FindTableFile(folder, table).isEmpty()) {
            return refusal(QStringLiteral("Lipseste fisierul ") + table +
                           QStringLiteral(".dbf din salvarea indicata!"));
        }
    }
    // An older save is brought to the current layout in the work folder; a
    // current one is left as it is. A save that cannot be upgraded is not
    // merged.
    store::Folders folders;
    // Both data folders point at the unpacked save, so the upgrade changes it and not the
    // register.
    folders.programDir = programDir;
    folders.dataDir = folder;
    folders.localDataDir = folder;
    QString message;
    if (!store::UpgradeDatabase(folders, nullptr, &message)) {
        return refusal(QStringLiteral("Salvarea indicata nu poate fi adusa la zi!\r") + message);
    }
    *save = std::move(prepared);
    return {};
}

// Refusals, questions and failures are returned in the CommandResult part of the result. A
// question is not waited for: the caller puts the answer in Answers and calls again, and every
// step before the questions runs again. fail copies r into that part, so the counts already set go
// with it.
MergeResult MergeSave(const MergeContext& ctx, const PreparedSave& save, const Answers& answers)
{
    MergeResult result;
    const auto fail = [&result](const CommandResult& r) {
        static_cast<CommandResult&>(result) = r;
        return result;
    };
    dbase::Database& db = ctx.db;
    if (!save.isValid()) {
        return fail(refusal(QStringLiteral("Salvarea indicata este defecta!")));
    }
    // tx and the work tables are declared after this object, so they are ended before the save is
    // detached.
    AttachedSave attached(db, save.folder());
    if (!attached.ok()) {
        return fail(common::failure(kTitle, db.lastError()));
    }
    for (const QString& table : mergedTables()) {
        if (!db.hasTable(table, kSave)) {
            return fail(refusal(QStringLiteral("Lipseste fisierul ") + table +
                                QStringLiteral(".dbf din salvarea indicata!")));
        }
    }

    report(ctx.progress, QStringLiteral("Verific datele de importat..."), 0, 5);
    QList<Position> current;
    QList<Position> incoming;
    QString error;
    if (!readPositions(db, {}, &current, &error) || !readPositions(db, kSave, &incoming, &error)) {
        return fail(common::failure(kTitle, error));
    }
    // currentByKey is a multi-hash because the register may hold one key more than once.
    // volumeByKey keeps one IDVOL per volume key, the last one read in IDID order.
    QMultiHash<QString, qint64> currentByKey;
    QHash<QString, qint64> volumeByKey;
    QHash<qint64, qint64> currentVolume; // register IDID -> its IDVOL
    for (const Position& p : current) {
        currentByKey.insert(p.key, p.idid);
        currentVolume.insert(p.idid, p.idvol);
        volumeByKey.insert(p.volumeKey, p.idvol);
    }
    // Save positions are counted, not register rows: two register rows with one save position's
    // key count once.
    int commonCount = 0;
    for (const Position& p : incoming) {
        commonCount += currentByKey.contains(p.key) ? 1 : 0;
    }
    result.positions = int(incoming.size());
    result.common = commonCount;
    report(ctx.progress, QStringLiteral("Verific datele de importat..."), 5, 5);

    if (incoming.isEmpty()) {
        return fail(refusal(QStringLiteral("Salvarea indicata este goala!")));
    }
    // The save's volumes of one locality, type and number go into one
    // volume: a position number found in two of them would be there twice.
    QSet<QString> incomingKeys;
    for (const Position& p : std::as_const(incoming)) {
        if (incomingKeys.contains(p.key)) {
            // The key is split back into locality, type, volume and position for the message.
            const QStringList parts = p.key.split(u'\x1f');
            return fail(refusal(
                QStringLiteral("Salvarea indicata contine pozitii dublate, cu aceeasi localitate, tip, volum "
                               "si pozitie!\rLoc. %1, TIP %2, Volumul %3, Pozitia %4")
                    .arg(parts.at(0), parts.at(1), parts.at(2), parts.at(3))));
        }
        incomingKeys.insert(p.key);
    }
    // Without an answer, the adding question is returned. A no cancels the merge with no message.
    if (!answers.given(MergeQuestion::AddPositions)) {
        return fail(common::ask(MergeQuestion::AddPositions, kTitle,
                                QStringLiteral("Salvarea indicata contine %1 pozitii.\r"
                                               "Doriti sa le adaugam la cele existente?")
                                    .arg(incoming.size()),
                                common::KindConfirmare));
    }
    if (!answers.yes(MergeQuestion::AddPositions)) {
        return fail(common::refuse(CommandStatus::Cancelled, {}));
    }
    // The replace question is asked only when some position exists already. With no common
    // position, replace stays false.
    if (commonCount > 0 && !answers.given(MergeQuestion::ReplaceCommon)) {
        return fail(common::choose(MergeQuestion::ReplaceCommon, kTitle,
                                   QStringLiteral("Salvarea indicata contine %1 pozitii care exista deja!\r"
                                                  "Doriti sa le inlocuim pe cele existente?")
                                       .arg(commonCount),
                                   common::KindConfirmare));
    }
    const bool replace = commonCount > 0 && answers.yes(MergeQuestion::ReplaceCommon);

    // Which of the save's households come in, and their new keys: the
    // save's keys moved past the register's, gaps kept.
    QList<const Position*> copied;
    QList<QVariantList> kept;     // (save IDID, register IDID) of common positions left as they are
    QList<QVariantList> replaced; // (register IDID, save IDID) of positions the save replaces
    // With replace, every save position is copied and each register row with its key is listed for
    // deletion. Otherwise a common position is not copied, and its save IDID is mapped to the
    // first register row with its key, so that parcels leased to it can follow.
    for (const Position& p : incoming) {
        const QList<qint64> matches = currentByKey.values(p.key);
        if (matches.isEmpty() || replace) {
            copied << &p;
            for (qint64 idid : matches) {
                replaced << QVariantList{idid, p.idid};
            }
        } else {
            kept << QVariantList{p.idid, matches.first()};
        }
    }
    // added counts only the new keys, even when replace copies the common positions too.
    result.replaced = replace ? commonCount : 0;
    result.added = int(incoming.size()) - commonCount;

    // Copied keys keep the save's gaps: a save IDID becomes IDID - minIdid + firstIdid. For
    // example, save IDIDs 5, 7 and 9 with firstIdid 101 become 101, 103 and 105.
    const qint64 firstIdid =
        firstFreeKey(db, ctx.where, QStringLiteral("IDID"), QStringLiteral("IDENTIFICARE"));
    const qint64 firstIdvol = firstFreeKey(db, ctx.where, QStringLiteral("IDVOL"), QStringLiteral("VOLUME"));
    qint64 minIdid = 0;
    qint64 maxIdid = -1;
    QHash<qint64, qint64> volumeOf; // save IDVOL -> register IDVOL, 0 for a new volume
    QHash<qint64, QString> volumeKeyOf;
    for (const Position* p : std::as_const(copied)) {
        // maxIdid < minIdid holds only before the first position (0 and -1), so the first one sets
        // minIdid; with nothing copied, the range stays empty.
        minIdid = maxIdid < minIdid ? p->idid : std::min(minIdid, p->idid);
        maxIdid = std::max(maxIdid, p->idid);
        // A save volume whose key is already in the register maps to that volume; 0 marks one that
        // needs a new key.
        volumeOf.insert(p->idvol, volumeByKey.value(p->volumeKey, 0));
        volumeKeyOf.insert(p->idvol, p->volumeKey);
    }
    qint64 minIdvol = 0;
    qint64 maxIdvol = -1;
    for (auto it = volumeOf.cbegin(); it != volumeOf.cend(); ++it) {
        if (it.value() == 0) {
            minIdvol = maxIdvol < minIdvol ? it.key() : std::min(minIdvol, it.key());
            maxIdvol = std::max(maxIdvol, it.key());
        }
    }
    // Two volumes of the save with the same locality, type and number go
    // into one.
    QHash<QString, qint64> newVolumeByKey;
    QList<QVariantList> volumeRows;
    // Volumes marked 0 get new IDVOLs shifted like the IDIDs. A later volume in the hash's order
    // with the same key reuses the first one's number, and only the first is flagged NEW, so
    // VOLUME receives one row for them.
    for (auto it = volumeOf.cbegin(); it != volumeOf.cend(); ++it) {
        qint64 target = it.value();
        bool isNew = false;
        if (target == 0) {
            const QString key = volumeKeyOf.value(it.key());
            target = newVolumeByKey.value(key, 0);
            if (target == 0) {
                target = it.key() - minIdvol + firstIdvol;
                newVolumeByKey.insert(key, target);
                isNew = true;
            }
        }
        volumeRows << QVariantList{it.key(), target, isNew ? 1 : 0};
    }
    QList<QVariantList> ididRows;
    for (const Position* p : std::as_const(copied)) {
        ididRows << QVariantList{p->idid, p->idid - minIdid + firstIdid, 1};
    }
    // Kept positions go into MERGE_ID with COPY 0: none of their rows are copied, but the lessee
    // lookup of CAP2B still finds their register key.
    for (const QVariantList& row : std::as_const(kept)) {
        ididRows << QVariantList{row.at(0), row.at(1), 0};
    }
    // Each deleted register IDID is paired with the new key of the save position replacing it.
    // touchedVolumes collects the volumes of the deleted rows, which are checked at the end for
    // being left empty.
    QList<QVariantList> replacedRows;
    QSet<qint64> touchedVolumes;
    for (const QVariantList& row : std::as_const(replaced)) {
        replacedRows << QVariantList{row.at(0), row.at(1).toLongLong() - minIdid + firstIdid};
        touchedVolumes.insert(currentVolume.value(row.at(0).toLongLong()));
    }
    QList<QVariantList> touchedRows;
    for (qint64 idvol : std::as_const(touchedVolumes)) {
        touchedRows << QVariantList{idvol};
    }

    // MERGE_ID and MERGE_VOL map save keys to register keys, with a flag for the rows to copy.
    // MERGE_REPL maps replaced households to the ones replacing them, and MERGE_EMPTY lists the
    // volumes that may be emptied.
    WorkTables work(db);
    if (!work.create(QStringLiteral("MERGE_ID"),
                     QStringLiteral("IDIDI INTEGER PRIMARY KEY, IDIDO INTEGER, COPY INTEGER")) ||
        !work.create(QStringLiteral("MERGE_VOL"),
                     QStringLiteral("IDVOLI INTEGER PRIMARY KEY, IDVOLO INTEGER, NEW INTEGER")) ||
        !work.create(QStringLiteral("MERGE_REPL"),
                     QStringLiteral("IDIDO INTEGER PRIMARY KEY, IDIDN INTEGER")) ||
        !work.create(QStringLiteral("MERGE_EMPTY"), QStringLiteral("IDVOL INTEGER PRIMARY KEY")) ||
        !work.fill(QStringLiteral("MERGE_EMPTY"), touchedRows) ||
        !work.fill(QStringLiteral("MERGE_ID"), ididRows) ||
        !work.fill(QStringLiteral("MERGE_VOL"), volumeRows) ||
        !work.fill(QStringLiteral("MERGE_REPL"), replacedRows)) {
        return fail(common::failure(kTitle, db.lastError()));
    }

    // The counters move past the new keys before any of them is written, so
    // that no other machine is handed one meanwhile; a merge that fails puts
    // them back.
    const qint64 idvolBefore = store::PeekId(ctx.where, QStringLiteral("IDVOL"));
    const qint64 rididBefore = store::PeekId(ctx.where, QStringLiteral("IDID"));
    // For example, firstIdvol 40 with new save volumes 3 to 6 gives 44, unless the counter was
    // already higher. With no new volume, it gives firstIdvol.
    const qint64 nextIdvol =
        std::max(idvolBefore, maxIdvol < minIdvol ? firstIdvol : firstIdvol + maxIdvol - minIdvol + 1);
    const qint64 nextIdid =
        std::max(rididBefore, maxIdid < minIdid ? firstIdid : firstIdid + maxIdid - minIdid + 1);
    if (!store::SetNextId(ctx.where, QStringLiteral("IDVOL"), nextIdvol, &error) ||
        !store::SetNextId(ctx.where, QStringLiteral("IDID"), nextIdid, &error)) {
        // If setting IDID fails, IDVOL has already moved, so it is put back.
        store::SetNextId(ctx.where, QStringLiteral("IDVOL"), idvolBefore);
        return fail(common::failure(kTitle, error));
    }
    // Every failure from here on puts both counters back before it returns.
    const auto undo = [&](const QString& what) {
        store::SetNextId(ctx.where, QStringLiteral("IDVOL"), idvolBefore);
        store::SetNextId(ctx.where, QStringLiteral("IDID"), rididBefore);
        return fail(common::failure(kTitle, what));
    };

    const QStringList tables = mergedTables();
    // The steps are one for the deletions, one per table, and the end.
    const int steps = int(tables.size()) + 3;
    int step = 0;
    // All changes to the register below run in this transaction, which is committed only at the
    // very end.
    dbase::Transaction tx(db);
    if (!tx.isActive()) {
        return undo(db.lastError());
    }
    const auto run = [&](const QString& table, const QString& sql) {
        if (db.exec(sql)) {
            return true;
        }
        error = QStringLiteral("Tabela ") + table + QStringLiteral(": ") + db.lastError();
        return false;
    };
    if (replace) {
        report(ctx.progress, QStringLiteral("Adaugare pozitii..."), step, steps);
        // The first merged table, VOLUME, has no IDID and is skipped. The others lose every row of
        // the replaced households before the save's rows go in.
        for (const QString& table : tables.mid(1)) {
            if (!run(table, QStringLiteral("DELETE FROM %1 WHERE IDID IN (SELECT IDIDO FROM temp.MERGE_REPL)")
                                .arg(table))) {
                return undo(error);
            }
        }
        // Parcels of the register leased to a replaced household follow it.
        if (!run(QStringLiteral("CAP2B"),
                 QStringLiteral(
                     "UPDATE CAP2B SET IDCINEL = (SELECT R.IDIDN FROM temp.MERGE_REPL R WHERE R.IDIDO = "
                     "CAP2B.IDCINEL) WHERE IDCINEL IN (SELECT IDIDO FROM temp.MERGE_REPL)"))) {
            return undo(error);
        }
    }
    ++step;
    // VOLUME takes its rows from MERGE_VOL with NEW = 1, and every other table from MERGE_ID with
    // COPY = 1.
    for (const QString& table : tables) {
        report(ctx.progress,
               table == u"VOLUME" ? QStringLiteral("Injectare date...")
                                  : QStringLiteral("Adaugare pozitii..."),
               ++step, steps);
        QStringList names;
        // The column list comes from the save's copy of the table, which PrepareSave brought to
        // the current layout.
        const QString values = copiedColumns(db.fields(table, kSave), table, &names);
        const QString join = table == u"VOLUME"
                                 ? QStringLiteral("JOIN temp.MERGE_VOL M ON M.IDVOLI = S.IDVOL AND M.NEW = 1")
                                 : QStringLiteral("JOIN temp.MERGE_ID M ON M.IDIDI = S.IDID AND M.COPY = 1");
        QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM sav.%1 S %4")
                          .arg(table, names.join(QStringLiteral(", ")), values, join);
        if (!run(table, sql)) {
            return undo(error);
        }
    }
    // A volume whose positions were all replaced and that received none is
    // not left empty.
    if (replace &&
        !run(QStringLiteral("VOLUME"),
             QStringLiteral("DELETE FROM VOLUME WHERE IDVOL NOT IN (SELECT IDVOL FROM IDENTIFICARE) AND "
                            "IDVOL IN (SELECT IDVOL FROM temp.MERGE_EMPTY)"))) {
        return undo(error);
    }
    // The history line is written inside the transaction, so it stays only if the merge commits.
    if (!store::WriteLog(db, ctx.where, ctx.userTag,
                         QStringLiteral("Adaugare date din salvare: %1 pozitii.").arg(incoming.size()),
                         &error)) {
        return undo(error);
    }
    report(ctx.progress, QStringLiteral("Injectare date..."), steps, steps);
    // A failed commit also puts the counters back.
    if (!tx.commit()) {
        return undo(db.lastError());
    }
    // result carries the counts with an empty, successful CommandResult.
    return result;
}

} // namespace transfer
