#include "chapters/area_cells.h"

#include "chapters/fixed_point.h"

namespace chapters {

qint64 CellArea(const QString& hectares, const QString& ari)
{
    // In hundredths of a square metre, exact: one hectare is 10000 m2 and
    // one ar 100 m2.
    const qint64 hundredths = Fixed::fromText(hectares).units() * 100 + Fixed::fromText(ari).units();
    return hundredths / 100;
}

AreaTexts AreaToCells(qint64 squareMetres)
{
    const qint64 whole = squareMetres / 10000;
    const qint64 rest = squareMetres % 10000;
    AreaTexts texts;
    if (whole != 0) {
        texts.hectares = QString::number(whole);
    }
    if (rest != 0) {
        texts.ari = Fixed::fromScaled(rest, 2).toText(2);
    }
    return texts;
}

} // namespace chapters
