#include "common/rtf_value.h"

#include "dbase/codepage.h"

#include <array>

namespace common {

namespace {

// The control words callers put into values on purpose.
bool markupWordAt(const QString& value, qsizetype backslash, QStringView* word)
{
    static const QString words[] = {QStringLiteral("par"), QStringLiteral("tab"), QStringLiteral("line")};
    for (const QString& candidate : words) {
        if (QStringView(value).sliced(backslash + 1).startsWith(candidate)) {
            const qsizetype next = backslash + 1 + candidate.size();
            if (next == value.size() || value.at(next) == u' ' || value.at(next) == u'\\') {
                *word = candidate;
                return true;
            }
        }
    }
    return false;
}

void appendCharacter(QByteArray& out, QChar c)
{
    const QByteArray bytes = dbase::CodePage::windows1250().fromUnicode(QString(c));
    if (bytes == "?") {
        // RTF reads \u as a signed 16-bit number, followed by one fallback
        // character for readers that do not know it.
        out += "\\u" + QByteArray::number(qint16(c.unicode())) + '?';
        return;
    }
    switch (static_cast<unsigned char>(bytes.at(0))) {
    case 0xAA:
        out += "\\'aa";
        break;
    case 0xDE:
        out += "\\'de";
        break;
    default:
        out += bytes;
        break;
    }
}

} // namespace

QByteArray rtfValue(const QString& value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        QStringView word;
        if (c == u'\\' && markupWordAt(value, i, &word)) {
            out += '\\' + word.toLatin1();
            i += word.size();
            // A blank ends the word; at the end of the value one is added, so
            // the text that follows in the template cannot lengthen the word.
            if (i + 1 == value.size() || value.at(i + 1) == u' ') {
                out += ' ';
                if (i + 1 < value.size()) {
                    ++i;
                }
            }
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'{') {
            out += '(';
        } else if (c == u'}') {
            out += ')';
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n') {
                ++i;
            }
            out += "\\line ";
        } else if (c.unicode() < 0x20) {
            continue;
        } else if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else {
            appendCharacter(out, c);
        }
    }
    return out;
}

QByteArray upperCase1250(const QByteArray& text)
{
    static const std::array<char, 256> upper = [] {
        const dbase::CodePage& page = dbase::CodePage::windows1250();
        std::array<char, 256> table{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            table[b] = byte;
            const QString up = page.toUnicode(&byte, 1).toUpper();
            const QByteArray back = page.fromUnicode(up);
            // Only letters whose capital is one character of the code page.
            if (up.size() == 1 && back.size() == 1 && page.toUnicode(back.constData(), 1) == up) {
                table[b] = back.at(0);
            }
        }
        return table;
    }();
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out[i] = upper[static_cast<unsigned char>(text.at(i))];
    }
    return out;
}

} // namespace common
