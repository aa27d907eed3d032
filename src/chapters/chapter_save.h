#pragma once

#include "chapters/chapter_page.h"
#include "store/settings.h"

#include <QString>
#include <QStringList>

namespace dbase {
class Database;
}

namespace chapters {

// Who saves: the settings beside the data (the history's counter) and the
// user named in the history.
struct SaveContext
{
    store::SettingsLocation where;
    QString userTag;
};

struct SaveOutcome
{
    bool ok = true;
    // For the message bar, in the order they were raised (a later one
    // replaces an earlier one in the bar).
    QStringList messages;
    // Why the engine refused: then nothing was written and the page is as
    // it was.
    QString error;
};

// SalvareGrila: the save of a chapter page after an entry, or of a mention page after its
// editor confirms: the chapter's steps (derived cells of the edited cell,
// rows raised to their "din care" rows, computed rows, warnings), then, as
// one transaction, the line of change history and the chapter's records
// (and Cap.3 rows 01 and 17 after Cap.2a). A missing record of the household
// and year is created rather than letting the entry vanish. On success the
// page shows the recomputed cells.
SaveOutcome SalvareGrila(dbase::Database& db, const SaveContext& context, ChapterPage* page);

// "&Memoreaza" of the mentions editor (Cap.12, Cap.13): the page takes the
// editor's lines and is saved at once, not through the timer. A failed save
// leaves the page as it was.
SaveOutcome SaveMentions(dbase::Database& db, const SaveContext& context, ChapterPage* page,
                         const QStringList& lines);

// The message window of a failed save.
QString SaveErrorTitle();
QString SaveErrorText();

} // namespace chapters
