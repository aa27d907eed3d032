#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// The Windows-1250 bytes of a value as it goes into an RTF document. The
// value is text: braces become parentheses and backslashes print as
// backslashes, so no value can break the document's groups. The paragraph
// and tab marks the program builds its texts with pass as RTF: "\par",
// "\tab" and "\line" followed by a blank, another backslash or the end of
// the value. Line breaks and tabs typed in the text become "\line" and
// "\tab"; other control characters are dropped. Ş and Ţ are written as \'aa
// and \'de, the other Romanian letters as single bytes, and a character
// Windows-1250 lacks as \uN? so it still prints.
QByteArray rtfValue(const QString& value);

// The upper case of Windows-1250 text, byte for byte.
QByteArray upperCase1250(const QByteArray& text);

} // namespace common
