/*
 * Converts between the single-byte text of a table's file and the program's UTF-8 or QString by
 * table lookup. Each code page is built once per codec name, and the constructor decodes all 256
 * byte values up front. Reading then appends the stored strings a byte at a time. Writing inverts
 * the decoded table lazily, on the first call to fromUnicode for that page. Pages live in a static
 * map and are never freed, so the references handed out stay valid for the whole run.
 */
#include "dbase/codepage.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <map>
#include <memory>

namespace dbase {

namespace {

// Several driver bytes share one codec name, and so they share one cached CodePage.
QByteArray codecForDriver(quint8 driver)
{
    switch (driver) {
    case 0x01:
        return "IBM437";
    case 0x02:
        return "IBM850";
    case 0x03:
    case 0x57:
    case 0x58:
    case 0x59:
        return "windows-1252";
    case 0x26:
    case 0x65:
        return "IBM866";
    case 0x64:
        return "IBM852";
    case 0x66:
        return "IBM865";
    case 0x67:
        return "IBM861";
    case 0x6A:
        return "IBM737";
    case 0x6B:
        return "IBM857";
    case 0x7D:
        return "windows-1255";
    case 0x7E:
        return "windows-1256";
    case 0xC8:
        return "windows-1250";
    case 0xC9:
        return "windows-1251";
    case 0xCA:
        return "windows-1254";
    case 0xCB:
        return "windows-1253";
    case 0xCC:
        return "windows-1257";
    // Zero and every byte not listed fall here, so an unknown driver still gets a full page.
    default:
        return "windows-1250";
    }
}

// The comma-below letters that Windows-1250 lacks, stored as their cedilla
// forms; every Romanian text survives the round trip this way.
QChar commaBelowToCedilla(QChar c)
{
    switch (c.unicode()) {
    case 0x0218:
        return QChar(0x015E);
    case 0x0219:
        return QChar(0x015F);
    case 0x021A:
        return QChar(0x0162);
    case 0x021B:
        return QChar(0x0163);
    default:
        return c;
    }
}

} // namespace

CodePage::CodePage(const QByteArray& name) : m_name(name)
{
    QStringDecoder decoder(name.constData());
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QString text;
        // Bytes below 0x80 map to themselves, which makes the ASCII fast paths in appendUtf8 and
        // fromUtf8 hold. When Qt lacks the codec, every high byte becomes U+FFFD.
        if (b < 0x80 || !decoder.isValid()) {
            text = b < 0x80 ? QString(QChar(b)) : QString(QChar(0xFFFD));
        } else {
            // Each byte is decoded on its own: state left by the previous byte must not change
            // this one.
            decoder.resetState();
            text = decoder.decode(QByteArrayView(&byte, 1));
            // A byte the codec cannot decode alone is stored as U+FFFD. fromUnicode then never
            // maps anything back to that byte.
            if (text.isEmpty()) {
                text = QString(QChar(0xFFFD));
            }
        }
        m_unicode[b] = text;
        m_utf8[b] = text.toUtf8().toStdString();
        m_ascii[b] = b < 0x80;
    }
}

const CodePage& CodePage::forLanguageDriver(quint8 driver)
{
    static QMutex mutex;
    static std::map<QByteArray, std::unique_ptr<CodePage>> pages;
    const QByteArray name = codecForDriver(driver);
    QMutexLocker locker(&mutex);
    // The map is keyed by codec name, not by driver byte. For example, drivers 0x03 and 0x57 both
    // get the single windows-1252 page.
    auto& page = pages[name];
    if (!page) {
        page.reset(new CodePage(name));
    }
    return *page;
}

const CodePage& CodePage::windows1250()
{
    // The static reference is bound on the first call. Later calls skip the mutex and the map.
    static const CodePage& page = forLanguageDriver(0xC8);
    return page;
}

void CodePage::appendUtf8(std::string& out, const char* bytes, int length) const
{
    // Names and addresses are mostly plain letters: runs of them are copied
    // whole, the others looked up one by one.
    int i = 0;
    while (i < length) {
        int end = i;
        // For example, for "Ana" followed by one high byte, the loop copies "Ana" in one append,
        // then appends that byte's stored UTF-8.
        while (end < length && m_ascii[static_cast<unsigned char>(bytes[end])]) {
            ++end;
        }
        out.append(bytes + i, size_t(end - i));
        if (end == length) {
            break;
        }
        out.append(m_utf8[static_cast<unsigned char>(bytes[end])]);
        i = end + 1;
    }
}

QString CodePage::toUnicode(const char* bytes, int length) const
{
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        out.append(m_unicode[static_cast<unsigned char>(bytes[i])]);
    }
    return out;
}

QByteArray CodePage::fromUnicode(const QString& text) const
{
    // Built on first use: most tables are only read.
    static QMutex mutex;
    // One reverse table per page, keyed by the page's address. The addresses are stable because
    // pages are never freed.
    static QHash<const CodePage*, QHash<char32_t, char>> reverseTables;
    QHash<char32_t, char> reverse;
    {
        QMutexLocker locker(&mutex);
        auto it = reverseTables.find(this);
        if (it == reverseTables.end()) {
            QHash<char32_t, char> table;
            // The loop runs from 255 down, so when two bytes decode to the same character, the
            // lower byte is inserted last and wins.
            for (int b = 255; b >= 0; --b) {
                const QString& u = m_unicode[b];
                if (u.size() == 1 && u.at(0) != QChar(0xFFFD)) {
                    table.insert(u.at(0).unicode(), char(b));
                }
            }
            it = reverseTables.insert(this, table);
        }
        reverse = it.value();
    }
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        // Comma-below letters are looked up as their cedilla forms. A character the page lacks
        // becomes '?'.
        auto it = reverse.constFind(commaBelowToCedilla(c).unicode());
        out.append(it == reverse.constEnd() ? '?' : it.value());
    }
    return out;
}

QByteArray CodePage::fromUtf8(const char* utf8, int length) const
{
    bool ascii = true;
    // Stops at the first byte at or above 0x80. Empty input counts as plain ASCII and gives an
    // empty array.
    for (int i = 0; i < length && ascii; ++i) {
        ascii = static_cast<unsigned char>(utf8[i]) < 0x80;
    }
    if (ascii) {
        // Plain ASCII is byte-identical in UTF-8 and in every page, as the constructor guarantees,
        // so no conversion is needed.
        return QByteArray(utf8, length);
    }
    return fromUnicode(QString::fromUtf8(utf8, length));
}

} // namespace dbase
