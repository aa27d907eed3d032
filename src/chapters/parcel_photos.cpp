/*
 * Stores, clears and relinks the photo paths held in CAP2B.FISIER; no file is ever touched.
 * storePhoto is the single writer for one parcel. It checks the length and loads the household and
 * parcel, so a missing one fails before anything is written. Then, in one transaction, it writes
 * the change-log line and the update. RelinkPhotoFolder works out every new path before opening
 * its transaction, so one path that is too long refuses the whole change. The path helpers accept
 * either separator, even mixed within one path.
 */
#include "chapters/parcel_photos.h"

#include "chapters/household_header.h"
#include "chapters/record_writer.h"
#include "dbase/database.h"
#include "dbase/query.h"
#include "store/change_log.h"
#include "store/schema.h"

#include <QDir>
#include <QFileInfo>

using common::CommandResult;

namespace chapters {

namespace {

int photoWidth()
{
    // The width is read from the schema, so the length checks follow the column as it is defined.
    return store::fieldWidth(QStringLiteral("CAP2B"), QStringLiteral("FISIER"));
}

qsizetype lastSeparator(const QString& path)
{
    // This is the last index of either '/' or '\', or -1 when the path has neither.
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

CommandResult storePhoto(dbase::Database& db, const SaveContext& context, qint64 idid, int year, qint64 rand,
                         const QString& path, const QString& action)
{
    const QString title = QStringLiteral("Poza parcela");
    // The length is counted in QChars against the column width. A longer path is refused rather
    // than cut.
    if (path.size() > photoWidth()) {
        return common::failure(title,
                               QStringLiteral("Calea pozei are peste %1 de caractere.").arg(photoWidth()));
    }
    QString error;
    HouseholdHeader household;
    Parcel parcel;
    // The household supplies the place text of the log line. LoadParcel also makes sure the parcel
    // exists before anything is written.
    if (!LoadHouseholdHeader(db, idid, &household, &error) ||
        !LoadParcel(db, idid, year, rand, &parcel, &error)) {
        return common::failure(title, error);
    }
    CommandTransaction tx(db);
    // The log line and the update share one transaction, and commit is reached only when both
    // succeed.
    const bool written =
        tx.isActive() &&
        store::WriteLog(db, context.where, context.userTag,
                        action + household.place() + QStringLiteral(" Rand ") + QString::number(rand),
                        &error) &&
        RunStatement(db,
                     QStringLiteral("UPDATE CAP2B SET FISIER = ? WHERE IDID = ? AND RAND = ? AND ANUL = ?"),
                     {path, idid, rand, year}, nullptr, &error);
    if (!written || !tx.commit()) {
        // An empty `error` means the transaction failed to begin or commit, so the database's own
        // last error is shown.
        return common::failure(title, error.isEmpty() ? db.lastError() : error);
    }
    return {};
}

} // namespace

CommandResult SetParcelPhoto(dbase::Database& db, const SaveContext& context, qint64 idid, int year,
                             qint64 rand, const QString& path)
{
    return storePhoto(db, context, idid, year, rand, path, QStringLiteral("Alegere Poza Parcela Cap.2 b) "));
}

CommandResult RemoveParcelPhoto(dbase::Database& db, const SaveContext& context, qint64 idid, int year,
                                qint64 rand, const common::Answers& answers)
{
    // The first call returns the question. The caller repeats the call with a "yes" answer, and
    // only then is the path cleared.
    if (!answers.yes(ParcelQuestion::RemovePhoto)) {
        return common::ask(ParcelQuestion::RemovePhoto, QStringLiteral("Stergere poza"),
                           QStringLiteral("Doriti sa stergeti poza atasata?"), common::KindConfirmare);
    }
    return storePhoto(db, context, idid, year, rand, QString(),
                      QStringLiteral("Stergere Poza Parcela Cap.2 b) "));
}

QString PhotoFolder(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    // "C:\POZE\a.jpg" gives "C:\POZE" and "a.jpg" gives an empty folder. The folder never keeps
    // its trailing separator.
    return at < 0 ? QString() : path.left(at);
}

QString PhotoFileName(const QString& path)
{
    // With no separator the index is -1 and mid(0) returns the whole path.
    return path.mid(lastSeparator(path) + 1);
}

PhotoPlace FindPhoto(const QString& path)
{
    if (QFileInfo(path).isFile()) {
        return PhotoPlace::Present;
    }
    // Missing files are told apart from missing folders, so the caller can either report the file
    // or ask for the folder's new place.
    return QFileInfo(PhotoFolder(path)).isDir() ? PhotoPlace::FileMissing : PhotoPlace::FolderMissing;
}

CommandResult RelinkPhotoFolder(dbase::Database& db, const SaveContext& context, const QString& oldFolder,
                                const QString& newFolder, qint64* count)
{
    const QString title = QStringLiteral("Schimbare Director");
    // The folder with its separator: C:\POZE must not take C:\POZE2\x.jpg.
    QString prefix = oldFolder.trimmed().toUpper();
    while (prefix.endsWith(u'/') || prefix.endsWith(u'\\')) {
        prefix.chop(1);
    }
    QString target = newFolder.trimmed();
    // A size above 1 keeps a lone root separator instead of chopping it to nothing.
    while (target.size() > 1 && (target.endsWith(u'/') || target.endsWith(u'\\'))) {
        target.chop(1);
    }
    // A target written only with backslashes, such as "D:\FOTO", keeps '\'. Anything else, mixed
    // forms included, joins with '/'.
    const QChar separator = target.contains(u'\\') && !target.contains(u'/') ? u'\\' : u'/';
    struct Change
    {
        qint64 idid;
        qint64 rand;
        int year;
        QString path;
    };
    // All changes are gathered first, and the read query is closed at the end of its block before
    // any write begins.
    QList<Change> changes;
    {
        dbase::Query q =
            db.query(QStringLiteral("SELECT IDID, RAND, ANUL, FISIER FROM CAP2B WHERE FISIER <> ''"));
        if (!q.exec()) {
            return common::failure(title, q.lastError());
        }
        while (q.next()) {
            const QString path = q.value(3).toString().trimmed();
            // Only the folder is compared upper-cased. The file name keeps its case in the new
            // path.
            if (PhotoFolder(path).toUpper() != prefix) {
                continue;
            }
            const QString moved = target + separator + PhotoFileName(path);
            // One path that is too long refuses the whole relink before the transaction opens, so
            // nothing is written.
            if (moved.size() > photoWidth()) {
                return common::failure(
                    title,
                    QStringLiteral("Calea %1 are peste %2 de caractere.").arg(moved).arg(photoWidth()));
            }
            changes.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toInt(), moved});
        }
    }
    QString error;
    CommandTransaction tx(db);
    // The log is written even when no record matched. In that case *count becomes 0 and the commit
    // holds only the log line.
    bool written = tx.isActive() && store::WriteLog(db, context.where, context.userTag,
                                                    QStringLiteral("Modificare Director Poze Cap.2 b) ") +
                                                        oldFolder + QStringLiteral(" -> ") + target,
                                                    &error);
    // The loop stops at the first failed update and leaves the transaction uncommitted.
    for (qsizetype i = 0; written && i < changes.size(); ++i) {
        const Change& c = changes.at(i);
        written = RunStatement(
            db, QStringLiteral("UPDATE CAP2B SET FISIER = ? WHERE IDID = ? AND RAND = ? AND ANUL = ?"),
            {c.path, c.idid, c.rand, c.year}, nullptr, &error);
    }
    if (!written || !tx.commit()) {
        return common::failure(title, error.isEmpty() ? db.lastError() : error);
    }
    if (count) {
        *count = changes.size();
    }
    return {};
}

QString MissingPhotoFileText(const QString& fileName)
{
    return QStringLiteral("Fisierul ") + fileName + QStringLiteral(" nu exista!");
}

QString MissingFolderQuestion(const QString& folder)
{
    // "\r" puts the question on its own line.
    return QStringLiteral("Nu exista directorul ") + folder +
           QStringLiteral("!\rMi-l aratati dumneavoastra?");
}

QString RelinkQuestion(const QString& folder)
{
    return QStringLiteral("Doriti sa schimbam Directorul ") + folder + QStringLiteral(" peste tot?");
}

} // namespace chapters
