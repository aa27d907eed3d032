#pragma once

#include <QByteArray>

namespace documents {

// The register sheet of one position as an RTF model, built from the chapter
// catalogue: the identification page, Cap. I with its members, every chapter
// with its headings, row labels and codes, and the five year column groups
// 2010-2014, each cell holding the key the printout fills. The two-page model
// holds the identification, Cap. I, II a) to c), III and the first 17 rows of
// IV a). The same bytes on every call.
QByteArray RegisterModel(bool twoPages);

// Rows of Cap. I and of Cap. II b) and II c) on the sheet.
inline constexpr int kSheetRows = 14;

} // namespace documents
