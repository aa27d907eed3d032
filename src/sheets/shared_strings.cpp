/*
 * Reads the shared text table into a list with one plain string per <si>, in document order, so a
 * cell's stored index selects its text.
 */
#include "sheets/shared_strings.h"

#include "sheets/xml_part.h"

namespace sheets {

QString richText(const pugi::xml_node& node)
{
    QString text;
    // Only direct <t> children and the <t> of each <r> run add text; any other child adds nothing.
    for (pugi::xml_node part = node.first_child(); part; part = part.next_sibling()) {
        if (xml::is(part, "t")) {
            text += xml::decodeText(part.child_value());
        } else if (xml::is(part, "r")) {
            text += xml::decodeText(xml::child(part, "t").child_value());
        }
    }
    return text;
}

bool SharedStrings::load(const QByteArray& xml, QString* error)
{
    m_texts.clear();
    // An empty part gives an empty table, not an error.
    if (xml.isEmpty()) {
        return true;
    }
    pugi::xml_document doc;
    if (!xml::parse(xml, &doc, error)) {
        return false;
    }
    for (pugi::xml_node si = xml::child(doc.document_element(), "si"); si; si = xml::nextSibling(si, "si")) {
        m_texts << richText(si);
    }
    return true;
}

} // namespace sheets
