/*
 * Reads and writes the council's identity and this machine's paths for the administration dialog,
 * and offers the small checks the dialog makes on folders. The locality kind and the county are
 * stored in section CONST as list indexes scaled by kScale. storedIndex undoes that scaling on
 * read, and StoreAdminFields applies it on write. The identity goes to the settings file, while
 * SERVER and CALESALVARI go to the machine settings through their own setters. LoadAdminFields
 * shows an empty path as "-", and NoPathShown later reads that as no path.
 */
#include "store/admin_settings.h"

#include "common/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace store {

namespace {

// Stored indexes are ten thousand times the list position; JUDET stored as 130000 reads as index
// 13, CONSTANTA.
constexpr qint64 kScale = 10000;

const QString kConst = QStringLiteral("CONST");

int storedIndex(const SettingsLocation& where, const QString& key, int count)
{
    // Integer division truncates, so 135000 also reads as 13.
    const qint64 index = ReadSettingNumber(where, kConst, key) / kScale;
    // An index below 0 or at or past count falls back to 0, the first entry of the list.
    return index >= 0 && index < count ? int(index) : 0;
}

} // namespace

const QStringList& LocalityKinds()
{
    static const QStringList kinds{QStringLiteral("COMUNA"), QStringLiteral("ORASUL"),
                                   QStringLiteral("MUNICIPIUL")};
    return kinds;
}

const QStringList& CountyNames()
{
    static const QStringList counties{
        QStringLiteral("ALBA"),      QStringLiteral("ARAD"),          QStringLiteral("ARGES"),
        QStringLiteral("BACAU"),     QStringLiteral("BIHOR"),         QStringLiteral("BISTRITA-NASAUD"),
        QStringLiteral("BOTOSANI"),  QStringLiteral("BRASOV"),        QStringLiteral("BRAILA"),
        QStringLiteral("BUZAU"),     QStringLiteral("CARAS-SEVERIN"), QStringLiteral("CALARASI"),
        QStringLiteral("CLUJ"),      QStringLiteral("CONSTANTA"),     QStringLiteral("COVASNA"),
        QStringLiteral("DAMBOVITA"), QStringLiteral("DOLJ"),          QStringLiteral("GALATI"),
        QStringLiteral("GIURGIU"),   QStringLiteral("GORJ"),          QStringLiteral("HARGHITA"),
        QStringLiteral("HUNEDOARA"), QStringLiteral("IALOMITA"),      QStringLiteral("IASI"),
        QStringLiteral("ILFOV"),     QStringLiteral("MARAMURES"),     QStringLiteral("MEHEDINTI"),
        QStringLiteral("MURES"),     QStringLiteral("NEAMT"),         QStringLiteral("OLT"),
        QStringLiteral("PRAHOVA"),   QStringLiteral("SATU-MARE"),     QStringLiteral("SALAJ"),
        QStringLiteral("SIBIU"),     QStringLiteral("SUCEAVA"),       QStringLiteral("TELEORMAN"),
        QStringLiteral("TIMIS"),     QStringLiteral("TULCEA"),        QStringLiteral("VASLUI"),
        QStringLiteral("VALCEA"),    QStringLiteral("VRANCEA"),       QStringLiteral("BUCURESTI"),
        QStringLiteral("SECTOR 1"),  QStringLiteral("SECTOR 2"),      QStringLiteral("SECTOR 3"),
        QStringLiteral("SECTOR 4"),  QStringLiteral("SECTOR 5"),      QStringLiteral("SECTOR 6")};
    return counties;
}

QString CouncilCounty(const SettingsLocation& where)
{
    // An out-of-range stored county therefore reads as ALBA rather than failing.
    return CountyNames().at(storedIndex(where, QStringLiteral("JUDET"), int(CountyNames().size())));
}

AdminFields LoadAdminFields(const Folders& folders, const QString& homeDir)
{
    const SettingsLocation where = folders.settings();
    AdminFields fields;
    fields.tipLoc = storedIndex(where, QStringLiteral("TIPLOC"), int(LocalityKinds().size()));
    fields.judet = storedIndex(where, QStringLiteral("JUDET"), int(CountyNames().size()));
    fields.comuna = ReadSetting(where, kConst, QStringLiteral("COMUNA"));
    fields.cfe = ReadSetting(where, kConst, QStringLiteral("CFE"));
    fields.primar = ReadSetting(where, kConst, QStringLiteral("PRIMAR"));
    fields.secretar = ReadSetting(where, kConst, QStringLiteral("SECRETAR"));
    // Only "NU" switches the recalculation off.
    fields.autoArenda =
        ReadSetting(where, kConst, QStringLiteral("AUTOARENDA")).trimmed() != QLatin1String("NU");

    // In server mode DecideWorkMode has already put the server folder into dataDir, so that is
    // shown rather than the stored SERVER text.
    if (folders.mode == WorkMode::Server) {
        fields.serverPath = folders.dataDir;
    } else {
        fields.serverPath = ReadMachineSetting(where, QStringLiteral("SERVER")).trimmed();
    }
    if (fields.serverPath.isEmpty()) {
        fields.serverPath = QStringLiteral("-");
    }
    // BackupFolder may create the backup folder in the home folder and store it on first use, so
    // loading the fields can write the machine settings.
    fields.backupPath = BackupFolder(where, homeDir);
    if (fields.backupPath.isEmpty()) {
        fields.backupPath = QStringLiteral("-");
    }
    return fields;
}

