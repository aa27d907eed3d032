/*
 * Renumbers the positions of one locality and register type from a chosen volume onward. Renumber
 * asks for confirmation, checks that the chosen volume holds positions, then reads every affected
 * position in its present order and the receiving volumes with their sizes and first numbers. It
 * plans the whole list of moves in memory before writing anything. Only when the plan passes its
 * checks does it open a transaction, log the action, rewrite IDVOL and POZ of each position and
 * delete the volumes left empty, so a refusal leaves the database unchanged.
 */
#include "register/renumbering.h"

#include "dbase/database.h"
#include "dbase/query.h"
#include "store/change_log.h"

#include <QList>

namespace reg {

namespace {

const QString kTitle = QStringLiteral("Renumerotare");

// One receiving volume as read from VOLUME: IDVOL, VOLUM, NRFILE as its size in positions, and
// POZSTART as the number its first position gets.
struct Volume
{
    qint64 idvol = 0;
    qint64 number = 0;
    qint64 positions = 0;
    qint64 firstPosition = 0;
};

// Where one position goes.
struct Move
{
    qint64 idid = 0;
    qint64 idvol = 0;
    qint64 position = 0;
};

} // namespace

CommandResult Renumber(const CommandContext& ctx, const VolumeKey& from, const Answers& answers)
{
    // The first call only asks; the caller calls again with the answer, and any answer but yes
    // cancels.
    if (!answers.given(Question::RenumberLocality)) {
        return ask(Question::RenumberLocality, kTitle,
                   QStringLiteral("Doriti sa renumerotati localitatea %1 TIP %2\rincepand cu "
                                  "volumul %3?")
                       .arg(from.locality, QString::number(from.type), QString::number(from.volume)),
                   KindAtentie);
    }
    if (!answers.yes(Question::RenumberLocality)) {
        return refuse(CommandStatus::Cancelled, {});
    }
    // Counts the positions in the selected volume alone (VOLUM = ?), not in the volumes after it,
    // so an empty selected volume is refused as nothing to renumber even when later volumes hold
    // positions.
    const QVariant listed = ctx.db.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE I, VOLUME V "
                                                         "WHERE V.IDVOL = I.IDVOL AND V.LOCALIT = ? "
                                                         "AND V.TIPRA = ? AND V.VOLUM = ?"),
                                          {from.locality, from.type, from.volume});
    if (listed.isNull()) {
        return failure(kTitle, ctx.db.lastError());
    }
    if (listed.toLongLong() == 0) {
        return refuse(
            Refusal::NothingToRenumber,
            Notice::message(kTitle, QStringLiteral("Nu aveti ce renumerota!"), ButtonOK, KindEroare));
    }

    // The positions in their present order, then the volumes that receive them.
    QList<qint64> positions;
    // IDID breaks ties, so positions that share a number keep one stable order; this list order is
    // the order in which the new numbers are handed out.
    dbase::Query read =
        ctx.db.query(QStringLiteral("SELECT A.IDID FROM IDENTIFICARE A, VOLUME B "
                                    "WHERE A.IDVOL = B.IDVOL AND B.LOCALIT = ? AND B.TIPRA = ? "
                                    "AND B.VOLUM >= ? ORDER BY B.VOLUM, A.POZ, A.IDID"));
    read.bindAll({from.locality, from.type, from.volume});
    if (!read.exec()) {
        return failure(kTitle, read.lastError());
    }
    while (read.next()) {
        positions << read.value(0).toLongLong();
    }
    QList<Volume> volumes;
    dbase::Query readVolumes =
        ctx.db.query(QStringLiteral("SELECT IDVOL, VOLUM, NRFILE, POZSTART FROM VOLUME "
                                    "WHERE LOCALIT = ? AND TIPRA = ? AND VOLUM >= ? "
                                    "ORDER BY VOLUM"));
    readVolumes.bindAll({from.locality, from.type, from.volume});
    if (!read.lastError().isEmpty() || !readVolumes.exec()) {
        return failure(kTitle, read.lastError().isEmpty() ? readVolumes.lastError() : read.lastError());
    }
    while (readVolumes.next()) {
        volumes.append({readVolumes.value(0).toLongLong(), readVolumes.value(1).toLongLong(),
                        readVolumes.value(2).toLongLong(), readVolumes.value(3).toLongLong()});
    }
    if (!readVolumes.lastError().isEmpty()) {
        return failure(kTitle, readVolumes.lastError());
    }

    // The volumes fill in order, each from its first position up to its size;
    // the last takes whatever remains. The volumes after the one that takes
    // the last position are left empty and go.
    QList<Move> moves;
    QList<qint64> emptied;
    qsizetype next = 0;
    // Example: volumes A and B of size 3 and a last volume C, all starting at 1, with 7 positions.
    // A gets 1 to 3, B gets 1 to 3, and C gets the seventh as 1. With 5 positions, B gets the
    // fourth and fifth as 1 and 2, and C is reached with none left and is deleted.
    for (qsizetype v = 0; v < volumes.size(); ++v) {
        const Volume& volume = volumes.at(v);
        const bool last = v + 1 == volumes.size();
        // This is checked before the size test, so a sizeless volume past the last placed position
        // is deleted rather than refused.
        if (next == positions.size()) {
            emptied << volume.idvol;
            continue;
        }
        // A volume of no size would take nothing and pass its positions on,
        // piling them into the volumes after it.
        if (!last && volume.positions < 1) {
            return refuse(CommandStatus::Refused,
                          Notice::message(kTitle,
                                          QStringLiteral("Volumul %1 are 0 pozitii fizice!\rScrieti numarul "
                                                         "lui de pozitii (Modifica Volum), apoi "
                                                         "renumerotati.")
                                              .arg(volume.number),
                                          ButtonOK, KindEroare));
        }
        // The last volume ignores its size and numbers on from its first position until the list
        // runs out.
        for (qint64 number = volume.firstPosition;
             next < positions.size() && (last || number < volume.firstPosition + volume.positions);
             ++number) {
            moves.append({positions.at(next++), volume.idvol, number});
        }
    }

    // One progress step per rewritten position.
    ProgressScope progress(ctx.progress, int(moves.size()));
    CommandTransaction tx(ctx.db);
    if (!tx.isActive()) {
        return failure(kTitle, ctx.db.lastError());
    }
    QString error;
    // The log entry goes into the same transaction as the updates.
    if (!store::WriteLog(ctx.db, ctx.where, ctx.userTag,
                         QStringLiteral("Renumerotare localitate %1 TIP %2, incepand cu volumul %3.")
                             .arg(from.locality, QString::number(from.type), QString::number(from.volume)),
                         &error)) {
        return failure(kTitle, error);
    }
    dbase::Query update =
        ctx.db.query(QStringLiteral("UPDATE IDENTIFICARE SET IDVOL = ?, POZ = ? WHERE IDID = ?"));
    for (const Move& move : std::as_const(moves)) {
        update.bindAll({move.idvol, move.position, move.idid});
        if (!update.exec()) {
            return failure(kTitle, update.lastError());
        }
        progress.step();
    }
    // Volumes are deleted only after every position has been moved out of them.
    for (qint64 idvol : emptied) {
        if (!ctx.db.exec(QStringLiteral("DELETE FROM VOLUME WHERE IDVOL = ?"), {idvol})) {
            return failure(kTitle, ctx.db.lastError());
        }
    }
    if (!tx.commit()) {
        return failure(kTitle, ctx.db.lastError());
    }
    CommandResult result;
    // The selected volume is shown again.
    result.show = from;
    result.notice =
        Notice::message(kTitle, QStringLiteral("Renumerotarea s-a facut cu bine!"), ButtonOK, KindInformatie);
    return result;
}

} // namespace reg
