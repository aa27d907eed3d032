/*
 * Adds, modifies and deletes register positions together with the records each new position gets
 * in the chapter tables. AddPosition and ModifyPosition check the fields, then open a transaction,
 * hold the positions, check again, shift numbers when inserting at a taken one, and write.
 * CreatePosition takes a new IDID and writes it through PositionWriter, which prepares one INSERT
 * for Identificare and one per chapter table and repeats each per year or row. DeletePosition asks
 * its questions through Answers, hands a lone position to DeleteVolume, and otherwise removes the
 * position from Identificare and every chapter table, renumbering the rest on request.
 */
#include "register/positions.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "register/volumes.h"
#include "store/change_log.h"
#include "store/identifiers.h"
#include "store/schema.h"

namespace reg {

namespace {

const QString kGrid = QStringLiteral("SMDBGrid3");
const QString kLastPosition = QStringLiteral("ULTIMAPOZ");
// CAP2C gets rows 1 to 20 for each new position instead of one record per year.
constexpr int Cap2cRows = 20;

// Stores the message when the caller asked for one and returns false, so callers can write return
// fail(...).
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

bool run(dbase::Database& db, const QString& sql, const QVariantList& params, QString* error)
{
    // True on success; otherwise the database's last error goes to `error`.
    return db.exec(sql, params) || fail(error, db.lastError());
}

// A new position's record in one chapter table: the given columns with
// their values, and every other number of the table's layout as 0.
struct ZeroRecord
{
    QString table;
    QStringList columns;
    QVariantList values;
};

// Given columns come first, so values[0] is IDID and values[1] the column that varies; only number
// fields ('N') are appended, each with 0.
ZeroRecord zeroRecord(const QString& table, const QStringList& columns, const QVariantList& values)
{
    ZeroRecord record{table, columns, values};
    for (const dbase::FieldSpec& field : store::tableLayout(table)) {
        if (field.type == 'N' && !record.columns.contains(field.name)) {
            record.columns << field.name;
            record.values << 0;
        }
    }
    return record;
}

// One ? per column, e.g. three columns give VALUES (?, ?, ?).
QString insertSql(const ZeroRecord& record)
{
    QStringList marks;
    for (qsizetype i = 0; i < record.columns.size(); ++i) {
        marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(record.table, record.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The tables holding one zeroed record per household and year, after Cap1.
const QStringList& yearTables()
{
    // CAP1 is written apart with its own defaults and CAP2C per row, so neither is in this list.
    static const QStringList tables{
        QStringLiteral("CAP2A"), QStringLiteral("CAP3"),   QStringLiteral("CAP4A"),  QStringLiteral("CAP4B"),
        QStringLiteral("CAP4C"), QStringLiteral("CAP5A"),  QStringLiteral("CAP5B"),  QStringLiteral("CAP5C"),
        QStringLiteral("CAP5D"), QStringLiteral("CAP6"),   QStringLiteral("CAP7"),   QStringLiteral("CAP8"),
        QStringLiteral("CAP9"),  QStringLiteral("CAP10A"), QStringLiteral("CAP10B"), QStringLiteral("CAP11")};
    return tables;
}

struct PositionRow
{
    qint64 idid = 0;
    qint64 idvol = 0;
    qint64 position = 0;
};

// A missing row and a failed read both return false; callers tell them apart by whether `error` is
// left empty.
bool readPosition(dbase::Database& db, qint64 idid, PositionRow* row, QString* error)
{
    dbase::Query query = db.query(QStringLiteral("SELECT IDID, IDVOL, POZ FROM IDENTIFICARE WHERE IDID = ?"));
    query.bind(0, idid);
    if (!query.exec() || !query.next()) {
        return fail(error, query.lastError());
    }
    row->idid = query.value(0).toLongLong();
    row->idvol = query.value(1).toLongLong();
    row->position = query.value(2).toLongLong();
    return true;
}

// The positions of a volume in the order the register window lists them.
bool listedPositions(dbase::Database& db, qint64 idvol, QList<qint64>* ids, QString* error)
{
    dbase::Query query =
        db.query(QStringLiteral("SELECT IDID FROM IDENTIFICARE WHERE IDVOL = ? ORDER BY POZ"));
    query.bind(0, idvol);
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    while (query.next()) {
        ids->append(query.value(0).toLongLong());
    }
    // An error while stepping is told apart from the end of the rows.
    return query.lastError().isEmpty() || fail(error, query.lastError());
}

// Takes the positions for this transaction: from here until it ends no
// other machine can write one, so a check made now stays true.
bool holdPositions(dbase::Database& db)
{
    return db.exec(QStringLiteral("UPDATE IDENTIFICARE SET POZ = POZ WHERE IDID = -1"));
}

// The position to change is not there: a failure when reading failed.
CommandResult positionMissing(const QString& title, const QString& error)
{
    if (!error.isEmpty()) {
        return failure(title, error);
    }
    return refuse(Refusal::NoPositionSelected,
                  Notice::balloon(kGrid, QStringLiteral("Alegeti mai intai o pozitie!")));
}

bool makeRoomAt(dbase::Database& db, qint64 idvol, qint64 position, QString* error)
{
    // Every position from `position` up moves one higher: inserting at 5 among 1 to 8 turns the
    // old 5 to 8 into 6 to 9 and frees 5.
    return run(db, QStringLiteral("UPDATE IDENTIFICARE SET POZ = POZ + 1 WHERE IDVOL = ? AND POZ >= ?"),
               {idvol, position}, error);
}

} // namespace

QList<int> RegisterYears()
{
    // The years a new position gets a zeroed record for, in CAP1 and in every year table.
    return {2010, 2011, 2012, 2013, 2014};
}

QStringList ChapterTables()
{
    // The chapter tables are those from CAP1 to CAP13 inclusive, in the order store::tableNames()
    // gives.
    const QStringList names = store::tableNames();
    const qsizetype first = names.indexOf(QLatin1String("CAP1"));
    const qsizetype last = names.indexOf(QLatin1String("CAP13"));
    return names.mid(first, last - first + 1);
}

// One prepared INSERT with its record; write() changes only values[0] (IDID) and values[varying],
// so the zeros from zeroRecord are kept.
struct PositionWriter::Statement
{
    ZeroRecord record;
    int varying = 1; // the column that takes each of `values`
    QList<int> values;
    dbase::Query query;
};

PositionWriter::PositionWriter(dbase::Database& db)
{
    // Only the first preparation error is kept in m_error; later statements are still added.
    const auto add = [&](ZeroRecord record, const QList<int>& values) {
        auto statement = std::make_unique<Statement>();
        statement->query = db.query(insertSql(record));
        statement->record = std::move(record);
        statement->values = values;
        if (m_error.isEmpty() && !statement->query.isValid()) {
            // The query's own error is preferred; when it has none the database's last error is
            // used.
            m_error = statement->query.lastError().isEmpty() ? db.lastError() : statement->query.lastError();
        }
        m_statements.push_back(std::move(statement));
    };
    m_identification = std::make_unique<Statement>();
    m_identification->query = db.query(QStringLiteral(
        "INSERT INTO IDENTIFICARE (IDID, IDVOL, POZ, PAG, ROL, ANULAT) VALUES (?, ?, ?, ?, ?, ?)"));
    if (!m_identification->query.isValid()) {
        m_error = m_identification->query.lastError().isEmpty() ? db.lastError()
                                                                : m_identification->query.lastError();
    }
    const QList<int> years = RegisterYears();
    // The CAP1 record starts as row 1 with DECEDAT "NU", CODSEX and COD "1" and DENUM the first
    // kinship name; ANUL, at index 1, takes each year.
    add(zeroRecord(QStringLiteral("CAP1"),
                   {QStringLiteral("IDID"), QStringLiteral("ANUL"), QStringLiteral("RAND"),
                    QStringLiteral("DECEDAT"), QStringLiteral("CODSEX"), QStringLiteral("COD"),
                    QStringLiteral("DENUM")},
                   {0, 0, 1, QStringLiteral("NU"), QStringLiteral("1"), QStringLiteral("1"),
                    store::kinshipNames().first()}),
        years);
    for (const QString& table : yearTables()) {
        add(zeroRecord(table, {QStringLiteral("IDID"), QStringLiteral("ANUL")}, {0, 0}), years);
    }
    QList<int> rows;
    for (int row = 1; row <= Cap2cRows; ++row) {
        rows << row;
    }
    // Here the varying column at index 1 is RAND, so it takes 1 to 20 instead of the years.
    add(zeroRecord(QStringLiteral("CAP2C"), {QStringLiteral("IDID"), QStringLiteral("RAND")}, {0, 0}), rows);
}

PositionWriter::~PositionWriter() = default;

bool PositionWriter::write(qint64 idid, qint64 idvol, qint64 position, const QString& cancelled,
                           const QString& rol, qint64 page, QString* error)
{
    // A statement that failed to prepare refuses every write before anything is inserted.
    if (!m_error.isEmpty()) {
        return fail(error, m_error);
    }
    dbase::Query& identification = m_identification->query;
    // The values follow the column order of the INSERT: IDID, IDVOL, POZ, PAG, ROL, ANULAT.
    identification.bindAll({idid, idvol, position, page, rol, cancelled});
    if (!identification.exec()) {
        return fail(error, identification.lastError());
    }
    // With five years, one position writes one Identificare row, five CAP1 rows, five rows in each
    // of the 16 year tables and 20 CAP2C rows, 106 in all; the loop stops at the first failed
    // insert and returns its error.
    for (const auto& statement : m_statements) {
        statement->record.values[0] = idid;
        for (int value : std::as_const(statement->values)) {
            statement->record.values[statement->varying] = value;
            statement->query.bindAll(statement->record.values);
            if (!statement->query.exec()) {
                return fail(error, statement->query.lastError());
            }
        }
    }
    return true;
}

qint64 CreatePosition(dbase::Database& db, const store::SettingsLocation& where, qint64 idvol,
                      qint64 position, const QString& cancelled, const QString& rol, qint64 page,
                      QString* error)
{
    // A position without its chapter records would be damaged data.
    CommandTransaction tx(db);
    if (!tx.isActive()) {
        fail(error, db.lastError());
        return 0;
    }
    // A 0 from NextId is taken as failure, with `error` as NextId left it.
    const qint64 idid = store::NextId(where, QStringLiteral("IDID"), error);
    if (idid == 0) {
        return 0;
    }
    // A writer is prepared on each call, so its statements are built anew every time.
    PositionWriter writer(db);
    if (!writer.write(idid, idvol, position, cancelled, rol, page, error)) {
        return 0;
    }
    if (!tx.commit()) {
        fail(error, db.lastError());
        return 0;
    }
    // A result of 0 always means failure to callers.
    return idid;
}

QString OfferedPosition(const store::SettingsLocation& where)
{
    // The number AddPosition last stored for this machine, so each machine offers its own next
    // number.
    return store::ReadMachineSetting(where, kLastPosition);
}

CommandResult AddPosition(const CommandContext& ctx, qint64 idvol, PositionFields fields,
                          const Answers& answers)
{
    const QString title = QStringLiteral("Adaugare pozitie");
    VolumeRow volume;
    QString error;
    // A missing volume with no read error is answered with a balloon; a read error is a failure.
    if (idvol == 0 || !ReadVolume(ctx.db, idvol, &volume, &error)) {
        if (!error.isEmpty()) {
            return failure(title, error);
        }
        return refuse(
            Refusal::NoVolumeSelected,
            Notice::balloon(QStringLiteral("AddVolB"), QStringLiteral("Adaugati mai intai un volum!")));
    }
    // The dialog shows the current volume and keeps it.
    fields.locality = volume.locality;
    fields.type = volume.type;
    fields.volume = volume.volume;
    PositionTarget target;
    // This first check runs outside any transaction and is where questions are asked; nothing is
    // written yet.
    CommandResult checked = CheckPositionFields(ctx.db, &fields, 0, idvol, answers, &target);
    if (!checked.done()) {
        return checked;
    }

    ProgressScope progress(ctx.progress, 2);
    CommandTransaction tx(ctx.db);
    if (!tx.isActive()) {
        return failure(title, ctx.db.lastError());
    }
    // Another machine may have taken the number since the check (a question
    // asked now is asked again by the window).
    if (!holdPositions(ctx.db)) {
        return failure(title, ctx.db.lastError());
    }
    target = {};
    // The same Answers are passed, so an answered question is not asked again unless the number
    // became taken only now.
    checked = CheckPositionFields(ctx.db, &fields, 0, idvol, answers, &target);
    if (!checked.done()) {
        return checked;
    }
    // Inserting at a taken number shifts the current volume first, so the new position takes the
    // freed number.
    if (target.insertAtOccupied && !makeRoomAt(ctx.db, idvol, fields.position, &error)) {
        return failure(title, error);
    }
    progress.step();
    const qint64 idid = CreatePosition(ctx.db, ctx.where, idvol, fields.position, fields.cancelled,
                                       fields.rol, fields.page, &error);
    if (idid == 0) {
        return failure(title, error);
    }
    if (!tx.commit()) {
        return failure(title, ctx.db.lastError());
    }
    // Offered next time; losing it costs the clerk only a number to type.
    store::WriteMachineSetting(ctx.where, kLastPosition, QString::number(fields.position + 1));
    // `show` names the volume to list again and `idid` the position to select in it.
    CommandResult result;
    result.idid = idid;
    result.show = {volume.locality, volume.type, volume.volume};
    return result;
}

CommandResult ModifyPosition(const CommandContext& ctx, qint64 idid, PositionFields fields,
                             const Answers& answers)
{
    const QString title = QStringLiteral("Modificare pozitie");
    PositionRow row;
    QString error;
    // A zero IDID and a vanished row both give the "choose a position" refusal unless reading
    // failed.
    if (idid == 0 || !readPosition(ctx.db, idid, &row, &error)) {
        return positionMissing(title, error);
    }
    PositionTarget target;
    CommandResult checked = CheckPositionFields(ctx.db, &fields, idid, 0, answers, &target);
    if (!checked.done()) {
        return checked;
    }

    ProgressScope progress(ctx.progress, 2);
    CommandTransaction tx(ctx.db);
    if (!tx.isActive()) {
        return failure(title, ctx.db.lastError());
    }
    // Another machine may have taken the number, or moved the position,
    // since the check: both are looked at again.
    if (!holdPositions(ctx.db)) {
        return failure(title, ctx.db.lastError());
    }
    // Read again under the hold: row.idvol must be the volume the position is in now, since that
    // volume is checked for emptiness below.
    if (!readPosition(ctx.db, idid, &row, &error)) {
        return positionMissing(title, error);
    }
    target = {};
    checked = CheckPositionFields(ctx.db, &fields, idid, 0, answers, &target);
    if (!checked.done()) {
        return checked;
    }
    // The shift happens in the target volume, which may differ from the position's current one.
    if (target.insertAtOccupied && !makeRoomAt(ctx.db, target.idvol, fields.position, &error)) {
        return failure(title, error);
    }
    progress.step();
    // Chapter records follow a position by IDID, so moving it to another volume takes only this
    // update.
    if (!run(ctx.db,
             QStringLiteral(
                 "UPDATE IDENTIFICARE SET ROL = ?, POZ = ?, PAG = ?, IDVOL = ?, ANULAT = ? WHERE IDID = ?"),
             {fields.rol, fields.position, fields.page, target.idvol, fields.cancelled, idid}, &error)) {
        return failure(title, error);
    }
    // A volume never stays without positions.
    const QVariant left =
        ctx.db.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE WHERE IDVOL = ?"), {row.idvol});
    // A null count means the query failed.
    if (left.isNull()) {
        return failure(title, ctx.db.lastError());
    }
    // Moving the only position of a volume into another one deletes the volume it left.
    if (left.toLongLong() == 0 &&
        !run(ctx.db, QStringLiteral("DELETE FROM VOLUME WHERE IDVOL = ?"), {row.idvol}, &error)) {
        return failure(title, error);
    }
    if (!tx.commit()) {
        return failure(title, ctx.db.lastError());
    }
    CommandResult result;
    result.idid = idid;
    // The list shown afterwards is the target volume, as the fields name it.
    result.show = {fields.locality, fields.type, fields.volume};
    return result;
}

CommandResult DeletePosition(const CommandContext& ctx, qint64 idid, const Answers& answers)
{
    const QString title = QStringLiteral("Stergere pozitie");
    PositionRow row;
    VolumeRow volume;
    QList<qint64> listed;
    QString error;
    if (idid == 0 || !readPosition(ctx.db, idid, &row, &error)) {
        if (!error.isEmpty()) {
            return failure(title, error);
        }
        return refuse(Refusal::NothingToDelete,
                      Notice::balloon(kGrid, QStringLiteral("Nu aveti ce sterge!")));
    }
    if (!listedPositions(ctx.db, row.idvol, &listed, &error)) {
        return failure(title, error);
    }
    // The last position of a volume goes with its volume, through DeleteVolume and its own
    // questions.
    if (listed.size() <= 1) {
        return DeleteVolume(ctx, row.idvol, answers);
    }
    if (!ReadVolume(ctx.db, row.idvol, &volume, &error) && !error.isEmpty()) {
        return failure(title, error);
    }
    // Two questions in turn, confirming the deletion and then the renumbering; each call returns
    // at the first one not yet answered.
    if (!answers.given(Question::DeletePosition)) {
        return ask(Question::DeletePosition, title,
                   QStringLiteral("Doriti sa stergeti Pozitia %1 din Volumul %2 loc.%3 ??")
                       .arg(QString::number(row.position), QString::number(volume.volume), volume.locality),
                   KindConfirmare);
    }
    if (!answers.yes(Question::DeletePosition)) {
        return refuse(CommandStatus::Cancelled, {});
    }
    // A no to this question still deletes, only without renumbering.
    if (!answers.given(Question::RenumberFollowing)) {
        return choose(Question::RenumberFollowing, title,
                      QStringLiteral("Dupa stergere, renumerotam pozitiile urmatoare?"), KindConfirmare);
    }
    const bool renumber = answers.yes(Question::RenumberFollowing);

    // At least two positions are listed here, so a neighbour exists: the next one, or the previous
    // when deleting the last; deleting the third of three selects the second.
    const qsizetype at = listed.indexOf(idid);
    const qint64 shown = at + 1 < listed.size() ? listed.at(at + 1) : listed.at(at - 1);
    const QStringList chapters = ChapterTables();
    // One step per table: Identificare plus each chapter.
    ProgressScope progress(ctx.progress, int(chapters.size()) + 1);
    CommandTransaction tx(ctx.db);
    if (!tx.isActive()) {
        return failure(title, ctx.db.lastError());
    }
    // The log entry is written first, inside the transaction.
    if (!store::WriteLog(
            ctx.db, ctx.where, ctx.userTag,
            QStringLiteral("Stergere Pozitie %1 Vol.%2 loc.%3")
                .arg(QString::number(row.position), QString::number(volume.volume), volume.locality),
            &error)) {
        return failure(title, error);
    }
    // Identificare goes first, then each table from CAP1 to CAP13, all by IDID.
    for (const QString& table : QStringList{QStringLiteral("IDENTIFICARE")} + chapters) {
        if (!run(ctx.db, QStringLiteral("DELETE FROM %1 WHERE IDID = ?").arg(table), {idid}, &error)) {
            return failure(title, error);
        }
        progress.step();
    }
    // Renumbering closes the gap: deleting 4 among 1 to 6 turns 5 and 6 into 4 and 5; without it
    // the numbers keep a hole.
    if (renumber &&
        !run(ctx.db, QStringLiteral("UPDATE IDENTIFICARE SET POZ = POZ - 1 WHERE IDVOL = ? AND POZ > ?"),
             {row.idvol, row.position}, &error)) {
        return failure(title, error);
    }
    if (!tx.commit()) {
        return failure(title, ctx.db.lastError());
    }
    CommandResult result;
    // The neighbour chosen before deleting is selected in the list shown afterwards.
    result.idid = shown;
    result.show = {volume.locality, volume.type, volume.volume};
    return result;
}

} // namespace reg
