/*
 * Chooses the program, machine and temporary folders from environment variables or defaults, finds
 * table files whatever their case, and decides the work mode at start. DecideWorkMode fills
 * Folders in one of three ways. A .zvk archive moves all work into a fresh DIR<n> under the
 * machine's temporary folder. Otherwise the machine setting SERVER switches dataDir to a server
 * folder, but only when HasAllTables accepts it. BackupFolder picks the automatic-backup folder on
 * first use and stores it in the machine settings.
 */
#include "store/folders.h"

#include "store/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace store {

namespace {

QString fromEnvironment(const char* name)
{
    return QDir::cleanPath(qEnvironmentVariable(name));
}

bool writableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

} // namespace

bool IsSystemFolder(const QString& folder)
{
    // An installed program is never a place for data, even for root.
    const QString path = QDir::cleanPath(folder) + u'/';
    for (const char* system : {"/usr/", "/bin/", "/sbin/", "/opt/", "/snap/"}) {
        if (path.startsWith(QLatin1String(system))) {
            return true;
        }
    }
    return false;
}

QString DefaultProgramDir(const QString& executableDir)
{
    if (qEnvironmentVariableIsSet("ZAVOK_HOME")) {
        return fromEnvironment("ZAVOK_HOME");
    }
    if (writableFolder(executableDir) && !IsSystemFolder(executableDir)) {
        return executableDir;
    }
    return QDir::homePath() + QStringLiteral("/.local/share/Zavok2010");
}

QString DefaultWindowsDir()
{
    if (qEnvironmentVariableIsSet("ZAVOK_MACHINE_DIR")) {
        return fromEnvironment("ZAVOK_MACHINE_DIR");
    }
    return QDir::homePath() + QStringLiteral("/.config/Zavok2010");
}

QString DefaultMachineTemp()
{
    if (qEnvironmentVariableIsSet("ZAVOK_TEMP")) {
        return fromEnvironment("ZAVOK_TEMP");
    }
    // When USER is empty, the last part of the home path stands for the user name.
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) {
        user = QFileInfo(QDir::homePath()).fileName();
    }
    return QDir::tempPath() + QStringLiteral("/Zavok2010-") + user;
}

QString FindTableFile(const QString& folder, const QString& table)
{
    const QString wanted =
        table.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ? table : table + QStringLiteral(".dbf");
    const QDir dir(folder);
    // The usual spelling first: no listing of the folder needed.
    const TableDef* def = findTable(QFileInfo(wanted).completeBaseName());
    // The table's usual spelling is tried first; only when that file is missing is the folder
    // listed and compared without regard to case.
    if (def && QFileInfo(dir.filePath(def->fileName)).isFile()) {
        return dir.filePath(def->fileName);
    }
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return {};
}

bool HasAllTables(const QString& folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        return false;
    }
    QStringList present;
    for (const QString& entry : dir.entryList(QDir::Files)) {
        // Entries are upper-cased so that each table name plus ".DBF" is found whatever case the
        // files have.
        present << entry.toUpper();
    }
    for (const QString& name : tableNames()) {
        if (!present.contains(name + QStringLiteral(".DBF"))) {
            return false;
        }
    }
    return true;
}

QString FreeSaveFolder(const QString& machineTemp)
{
    for (int n = 1; n <= 99; ++n) {
        const QString folder = QDir(machineTemp).filePath(QStringLiteral("DIR%1").arg(n));
        QDir dir(folder);
        // A DIR<n> left from an earlier run is removed and reused; one that cannot be removed, for
        // instance while in use, is skipped.
        if (!dir.exists() || dir.removeRecursively()) {
            return folder;
        }
    }
    return {};
}

ModeDecision DecideWorkMode(const QString& programDir, const QString& windowsDir, const QString& machineTemp,
                            const QString& archive)
{
    ModeDecision decision;
    Folders& f = decision.folders;
    f.programDir = programDir;
    f.windowsDir = windowsDir;
    f.machineTemp = machineTemp;
    f.dataDir = QDir(programDir).filePath(QStringLiteral("Data"));
    // localDataDir keeps <programDir>/Data even when server mode later replaces dataDir.
    f.localDataDir = f.dataDir;
    QDir().mkpath(f.dataDir);

    // The archive is used only when it is an existing file ending in .zvk; otherwise it is ignored
    // and the mode comes from SERVER.
    if (!archive.isEmpty() && QFileInfo(archive).isFile() &&
        archive.endsWith(QLatin1String(".zvk"), Qt::CaseInsensitive)) {
        const QString folder = FreeSaveFolder(machineTemp);
        if (folder.isEmpty()) {
            decision.saveFolderUnavailable = true;
            return decision;
        }
        f.mode = WorkMode::Save;
        f.openedArchive = QFileInfo(archive).absoluteFilePath();
        // In save mode the program folder itself moves into DIR<n>, so Temp and reports of the
        // save stay apart from the normal program folder.
        f.programDir = folder;
        f.dataDir = QDir(folder).filePath(QStringLiteral("Data"));
        f.localDataDir = f.dataDir;
        QDir().mkpath(f.dataDir);
        return decision;
    }

    // SERVER is a machine setting, read through the local location because the server folder is
    // not yet known.
    const QString server = ReadMachineSetting(f.settings(), QStringLiteral("SERVER")).trimmed();
    if (!server.isEmpty()) {
        if (HasAllTables(server)) {
            f.mode = WorkMode::Server;
            f.dataDir = server;
        } else {
            // The mode stays Local with the local data folder; the refused path is kept for the
            // message.
            decision.serverRefused = true;
            decision.refusedServer = server;
        }
    }
    return decision;
}

QString BackupFolder(const SettingsLocation& where, const QString& homeDir)
{
    const QString stored = ReadMachineSetting(where, QStringLiteral("CALESALVARI")).trimmed();
    if (!stored.isEmpty()) {
        return stored;
    }
    const QString folder = QDir(homeDir).filePath(QStringLiteral("Salvari_Zavok2010"));
    // A failure returns "-" without storing it, so the next start tries again.
    if (!QDir().mkpath(folder) || !writableFolder(folder)) {
        return QStringLiteral("-");
    }
    // The result of the write is ignored: the folder is still returned and used for this run.
    WriteMachineSetting(where, QStringLiteral("CALESALVARI"), QDir::toNativeSeparators(folder));
    return folder;
}

} // namespace store
