/*
 * Fills an import's work folder from the data folder. copyFiles copies every regular, hidden or
 * system file except journal files, .lck files and, when tables is false, table, memo and index
 * files. PrepareImportFolder then erases the INDEX section of the copied settings. The first file
 * that cannot be written stops the copy, and its message goes to error.
 */
#include "transfer/import_excel_folder.h"

#include "dbase/journal.h"
#include "store/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace transfer {

namespace {

// Stores the message only when error is given and always returns false, so a caller can return its
// result directly.
bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Tables, their memo and index files: the import makes its own.
bool isTableFile(const QString& name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("dbf") || suffix == QLatin1String("dbt") ||
           suffix == QLatin1String("fpt") || suffix == QLatin1String("mdx") ||
           suffix == QLatin1String("cdx") || suffix == QLatin1String("ndx");
}

bool copyFiles(const QString& from, const QString& to, bool tables, QString* error)
{
    const QDir source(from);
    for (const QFileInfo& info :
         source.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QString name = info.fileName();
        if (dbase::isJournalFile(name) || name.endsWith(QLatin1String(".lck"), Qt::CaseInsensitive) ||
            (!tables && isTableFile(name))) {
            continue;
        }
        const QString target = QDir(to).filePath(name);
        // The target is removed first because QFile::copy does not overwrite a file that already
        // exists.
        QFile::remove(target);
        if (!QFile::copy(info.filePath(), target)) {
            return fail(error, QStringLiteral("%1 nu poate fi scris").arg(target));
        }
    }
    return true;
}

} // namespace

bool PrepareImportFolder(const QString& dataDir, const QString& work, QString* error)
{
    const store::SettingsLocation where{work, {}};
    return copyFiles(dataDir, work, false, error) &&
           store::EraseSettingSection(where, QStringLiteral("INDEX"), error);
}

} // namespace transfer
