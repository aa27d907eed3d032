#pragma once

#include "register/command.h"

#include <QString>
#include <QStringList>

namespace reg {

// What the volume dialog TVolAdd collects. Locality and SIRUTA arrive as the
// upper-case combos give them and are cleaned by the checks.
struct VolumeFields
{
    QString locality;
    int type = 1;
    QString siruta;
    qint64 volume = 0;
    qint64 positions = 0;     // NRFILE, "Numar pozitii fizice"
    qint64 firstPosition = 0; // POZSTART, "Numarul primei pozitii"
    bool renumber = false;    // "Renumeroteaza Volumul", when modifying
};

// The dialog's locality list and, at the same index, each locality's SIRUTA.
struct LocalityCodes
{
    QStringList localities;
    QStringList sirutas;
};

// One entry per (LOCALIT, SIRUTA) of Volume, ordered by locality.
bool ReadLocalityCodes(dbase::Database& db, LocalityCodes* codes, QString* error = nullptr);

// The checks of "&Memoreaza" in their order: cleans the texts in place,
// then refuses with the balloon of the first field at fault or asks about a
// first position above 1. `ownIdvol` is the volume being modified (0 when
// adding), which may keep its own number.
CommandResult CheckVolumeFields(dbase::Database& db, VolumeFields* fields, qint64 ownIdvol,
                                const Answers& answers);

} // namespace reg
