/*
 * Converts between Fixed's count of ten-thousandths and scaled integers or decimal text. Each
 * method first clamps decimals to 0..Places, so powerOfTen(Places - decimals) is the factor that
 * widens or narrows the value. Parsing joins the whole and fractional digits once, and formatting
 * rounds first and then pads with zeros.
 */
#include "chapters/fixed_point.h"

namespace chapters {

namespace {

constexpr qint64 powerOfTen(int exponent)
{
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

// Whole digits a value may have: twelve is the widest stored field, and
// leaves room for sums and for hectares turned into hundredths of m2.
constexpr int MaxWholeDigits = 12;

} // namespace

Fixed Fixed::fromScaled(qint64 stored, int decimals)
{
    decimals = qBound(0, decimals, Places);
    // Widens to ten-thousandths: (3, 1) gives 3 * 10^3 = 3000 units, that is 0.3.
    return fromUnits(stored * powerOfTen(Places - decimals));
}

bool Fixed::parse(const QString& text, Fixed* value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+')) {
        negative = t.at(i) == u'-';
        ++i;
    }
    qint64 whole = 0;
    qint64 fraction = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') {
            return false;
        }
        const int digit = c.unicode() - u'0';
        anyDigit = true;
        if (!point) {
            if (wholeDigits > 0 || digit != 0) {
                ++wholeDigits;
            }
            // Checked before the multiply, so whole keeps at most twelve significant digits and
            // whole * Scale stays inside qint64; leading zeros are not counted.
            if (wholeDigits > MaxWholeDigits) {
                return false;
            }
            whole = whole * 10 + digit;
        } else if (fractionDigits < Places) {
            fraction = fraction * 10 + digit;
            ++fractionDigits;
        } else {
            ++fractionDigits; // cut
        }
    }
    if (!anyDigit) {
        return false;
    }
    // Pads the fraction to four places: "3.25" has whole 3 and fraction 25 over two digits, so
    // 30000 + 25 * 100 = 32500 units.
    const qint64 units = whole * Scale + fraction * powerOfTen(Places - qMin(fractionDigits, Places));
    *value = fromUnits(negative ? -units : units);
    return true;
}

Fixed Fixed::fromText(const QString& text)
{
    Fixed value;
    return parse(text, &value) ? value : Fixed();
}

qint64 Fixed::scaledTo(int decimals) const
{
    decimals = qBound(0, decimals, Places);
    return m_units / powerOfTen(Places - decimals);
}

qint64 Fixed::roundedTo(int decimals) const
{
    decimals = qBound(0, decimals, Places);
    const qint64 divisor = powerOfTen(Places - decimals);
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    // Rounds the magnitude so halves go away from zero: -1250 units at 2 places is 12 remainder
    // 50, and 50 * 2 >= 100 adds 1, giving -13.
    const qint64 rounded = magnitude / divisor + (magnitude % divisor * 2 >= divisor ? 1 : 0);
    return m_units < 0 ? -rounded : rounded;
}

Fixed Fixed::truncated(int decimals) const
{
    return fromScaled(scaledTo(decimals), decimals);
}

QString Fixed::toText(int decimals) const
{
    decimals = qBound(0, decimals, Places);
    const qint64 scaled = roundedTo(decimals);
    const qint64 magnitude = scaled < 0 ? -scaled : scaled;
    const qint64 unit = powerOfTen(decimals);
    // The sign is taken from the rounded value: -4 units at 2 places round to 0, so no "-" is
    // written.
    QString text = scaled < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / unit);
    if (decimals > 0) {
        text += u'.' + QStringLiteral("%1").arg(magnitude % unit, decimals, 10, QChar(u'0'));
    }
    return text;
}

QString Fixed::toShortText() const
{
    // Strips zeros from the four-place form, then a bare point: 12.5000 gives 12.5 and 0.0000
    // gives 0.
    QString text = toText(Places);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

} // namespace chapters