bool StoreAdminFields(const SettingsLocation& where, AdminFields* fields, QString* error)
{
    // The texts are cleaned in place, so after the call the caller's fields hold exactly what was
    // written.
    fields->comuna = common::CleanText(fields->comuna);
    fields->cfe = common::CleanText(fields->cfe);
    fields->primar = common::CleanText(fields->primar);
    fields->secretar = common::CleanText(fields->secretar);
    // The writes run in order and stop at the first failure; keys written before it stay written,
    // so a failed store can leave CONST partly updated. AUTOARENDA is written as DA or NU, and on
    // load anything but NU reads as on.
    return WriteSettingNumber(where, kConst, QStringLiteral("TIPLOC"), qint64(fields->tipLoc) * kScale,
                              error) &&
           WriteSettingNumber(where, kConst, QStringLiteral("JUDET"), qint64(fields->judet) * kScale,
                              error) &&
           WriteSetting(where, kConst, QStringLiteral("COMUNA"), fields->comuna, error) &&
           WriteSetting(where, kConst, QStringLiteral("CFE"), fields->cfe, error) &&
           WriteSetting(where, kConst, QStringLiteral("PRIMAR"), fields->primar, error) &&
           WriteSetting(where, kConst, QStringLiteral("SECRETAR"), fields->secretar, error) &&
           WriteSetting(where, kConst, QStringLiteral("AUTOARENDA"),
                        fields->autoArenda ? QStringLiteral("DA") : QStringLiteral("NU"), error);
}

bool CouncilNameMissing(bool readOnlyMode, const QString& councilName)
{
    return !readOnlyMode && councilName.trimmed().isEmpty();
}

QString WithoutTrailingSeparator(const QString& folder)
{
    QString result = folder;
    // The size check keeps a bare root: "/data//" becomes "/data", but "/" stays "/".
    while (result.size() > 1 && (result.endsWith(u'/') || result.endsWith(u'\\'))) {
        result.chop(1);
    }
    return result;
}

bool SameFolder(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    // cleanPath drops trailing and doubled separators, so "/srv/Data/" and "/srv/data" match here
    // without touching the disk.
    if (QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // canonicalFilePath resolves links but is empty for a path that does not exist; the empty
    // check keeps two missing paths from counting as the same.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() &&
           canonicalA.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
}

ServerFolderCheck CheckServerFolder(const Folders& folders, const QString& folder)
{
    // Both the data folder in use and the local one are refused, so a server folder can never
    // point back at this machine's own data.
    if (SameFolder(folder, folders.dataDir) || SameFolder(folder, folders.localDataDir)) {
        return ServerFolderCheck::DataFolder;
    }
    return HasAllTables(folder) ? ServerFolderCheck::Accepted : ServerFolderCheck::Incomplete;
}

bool SetServerPath(const SettingsLocation& where, const QString& folder, QString* error)
{
    return WriteMachineSetting(where, QStringLiteral("SERVER"), folder, error);
}

bool BackupFolderChangeAllowed(const Folders& folders)
{
    // Only server mode forbids the change.
    return folders.mode != WorkMode::Server;
}

bool CanWriteIn(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("test.txt"));
    // An existing test.txt is left alone and the folder's write permission is judged from its
    // attributes instead.
    if (QFileInfo::exists(path)) {
        // Someone's own test.txt is not ours to delete.
        return QFileInfo(folder).isWritable();
    }
    QFile test(path);
    // NewOnly makes the open fail if the file already exists, so a test.txt that appears in the
    // meantime is never truncated.
    if (!test.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return false;
    }
    test.close();
    test.remove();
    return true;
}

bool SetBackupPath(const SettingsLocation& where, const QString& folder, QString* error)
{
    return WriteMachineSetting(where, QStringLiteral("CALESALVARI"), folder, error);
}

bool NoPathShown(const QString& shown)
{
    // "", "-" and " - " all count as no path, while any two-character path such as "C:" counts as
    // a path.
    return shown.trimmed().size() < 2;
}

} // namespace store
