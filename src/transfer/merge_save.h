#pragma once

#include "common/command_result.h"
#include "store/settings.h"
#include "transfer/merge_progress.h"

#include <QString>

namespace dbase {
class Database;
}

namespace transfer {

// The questions of adding data from a save.
enum class MergeQuestion
{
    AddPositions,  // "Salvarea indicata contine N pozitii. ..." (Nu cancels)
    ReplaceCommon, // "... M pozitii care exista deja! ..." (either answer goes on)
};

} // namespace transfer

template <> inline constexpr bool common::IsQuestionEnum<transfer::MergeQuestion> = true;

namespace transfer {

// A save unpacked into a work folder of its own, checked and brought to the
// register's current layout. The work folder goes with the object.
class PreparedSave
{
public:
    PreparedSave() = default;
    ~PreparedSave();
    PreparedSave(PreparedSave&& other) noexcept;
    PreparedSave& operator=(PreparedSave&& other) noexcept;
    PreparedSave(const PreparedSave&) = delete;
    PreparedSave& operator=(const PreparedSave&) = delete;

    bool isValid() const { return !m_folder.isEmpty(); }
    QString folder() const { return m_folder; }
    void reset();

private:
    friend common::CommandResult PrepareSave(const QString&, const QString&, PreparedSave*,
                                             const StepProgress&);
    QString m_folder;
};

// Checks the archive (its name ends in ".zvk", it unpacks whole, it holds the
// 24 register tables VOLUME ... CAP13), unpacks it into a work folder under
// <programDir>/Temp and upgrades an older save there; the data folder is not
// touched. The upgrade writes its lines to <programDir>/Log.txt.
common::CommandResult PrepareSave(const QString& archive, const QString& programDir, PreparedSave* save,
                                  const StepProgress& progress = {});

struct MergeContext
{
    dbase::Database& db; // open on the data folder
    store::SettingsLocation where;
    QString userTag;
    StepProgress progress = {};
};

struct MergeResult : common::CommandResult
{
    int positions = 0; // positions of the save
    int common = 0;    // of them, present in the register too (same locality, type, volume, position)
    int added = 0;     // positions new to the register
    int replaced = 0;  // common positions taken from the save
};

// Adds the positions of the save to the register. Common positions are
// replaced by the save's when ReplaceCommon is answered Da, else kept. The
// save's volumes and households get new keys after the register's (and
// after the counters), its volumes that the register already has are
// merged into them, and the 24 tables are copied with the history line,
// all in one transaction: a failure leaves the register as it was and the
// notice names what failed. The counters IDVOL and IDID end past every key.
MergeResult MergeSave(const MergeContext& ctx, const PreparedSave& save, const common::Answers& answers);

} // namespace transfer
