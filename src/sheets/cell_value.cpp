/*
 * Renders a stored cell value as the cell shows it, chosen by kind; a number becomes a date, a
 * whole number or up to 15 significant digits.
 */
#include "sheets/cell_value.h"

#include <QDate>
#include <cmath>

namespace sheets {

QString CellValue::toText() const
{
    switch (kind) {
    case Empty:
        return {};
    case Text:
    case Error:
        return text;
    case Boolean:
        return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Number:
        break;
    }
    // floor drops any time of day; serials outside this range fall through and are shown as plain
    // numbers.
    if (isDate && number >= 1 && number < 2958466) {
        return QDate(1899, 12, 30).addDays(qint64(std::floor(number))).toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (std::floor(number) == number && std::fabs(number) < 1e15) {
        return QString::number(qint64(number));
    }
    return QString::number(number, 'g', 15);
}

} // namespace sheets
