#include "common/rtf_template.h"

namespace common {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool startsParagraph(const QByteArray& text, qsizetype backslash)
{
    static const QByteArray word = QByteArrayLiteral("\\pard");
    if (text.mid(backslash, word.size()) != word) {
        return false;
    }
    const qsizetype next = backslash + word.size();
    return next >= text.size() || !isLetter(text.at(next));
}

QList<QByteArray> splitLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '\n' && c != '\r') {
            continue;
        }
        lines.append(text.mid(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') {
            ++i;
        }
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

struct Split
{
    qsizetype bodyStart = -1;
    qsizetype closingBrace = -1; // -1: the document is never closed
};

Split findBody(const QByteArray& text)
{
    Split split;
    int depth = 0;
    qsizetype topGroupStart = -1;
    // Up to the first paragraph.
    for (qsizetype i = 0; i < text.size() && split.bodyStart < 0; ++i) {
        switch (text.at(i)) {
        case '{':
            if (++depth == 2) {
                topGroupStart = i;
            }
            break;
        case '}':
            --depth;
            break;
        case '\\':
            if (depth >= 1 && startsParagraph(text, i)) {
                split.bodyStart = depth == 1 ? i : topGroupStart;
            } else {
                ++i; // an escaped character or the first letter of a word
            }
            break;
        default:
            break;
        }
    }
    if (split.bodyStart < 0) {
        return split;
    }
    // Up to the brace that closes the document, counting from the body's
    // start at the document's top level.
    depth = 1;
    for (qsizetype i = split.bodyStart; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\\') {
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            split.closingBrace = i;
            break;
        }
    }
    return split;
}

} // namespace

bool splitRtfTemplate(const QByteArray& text, RtfTemplate* parts)
{
    const Split split = findBody(text);
    if (split.bodyStart < 0) {
        return false;
    }
    parts->headerLines = splitLines(text.left(split.bodyStart));
    // The text before "\pard" on its line stands as a line of its own.
    parts->headerLines.last() = parts->headerLines.last().trimmed();
    if (parts->headerLines.last().isEmpty()) {
        parts->headerLines.removeLast();
    }

    const qsizetype bodyEnd = split.closingBrace < 0 ? text.size() : split.closingBrace;
    QList<QByteArray> body = splitLines(text.mid(split.bodyStart, bodyEnd - split.bodyStart));
    if (split.closingBrace >= 0) {
        // The last line loses its blanks as well as the closing brace.
        body.last() = body.last().trimmed();
    }
    parts->bodyLines.clear();
    for (const QByteArray& line : body) {
        if (!line.isEmpty()) {
            parts->bodyLines.append(line);
        }
    }
    return true;
}

} // namespace common
