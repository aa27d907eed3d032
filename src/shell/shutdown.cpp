/*
 * Handles program exit: naming and writing the backup archive of the data folder, recognising and
 * removing the temporary folder an opened archive was unpacked into, and deleting files and work
 * folders under the machine's temporary folder.
 */
#include "shell/shutdown.h"

#include "common/files.h"
#include "common/trace.h"
#include "store/folders.h"
#include "store/process_state.h"
#include "transfer/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace shell {

QString ExitBackupName(const QString& folder, const QDate& day)
{
    const QString stem = day.toString(QStringLiteral("ddMMyyyy"));
    // No upper bound: with _0 and _1 already present the result ends in _2.
    for (int n = 0;; ++n) {
        const QString path = QDir(folder).filePath(QStringLiteral("%1_%2.zvk").arg(stem).arg(n));
        if (!QFileInfo::exists(path)) {
            return path;
        }
    }
}

ExitBackupStatus MakeExitBackup(const store::Folders& folders, const QString& target,
                                const transfer::Progress& progress, QString* error)
{
    const QString temp =
        common::NewTempFileName(folders.machineTemp, QStringLiteral("TmpSv"), QStringLiteral(".sav"));
    QFile probe(temp);
    // An empty file is created and removed at once only to prove the temporary folder is writable
    // before the archive is built.
    if (temp.isEmpty() || !probe.open(QIODevice::WriteOnly)) {
        return ExitBackupStatus::NoTempFile;
    }
    probe.close();
    probe.remove();

    switch (transfer::BuildArchive(folders.dataDir, folders.machineTemp, temp, progress, error)) {
    case transfer::BackupStatus::Done:
        break;
    case transfer::BackupStatus::NoStaging:
        return ExitBackupStatus::NoStaging;
    case transfer::BackupStatus::ArchiveFailed:
        QFile::remove(temp);
        return ExitBackupStatus::Failed;
    }
    // On a failed move the temporary archive is removed here.
    if (!common::MoveFileByCopy(temp, target, error)) {
        QFile::remove(temp);
        return ExitBackupStatus::Failed;
    }
    return ExitBackupStatus::Done;
}

bool IsSaveFolder(const store::Folders& folders)
{
    if (folders.mode != store::WorkMode::Save || folders.machineTemp.isEmpty()) {
        return false;
    }
    const QFileInfo program(folders.programDir);
    // One or two digits: DIR0 to DIR99 match, DIR100 does not; the folder's parent must also be
    // the machine's temporary folder itself, so <temp>/x/DIR7 does not match.
    static const QRegularExpression name(QStringLiteral("^DIR[0-9]{1,2}$"));
    return name.match(program.fileName()).hasMatch() &&
           QDir::cleanPath(program.absolutePath()) ==
               QDir::cleanPath(QDir(folders.machineTemp).absolutePath());
}

bool RemoveSaveFolder(const store::Folders& folders)
{
    // The check comes first, so DelDir never runs on a program folder that fails it.
    return IsSaveFolder(folders) && transfer::DelDir(folders.programDir);
}

void CleanUpAtExit(ProcessState& state)
{
    const store::Folders& f = state.folders;
    common::WriteTrace(f.programDir, QStringLiteral("Sterg temporarele."));
    // writtenOut is emptied afterwards so a second call removes nothing twice.
    for (const QString& file : std::as_const(state.writtenOut)) {
        QFile::remove(file);
    }
    state.writtenOut.clear();
    common::WriteTrace(f.programDir, QStringLiteral("Form21.DelDir(Dir_Win + \\Temp\\TmpZavok)"));
    // An empty folder would name the current one.
    if (f.machineTemp.isEmpty()) {
        return;
    }
    transfer::DelDir(QDir(f.machineTemp).filePath(QStringLiteral("TmpZavok")));
    common::RemoveWorkFolders(f.machineTemp);
}

} // namespace shell
