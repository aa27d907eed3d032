/*
 * Converts between A1-style cell names and row/column numbers, bounded by the .xlsx grid.
 * columnNumber and columnLetters map column letters to numbers and back in bijective base 26.
 * cellName and CellRange::toString build names from them. parseCellName and parseRange read names
 * back, accept $ signs and put the ends of a range in order.
 */
#include "sheets/cell_ref.h"

namespace sheets {

int columnNumber(QStringView letters)
{
    // Any four letters are past kMaxColumns, so longer input is refused before the loop.
    if (letters.isEmpty() || letters.size() > 3) {
        return 0;
    }
    int n = 0;
    for (QChar ch : letters) {
        if (ch < u'A' || ch > u'Z') {
            return 0;
        }
        // Each letter is worth 1..26 and there is no zero digit: "AB" is 1*26 + 2 = 28, and "XFD"
        // is 24*676 + 6*26 + 4 = 16384.
        n = n * 26 + (ch.unicode() - u'A' + 1);
    }
    return n <= kMaxColumns ? n : 0;
}

QString columnLetters(int column)
{
    if (column < 1 || column > kMaxColumns) {
        return {};
    }
    QString letters;
    while (column > 0) {
        // Subtracting 1 first turns each digit into 0..25. For 28, rest is 1 ('B') and the column
        // becomes 1, which gives 'A', so the result is "AB".
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

QString cellName(int row, int column)
{
    return columnLetters(column) + QString::number(row);
}

std::optional<CellPos> parseCellName(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$') {
        ++i;
    }
    const qsizetype lettersStart = i;
    while (i < text.size() && text[i] >= u'A' && text[i] <= u'Z') {
        ++i;
    }
    const int column = columnNumber(text.mid(lettersStart, i - lettersStart));
    if (i < text.size() && text[i] == u'$') {
        ++i;
    }
    const qsizetype digitsStart = i;
    qint64 row = 0;
    // At most eight digits are read, so row cannot overflow; a ninth digit stops the loop and is
    // then caught by the end check below.
    while (i < text.size() && text[i].isDigit() && i - digitsStart < 8) {
        row = row * 10 + text[i].digitValue();
        ++i;
    }
    // Lowercase letters never enter the letter loop, so "b7" gives column 0 and is refused.
    if (column == 0 || i == digitsStart || i != text.size() || row < 1 || row > kMaxRows) {
        return std::nullopt;
    }
    return CellPos{int(row), column};
}

QString CellRange::toString() const
{
    const QString first = cellName(firstRow, firstColumn);
    if (firstRow == lastRow && firstColumn == lastColumn) {
        return first;
    }
    return first + u':' + cellName(lastRow, lastColumn);
}

std::optional<CellRange> parseRange(QStringView text)
{
    // Only the first colon splits the text; a second colon stays in the last part and makes
    // parseCellName fail.
    const qsizetype colon = text.indexOf(u':');
    const auto first = parseCellName(colon < 0 ? text : text.left(colon));
    const auto last = colon < 0 ? first : parseCellName(text.mid(colon + 1));
    if (!first || !last) {
        return std::nullopt;
    }
    // The min and max on each axis turn "C1:A3" into A1:C3, keeping first <= last.
    return CellRange{std::min(first->row, last->row), std::min(first->column, last->column),
                     std::max(first->row, last->row), std::max(first->column, last->column)};
}

} // namespace sheets
