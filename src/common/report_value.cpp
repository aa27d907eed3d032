/*
 * Sorts a query value into the cell kind a report writes. Strings shaped like "yyyy-MM-dd" become
 * date serials, other strings become text, byte arrays become blank, and anything that converts to
 * a non-zero number becomes a number.
 */
#include "common/report_value.h"

#include <QDate>

namespace common {

namespace {

bool looksLikeIsoDate(const QString& text)
{
    // Checks only the shape: four digits, dash, two digits, dash, two digits. Whether the date is
    // real is left to QDate.
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') {
        return false;
    }
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        if (!text[i].isDigit()) {
            return false;
        }
    }
    return true;
}

} // namespace

ReportValue reportValue(const QVariant& value)
{
    ReportValue out;
    if (value.isNull()) {
        return out;
    }
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        if (looksLikeIsoDate(text)) {
            const QDate date = QDate::fromString(text, Qt::ISODate);
            // An impossible date gives serial 0 and stays blank.
            const qint64 serial = date.isValid() ? QDate(1899, 12, 30).daysTo(date) : 0;
            // serial 1 is 1.1.1900: anything before cannot show as a date
            if (serial >= 1) {
                out.kind = ReportValue::Date;
                out.number = double(serial);
            }
            // A date-shaped string never becomes text, even when the date is invalid or too early.
            return out;
        }
        if (!text.isEmpty()) {
            out.kind = ReportValue::Text;
            out.text = text;
        }
        return out;
    }
    case QMetaType::QByteArray:
        return out; // binary data has no place in a list
    default:
        break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Zero and values that do not convert to a number are left blank.
    if (ok && number != 0) {
        out.kind = ReportValue::Number;
        out.number = number;
    }
    return out;
}

} // namespace common
