#pragma once

#include <QString>

namespace chapters {

// An area shown as two cells, whole hectares and ari with two decimals,
// stored as whole square metres.

// truncate(ha x 10000 + ari x 100); a cell that is not a number counts as 0.
qint64 CellArea(const QString& hectares, const QString& ari);

struct AreaTexts
{
    QString hectares; // whole hectares, blank when 0
    QString ari;      // "0.00", blank when 0
};

// 12345 m2 gives "1" and "23.45"; 9999 gives "" and "99.99"; 10000 gives "1"
// and "". A negative area keeps its sign in both cells.
AreaTexts AreaToCells(qint64 squareMetres);

} // namespace chapters
