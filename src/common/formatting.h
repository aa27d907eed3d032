#pragma once

#include <QString>

namespace common {

// Square metres as hectares and ares: 12345 gives "1 ha 23.45 ari", 2345
// gives "23.45 ari"; zero or less gives the default.
QString FormatArea(qint64 squareMetres, const QString& defaultText);

// Grams as kilograms and grams: 1500 gives "1 Kg 500 gr.", 1000 gives "1 Kg ";
// zero or less gives the default.
QString FormatWeight(qint64 grams, const QString& defaultText);

// Romanian words without blanks, as certificates print counts: 31 gives
// "treizecisiunu"; above 99 "peste o suta".
QString NumberToWords(int n);

// The text, or empty when its numeric value is 0 (or it has none).
QString BlankIfZero(const QString& text);

// A fixed-point value with four decimals (10138 is 1.0138) written with a
// number pattern: "0", "0.00", "0.000", "#0.##"... '0' places always show a
// digit, '#' places only when needed; rounding is half away from zero and
// the separator is ".".
QString FormatScaled(qint64 value, const QString& pattern);

// FormatScaled, or the default when the value is 0.
QString FormatScaledOrDefault(qint64 value, const QString& pattern, const QString& defaultText);

} // namespace common
