#pragma once

#include "chapters/chapter_save.h"
#include "chapters/parcel_commands.h"
#include "common/command_result.h"

#include <QString>

namespace chapters {

// A parcel's photo is referenced where it lies, never copied.

// "Alege o poza": the path becomes the parcel's photo, with its line of
// history. A path longer than the field is refused rather than stored cut.
common::CommandResult SetParcelPhoto(dbase::Database& db, const SaveContext& context, qint64 idid, int year,
                                     qint64 rand, const QString& path);
// "Sterge poza", once agreed: the photo is forgotten, the file stays.
common::CommandResult RemoveParcelPhoto(dbase::Database& db, const SaveContext& context, qint64 idid,
                                        int year, qint64 rand, const common::Answers& answers);

// What "Arata poza" finds at the stored path.
enum class PhotoPlace
{
    Present,       // open it
    FileMissing,   // the folder is there, the file is not
    FolderMissing, // the folder itself is gone: ask where it went
};
PhotoPlace FindPhoto(const QString& path);
// The folder and the file name of a stored path, whichever separator it uses.
QString PhotoFolder(const QString& path);
QString PhotoFileName(const QString& path);

// "Da" to "Doriti sa schimbam Directorul ... peste tot?": every parcel photo
// of every household and year that lay in `oldFolder` (compared without
// regard to case, whole folder names only) now lies in `newFolder` under its
// own file name. All records change in one transaction; *count is how many.
common::CommandResult RelinkPhotoFolder(dbase::Database& db, const SaveContext& context,
                                        const QString& oldFolder, const QString& newFolder,
                                        qint64* count = nullptr);

// The texts of "Arata poza".
QString MissingPhotoFileText(const QString& fileName);
QString MissingFolderQuestion(const QString& folder);
QString RelinkQuestion(const QString& folder);

} // namespace chapters
