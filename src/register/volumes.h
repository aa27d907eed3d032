#pragma once

#include "register/command.h"
#include "register/volume_fields.h"

#include <QList>
#include <QString>

namespace reg {

// One row of Volume.
struct VolumeRow
{
    qint64 idvol = 0;
    QString locality;
    int type = 0;
    QString siruta;
    qint64 volume = 0;
    qint64 positions = 0;     // NRFILE
    qint64 firstPosition = 0; // POZSTART
};

// False with an empty error when there is no such volume.
bool ReadVolume(dbase::Database& db, qint64 idvol, VolumeRow* row, QString* error = nullptr);
// The IDVOL of the volume the filter combos name; 0 when none (or on error).
qint64 FindVolume(dbase::Database& db, const VolumeKey& key);
// Every distinct VOLUM of Volume, all localities and types, ascending: the
// volume list of the position dialog.
QList<qint64> VolumeNumbers(dbase::Database& db, QString* error = nullptr);

// Inserts the Volume row under a new IDVOL; returns it, or 0 with error.
// The only way volumes are created, imports included.
qint64 InsertVolumeRow(dbase::Database& db, const store::SettingsLocation& where, qint64 positions,
                       qint64 firstPosition, const QString& locality, int type, const QString& siruta,
                       qint64 volume, QString* error = nullptr);

struct CreatedVolume
{
    qint64 idvol = 0;
    qint64 idid = 0; // its first position
};

// A volume with its first position (number = first position, not cancelled,
// ROL "0", page 0) and the history line "Adaugare volum ...". One
// transaction, or the caller's. False with error when anything failed.
bool CreateVolume(const CommandContext& ctx, qint64 positions, qint64 firstPosition, qint64 volume,
                  const QString& siruta, int type, const QString& locality, CreatedVolume* created,
                  QString* error = nullptr);

// "&Adauga Volum": the dialog's checks, CreateVolume, and the SIRUTA given to
// every volume of the locality. Done: `show` is the new volume and the
// notice says "Volumul a fost adaugat cu succes!".
CommandResult AddVolume(const CommandContext& ctx, VolumeFields fields, const Answers& answers = {});

// "&Modifica Volum" of volume `idvol` (0 when the list is empty). With
// `renumber` the positions are numbered anew from the first position, in
// their order; else a changed first position moves them all by the same
// amount. Done: `show` is the volume as it is now.
CommandResult ModifyVolume(const CommandContext& ctx, qint64 idvol, VolumeFields fields,
                           const Answers& answers = {});

// "&Sterge Volum" (`idvol` 0 when the list is empty): after the questions
// DeleteVolume and DeleteVolumeAgain, the volume, its positions and all
// their chapter rows.
CommandResult DeleteVolume(const CommandContext& ctx, qint64 idvol, const Answers& answers = {});

} // namespace reg
