#pragma once

#include "dbase/dbf_header.h"

#include <QVariant>
#include <string>

namespace dbase {

class CodePage;
class MemoFile;

// A field value between the record bytes and SQL: the four storage classes
// SQL knows, with text held as UTF-8.
struct FieldValue
{
    enum Kind
    {
        Null,
        Integer,
        Real,
        Text
    };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    std::string text;

    static FieldValue fromVariant(const QVariant& value);
    QVariant toVariant() const;
};

// The type a column shows in SQL: INTEGER, REAL or TEXT.
const char* sqlType(const Field& field);

// Decodes one field of a record. Blank fields read as Null; dates as ISO
// text "yyyy-MM-dd"; logicals as 1/0. Fails only for a memo that cannot be
// read (a damaged pointer or memo file), saying which and why.
bool decodeField(const Field& field, const char* record, const CodePage& codePage, const MemoFile* memo,
                 FieldValue* out, QString* error = nullptr);

// Encodes a value into the field's bytes of the record. Numbers that do not
// fit the width, dates that are not dates and texts given for numbers are
// refused with a message. Texts longer than the field are cut, as dBase
// does, unless cutting is refused (a restructure must not lose text).
enum class TextFit
{
    Cut,
    Refuse
};
bool encodeField(const Field& field, const FieldValue& value, const CodePage& codePage, char* record,
                 QString* error, TextFit fit = TextFit::Cut);

// Fast number parsing of an N/F field; false when the field is blank or is
// not a number.
bool parseNumber(const char* bytes, int width, qint64* integer, double* real, bool* isInteger);

// The whole number nearest to a real; false when a 64-bit integer cannot
// hold it (a foreign table's "1e300" in an integer column).
bool roundToInteger(double real, qint64* integer);

} // namespace dbase
