#pragma once

#include "store/settings.h"

#include <QHash>
#include <QString>
#include <memory>

namespace dbase {
class Database;
class Transaction;
} // namespace dbase

namespace reg {

// The register window's progress display; the commands only count steps.
class Progress
{
public:
    virtual ~Progress() = default;
    virtual void begin(int maximum) = 0;
    virtual void step() = 0;
    virtual void end() = 0;
};

// What a register command works on: the data folder's tables, its settings
// and who is working (for the change history).
struct CommandContext
{
    dbase::Database& db;
    store::SettingsLocation where;
    QString userTag;
    Progress* progress = nullptr;
};

// A volume as the register window's three filter combos name it.
struct VolumeKey
{
    QString locality;
    int type = 0;
    qint64 volume = 0;
};

// How a command ended. Questions are asked by the window, which then calls
// the command again with the answer in Answers.
enum class CommandStatus
{
    Done,
    Cancelled, // answered Nu: nothing written, a dialog stays open
    Failed,    // the engine or the settings refused: nothing written

    // Questions.
    AskFirstPositionNotOne,
    AskInsertAtOccupied,
    AskDeleteVolume,
    AskDeleteVolumeAgain,
    AskDeletePosition,
    AskRenumberFollowing,
    AskRenumberLocality,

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
    int kind = KindAtentie;
    QString control; // the control a balloon points at: "VolumE", "SMDBGrid3" ...

    static Notice balloon(const QString& control, const QString& text);
    static Notice message(const QString& title, const QString& text, int buttons, int kind);
};

struct CommandResult
{
    CommandStatus status = CommandStatus::Done;
    Notice notice;
    qint64 idid = 0;  // the position to show afterwards (a new or moved one)
    qint64 idvol = 0; // a new volume
    VolumeKey show;   // the volume to select afterwards
    QString file;     // a report written

    bool done() const { return status == CommandStatus::Done; }
    bool isQuestion() const;
};

CommandResult refuse(CommandStatus status, const Notice& notice);
// An engine or settings failure: nothing was written, the message says what.
CommandResult failure(const QString& title, const QString& error);

// The answers given to a command's questions so far.
class Answers
{
public:
    Answers& give(CommandStatus question, bool yes);
    bool given(CommandStatus question) const { return m_answers.contains(int(question)); }
    bool yes(CommandStatus question) const { return m_answers.value(int(question), false); }

private:
    QHash<int, bool> m_answers;
};

// The statements of one command as one transaction of the engine. A caller
// that already holds a transaction (an import) keeps it: the statements join
// it and the caller commits or rolls back.
class CommandTransaction
{
public:
    explicit CommandTransaction(dbase::Database& db);
    ~CommandTransaction();
    CommandTransaction(const CommandTransaction&) = delete;
    CommandTransaction& operator=(const CommandTransaction&) = delete;

    bool isActive() const;
    bool commit();

private:
    std::unique_ptr<dbase::Transaction> m_own;
    bool m_joined = false;
};

// Counts steps on the context's progress display, if any, and ends it when
// it goes out of scope.
class ProgressScope
{
public:
    ProgressScope(Progress* progress, int maximum);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void step();

private:
    Progress* m_progress;
};

} // namespace reg
