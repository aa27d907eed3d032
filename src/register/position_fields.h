#pragma once

#include "register/command.h"

#include <QString>

namespace reg {

// What the position dialog TModiROL collects. Empty number fields arrive
// as 0.
struct PositionFields
{
    QString rol; // "Numar ROL", upper case as typed; empty means "0"
    QString locality;
    int type = 0;
    qint64 volume = 0; // 0 when none is chosen
    qint64 position = 0;
    QString cancelled = QStringLiteral("NU"); // "Pozitie anulata": "NU" or "DA"
    qint64 page = 0;
};

// Where the checks found the position should go.
struct PositionTarget
{
    qint64 idvol = 0;
    // The position number is taken and the user chose to insert there: the
    // target volume moves up by one from that number first.
    bool insertAtOccupied = false;
};

// The checks of "&Memoreaza" in their order: cleans ROL and the cancelled
// flag in place, refuses with the message or balloon of the first fault,
// and asks before inserting at an occupied number. `ownIdid` is the position
// being modified (0 when adding). When adding, `addingTo` is the current
// volume and the target; when modifying (0) the target is the volume named
// by locality, type and volume.
CommandResult CheckPositionFields(dbase::Database& db, PositionFields* fields, qint64 ownIdid,
                                  qint64 addingTo, const Answers& answers, PositionTarget* target);

} // namespace reg
