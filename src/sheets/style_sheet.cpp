/*
 * Reads the number formats and cell styles of the styles part and, when a date goes into a cell
 * whose style does not show dates, adds a date style to the kept XML document. load records the
 * number format id of each <xf> in <cellXfs> by position, so a cell's s attribute indexes
 * m_styleFormats, and it records the codes of custom formats by id. isDateStyle looks a style up
 * there and asks isDateFormat. dateStyle edits m_doc and those tables together, so lookups stay in
 * step with the document that serialize writes.
 */
#include "sheets/style_sheet.h"

#include "sheets/xml_part.h"

namespace sheets {

namespace {

// Format code given to added date formats; dateStyle first looks for an existing custom format
// with exactly this code before adding one.
const char kDateCode[] = "dd.mm.yyyy";

} // namespace

bool isDateFormat(int id, const QString& code)
{
    // Ids in these built-in ranges count as dates whatever code is passed; all other ids are
    // decided by the code.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
        (id >= 50 && id <= 58)) {
        return true;
    }
    if (code.isEmpty()) {
        return false;
    }
    // Only the first section (positive numbers) decides, without quoted
    // texts, escaped characters, colours and currencies.
    bool inQuote = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar ch = code[i];
        if (inQuote) {
            inQuote = ch != u'"';
            continue;
        }
        if (ch == u'"') {
            inQuote = true;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i;
        } else if (ch == u'[') {
            // [h], [mm], [ss]: elapsed time
            const qsizetype close = code.indexOf(u']', i);
            // Bracket text made of one repeated letter h, m or s, such as "[h]" or "[mm]", is a
            // date; anything else, such as "[Red]", opens a bracket whose characters are ignored
            // until the closing ].
            const QString inside = code.mid(i + 1, close - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside[0]) == inside.size() &&
                (inside[0] == u'h' || inside[0] == u'm' || inside[0] == u's')) {
                return true;
            }
            ++bracket;
        } else if (ch == u']') {
            bracket = std::max(0, bracket - 1);
        } else if (bracket == 0) {
            // A separator reached outside brackets ends the first section without a date letter,
            // so "0;[Red]-0" is not a date.
            if (ch == u';') {
                return false;
            }
            // The word General is jumped whole: i moves 6 and the loop adds one more.
            if (QStringView(code).mid(i).startsWith(QLatin1String("General"), Qt::CaseInsensitive)) {
                i += 6;
                continue;
            }
            const QChar lower = ch.toLower();
            // Any remaining d, m, y, h or s, in either case, makes it a date: "mm:ss" returns at
            // its first m.
            if (lower == u'd' || lower == u'm' || lower == u'y' || lower == u'h' || lower == u's') {
                return true;
            }
        }
    }
    return false;
}

bool StyleSheet::load(const QByteArray& xml, QString* error)
{
    // Everything is reset first, so an empty part leaves an empty style sheet rather than the
    // previous one.
    m_styleFormats.clear();
    m_formats.clear();
    m_dateStyles.clear();
    m_changed = false;
    m_doc.reset();
    if (xml.isEmpty()) {
        return true;
    }
    if (!xml::parse(xml, &m_doc, error)) {
        return false;
    }
    const pugi::xml_node root = m_doc.document_element();
    for (pugi::xml_node f = xml::child(xml::child(root, "numFmts"), "numFmt"); f;
         f = xml::nextSibling(f, "numFmt")) {
        // A numFmt without an id is stored under -1.
        m_formats[f.attribute("numFmtId").as_int(-1)] = QString::fromUtf8(f.attribute("formatCode").value());
    }
    for (pugi::xml_node xf = xml::child(xml::child(root, "cellXfs"), "xf"); xf;
         xf = xml::nextSibling(xf, "xf")) {
        // Position in cellXfs is the style index; an xf without numFmtId counts as format 0.
        m_styleFormats.push_back(xf.attribute("numFmtId").as_int(0));
    }
    return true;
}

QString StyleSheet::formatCode(int id) const
{
    const auto it = m_formats.find(id);
    return it == m_formats.end() ? QString() : it->second;
}

bool StyleSheet::isDateStyle(int style) const
{
    // Styles outside cellXfs, including every style when no styles part was loaded, are not dates.
    if (style < 0 || size_t(style) >= m_styleFormats.size()) {
        return false;
    }
    const int id = m_styleFormats[size_t(style)];
    return isDateFormat(id, formatCode(id));
}

int StyleSheet::dateStyle(int style)
{
    if (isDateStyle(style)) {
        return style;
    }
    // m_dateStyles remembers the style added for each source style, so many dates in cells of
    // style 3 reuse one added xf instead of appending one per call.
    if (const auto it = m_dateStyles.find(style); it != m_dateStyles.end()) {
        return it->second;
    }
    pugi::xml_node root = m_doc.document_element();
    pugi::xml_node cellXfs = xml::child(root, "cellXfs");
    if (!cellXfs) {
        return style; // no styles part: the date shows as its number
    }
    int formatId = -1;
    // If several custom formats have exactly this code, the last one in id order is reused.
    for (const auto& [id, code] : m_formats) {
        if (code == QLatin1String(kDateCode)) {
            formatId = id;
        }
    }
    if (formatId < 0) {
        // A new id is one past the highest custom id but at least 164: with custom ids 164 and 170
        // it becomes 171, with none it is 164.
        formatId = 164;
        for (const auto& entry : m_formats) {
            formatId = std::max(formatId, entry.first + 1);
        }
        pugi::xml_node numFmts = xml::child(root, "numFmts");
        if (!numFmts) {
            // When the part has no numFmts, one is created as the first child of the root.
            numFmts = root.prepend_child(xml::nameLike(cellXfs, "numFmts").c_str());
        }
        pugi::xml_node format = numFmts.append_child(xml::nameLike(cellXfs, "numFmt").c_str());
        format.append_attribute("numFmtId") = formatId;
        format.append_attribute("formatCode") = kDateCode;
        numFmts.remove_attribute("count");
        // count is rewritten as the number of children after the append.
        numFmts.prepend_attribute("count") =
            int(std::distance(numFmts.children().begin(), numFmts.children().end()));
        m_formats[formatId] = QString::fromLatin1(kDateCode);
    }
    pugi::xml_node source;
    int index = 0;
    // Finds the xf at position style; when style is past the end of the list, source stays null
    // and a bare xf is added instead.
    for (pugi::xml_node xf = xml::child(cellXfs, "xf"); xf; xf = xml::nextSibling(xf, "xf"), ++index) {
        if (index == style) {
            source = xf;
        }
    }
    pugi::xml_node added =
        source ? cellXfs.append_copy(source) : cellXfs.append_child(xml::nameLike(cellXfs, "xf").c_str());
    // The old attributes are removed before the new ones are set, so neither appears twice and
    // numFmtId comes first.
    added.remove_attribute("numFmtId");
    added.remove_attribute("applyNumberFormat");
    added.prepend_attribute("numFmtId") = formatId;
    added.append_attribute("applyNumberFormat") = 1;
    cellXfs.remove_attribute("count");
    // m_styleFormats has one entry per existing xf, so size() + 1 counts the added one, and the
    // old size becomes its index.
    cellXfs.prepend_attribute("count") = int(m_styleFormats.size() + 1);
    m_styleFormats.push_back(formatId);
    const int created = int(m_styleFormats.size()) - 1;
    m_dateStyles[style] = created;
    m_changed = true;
    return created;
}

QByteArray StyleSheet::serialize() const
{
    return xml::serialize(m_doc);
}

} // namespace sheets
