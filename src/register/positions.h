#pragma once

#include "register/command.h"
#include "register/position_fields.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace reg {

// The reference years of the register cycle, as the main window lists them:
// a new position gets its chapter records for each.
QList<int> RegisterYears();

// The 22 chapter tables CAP1 ... CAP13 in the order of store::tableNames(),
// the order in which the delete cascades visit them.
QStringList ChapterTables();

// Inserts a position of volume `idvol`: its Identificare row with a new IDID
// and the zeroed chapter records of every register year (Cap1 with the head
// of household's row, Cap2C with rows 1 ... 20 once). The only way positions
// are created, imports included. All or nothing: one transaction, or the
// caller's when there is one. Returns the new IDID, or 0 with error.
qint64 CreatePosition(dbase::Database& db, const store::SettingsLocation& where, qint64 idvol,
                      qint64 position, const QString& cancelled, const QString& rol, qint64 page,
                      QString* error = nullptr);

// The records CreatePosition writes for a new position, with statements
// prepared once for many positions (an import of thousands). The caller
// holds the transaction and hands out the IDIDs.
class PositionWriter
{
public:
    explicit PositionWriter(dbase::Database& db);
    ~PositionWriter();
    PositionWriter(const PositionWriter&) = delete;
    PositionWriter& operator=(const PositionWriter&) = delete;

    bool write(qint64 idid, qint64 idvol, qint64 position, const QString& cancelled, const QString& rol,
               qint64 page, QString* error = nullptr);

private:
    struct Statement;
    std::unique_ptr<Statement> m_identification;
    std::vector<std::unique_ptr<Statement>> m_statements;
    QString m_error;
};

// The number the position dialog offers for a new position (machine setting
// ULTIMAPOZ); empty when none is stored.
QString OfferedPosition(const store::SettingsLocation& where);

// "A&dauga pozitie" into the current volume `idvol` (0 when none is
// selected). Refusals and the question about an occupied number come back
// as the dialog's checks give them. Done: ULTIMAPOZ is the new number + 1 and
// `idid` the new position.
CommandResult AddPosition(const CommandContext& ctx, qint64 idvol, PositionFields fields,
                          const Answers& answers = {});

// "Modifica &pozitie": ROL, number, page, cancelled flag, and the volume it
// belongs to. A volume emptied by the move is deleted. Done: `idid` is the
// position and `show` the volume to select.
CommandResult ModifyPosition(const CommandContext& ctx, qint64 idid, PositionFields fields,
                             const Answers& answers = {});

// "Sterge po&zitie" (`idid` 0 when the list is empty). The only position of
// a volume is deleted as "&Sterge Volum" deletes its volume, with that
// command's questions. Asks DeletePosition, then RenumberFollowing (either
// answer deletes; Da closes the gap). Done: `idid` is the position
// to show afterwards, the following one or else the preceding one.
CommandResult DeletePosition(const CommandContext& ctx, qint64 idid, const Answers& answers = {});

} // namespace reg
