/*
 * Runs a merge from the command line. It unpacks and upgrades the archive in a temporary program
 * folder, opens the register of folder, and merges with the adding question answered and the
 * replace question answered with replace. Each refusal or failure prints to err and returns 1.
 */
#include "transfer/merge_cli.h"

#include "dbase/database.h"
#include "transfer/merge_save.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

namespace transfer {

int MergeCommand(const QString& folder, const QString& archive, bool replace, const QString& userTag,
                 QTextStream& out, QTextStream& err)
{
    // Notices separate their lines with \r, which are turned into \n for the terminal.
    const auto refused = [&err](const common::CommandResult& result) {
        err << QString(result.notice.text).replace(u'\r', u'\n') << "\n";
        return 1;
    };
    // The unpacked save and the upgrade's trace go to a program folder of
    // the command's own.
    QTemporaryDir home;
    if (!home.isValid()) {
        err << "no work folder: " << home.errorString() << "\n";
        return 1;
    }
    // save is destroyed before home, so its own reset deletes the unpacked folder before
    // QTemporaryDir removes the rest.
    PreparedSave save;
    const common::CommandResult prepared =
        PrepareSave(QFileInfo(archive).absoluteFilePath(), home.path(), &save);
    if (!prepared.done()) {
        return refused(prepared);
    }
    dbase::Database db;
    if (!db.open(folder)) {
        err << db.lastError() << "\n";
        return 1;
    }
    common::Answers answers{MergeQuestion::AddPositions};
    answers.give(MergeQuestion::ReplaceCommon, replace);
    const MergeResult result = MergeSave({db, {folder, {}}, userTag}, save, answers);
    if (!result.done()) {
        return refused(result);
    }
    out << "added " << result.added << " positions, replaced " << result.replaced << "\n";
    return 0;
}

} // namespace transfer
