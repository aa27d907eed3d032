#include "sheets/xls_formats.h"

namespace sheets {

namespace {

bool isBuiltinDate(int index)
{
    return (index >= 14 && index <= 22) || (index >= 45 && index <= 47);
}

} // namespace

bool XlsFormats::isDateCode(const QString& code)
{
    for (qsizetype i = 0; i < code.size(); ++i) {
        switch (code[i].unicode()) {
        case '"': {
            const qsizetype close = code.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? code.size() : close;
            break;
        }
        case '[': {
            const qsizetype close = code.indexOf(QLatin1Char(']'), i + 1);
            i = close < 0 ? code.size() : close;
            break;
        }
        case '\\': // the next character is shown as it is
        case '_':  // a space as wide as the next character
        case '*':  // the next character fills the cell
            ++i;
            break;
        case 'd':
        case 'D':
        case 'm':
        case 'M':
        case 'y':
        case 'Y':
            return true;
        default:
            break;
        }
    }
    return false;
}

void XlsFormats::finish()
{
    // A FORMAT record may give a built-in number a code of its own; the code
    // then decides.
    m_xfIsDate.assign(m_xfFormats.size(), false);
    for (size_t i = 0; i < m_xfFormats.size(); ++i) {
        const int format = m_xfFormats[i];
        const auto code = m_codes.constFind(format);
        m_xfIsDate[i] = code != m_codes.constEnd() ? isDateCode(*code) : isBuiltinDate(format);
    }
}

} // namespace sheets
