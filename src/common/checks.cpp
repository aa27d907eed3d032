/*
 * Validates phone numbers, email addresses and fiscal codes as typed. Each test works on the text
 * alone, with no shared state.
 */
#include "common/checks.h"

#include <array>

namespace common {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Letters must be ASCII, so letters with diacritics are refused.
bool isAddressCharacter(QChar c)
{
    return isAsciiDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' ||
           c == u'.' || c == u'_';
}

bool isAddressText(QStringView text)
{
    for (const QChar c : text) {
        if (!isAddressCharacter(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsValidPhone(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (isAsciiDigit(c)) {
            digits.append(c);
        }
    }
    static const std::array<QLatin1StringView, 4> prefixes = {
        QLatin1StringView("07"), QLatin1StringView("03"), QLatin1StringView("02"), QLatin1StringView("01")};
    // Counted on digits only. Example: "+40 722 123 456" keeps 11 digits and fails.
    if (digits.size() != 10) {
        return false;
    }
    for (const auto& prefix : prefixes) {
        if (digits.startsWith(prefix)) {
            return true;
        }
    }
    return false;
}

bool IsValidEmail(const QString& text)
{
    const qsizetype at = text.indexOf(u'@');
    // Covers both a missing '@' (-1) and fewer than three characters before it.
    if (at < 3) {
        return false;
    }
    const QStringView local = QStringView(text).left(at);
    const QStringView domain = QStringView(text).mid(at + 1);
    // A second '@' lands in the domain and fails the character test.
    if (domain.size() < 5 || !isAddressText(local) || !isAddressText(domain)) {
        return false;
    }
    const qsizetype dot = domain.indexOf(u'.');
    if (dot < 0) {
        return false;
    }
    const qsizetype after = domain.size() - dot - 1;
    return after == 2 || after == 3;
}

bool IsValidFiscalCode(const QString& text)
{
    QString code = text;
    code.remove(u' ');
    // Removes "RO" and then a single 'R'; a one-character code is left alone.
    if (code.size() > 1) {
        if (code.startsWith(QLatin1StringView("RO"))) {
            code.remove(0, 2);
        }
        if (code.startsWith(u'R')) {
            code.remove(0, 1);
        }
    }
    code = code.trimmed();
    if (code.size() < 3 || code.size() > 10) {
        return false;
    }
    for (const QChar c : code) {
        if (!isAsciiDigit(c)) {
            return false;
        }
    }
    // Padded with leading zeros to ten digits, so the nine weights line up with the first nine
    // digits and the tenth is the control digit.
    code = code.rightJustified(10, u'0');
    static const std::array<int, 9> weights = {7, 5, 3, 2, 1, 7, 5, 3, 2};
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        sum += code.at(i).digitValue() * weights.at(i);
    }
    // Example: "18547290" pads to "0018547290" and its sum is 111. 1110 % 11 = 10, and 10 % 10 =
    // 0, which equals the last digit, so the code is valid.
    return (sum * 10 % 11) % 10 == code.at(9).digitValue();
}

} // namespace common
