/*
 * Loads and writes XML parts with pugixml and finds elements and attributes by their local name,
 * so "row" matches both <row> and <x:row>. parse refuses a doctype and a document without a root
 * element; serialize writes a tree back as UTF-8 bytes. encodeText turns cell text into its stored
 * form, where what XML cannot carry appears as "_xHHHH_", and decodeText reads that form back into
 * the same text.
 */
#include "sheets/xml_part.h"

#include <cstring>

namespace sheets::xml {

namespace {

struct ByteWriter : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// The value of "_x" four hex digits "_" at position i, or -1.
int escapeAt(const QString& text, qsizetype i)
{
    // An escape spans seven characters, so it needs i + 6 inside the text: a trailing "_x004"
    // gives -1.
    if (i + 6 >= text.size() || text[i] != u'_' || text[i + 1] != u'x' || text[i + 6] != u'_') {
        return -1;
    }
    int value = 0;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        const char16_t ch = text[k].unicode();
        // Code units from 128 up are rejected before the narrowing cast; U+0131 cast to char would
        // read as 0x31, the digit 1.
        const int h = ch < 128 ? hexValue(char(ch)) : -1;
        if (h < 0) {
            return -1;
        }
        value = value * 16 + h;
    }
    return value;
}

// Tab and newline are the only characters below 0x20 kept, so a carriage return, 0x0D, is written
// as "_x000D_"; 0xFFFE and 0xFFFF are escaped too.
bool xmlCanHold(char16_t ch)
{
    return ch == u'\t' || ch == u'\n' || (ch >= 0x20 && ch != 0xFFFE && ch != 0xFFFF);
}

} // namespace

bool parse(const QByteArray& bytes, pugi::xml_document* doc, QString* error)
{
    // parse_doctype keeps a doctype as a node so the check below can refuse it;
    // parse_ws_pcdata_single keeps whitespace that is an element's only text, so <t> </t> keeps
    // its space.
    const unsigned options =
        pugi::parse_default | pugi::parse_declaration | pugi::parse_doctype | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result =
        doc->load_buffer(bytes.constData(), size_t(bytes.size()), options, pugi::encoding_auto);
    if (!result) {
        if (error) {
            *error = QStringLiteral("XML deteriorat (%1, la octetul %2)")
                         .arg(QString::fromUtf8(result.description()))
                         .arg(result.offset);
        }
        return false;
    }
    for (pugi::xml_node node = doc->first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_doctype) {
            if (error) {
                *error = QStringLiteral("XML cu declaratie DOCTYPE, refuzat");
            }
            return false;
        }
    }
    if (!doc->document_element()) {
        if (error) {
            *error = QStringLiteral("XML fara element");
        }
        return false;
    }
    return true;
}

QByteArray serialize(const pugi::xml_document& doc)
{
    ByteWriter writer;
    doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.bytes;
}

const char* localName(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool is(const pugi::xml_node& node, const char* local)
{
    return node.type() == pugi::node_element && std::strcmp(localName(node), local) == 0;
}

pugi::xml_node child(const pugi::xml_node& parent, const char* local)
{
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (is(node, local)) {
            return node;
        }
    }
    return {};
}

pugi::xml_node nextSibling(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_node next = node.next_sibling(); next; next = next.next_sibling()) {
        if (is(next, local)) {
            return next;
        }
    }
    return {};
}

pugi::xml_attribute attribute(const pugi::xml_node& node, const char* local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* name = a.name();
        const char* colon = std::strrchr(name, ':');
        // Only prefixed names match: "r:id" is found for "id", a plain "id" is not, and "xmlns:r"
        // is skipped for "r", so a namespace declaration never passes for an attribute.
        if (colon && std::strcmp(colon + 1, local) == 0 && std::strncmp(name, "xmlns", 5) != 0) {
            return a;
        }
    }
    return {};
}

std::string nameLike(const pugi::xml_node& sibling, const char* local)
{
    const char* name = sibling.name();
    const char* colon = std::strrchr(name, ':');
    if (!colon) {
        return local;
    }
    // Keeps the sibling's prefix with its colon: sibling "x:c" and local "row" give "x:row".
    return std::string(name, size_t(colon - name + 1)) + local;
}

QString decodeText(const char* text)
{
    const QString raw = QString::fromUtf8(text);
    if (!raw.contains(QStringLiteral("_x"))) {
        return raw;
    }
    QString plain;
    plain.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const int value = escapeAt(raw, i);
        if (value >= 0) {
            plain += QChar(char16_t(value));
            // An escape is consumed whole; a near miss such as "_x00G1_" is copied one character
            // at a time.
            i += 7;
        } else {
            plain += raw[i++];
        }
    }
    return plain;
}

std::string encodeText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i].unicode();
        bool escape = false;
        if (QChar::isHighSurrogate(ch)) {
            // A surrogate is kept only inside a valid high-low pair; a lone half would not survive
            // conversion to UTF-8, so its code unit is escaped.
            escape = i + 1 >= text.size() || !text[i + 1].isLowSurrogate();
        } else if (QChar::isLowSurrogate(ch)) {
            escape = i == 0 || !text[i - 1].isHighSurrogate();
        } else {
            // Text that already reads as an escape gets its underscore escaped: "_x0041_" becomes
            // "_x005F_x0041_", which decodeText turns back into "_x0041_".
            escape = !xmlCanHold(ch) || escapeAt(text, i) >= 0;
        }
        if (escape) {
            out += QString::asprintf("_x%04X_", unsigned(ch));
        } else {
            out += QChar(ch);
        }
    }
    return out.toStdString();
}

} // namespace sheets::xml
