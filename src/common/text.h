#pragma once

#include <QString>

namespace common {

// Trimmed, runs of blanks reduced to one, double quotes turned into
// apostrophes. Every typed text goes through it before it is stored.
QString CleanText(const QString& text);

// Trimmed; first character upper case, the rest lower case.
QString SentenceCase(const QString& text);

// CleanText, lower case, then every word starts with a capital letter; a word
// starts after any character that is not a letter or digit (ion-vasile gives
// Ion-Vasile).
QString CapitalizeWords(const QString& text);

// Replaces every occurrence, looking again from the start after each
// replacement, so ReplaceAll("a    b", "  ", " ") gives "a b". A replacement
// longer than what it replaces is done in one pass instead: looking again
// could then grow the text without end. An empty `what` returns the text.
QString ReplaceAll(const QString& text, const QString& what, const QString& with);

// The lines of a memo joined without separator, trimmed.
QString MemoText(const QString& memo);

} // namespace common
