#pragma once

#include "chapters/chapter_save.h"

#include <QString>
#include <QStringList>

namespace chapters {

// What the message bar showed during an entry, and how its save ended.
struct EntryOutcome
{
    QStringList messages;
    bool edited = false; // the cell was edited (and saved)
    bool ok = true;      // false when the save failed; `error` says why
    QString error;
};

// One entry typed into a cell as the grid takes it: each character through
// the filter (refused ones are dropped), the change permission, the end of
// the entry, then the save as the timer runs it. A text none of whose
// characters got through leaves the cell unedited; an empty text clears it.
EntryOutcome TypeEntry(dbase::Database& db, const SaveContext& context, ChapterPage* page, int column,
                       int row, const QString& text, bool autoArenda, int currentYear);

// Whether Cap.3 rows 03 and 10 come from the parcels (setting AUTOARENDA of
// section CONST; only "NU" switches it off).
bool AutoArenda(const store::SettingsLocation& where);

} // namespace chapters
