/*
 * Runs one typed entry through a chapter page's rules and, once the cell is edited, saves the page
 * at once. It also reads the setting that decides whether the leased rows of Cap.3 are locked.
 */
#include "chapters/chapter_entry.h"

namespace chapters {

EntryOutcome TypeEntry(dbase::Database& db, const SaveContext& context, ChapterPage* page, int column,
                       int row, const QString& text, bool autoArenda, int currentYear)
{
    EntryOutcome outcome;
    QString typed;
    for (const QChar c : text) {
        const Verdict verdict = page->filterChar(column, row, c);
        if (!verdict.message.isEmpty()) {
            outcome.messages << verdict.message;
        }
        if (verdict.accepted) {
            typed += c;
        }
    }
    // A non-empty text whose every character was refused stops here with edited false and no save.
    // An empty text goes on and clears the cell. For example, "ab" typed into a number cell
    // filters to nothing and returns only the filter messages.
    if (typed.isEmpty() && !text.isEmpty()) {
        return outcome;
    }
    const Verdict change = page->mayChange(column, row, autoArenda);
    if (!change.accepted) {
        if (!change.message.isEmpty()) {
            outcome.messages << change.message;
        }
        return outcome;
    }
    // finishEntry records this cell as the edited one and marks a save as pending, and
    // SalvareGrila reads both marks.
    const QString message = page->finishEntry(column, row, typed, currentYear);
    if (!message.isEmpty()) {
        outcome.messages << message;
    }
    outcome.edited = true;
    const SaveOutcome saved = SalvareGrila(db, context, page);
    outcome.messages << saved.messages;
    // Save messages follow the entry messages. ok and error come from the save alone, while edited
    // stays true even when the save failed.
    outcome.ok = saved.ok;
    outcome.error = saved.error;
    return outcome;
}

bool AutoArenda(const store::SettingsLocation& where)
{
    // Any value other than "NU" after trimming, an empty one included, keeps AUTOARENDA on.
    return store::ReadSetting(where, QStringLiteral("CONST"), QStringLiteral("AUTOARENDA")).trimmed() !=
           QLatin1String("NU");
}

} // namespace chapters
