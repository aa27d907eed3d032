#pragma once

#include <QString>
#include <QStringList>

namespace chapters {

// The text of Cap.12 and Cap.13 is kept as one string whose lines are
// separated by "~", cut into records of at most 120 characters.

inline constexpr int MentionPieceLength = 120;

// The lines the memo shows: one per piece between two separators, the last
// one only when it is not empty (so "a~~b" gives "a", "" and "b").
QStringList MemoLinesFromText(const QString& text);

// The stored text of the memo's lines: each line followed by the separator,
// then the trailing separators removed. A "~" typed in a line would become a
// line break when read back, so it is stored as "-"; a double quote is
// stored as an apostrophe, as everywhere in the register; blanks at the end
// of a line are dropped.
QString MemoTextFromLines(const QStringList& lines);

// The records of a text, in RAND order. Stored texts lose their trailing
// blanks, so a piece is cut short rather than end in a blank (unless it is
// all blanks): the text read back is the text written.
QStringList MentionPieces(const QString& text);

} // namespace chapters
