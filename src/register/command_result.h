#pragma once

#include "common/command_result.h"

#include <QString>

namespace reg {

// The register's commands answer in the common command protocol
// (common/command_result.h); here are the register's own questions,
// refusals and what its window shows afterwards.
using common::Answers;
using common::ask;
using common::ButtonDa;
using common::ButtonNu;
using common::ButtonOK;
using common::choose;
using common::CommandStatus;
using common::failure;
using common::KindAtentie;
using common::KindConfirmare;
using common::KindEroare;
using common::KindInformatie;
using common::MessageKind;
using common::Notice;
using common::QuestionId;
using common::refuse;
using common::unchanged;

// A volume as the register window's three filter combos name it.
struct VolumeKey
{
    QString locality;
    int type = 0;
    qint64 volume = 0;
};

// The questions a register command may put to the clerk before it writes
// anything. The window asks, then calls the command again with the answer
// in Answers.
enum class Question
{
    FirstPositionNotOne, // "Memorare Volum"
    InsertAtOccupied,    // "Verificare pozitie"
    DeleteVolume,        // "Stergere volum", then DeleteVolumeAgain
    DeleteVolumeAgain,
    DeletePosition,    // "Stergere pozitie", then RenumberFollowing
    RenumberFollowing, // either answer deletes the position
    RenumberLocality,  // "Renumerotare"
    DuplicateCnp,      // "Verificare CNP/CUI", "Adaugare membru"
    LivingSpouse,      // "Verificare persoana"
    DeleteMember,      // "Stergere persoana"
};

// Why a register command refused, for the checks that have a name of their
// own; the notice says it to the clerk.
enum class Refusal
{
    None,

    // The volume dialog.
    NoVolumeNumber,
    NoPositionCount,
    NoFirstPosition,
    LocalityIncomplete,
    VolumeExists,

    // The position dialog.
    NoLocality,
    NoVolume,
    NoPosition,
    RolExists,
    TargetVolumeMissing,

    // Commands with nothing to work on.
    NothingToModify,
    NothingToDelete,
    NoVolumeSelected,
    NoPositionSelected,
    NothingToRenumber,
    NothingToExport,
};

struct CommandResult : common::CommandResult
{
    CommandResult() = default;
    CommandResult(const common::CommandResult& result) : common::CommandResult(result) {}

    Refusal refusal = Refusal::None;
    qint64 idid = 0;  // the position to show afterwards (a new or moved one)
    qint64 idvol = 0; // a new volume
    VolumeKey show;   // the volume to select afterwards
    QString file;     // a report written
};

// Refused by the named check: nothing is written, the notice says why.
CommandResult refuse(Refusal refusal, const Notice& notice);

} // namespace reg

template <> inline constexpr bool common::IsQuestionEnum<reg::Question> = true;
