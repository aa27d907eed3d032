#pragma once

#include <QString>
#include <QtGlobal>

namespace chapters {

// A decimal value with four places after the point, held as a whole number
// of ten-thousandths. Every number of a chapter grid is read into it, so sums,
// scalings and truncations are exact: 0.1 + 0.2 ari is 0.30 ari, never
// 0.30000000000000004. The stored scales (whole m2, m2 x 100, ha x 100,
// grams) all fit within four places of the unit the grid shows.
class Fixed
{
public:
    static constexpr int Places = 4;
    static constexpr qint64 Scale = 10000;

    constexpr Fixed() = default;

    // The value `stored` / 10^decimals: (1250, 2) is 12.5; decimals 0..4.
    static Fixed fromScaled(qint64 stored, int decimals);
    static Fixed fromWhole(qint64 whole) { return fromScaled(whole, 0); }
    // Reads "12.5", "-3", ".5", "7." with "." as the separator; digits past
    // the fourth decimal are cut. False for anything else (blanks around are
    // allowed), and for values too large to hold.
    static bool parse(const QString& text, Fixed* value);
    // The value of a cell's text: 0 when it is not a number.
    static Fixed fromText(const QString& text);

    qint64 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }
    // The whole part, cut toward zero.
    qint64 wholePart() const { return m_units / Scale; }
    // The value x 10^decimals, cut toward zero (the stored form of a cell).
    qint64 scaledTo(int decimals) const;
    // The value x 10^decimals, rounded half away from zero.
    qint64 roundedTo(int decimals) const;
    // Cut to `decimals` places toward zero.
    Fixed truncated(int decimals) const;

    // With exactly `decimals` places, rounded half away from zero, as
    // FormatFloat("0.00") writes it; "-" only before a value that is not 0.
    QString toText(int decimals) const;
    // The shortest decimal form: 12.5, not 12.50; 3, not 3.0.
    QString toShortText() const;

    friend Fixed operator+(Fixed a, Fixed b) { return fromUnits(a.m_units + b.m_units); }
    friend Fixed operator-(Fixed a, Fixed b) { return fromUnits(a.m_units - b.m_units); }
    Fixed& operator+=(Fixed other)
    {
        m_units += other.m_units;
        return *this;
    }
    friend auto operator<=>(Fixed a, Fixed b) = default;
    friend bool operator==(Fixed a, Fixed b) = default;

private:
    static constexpr Fixed fromUnits(qint64 units)
    {
        Fixed f;
        f.m_units = units;
        return f;
    }

    qint64 m_units = 0;
};

} // namespace chapters
