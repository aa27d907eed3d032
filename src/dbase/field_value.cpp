/*
 * Converts between the bytes of a dBase record and FieldValue, the Null, Integer, Real or Text
 * value that QVariant and SQL callers see. decodeField reads one column from a record buffer at
 * the column's offset, using the code page for text and the memo file for block references.
 * encodeField writes a value back into the column's fixed width, or fails with a message and may
 * leave the bytes unchanged. parseNumber and roundToInteger are the shared numeric core: decoding
 * uses them on record bytes, and encoding uses them on text values bound for number columns.
 */
#include "dbase/field_value.h"

#include "dbase/codepage.h"
#include "dbase/memo_file.h"

#include <QDate>
#include <QtEndian>
#include <charconv>
#include <cmath>
#include <cstring>

namespace dbase {

namespace {

// Spaces and NUL bytes both count as empty padding; a width of 0 is blank.
bool isBlank(const char* bytes, int width)
{
    for (int i = 0; i < width; ++i) {
        if (bytes[i] != ' ' && bytes[i] != '\0') {
            return false;
        }
    }
    return true;
}

bool integerColumn(const Field& f)
{
    return (f.type == 'N' && f.decimals == 0 && f.width <= 18) || f.type == 'I' || f.type == 'L' ||
           f.type == '+';
}

QString describe(const Field& f)
{
    return QStringLiteral("%1 (%2 %3.%4)")
        .arg(f.name, QChar::fromLatin1(f.type))
        .arg(f.width)
        .arg(f.decimals);
}

// Parses "yyyy-MM-dd", "dd.MM.yyyy" or "yyyyMMdd".
bool parseDate(const std::string& text, char out[8])
{
    int y = 0, m = 0, d = 0;
    const char* s = text.c_str();
    auto digits = [](const char* p, int n, int* v) {
        *v = 0;
        for (int i = 0; i < n; ++i) {
            if (p[i] < '0' || p[i] > '9') {
                return false;
            }
            *v = *v * 10 + (p[i] - '0');
        }
        return true;
    };
    bool ok = false;
    // The ISO form comes first and needs at least 10 characters. dd.MM.yyyy must be exactly 10,
    // and the compact form exactly 8.
    if (text.size() >= 10 && s[4] == '-' && s[7] == '-') {
        ok = digits(s, 4, &y) && digits(s + 5, 2, &m) && digits(s + 8, 2, &d);
        // A time part after the date is allowed and dropped.
        ok = ok && (text.size() == 10 || s[10] == ' ' || s[10] == 'T');
    } else if (text.size() == 10 && s[2] == '.' && s[5] == '.') {
        ok = digits(s, 2, &d) && digits(s + 3, 2, &m) && digits(s + 6, 4, &y);
    } else if (text.size() == 8) {
        ok = digits(s, 4, &y) && digits(s + 4, 2, &m) && digits(s + 6, 2, &d);
    }
    // QDate rejects impossible days and months, so digits in the right places are not enough.
    if (!ok || !QDate(y, m, d).isValid()) {
        return false;
    }
    // The result is the 8-digit yyyyMMdd form that D columns store; callers pass a 9-byte buffer
    // for the terminator.
    std::snprintf(out, 9, "%04d%02d%02d", y, m, d);
    return true;
}

} // namespace

// Null and invalid variants give a Null value. Bool becomes Integer 0 or 1.
FieldValue FieldValue::fromVariant(const QVariant& value)
{
    FieldValue v;
    if (!value.isValid() || value.isNull()) {
        return v;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        v.kind = Integer;
        v.integer = value.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        v.kind = Integer;
        v.integer = value.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        v.kind = Real;
        v.real = value.toDouble();
        break;
    // Dates become ISO text, which parseDate and D columns accept.
    case QMetaType::QDate:
        v.kind = Text;
        v.text = value.toDate().toString(Qt::ISODate).toStdString();
        break;
    // Only the date of a QDateTime is kept; its time is dropped.
    case QMetaType::QDateTime:
        v.kind = Text;
        v.text = value.toDateTime().date().toString(Qt::ISODate).toStdString();
        break;
    default:
        v.kind = Text;
        v.text = value.toString().toStdString();
        break;
    }
    return v;
}

// Integers come back as qlonglong, and Null as an invalid QVariant.
QVariant FieldValue::toVariant() const
{
    switch (kind) {
    case Integer:
        return QVariant(qlonglong(integer));
    case Real:
        return QVariant(real);
    case Text:
        return QVariant(QString::fromStdString(text));
    case Null:
        break;
    }
    return {};
}

// Any column integerColumn accepts is INTEGER. Other N columns (with decimals or wider than 18)
// and F, B and Y are REAL. Every other type, dates included, is TEXT.
const char* sqlType(const Field& field)
{
    if (integerColumn(field)) {
        return "INTEGER";
    }
    switch (field.type) {
    case 'N':
    case 'F':
    case 'B':
    case 'Y':
        return "REAL";
    default:
        return "TEXT";
    }
}

// Returns false for blank, unparsable, nan or inf input. On success isInteger tells whether the
// value was a plain integer. For example, "  -42 " gives integer -42 and isInteger true, while
// "12.5" gives real 12.5, integer 12 (truncated) and isInteger false.
bool parseNumber(const char* bytes, int width, qint64* integer, double* real, bool* isInteger)
{
    int i = 0;
    while (i < width && (bytes[i] == ' ' || bytes[i] == '\0')) {
        ++i;
    }
    int end = width;
    while (end > i && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) {
        --end;
    }
    if (i == end) {
        return false;
    }
    const char* p = bytes + i;
    const int n = end - i;
    bool negative = false;
    int k = 0;
    if (p[0] == '-' || p[0] == '+') {
        negative = p[0] == '-';
        k = 1;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    // At most 18 digits are accumulated, since 18 nines still fit a qint64 and cannot overflow.
    // Longer numbers fall through to from_chars.
    while (k < n && p[k] >= '0' && p[k] <= '9' && wholeDigits < 18) {
        whole = whole * 10 + (p[k] - '0');
        ++k;
        ++wholeDigits;
    }
    // Fast path: only an optional sign and digits, with nothing left over.
    if (k == n && wholeDigits > 0) {
        *integer = negative ? -whole : whole;
        *real = double(*integer);
        *isInteger = true;
        return true;
    }
    // Decimals, exponents and very long numbers take the slow road.
    double value = 0;
    // A leading '+' is skipped here because from_chars does not take one; a '-' is left for it to
    // parse.
    const auto result = std::from_chars(p + (p[0] == '+' ? 1 : 0), p + n, value);
    // "nan" and "inf" are no dBase numbers.
    if (result.ec != std::errc() || result.ptr != p + n || !std::isfinite(value)) {
        return false;
    }
    *real = value;
    *integer = 0;
    // If the truncated value is beyond the qint64 range, integer stays 0.
    roundToInteger(std::trunc(value), integer);
    *isInteger = false;
    return true;
}

// Rounds half away from zero and fails when the result does not fit a qint64.
bool roundToInteger(double real, qint64* integer)
{
    // 2^63: the first double past the largest 64-bit integer.
    constexpr double Limit = 9223372036854775808.0;
    const double rounded = std::round(real);
    // Written as a negated range test so that NaN, which fails every comparison, is rejected too.
    if (!(rounded < Limit && rounded >= -Limit)) {
        return false;
    }
    *integer = qint64(rounded);
    return true;
}

// Blank or unreadable values decode as Null with a true result. Only memo columns return false:
// for a bad block number, a missing memo file or a failed memo read.
bool decodeField(const Field& field, const char* record, const CodePage& codePage, const MemoFile* memo,
                 FieldValue* out, QString* error)
{
    const char* bytes = record + field.offset;
    const int width = field.width;
    out->kind = FieldValue::Null;
    switch (field.type) {
    case 'N':
    case 'F': {
        qint64 i = 0;
        double r = 0;
        bool isInt = false;
        // Blank or non-numeric bytes in a number column read as Null, not as 0.
        if (!parseNumber(bytes, width, &i, &r, &isInt)) {
            return true;
        }
        // A value no integer holds stays the real it is written as.
        if (integerColumn(field) && (isInt || roundToInteger(r, &i))) {
            out->kind = FieldValue::Integer;
            out->integer = i;
        } else {
            out->kind = FieldValue::Real;
            out->real = r;
        }
        return true;
    }
    case 'D': {
        // Blank and all-zero dates are Null. Other bytes are split as yyyyMMdd into yyyy-MM-dd
        // without being checked.
        if (isBlank(bytes, width) || std::memcmp(bytes, "00000000", 8) == 0) {
            return true;
        }
        out->kind = FieldValue::Text;
        out->text.assign(bytes, 4);
        out->text.push_back('-');
        out->text.append(bytes + 4, 2);
        out->text.push_back('-');
        out->text.append(bytes + 6, 2);
        return true;
    }
    case 'L':
        // Any byte other than T, Y, F or N, such as '?' or a space, leaves the logical value Null.
        switch (bytes[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            out->kind = FieldValue::Integer;
            out->integer = 1;
            break;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            out->kind = FieldValue::Integer;
            out->integer = 0;
            break;
        default:
            break;
        }
        return true;
    case 'I':
    case '+':
        if (width >= 4) {
            out->kind = FieldValue::Integer;
            out->integer = qFromLittleEndian<qint32>(bytes);
        }
        return true;
    case 'B':
        if (width == 8) {
            out->kind = FieldValue::Real;
            out->real = qFromLittleEndian<double>(bytes);
        }
        return true;
    case 'M':
    case 'G':
    case 'P': {
        auto fail = [&](const QString& what) {
            if (error) {
                *error = QStringLiteral("campul %1: %2").arg(field.name, what);
            }
            return false;
        };
        quint32 block = 0;
        // A 4-byte memo column holds the block number in binary. Wider ones hold it as decimal
        // digits that must be a whole number from 0 to 0xFFFFFFFF.
        if (width == 4) {
            block = qFromLittleEndian<quint32>(bytes);
        } else if (!isBlank(bytes, width)) {
            qint64 i = 0;
            double r = 0;
            bool isInt = false;
            if (!parseNumber(bytes, width, &i, &r, &isInt) || !isInt || i < 0 || i > 0xFFFFFFFFLL) {
                return fail(QStringLiteral("\"%1\" nu este un numar de bloc memo")
                                .arg(QString::fromLatin1(bytes, width).trimmed()));
            }
            block = quint32(i);
        }
        // Block 0 means the record has no memo text, so no memo file is needed.
        if (block == 0) {
            return true;
        }
        if (!memo) {
            return fail(QStringLiteral("tabelul nu are fisier memo"));
        }
        QByteArray data;
        QString why;
        if (!memo->read(block, &data, &why)) {
            return fail(why);
        }
        if (data.isEmpty()) {
            return true;
        }
        out->kind = FieldValue::Text;
        out->text.clear();
        codePage.appendUtf8(out->text, data.constData(), int(data.size()));
        return true;
    }
    // Text columns and unknown types: trailing padding is trimmed, leading spaces are kept, and an
    // all-blank value is Null.
    default: {
        int end = width;
        while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) {
            --end;
        }
        if (end == 0) {
            return true;
        }
        out->kind = FieldValue::Text;
        out->text.clear();
        codePage.appendUtf8(out->text, bytes, end);
        return true;
    }
    }
}

// On success the column's whole width is written. Most failures return before any byte is touched.
bool encodeField(const Field& field, const FieldValue& value, const CodePage& codePage, char* record,
                 QString* error, TextFit fit)
{
    char* bytes = record + field.offset;
    const int width = field.width;
    auto fail = [&](const QString& message) {
        if (error) {
            *error = message;
        }
        return false;
    };
    if (value.kind == FieldValue::Null) {
        std::memset(bytes, field.type == 'I' ? 0 : ' ', size_t(width));
        return true;
    }
    switch (field.type) {
    case 'C': {
        QByteArray encoded;
        switch (value.kind) {
        case FieldValue::Text:
            encoded = codePage.fromUtf8(value.text.data(), int(value.text.size()));
            break;
        case FieldValue::Integer:
            encoded = QByteArray::number(value.integer);
            break;
        default:
            encoded = QByteArray::number(value.real, 'g', 15);
            break;
        }
        // Trailing spaces are dropped before the fit check, so padding alone never makes text too
        // long.
        while (encoded.endsWith(' ')) {
            encoded.chop(1);
        }
        // Unless the fit mode refuses, text longer than the column is cut to the width.
        if (fit == TextFit::Refuse && encoded.size() > width) {
            return fail(QStringLiteral("textul \"%1\" nu incape in campul %2")
                            .arg(QString::fromStdString(value.text), describe(field)));
        }
        // Text is left-aligned and padded with spaces.
        const int n = std::min(width, int(encoded.size()));
        std::memcpy(bytes, encoded.constData(), size_t(n));
        std::memset(bytes + n, ' ', size_t(width - n));
        return true;
    }
    case 'N':
    case 'F': {
        double real = 0;
        qint64 integer = 0;
        bool isInt = false;
        switch (value.kind) {
        case FieldValue::Integer:
            integer = value.integer;
            real = double(integer);
            isInt = true;
            break;
        case FieldValue::Real:
            real = value.real;
            break;
        default: {
            // Blank text blanks a number column, the same as Null.
            if (value.text.find_first_not_of(' ') == std::string::npos) {
                std::memset(bytes, ' ', size_t(width));
                return true;
            }
            if (!parseNumber(value.text.data(), int(value.text.size()), &integer, &real, &isInt)) {
                return fail(QStringLiteral("valoarea \"%1\" nu este un numar, campul %2")
                                .arg(QString::fromStdString(value.text), describe(field)));
            }
            break;
        }
        }
        if (!isInt && !std::isfinite(real)) {
            return fail(QStringLiteral("valoare numerica nevalida pentru campul %1").arg(describe(field)));
        }
        char text[64];
        int n = 0;
        if (field.decimals == 0) {
            // With no decimals, reals are rounded to the nearest integer. The 9.2e18 test keeps
            // llround inside the qint64 range.
            const qint64 whole = isInt ? integer : qint64(std::llround(real));
            if (!isInt && std::fabs(real) > 9.2e18) {
                return fail(
                    QStringLiteral("valoarea %1 nu incape in campul %2").arg(real).arg(describe(field)));
            }
            n = int(std::to_chars(text, text + sizeof text, static_cast<long long>(whole)).ptr - text);
        } else {
            // The digits printf's "%.*f" gives, without its parsing of a format.
            const auto [end, failed] = std::to_chars(text, text + sizeof text, isInt ? double(integer) : real,
                                                     std::chars_format::fixed, field.decimals);
            // If to_chars fails, n is set past the buffer size. The value then fails the width
            // test and is shown with 17 significant digits instead of from the buffer.
            n = failed == std::errc() ? int(end - text) : int(sizeof text) + 1;
        }
        if (n > width) {
            const QString shown =
                n <= int(sizeof text) ? QString::fromLatin1(text, n) : QString::number(real, 'g', 17);
            return fail(QStringLiteral("valoarea %1 nu incape in campul %2").arg(shown, describe(field)));
        }
        // Numbers are right-aligned. For example, 1234.567 in a column of width 8 with 2 decimals
        // becomes "1234.57" padded to " 1234.57".
        std::memset(bytes, ' ', size_t(width - n));
        std::memcpy(bytes + width - n, text, size_t(n));
        return true;
    }
    case 'D': {
        if (value.kind != FieldValue::Text) {
            return fail(QStringLiteral("campul %1 asteapta o data").arg(describe(field)));
        }
        if (value.text.find_first_not_of(' ') == std::string::npos) {
            std::memset(bytes, ' ', 8);
            return true;
        }
        char date[9];
        if (!parseDate(value.text, date)) {
            return fail(QStringLiteral("\"%1\" nu este o data valida, campul %2")
                            .arg(QString::fromStdString(value.text), describe(field)));
        }
        std::memcpy(bytes, date, 8);
        return true;
    }
    case 'L': {
        bool truth = false;
        if (value.kind == FieldValue::Text) {
            // Only the first character of text counts. T, Y, D and 1 are true, any other non-space
            // character is false, and empty or space text blanks the column.
            const char c = value.text.empty() ? ' ' : char(std::toupper(value.text[0]));
            if (c == ' ') {
                bytes[0] = ' ';
                return true;
            }
            truth = c == 'T' || c == 'Y' || c == 'D' || c == '1';
        } else {
            truth = value.kind == FieldValue::Integer ? value.integer != 0 : value.real != 0;
        }
        bytes[0] = truth ? 'T' : 'F';
        return true;
    }
    case 'I': {
        // Text is parsed below instead. A decimal string such as "12.7" keeps its truncated
        // integer 12.
        qint64 v = value.kind == FieldValue::Integer ? value.integer : qint64(std::llround(value.real));
        if (value.kind == FieldValue::Text) {
            double r = 0;
            bool isInt = false;
            if (!parseNumber(value.text.data(), int(value.text.size()), &v, &r, &isInt)) {
                return fail(QStringLiteral("campul %1 asteapta un numar").arg(describe(field)));
            }
        }
        // Values outside 32 bits fail instead of wrapping.
        if (v < INT32_MIN || v > INT32_MAX) {
            return fail(QStringLiteral("valoarea %1 nu incape in campul %2").arg(v).arg(describe(field)));
        }
        qToLittleEndian<qint32>(qint32(v), bytes);
        return true;
    }
    default:
        // Memo, B and other types not handled above cannot be written by this function.
        return fail(QStringLiteral("campul %1 nu poate fi scris").arg(describe(field)));
    }
}

} // namespace dbase
