/*
 * Turns integers into the program's printed forms: areas in hectares and ares, weights in
 * kilograms and grams, counts in Romanian words, and four-decimal fixed-point values written after
 * a 0/# pattern. FormatScaled rounds in integer arithmetic, with no floating point.
 */
#include "common/formatting.h"

#include <array>
#include <climits>

namespace common {

namespace {

// Words for 0 to 11. Twelve to ninety-nine are built from these by NumberToWords.
const std::array<const char*, 12> kUnits = {"zero", "unu",   "doi", "trei", "patru", "cinci",
                                            "sase", "sapte", "opt", "noua", "zece",  "unsprezece"};

// Called here only with exponents from 0 to 4, so the result fits easily.
quint64 powerOfTen(int exponent)
{
    quint64 result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

} // namespace

QString FormatArea(qint64 squareMetres, const QString& defaultText)
{
    if (squareMetres <= 0) {
        return defaultText;
    }
    // 12345 gives 1 hectare and a rest of 2345, printed as "23.45 ari".
    const qint64 hectares = squareMetres / 10000;
    const qint64 rest = squareMetres % 10000;
    QString result;
    if (hectares > 0) {
        result = QString::number(hectares) + QStringLiteral(" ha ");
    }
    return result + QString::number(rest / 100) + u'.' +
           QStringLiteral("%1").arg(rest % 100, 2, 10, QChar(u'0')) + QStringLiteral(" ari");
}

QString FormatWeight(qint64 grams, const QString& defaultText)
{
    if (grams <= 0) {
        return defaultText;
    }
    QString result;
    // 1000 gives "1 Kg " with a trailing blank and no grams part; 500 gives just "500 gr.".
    if (grams / 1000 > 0) {
        result = QString::number(grams / 1000) + QStringLiteral(" Kg ");
    }
    if (grams % 1000 > 0) {
        result += QString::number(grams % 1000) + QStringLiteral(" gr.");
    }
    return result;
}

QString NumberToWords(int n)
{
    if (n < 0) {
        // INT_MIN cannot be negated, so INT_MAX stands in for it; both print as "minuspeste o
        // suta".
        return QStringLiteral("minus") + NumberToWords(n == INT_MIN ? INT_MAX : -n);
    }
    const auto unit = [](int i) { return QString::fromLatin1(kUnits.at(i)); };
    if (n <= 11) {
        return unit(n);
    }
    if (n <= 19) {
        // 12 gives "doi" + "sprezece", that is "doisprezece".
        return unit(n % 10) + QStringLiteral("sprezece");
    }
    if (n <= 29) {
        // The twenties are spelled apart because "douazeci" is not "doi" + "zeci".
        return QStringLiteral("douazeci") + (n == 20 ? QString() : QStringLiteral("si") + unit(n % 10));
    }
    if (n <= 99) {
        // 31 gives "trei" + "zeci" + "si" + "unu".
        return unit(n / 10) + QStringLiteral("zeci") +
               (n % 10 > 0 ? QStringLiteral("si") + unit(n % 10) : QString());
    }
    return QStringLiteral("peste o suta");
}

QString BlankIfZero(const QString& text)
{
    bool ok = false;
    // " 0.00 " and "abc" give an empty string; any other text is returned untrimmed.
    const double value = text.trimmed().toDouble(&ok);
    return ok && value != 0 ? text : QString();
}

QString FormatScaled(qint64 value, const QString& pattern)
{
    // Counts the pattern's places. With "#0.##" there is 1 required integer digit, 0 required
    // decimals and 2 decimals in all.
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPattern = point < 0 ? pattern : pattern.left(point);
    const QString decimalPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const int minIntegerDigits = int(integerPattern.count(u'0'));
    const int requiredDecimals = int(decimalPattern.count(u'0'));
    const int decimals = requiredDecimals + int(decimalPattern.count(u'#'));

    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the minimum qint64 from overflowing.
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    // Bring the value to `decimals` places, rounding half away from zero.
    if (decimals < 4) {
        const quint64 divisor = powerOfTen(4 - decimals);
        // 10138 with 2 decimals: 10138 / 100 = 101 with remainder 38, and 76 < 100 does not round
        // up, so the value is 1.01. With -50 and "0.00": 50 * 2 >= 100 rounds up, giving -0.01.
        magnitude = magnitude / divisor + (magnitude % divisor * 2 >= divisor ? 1 : 0);
    }
    const int exactDecimals = qMin(decimals, 4);
    const quint64 unit = powerOfTen(exactDecimals);
    const quint64 whole = magnitude / unit;

    QString fraction = exactDecimals > 0
                           ? QStringLiteral("%1").arg(magnitude % unit, exactDecimals, 10, QChar(u'0'))
                           : QString();
    // Places past the fourth can only be zeros, so they are padded on. Trailing zeros beyond the
    // '0' places are then dropped.
    fraction += QString(decimals - exactDecimals, u'0');
    while (fraction.size() > requiredDecimals && fraction.endsWith(u'0')) {
        fraction.chop(1);
    }

    QString result;
    // A value that rounds to zero prints no minus sign.
    if (negative && magnitude != 0) {
        result += u'-';
    }
    // With no '0' before the point and a zero whole part, no integer digit is printed: 5000 with
    // ".##" gives ".5".
    if (whole != 0 || minIntegerDigits > 0) {
        result += QStringLiteral("%1").arg(whole, minIntegerDigits, 10, QChar(u'0'));
    }
    if (!fraction.isEmpty()) {
        result += u'.' + fraction;
    }
    return result;
}

QString FormatScaledOrDefault(qint64 value, const QString& pattern, const QString& defaultText)
{
    return value != 0 ? FormatScaled(value, pattern) : defaultText;
}

} // namespace common
