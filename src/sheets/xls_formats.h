#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace sheets {

// Tells which cells hold dates: a cell names its XF record, the XF its number
// format, and the format is a date when it is one of the built-in date and
// time formats or its code shows days, months or years.
class XlsFormats
{
public:
    void addFormat(int index, const QString& code) { m_codes.insert(index, code); }
    void addXf(int formatIndex) { m_xfFormats.push_back(formatIndex); }
    // Call once every FORMAT and XF record is in.
    void finish();

    bool isDateXf(int xf) const
    {
        return xf >= 0 && size_t(xf) < m_xfIsDate.size() && m_xfIsDate[size_t(xf)];
    }

    // Whether a format code shows a date or time, ignoring quoted text,
    // escaped characters and [..] parts such as colours and locales.
    static bool isDateCode(const QString& code);

private:
    QHash<int, QString> m_codes;
    std::vector<int> m_xfFormats;
    std::vector<bool> m_xfIsDate;
};

} // namespace sheets
