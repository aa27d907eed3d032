/*
 * Reads, creates, changes and deletes volumes and keeps their positions and the history log in
 * step. Each command that writes opens a CommandTransaction and commits only after every statement
 * and log line has succeeded. AddVolume and ModifyVolume first pass the fields through
 * CheckVolumeFields and return its question or refusal unchanged. The caller answers and calls
 * again. DeleteVolume does the same with its own two questions. A SIRUTA that is not blank is
 * copied to every volume of the locality.
 */
#include "register/volumes.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "register/positions.h"
#include "store/change_log.h"
#include "store/identifiers.h"

namespace reg {

namespace {

const QString kGrid = QStringLiteral("SMDBGrid3");

// Always returns false, so callers can write return fail(...) or cond || fail(...) to set the
// message and fail in one expression.
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Runs one statement; false with the engine's message.
bool run(dbase::Database& db, const QString& sql, const QVariantList& params, QString* error)
{
    return db.exec(sql, params) || fail(error, db.lastError());
}

} // namespace

bool ReadVolume(dbase::Database& db, qint64 idvol, VolumeRow* row, QString* error)
{
    *row = {};
    // Clearing the error first lets callers tell a missing row (false, empty error) from a query
    // failure (false, message).
    if (error) {
        error->clear();
    }
    dbase::Query query = db.query(QStringLiteral(
        "SELECT IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART FROM VOLUME WHERE IDVOL = ?"));
    query.bind(0, idvol);
    if (!query.exec()) {
        return fail(error, query.lastError());
    }
    // With no matching row the engine error is normally empty, which gives the false with empty
    // error described for a missing volume.
    if (!query.next()) {
        return fail(error, query.lastError());
    }
    row->idvol = query.value(0).toLongLong();
    row->locality = query.value(1).toString();
    row->type = query.value(2).toInt();
    row->siruta = query.value(3).toString();
    row->volume = query.value(4).toLongLong();
    row->positions = query.value(5).toLongLong();
    row->firstPosition = query.value(6).toLongLong();
    return true;
}

qint64 FindVolume(dbase::Database& db, const VolumeKey& key)
{
    // A missing row or a failed query gives a null value, which converts to 0.
    return db
        .scalar(QStringLiteral("SELECT IDVOL FROM VOLUME WHERE LOCALIT = ? AND TIPRA = ? AND VOLUM = ?"),
                {key.locality, key.type, key.volume})
        .toLongLong();
}

QList<qint64> VolumeNumbers(dbase::Database& db, QString* error)
{
    QList<qint64> numbers;
    dbase::Query query = db.query(QStringLiteral("SELECT DISTINCT VOLUM FROM VOLUME WHERE VOLUM IS NOT NULL "
                                                 "ORDER BY VOLUM"));
    // On failure the list returned so far is kept, possibly empty, and error carries the message.
    if (!query.exec()) {
        fail(error, query.lastError());
        return numbers;
    }
    while (query.next()) {
        numbers << query.value(0).toLongLong();
    }
    if (!query.lastError().isEmpty()) {
        fail(error, query.lastError());
    }
    return numbers;
}

qint64 InsertVolumeRow(dbase::Database& db, const store::SettingsLocation& where, qint64 positions,
                       qint64 firstPosition, const QString& locality, int type, const QString& siruta,
                       qint64 volume, QString* error)
{
    const qint64 idvol = store::NextId(where, QStringLiteral("IDVOL"), error);
    // An IDVOL of 0 is treated as failure; the insert is not attempted.
    if (idvol == 0) {
        return 0;
    }
    if (!run(db,
             QStringLiteral("INSERT INTO VOLUME (IDVOL, LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE, POZSTART) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {idvol, locality, type, siruta, volume, positions, firstPosition}, error)) {
        return 0;
    }
    return idvol;
}

bool CreateVolume(const CommandContext& ctx, qint64 positions, qint64 firstPosition, qint64 volume,
                  const QString& siruta, int type, const QString& locality, CreatedVolume* created,
                  QString* error)
{
    *created = {};
    // Two steps: one after the Volume row, one after the first position.
    ProgressScope progress(ctx.progress, 2);
    CommandTransaction tx(ctx.db);
    if (!tx.isActive()) {
        return fail(error, ctx.db.lastError());
    }
    const qint64 idvol =
        InsertVolumeRow(ctx.db, ctx.where, positions, firstPosition, locality, type, siruta, volume, error);
    if (idvol == 0) {
        return false;
    }
    progress.step();
    // The first position takes the number firstPosition, with the flag "NU", ROL "0" and page 0,
    // as the header describes.
    const qint64 idid = CreatePosition(ctx.db, ctx.where, idvol, firstPosition, QStringLiteral("NU"),
                                       QStringLiteral("0"), 0, error);
    if (idid == 0) {
        return false;
    }
    progress.step();
    const QString line =
        QStringLiteral("Adaugare volum %1 tip %2 loc.%3, %4 pozitii.")
            .arg(QString::number(volume), QString::number(type), locality, QString::number(positions));
    if (!store::WriteLog(ctx.db, ctx.where, ctx.userTag, line, error)) {
        return false;
    }
    // The commit is reached only when the row, the first position and the log line have all
    // succeeded.
    if (!tx.commit()) {
        return fail(error, ctx.db.lastError());
    }
    created->idvol = idvol;
    created->idid = idid;
    return true;
}

CommandResult AddVolume(const CommandContext& ctx, VolumeFields fields, const Answers& answers)
{
    const QString title = QStringLiteral("Adaugare volum");
    // ownIdvol 0: a new volume may not share locality, type and number with any existing volume.
    // fields is a copy, so the cleaned texts stay local.
    CommandResult checked = CheckVolumeFields(ctx.db, &fields, 0, answers);
    if (!checked.done()) {
        return checked;
    }
    CommandTransaction tx(ctx.db);
    QString error;
    CreatedVolume created;
    if (!tx.isActive()) {
        return failure(title, ctx.db.lastError());
    }
    // CreateVolume opens its own CommandTransaction inside the one opened here.
    if (!CreateVolume(ctx, fields.positions, fields.firstPosition, fields.volume, fields.siruta, fields.type,
                      fields.locality, &created, &error)) {
        return failure(title, error);
    }
    // Every volume of a locality carries one code. A blank code would wipe
    // the code of the locality's other volumes, so it is not spread.
    if (!fields.siruta.isEmpty() &&
        !run(ctx.db, QStringLiteral("UPDATE VOLUME SET SIRUTA = ? WHERE LOCALIT = ?"),
             {fields.siruta, fields.locality}, &error)) {
        return failure(title, error);
    }
    if (!tx.commit()) {
        return failure(title, ctx.db.lastError());
    }
    CommandResult result;
    result.idvol = created.idvol;
    result.idid = created.idid;
    // show names the new volume by locality, type and number so the caller can select it.
    result.show = {fields.locality, fields.type, fields.volume};
    result.notice =
        Notice::message(title, QStringLiteral("Volumul a fost adaugat cu succes!"), ButtonOK, KindInformatie);
    return result;
}

CommandResult ModifyVolume(const CommandContext& ctx, qint64 idvol, VolumeFields fields,
                           const Answers& answers)
{
    const QString title = QStringLiteral("Modificare Volum");
    VolumeRow old;
    QString error;
    // idvol 0 means the list was empty. A volume that cannot be read with no error is refused like
    // an empty list, while a read error is reported as a failure.
    if (idvol == 0 || !ReadVolume(ctx.db, idvol, &old, &error)) {
        if (!error.isEmpty()) {
            return failure(title, error);
        }
        return refuse(Refusal::NothingToModify,
                      Notice::balloon(kGrid, QStringLiteral("Nu aveti ce modifica!")));
    }
    // Passing idvol lets the volume keep its own number in the duplicate check.
    CommandResult checked = CheckVolumeFields(ctx.db, &fields, idvol, answers);
    if (!checked.done()) {
        return checked;
    }

    // Positions in their order, to be numbered anew.
    QList<qint64> positions;
    // The IDIDs are collected before the transaction, ordered by the current POZ; renumbering
    // later keeps this order.
    if (fields.renumber) {
        dbase::Query query =
            ctx.db.query(QStringLiteral("SELECT POZ, IDID FROM IDENTIFICARE WHERE IDVOL = ? ORDER BY POZ"));
        query.bind(0, idvol);
        if (!query.exec()) {
            return failure(title, query.lastError());
        }
        while (query.next()) {
            positions << query.value(1).toLongLong();
        }
        if (!query.lastError().isEmpty()) {
            return failure(title, query.lastError());
        }
    }

    // Progress steps only while renumbering, one per position, so otherwise the count is 0.
    ProgressScope progress(ctx.progress, int(positions.size()));
    CommandTransaction tx(ctx.db);
    if (!tx.isActive()) {
        return failure(title, ctx.db.lastError());
    }
    // The log line records the old volume, locality and type next to the new values.
    const QString line =
        QStringLiteral("Modificare Volum %1 loc.%2 TIP %3 in Volum %4 / %5TIP %6 pozitii %7 prima %8")
            .arg(QString::number(old.volume), old.locality, QString::number(old.type),
                 QString::number(fields.volume), fields.locality, QString::number(fields.type),
                 QString::number(fields.positions), QString::number(fields.firstPosition));
    if (!store::WriteLog(ctx.db, ctx.where, ctx.userTag, line, &error) ||
        !run(ctx.db,
             QStringLiteral("UPDATE VOLUME SET LOCALIT = ?, TIPRA = ?, VOLUM = ?, NRFILE = ?, POZSTART = ? "
                            "WHERE IDVOL = ?"),
             {fields.locality, fields.type, fields.volume, fields.positions, fields.firstPosition, idvol},
             &error)) {
        return failure(title, error);
    }
    if (!fields.siruta.isEmpty() &&
        !run(ctx.db, QStringLiteral("UPDATE VOLUME SET SIRUTA = ? WHERE LOCALIT = ?"),
             {fields.siruta, fields.locality}, &error)) {
        return failure(title, error);
    }
    // Renumbering from firstPosition 5 over positions with POZ 1, 2 and 4 gives them 5, 6 and 7,
    // closing the gap.
    if (fields.renumber) {
        dbase::Query renumber =
            ctx.db.query(QStringLiteral("UPDATE IDENTIFICARE SET POZ = ? WHERE IDID = ?"));
        qint64 number = fields.firstPosition;
        for (qint64 idid : positions) {
            renumber.bindAll({number++, idid});
            if (!renumber.exec()) {
                return failure(title, renumber.lastError());
            }
            progress.step();
        }
    } else if (fields.firstPosition != old.firstPosition &&
               !run(ctx.db, QStringLiteral("UPDATE IDENTIFICARE SET POZ = POZ + ? WHERE IDVOL = ?"),
                    {fields.firstPosition - old.firstPosition, idvol}, &error)) {
        return failure(title, error);
    }
    if (!tx.commit()) {
        return failure(title, ctx.db.lastError());
    }
    CommandResult result;
    // The result carries no notice, only show with the volume's new locality, type and number.
    result.show = {fields.locality, fields.type, fields.volume};
    return result;
}

CommandResult DeleteVolume(const CommandContext& ctx, qint64 idvol, const Answers& answers)
{
    const QString title = QStringLiteral("Stergere volum");
    VolumeRow volume;
    QString error;
    if (idvol == 0 || !ReadVolume(ctx.db, idvol, &volume, &error)) {
        if (!error.isEmpty()) {
            return failure(title, error);
        }
        return refuse(Refusal::NothingToDelete,
                      Notice::balloon(kGrid, QStringLiteral("Nu aveti ce sterge!")));
    }
    // Each call returns the first unanswered question, DeleteVolume then DeleteVolumeAgain. A no
    // to either cancels before anything is written.
    if (!answers.given(Question::DeleteVolume)) {
        return ask(Question::DeleteVolume, title,
                   QStringLiteral("Doriti sa stergeti Volumul %1 din %2 ??")
                       .arg(QString::number(volume.volume), volume.locality),
                   KindAtentie);
    }
    if (!answers.yes(Question::DeleteVolume)) {
        return refuse(CommandStatus::Cancelled, {});
    }
    if (!answers.given(Question::DeleteVolumeAgain)) {
        return ask(Question::DeleteVolumeAgain, title,
                   QStringLiteral("ATENTIE !\rIl stergem de tot de tot !!\rSigur continuam ?"), KindAtentie);
    }
    if (!answers.yes(Question::DeleteVolumeAgain)) {
        return refuse(CommandStatus::Cancelled, {});
    }

    const QStringList chapters = ChapterTables();
    // Progress is sized before the transaction from the chapter list; each chapter table and each
    // of the two tables below adds a step.
    ProgressScope progress(ctx.progress, int(chapters.size()) + 3);
    CommandTransaction tx(ctx.db);
    if (!tx.isActive()) {
        return failure(title, ctx.db.lastError());
    }
    // The log line is written inside the same transaction, so it is committed together with the
    // deletions.
    if (!store::WriteLog(
            ctx.db, ctx.where, ctx.userTag,
            QStringLiteral("Stergere Volumul %1 loc.%2").arg(QString::number(volume.volume), volume.locality),
            &error)) {
        return failure(title, error);
    }
    // Chapter rows go first because their subquery finds the volume's IDIDs through IDENTIFICARE.
    // Deleting IDENTIFICARE before them would leave the subquery empty and the chapter rows in
    // place.
    for (const QString& table : chapters) {
        const QString sql = QStringLiteral("DELETE FROM %1 WHERE IDID IN (SELECT IDID FROM IDENTIFICARE "
                                           "WHERE IDVOL = ?)")
                                .arg(table);
        if (!run(ctx.db, sql, {idvol}, &error)) {
            return failure(title, error);
        }
        progress.step();
    }
    // VOLUME and IDENTIFICARE are then deleted by IDVOL directly.
    for (const QString& table : {QStringLiteral("VOLUME"), QStringLiteral("IDENTIFICARE")}) {
        if (!run(ctx.db, QStringLiteral("DELETE FROM %1 WHERE IDVOL = ?").arg(table), {idvol}, &error)) {
            return failure(title, error);
        }
        progress.step();
    }
    if (!tx.commit()) {
        return failure(title, ctx.db.lastError());
    }
    return {};
}

} // namespace reg
