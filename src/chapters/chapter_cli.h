#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

namespace chapters {

// zavok2010-cli chapter FOLDER IDID YEAR CHAPTER [ROW.COL=TEXT ...]
//
// Types each entry into the chapter page of the household and year as a
// clerk would in its grid: character by character through the filter, then
// the change permission, the end of the entry and one save; on Cap.11 an
// entry photo=PATH chooses the building photo (an empty PATH removes it), as
// its buttons do. Prints the page
// as the grid shows it (one line per row, its cells separated by TAB; the
// memo lines of Cap.12 and Cap.13), then "! TEXT" for each message of the
// message bar. Returns the exit code: 0, 2 for a wrong argument (nothing
// written), 1 for a database failure.
int ChapterCommand(const QStringList& args, const QString& userTag, QTextStream& out, QTextStream& err);

} // namespace chapters
