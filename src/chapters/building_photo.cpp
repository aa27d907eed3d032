/*
 * Attaches or detaches the building photo of a household's Cap.11 page by storing a file path, or
 * an empty path, in field FISIER of the CAP11 record for the page's IDID and year. Both public
 * calls share one routine. It refuses pages of other chapters and paths wider than the field,
 * loads the household header for the log text, then writes a history line and the record inside
 * one transaction. The page's own photo changes only after the commit succeeds. The remaining
 * functions return fixed dialog texts.
 */
#include "chapters/building_photo.h"

#include "chapters/household_header.h"
#include "chapters/record_writer.h"
#include "dbase/database.h"
#include "store/change_log.h"
#include "store/schema.h"

namespace chapters {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

int photoWidth()
{
    return store::fieldWidth(QStringLiteral("CAP11"), QStringLiteral("FISIER"));
}

bool storePhoto(dbase::Database& db, const SaveContext& context, ChapterPage* page, const QString& path,
                const QString& action, QString* error)
{
    if (page->chapter().id != ChapterId::Cap11) {
        return fail(error, QStringLiteral("Poza se ataseaza doar la Cap.11."));
    }
    if (path.size() > photoWidth()) {
        return fail(error, QStringLiteral("Calea pozei are peste %1 de caractere.").arg(photoWidth()));
    }
    HouseholdHeader household;
    if (!LoadHouseholdHeader(db, page->idid(), &household, error)) {
        return false;
    }
    CommandTransaction tx(db);
    if (!tx.isActive()) {
        return fail(error, db.lastError());
    }
    // The log line and the record update share the transaction: if either fails, the routine
    // returns before commit and the page is left unchanged.
    if (!store::WriteLog(db, context.where, context.userTag, action + household.place(), error) ||
        !UpdateOrInsert(db, QStringLiteral("CAP11"), {QStringLiteral("FISIER")}, {path},
                        {QStringLiteral("IDID"), QStringLiteral("ANUL")}, {page->idid(), page->year()},
                        error)) {
        return false;
    }
    if (!tx.commit()) {
        return fail(error, db.lastError());
    }
    page->setPhoto(path);
    return true;
}

} // namespace

bool SetBuildingPhoto(dbase::Database& db, const SaveContext& context, ChapterPage* page, const QString& path,
                      QString* error)
{
    return storePhoto(db, context, page, path, QStringLiteral("Alegere Poza Parcela Cap.11 "), error);
}

bool RemoveBuildingPhoto(dbase::Database& db, const SaveContext& context, ChapterPage* page, QString* error)
{
    return storePhoto(db, context, page, QString(), QStringLiteral("Stergere Poza Cap.11 "), error);
}

QString RemovePhotoTitle()
{
    return QStringLiteral("Stergere poza");
}

QString RemovePhotoQuestion()
{
    return QStringLiteral("Doriti sa stergeti poza atasata?");
}

QString ShowPhotoTitle()
{
    return QStringLiteral("Arata Poza");
}

QString MissingPhotoText()
{
    return QStringLiteral("Nu exista fisierul cu poza!");
}

} // namespace chapters
