#pragma once

#include <QString>
#include <initializer_list>

namespace reg {

// How the register's commands and checks tell the window what happened and
// what the clerk must be asked or told. Nothing here shows anything: the
// window layer (register/ui/notices.h) does.

// A volume as the register window's three filter combos name it.
struct VolumeKey
{
    QString locality;
    int type = 0;
    qint64 volume = 0;
};

// The questions a command may put to the clerk before it writes anything.
// The window asks, then calls the command again with the answer in Answers.
enum class Question
{
    None,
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

// The answers given to a command's questions so far.
class Answers
{
public:
    Answers() = default;
    // Each of `agreed` answered Da.
    Answers(std::initializer_list<Question> agreed);

    Answers& give(Question question, bool yes);
    bool given(Question question) const { return (m_given & bit(question)) != 0; }
    // Answered Da.
    bool yes(Question question) const { return (m_yes & bit(question)) != 0; }

private:
    static unsigned bit(Question question) { return 1u << unsigned(question); }

    unsigned m_given = 0;
    unsigned m_yes = 0;
};

// The buttons of a message (a mask) and its kinds, as the message window
// numbers them.
enum Buttons
{
    ButtonDa = 1,
    ButtonNu = 2,
    ButtonOK = 4,
};

enum MessageKind
{
    KindAtentie = 0,
    KindEroare = 1,
    KindInformatie = 2,
    KindConfirmare = 3,
};

// What the window shows: a problem balloon ("Problema !") pointing at a
// control, or the message window with its title, buttons and kind. Texts
// are final; "\r" is a line break.
struct Notice
{
    enum Type
    {
        None,
        Balloon,
        Message,
    };
    Type type = None;
    QString title;
    QString text;
    int buttons = 0;
    MessageKind kind = KindAtentie;
    // The control a balloon points at, by its object name in the window:
    // "VolumE", "SMDBGrid3", "Nume", "CNP1" ...
    QString control;

    static Notice balloon(const QString& control, const QString& text);
    static Notice message(const QString& title, const QString& text, int buttons, MessageKind kind);
};

// How a command or check ended. Nothing is written unless it is Done.
enum class CommandStatus
{
    Done,
    Ask,             // the notice puts `question` with Da/Nu
    Cancelled,       // answered Nu: a dialog stays open
    Failed,          // the engine or the settings refused
    Refused,         // a check refused: the notice says why, the dialog stays open
    FieldsCompleted, // the dialog stays open without a message to show the fields it was given

    // Refusals of the volume dialog.
    NoVolumeNumber,
    NoPositionCount,
    NoFirstPosition,
    LocalityIncomplete,
    VolumeExists,

    // Refusals of the position dialog.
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

struct CommandResult
{
    CommandStatus status = CommandStatus::Done;
    Question question = Question::None; // what an Ask asks
    Notice notice;
    qint64 idid = 0;  // the position to show afterwards (a new or moved one)
    qint64 idvol = 0; // a new volume
    VolumeKey show;   // the volume to select afterwards
    QString file;     // a report written

    bool done() const { return status == CommandStatus::Done; }
    bool isQuestion() const { return status == CommandStatus::Ask; }
};

// Puts `question` to the clerk in the message window, with Da and Nu.
CommandResult ask(Question question, const QString& title, const QString& text,
                  MessageKind kind = KindAtentie);
// Ends without writing anything, for the reason `status` names.
CommandResult refuse(CommandStatus status, const Notice& notice);
// A check refused; the dialog stays open.
CommandResult refuse(const Notice& notice);
// An engine or settings failure of a register window command, titled with
// the command: nothing was written, the message says what.
CommandResult failure(const QString& title, const QString& error);
// An engine failure in a dialog's command: `what` says what was not done,
// the data stayed as it was.
CommandResult unchanged(const QString& what, const QString& error);

} // namespace reg
