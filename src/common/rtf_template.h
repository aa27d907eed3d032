#pragma once

#include <QByteArray>
#include <QList>

namespace common {

// An RTF template as it is filled: the header (font, colour and style tables,
// page setup) is written once, the body once per copy. The body leaves out the
// brace that closes the document, so copies can follow it.
struct RtfTemplate
{
    QList<QByteArray> headerLines;
    QList<QByteArray> bodyLines;
};

// Splits the template's text into lines of header and body. The body starts
// at the first "\pard"; when that paragraph sits inside a group (a page
// header, a text box), it starts at the top-level group holding it, so the
// group stays whole and the keys in it are filled. Escaped braces and
// backslashes are text, not structure. Text after the document's closing
// brace is dropped. False when the text holds no paragraph at all.
bool splitRtfTemplate(const QByteArray& text, RtfTemplate* parts);

} // namespace common
