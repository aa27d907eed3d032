#pragma once

#include "chapters/chapter_save.h"

#include <QString>

namespace chapters {

// One photo of the household's buildings per year (Cap.11, field FISIER):
// the file is referenced where it lies, never copied.

// "Alege o poza": the chosen file becomes the photo of the page's household
// and year, with its line of history, in one transaction. A path longer
// than the field is refused rather than stored cut.
bool SetBuildingPhoto(dbase::Database& db, const SaveContext& context, ChapterPage* page, const QString& path,
                      QString* error = nullptr);

// "Sterge poza", once the clerk agreed: the photo is forgotten (the file
// stays on disk).
bool RemoveBuildingPhoto(dbase::Database& db, const SaveContext& context, ChapterPage* page,
                         QString* error = nullptr);

// The question before removing, and the message of "Arata poza" when the
// file is gone.
QString RemovePhotoTitle();
QString RemovePhotoQuestion();
QString ShowPhotoTitle();
QString MissingPhotoText();

} // namespace chapters
