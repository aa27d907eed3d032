/*
 * Keeps one worksheet part as a pugixml document together with m_rows, an index of row and cell
 * nodes in ascending row and column order. load checks that order while building the index, and
 * findRow, findCell and makeCell rely on it for binary search. cell decodes a value by the cell's
 * t attribute, using the shared strings for indexes and the style sheet to tell dates. Every
 * setter goes through makeCell, which inserts nodes in document order, then resetValue, which
 * strips the old value, drops the cell's formula entry and marks the sheet changed. m_formulas
 * maps each formula cell's node to what formulaReach found in its text, and serialize refreshes
 * the dimension before writing.
 */
#include "sheets/worksheet.h"

#include "sheets/shared_strings.h"
#include "sheets/style_sheet.h"
#include "sheets/xml_part.h"

#include <QDate>
#include <charconv>
#include <cmath>
#include <map>

namespace sheets {

namespace {

// Excel keeps at most this many characters in a cell.
constexpr qsizetype kMaxCellText = 32767;

// A cell has a value when it has a non-empty <v>, any <is>, or a non-empty <f>; a cell carrying
// only a style does not count, which is what separates lastRow and valueCells from extent.
bool hasValue(const pugi::xml_node& cell)
{
    const pugi::xml_node v = xml::child(cell, "v");
    return (v && *v.child_value()) || xml::child(cell, "is") ||
           (xml::child(cell, "f") && *xml::child(cell, "f").child_value());
}

double parseNumber(const char* text, bool* ok)
{
    // Leading spaces are skipped, but the whole rest must parse: " 12" gives 12 with ok set, while
    // "12 " and "" give ok false.
    while (*text == ' ') {
        ++text;
    }
    double value = 0;
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    *ok = result.ec == std::errc() && result.ptr == end;
    return value;
}

std::string formatNumber(double value)
{
    // Zero, including -0, is written as plain 0.
    if (value == 0) {
        return "0"; // also -0
    }
    char buffer[32];
    // to_chars without a precision writes the shortest text that reads back as the same double, so
    // 0.1 becomes "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "2010-05-07T00:00:00" as days since 30.12.1899.
std::optional<double> isoSerial(const QString& text)
{
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid()) {
        return std::nullopt;
    }
    // Whole days count from 30.12.1899: "1900-01-01T12:00:00" gives 2 days plus 0.5 for noon, 2.5.
    double serial = double(QDate(1899, 12, 30).daysTo(date));
    // The time is read from the eight characters after the "T"; a missing or invalid time leaves
    // the whole-day serial.
    if (text.size() > 11) {
        const QTime time = QTime::fromString(text.mid(11, 8), Qt::ISODate);
        if (time.isValid()) {
            serial += time.msecsSinceStartOfDay() / 86400000.0;
        }
    }
    return serial;
}

} // namespace

bool Worksheet::load(const QByteArray& xmlText, QString* error)
{
    // fail stores the message when error is given and always returns false.
    auto fail = [error](const QString& what) {
        if (error) {
            *error = what;
        }
        return false;
    };
    if (!xml::parse(xmlText, &m_doc, error)) {
        return false;
    }
    m_sheetData = xml::child(m_doc.document_element(), "sheetData");
    if (!m_sheetData) {
        return fail(QStringLiteral("foaia nu are celule (sheetData lipseste)"));
    }
    int previousRow = 0;
    for (pugi::xml_node row = xml::child(m_sheetData, "row"); row; row = xml::nextSibling(row, "row")) {
        RowEntry entry;
        entry.node = row;
        const pugi::xml_attribute r = row.attribute("r");
        // A row without r takes the number after the previous row and gets that r written, so
        // later lookups and edits can rely on explicit numbers.
        entry.row = r ? r.as_int(0) : previousRow + 1;
        // Rows must strictly increase and stay within kMaxRows; findRow's binary search depends on
        // this order.
        if (entry.row <= previousRow || entry.row > kMaxRows) {
            return fail(QStringLiteral("foaie deteriorata: randul %1 este in afara ordinii sau a grilei")
                            .arg(QString::fromUtf8(r.value())));
        }
        if (!r) {
            row.append_attribute("r") = entry.row;
        }
        int previousColumn = 0;
        for (pugi::xml_node c = xml::child(row, "c"); c; c = xml::nextSibling(c, "c")) {
            const pugi::xml_attribute cr = c.attribute("r");
            int column = previousColumn + 1;
            if (cr) {
                const auto pos = parseCellName(QString::fromUtf8(cr.value()));
                // A cell's name must parse and must name the row it sits in.
                if (!pos || pos->row != entry.row) {
                    return fail(QStringLiteral("foaie deteriorata: celula %1 in randul %2")
                                    .arg(QString::fromUtf8(cr.value()))
                                    .arg(entry.row));
                }
                column = pos->column;
            }
            // Columns must also strictly increase within a row: B1 followed by A1 is refused.
            if (column <= previousColumn || column > kMaxColumns) {
                return fail(QStringLiteral("foaie deteriorata: celulele randului %1 sunt in afara ordinii")
                                .arg(entry.row));
            }
            if (!cr) {
                c.append_attribute("r") = cellName(entry.row, column).toUtf8().constData();
            }
            entry.cells.push_back({column, c});
            previousColumn = column;
        }
        previousRow = entry.row;
        m_rows.push_back(std::move(entry));
    }
    // Shared formulas are expanded before registering, so each cell's reach is computed from its
    // own formula text.
    expandSharedFormulas();
    for (const RowEntry& row : m_rows) {
        for (const CellEntry& cell : row.cells) {
            if (xml::child(cell.node, "f")) {
                registerFormula(cell.node);
            }
        }
    }
    return true;
}

// A shared formula is written once and reused by the cells of its range;
// each cell gets its own copy so that rows can move freely.
void Worksheet::expandSharedFormulas()
{
    struct Master
    {
        QString text;
        int row = 0;
        int column = 0;
    };
    // masters keeps, per si, the text and position of the first cell in row-then-column order that
    // carries the formula text; users lists every cell with t="shared", masters included.
    std::map<int, Master> masters;
    std::vector<std::pair<const RowEntry*, const CellEntry*>> users;
    for (const RowEntry& row : m_rows) {
        for (const CellEntry& cell : row.cells) {
            pugi::xml_node f = xml::child(cell.node, "f");
            if (!f || std::strcmp(f.attribute("t").value(), "shared") != 0) {
                continue;
            }
            const int si = f.attribute("si").as_int(-1);
            if (*f.child_value() && !masters.contains(si)) {
                masters[si] = {QString::fromUtf8(f.child_value()), row.row, cell.column};
            }
            users.emplace_back(&row, &cell);
        }
    }
    // Each user, the master itself too at offset 0, 0, gets the master's text moved by its
    // distance: a user three rows below the master is moved by 3 rows and 0 columns.
    for (const auto& [row, cell] : users) {
        pugi::xml_node f = xml::child(cell->node, "f");
        const auto master = masters.find(f.attribute("si").as_int(-1));
        if (master == masters.end()) {
            // When its si has no master text, the formula is removed and only the saved <v>
            // remains.
            pugi::xml_node(cell->node).remove_child(f); // its saved result stays
            continue;
        }
        const QString text = moveFormula(master->second.text, row->row - master->second.row,
                                         cell->column - master->second.column);
        // The sharing attributes go, leaving a plain formula in this cell.
        f.remove_attribute("t");
        f.remove_attribute("si");
        f.remove_attribute("ref");
        f.text().set(text.toUtf8().constData());
    }
}

void Worksheet::registerFormula(pugi::xml_node cell)
{
    const pugi::xml_node f = xml::child(cell, "f");
    if (!f) {
        // For a cell without <f>, any old entry is dropped.
        m_formulas.erase(cell.internal_object());
        return;
    }
    FormulaEntry entry;
    entry.reach = formulaReach(QString::fromUtf8(f.child_value()));
    entry.array = std::strcmp(f.attribute("t").value(), "array") == 0;
    // Entries are keyed by the node's internal object, which stays the same while the node exists,
    // so the key does not depend on positions in m_rows.
    m_formulas[cell.internal_object()] = entry;
}

QByteArray Worksheet::serialize()
{
    // Only an existing <dimension> is updated; its ref spans from row 1, column 1 to extent(), or
    // is A1 when there are no cells.
    if (pugi::xml_node dimension = xml::child(m_doc.document_element(), "dimension")) {
        const CellPos end = extent();
        const QString ref =
            end.row == 0 ? QStringLiteral("A1") : CellRange{1, 1, end.row, end.column}.toString();
        dimension.attribute("ref").set_value(ref.toUtf8().constData());
    }
    return xml::serialize(m_doc);
}

CellPos Worksheet::extent() const
{
    CellPos end;
    // Rows are in order, so the last row with cells gives the row; the column is the largest last
    // cell over all rows, since cells are in order too.
    for (const RowEntry& row : m_rows) {
        if (!row.cells.empty()) {
            end.row = row.row;
            end.column = std::max(end.column, row.cells.back().column);
        }
    }
    return end;
}

// Every edit passes here; clearing m_boundsValid makes the next lastRow scan again.
void Worksheet::touch()
{
    m_changed = true;
    m_boundsValid = false;
}

const Worksheet::RowEntry* Worksheet::findRow(int row) const
{
    // Binary search over m_rows, which load and makeCell keep in ascending row order.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                     [](const RowEntry& e, int r) { return e.row < r; });
    return it != m_rows.end() && it->row == row ? &*it : nullptr;
}

Worksheet::RowEntry* Worksheet::findRow(int row)
{
    // The non-const form reuses the const search.
    return const_cast<RowEntry*>(std::as_const(*this).findRow(row));
}

pugi::xml_node Worksheet::findCell(int row, int column) const
{
    const RowEntry* entry = findRow(row);
    if (!entry) {
        return {};
    }
    const auto it = std::lower_bound(entry->cells.begin(), entry->cells.end(), column,
                                     [](const CellEntry& e, int c) { return e.column < c; });
    return it != entry->cells.end() && it->column == column ? it->node : pugi::xml_node();
}

pugi::xml_node Worksheet::makeCell(int row, int column)
{
    auto rowIt = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                  [](const RowEntry& e, int r) { return e.row < r; });
    // A missing row gets a node placed before the next higher row, after the last row, or as the
    // first child, so the XML order matches m_rows.
    if (rowIt == m_rows.end() || rowIt->row != row) {
        const std::string name = xml::nameLike(m_sheetData, "row");
        pugi::xml_node node;
        if (rowIt != m_rows.end()) {
            node = m_sheetData.insert_child_before(name.c_str(), rowIt->node);
        } else if (!m_rows.empty()) {
            node = m_sheetData.insert_child_after(name.c_str(), m_rows.back().node);
        } else {
            node = m_sheetData.prepend_child(name.c_str());
        }
        node.append_attribute("r") = row;
        // Inserting at rowIt keeps m_rows in order and leaves rowIt pointing to the new entry.
        rowIt = m_rows.insert(rowIt, RowEntry{row, node, {}});
    }
    std::vector<CellEntry>& cells = rowIt->cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const CellEntry& e, int c) { return e.column < c; });
    // An existing cell is returned unchanged, with its style and value.
    if (it != cells.end() && it->column == column) {
        return it->node;
    }
    const std::string name = xml::nameLike(rowIt->node, "c");
    pugi::xml_node node;
    // A new cell is placed in the row the same way, so the XML stays in column order.
    if (it != cells.end()) {
        node = rowIt->node.insert_child_before(name.c_str(), it->node);
    } else if (!cells.empty()) {
        node = rowIt->node.insert_child_after(name.c_str(), cells.back().node);
    } else {
        node = rowIt->node.prepend_child(name.c_str());
    }
    node.append_attribute("r") = cellName(row, column).toUtf8().constData();
    // A new cell takes the format of its row or else of its column, as a
    // spreadsheet program shows the empty cell.
    const pugi::xml_node rowNode = rowIt->node;
    // The row's s is used only when customFormat is true; otherwise a column style above 0
    // applies, and otherwise the cell gets no s.
    if (rowNode.attribute("customFormat").as_bool() && rowNode.attribute("s")) {
        node.append_attribute("s") = rowNode.attribute("s").value();
    } else if (const int style = columnStyle(column); style > 0) {
        node.append_attribute("s") = style;
    }
    cells.insert(it, CellEntry{column, node});
    return node;
}

int Worksheet::lastRow() const
{
    // Bounds are computed on demand and cached in mutable members until touch clears
    // m_boundsValid; only cells with a value count.
    if (!m_boundsValid) {
        m_lastRow = 0;
        m_lastColumn = 0;
        for (const RowEntry& row : m_rows) {
            for (const CellEntry& cell : row.cells) {
                if (hasValue(cell.node)) {
                    m_lastRow = row.row;
                    m_lastColumn = std::max(m_lastColumn, cell.column);
                }
            }
        }
        m_boundsValid = true;
    }
    return m_lastRow;
}

int Worksheet::lastColumn() const
{
    // Called so that the cache is filled.
    lastRow();
    return m_lastColumn;
}

std::vector<CellPos> Worksheet::valueCells() const
{
    std::vector<CellPos> cells;
    for (const RowEntry& row : m_rows) {
        for (const CellEntry& cell : row.cells) {
            if (hasValue(cell.node)) {
                cells.push_back({row.row, cell.column});
            }
        }
    }
    return cells;
}

CellValue Worksheet::cell(int row, int column) const
{
    CellValue value;
    const pugi::xml_node c = findCell(row, column);
    if (!c) {
        return value;
    }
    // isFormula is set before the type is checked, so a formula cell without a saved result still
    // reports its formula.
    value.isFormula = bool(xml::child(c, "f"));
    const std::string_view type = c.attribute("t").value();
    const pugi::xml_node v = xml::child(c, "v");
    const char* raw = v.child_value();
    // Inline strings are read from <is> and need no <v>.
    if (type == "inlineStr") {
        value.kind = CellValue::Text;
        value.text = richText(xml::child(c, "is"));
        return value;
    }
    // Any other type without <v> gives the default empty value.
    if (!v) {
        return value;
    }
    if (type == "s") {
        bool ok = false;
        const double index = parseNumber(raw, &ok);
        value.kind = CellValue::Text;
        // An index outside the table, an index that is not a number, or a missing table gives
        // empty text, though the kind is still Text.
        const bool inTable = ok && m_strings && index >= 0 && index < m_strings->size();
        value.text = inTable ? m_strings->text(int(index)) : QString();
    } else if (type == "str") {
        value.kind = CellValue::Text;
        value.text = xml::decodeText(raw);
    } else if (type == "b") {
        value.kind = CellValue::Boolean;
        // Only "1" and "true" are true; anything else reads as false.
        value.number = std::strcmp(raw, "1") == 0 || std::strcmp(raw, "true") == 0 ? 1 : 0;
    } else if (type == "e") {
        value.kind = CellValue::Error;
        value.text = QString::fromUtf8(raw);
    } else if (type == "d") {
        // ISO dates stored with t="d" become serials; an unreadable date gives the default value.
        if (const auto serial = isoSerial(QString::fromUtf8(raw))) {
            value.kind = CellValue::Number;
            value.number = *serial;
            value.isDate = true;
        }
    } else {
        // No t, or any other t, is a number, and it is a date when its style (s, or 0 if absent)
        // shows dates; text that does not fully parse, or that gives infinity or NaN, gives the
        // default value.
        bool ok = false;
        const double number = parseNumber(raw, &ok);
        if (ok && std::isfinite(number)) {
            value.kind = CellValue::Number;
            value.number = number;
            value.isDate = m_styles && m_styles->isDateStyle(c.attribute("s").as_int(0));
        }
    }
    return value;
}

QString Worksheet::formula(int row, int column) const
{
    // A missing cell or a missing <f> gives empty text.
    return QString::fromUtf8(xml::child(findCell(row, column), "f").child_value());
}

int Worksheet::styleIndex(int row, int column) const
{
    // 0 when the cell or its s is missing.
    return findCell(row, column).attribute("s").as_int(0);
}

QList<CellRange> Worksheet::mergedRanges() const
{
    QList<CellRange> ranges;
    const pugi::xml_node merges = xml::child(m_doc.document_element(), "mergeCells");
    for (pugi::xml_node m = xml::child(merges, "mergeCell"); m; m = xml::nextSibling(m, "mergeCell")) {
        // Refs that parseRange rejects are skipped.
        if (const auto range = parseRange(QString::fromUtf8(m.attribute("ref").value()))) {
            ranges << *range;
        }
    }
    return ranges;
}

double Worksheet::rowHeight(int row) const
{
    const RowEntry* entry = findRow(row);
    // The row's ht, or 0 when the row or ht is missing.
    return entry ? entry->node.attribute("ht").as_double(0) : 0;
}

int Worksheet::columnStyle(int column) const
{
    const pugi::xml_node cols = xml::child(m_doc.document_element(), "cols");
    for (pugi::xml_node c = xml::child(cols, "col"); c; c = xml::nextSibling(c, "col")) {
        // The first <col> whose min..max covers the column decides; a column outside every <col>
        // gives 0.
        if (column >= c.attribute("min").as_int() && column <= c.attribute("max").as_int()) {
            return c.attribute("style").as_int(0);
        }
    }
    return 0;
}

double Worksheet::columnWidth(int column) const
{
    const pugi::xml_node cols = xml::child(m_doc.document_element(), "cols");
    for (pugi::xml_node c = xml::child(cols, "col"); c; c = xml::nextSibling(c, "col")) {
        if (column >= c.attribute("min").as_int() && column <= c.attribute("max").as_int()) {
            return c.attribute("width").as_double(0);
        }
    }
    return 0;
}

void Worksheet::resetValue(pugi::xml_node cell)
{
    // Every <f>, <v> and <is> goes, repeated ones too; s stays, so the cell keeps its format.
    for (const char* name : {"f", "v", "is"}) {
        while (pugi::xml_node child = xml::child(cell, name)) {
            cell.remove_child(child);
        }
    }
    // t, cm and vm describe the removed value, so they go with it.
    for (const char* name : {"t", "cm", "vm"}) {
        cell.remove_attribute(name);
    }
    // The cell no longer has a formula; touch marks the sheet changed and the bounds stale.
    m_formulas.erase(cell.internal_object());
    touch();
}

void Worksheet::setText(int row, int column, const QString& text)
{
    // Empty text clears the value instead of writing an empty string; a cell that does not exist
    // is not created.
    if (text.isEmpty()) {
        clearValue(row, column);
        return;
    }
    pugi::xml_node c = makeCell(row, column);
    resetValue(c);
    c.append_attribute("t") = "inlineStr";
    pugi::xml_node t =
        c.append_child(xml::nameLike(c, "is").c_str()).append_child(xml::nameLike(c, "t").c_str());
    // Longer text is cut to kMaxCellText characters.
    const QString kept = text.left(kMaxCellText);
    // xml:space="preserve" keeps leading or trailing spaces from being dropped; the text is not
    // empty here, so front and back exist.
    if (kept.front().isSpace() || kept.back().isSpace()) {
        t.append_attribute("xml:space") = "preserve";
    }
    t.text().set(xml::encodeText(kept).c_str());
}

void Worksheet::setNumber(int row, int column, double value)
{
    // NaN and infinity clear the cell.
    if (!std::isfinite(value)) {
        clearValue(row, column); // a file cannot hold it
        return;
    }
    pugi::xml_node c = makeCell(row, column);
    resetValue(c);
    c.append_child(xml::nameLike(c, "v").c_str()).text().set(formatNumber(value).c_str());
}

void Worksheet::setDate(int row, int column, double serial)
{
    pugi::xml_node c = makeCell(row, column);
    // The style is swapped before setNumber, whose resetValue keeps s; without a style sheet the
    // cell keeps its style.
    if (m_styles) {
        const int style = m_styles->dateStyle(c.attribute("s").as_int(0));
        if (style != c.attribute("s").as_int(0)) {
            c.remove_attribute("s");
            // The new s is placed right after r.
            c.insert_attribute_after("s", c.attribute("r")) = style;
        }
    }
    setNumber(row, column, serial);
}

void Worksheet::setFormula(int row, int column, const QString& formula)
{
    pugi::xml_node c = makeCell(row, column);
    resetValue(c);
    c.append_child(xml::nameLike(c, "f").c_str()).text().set(formula.toUtf8().constData());
    registerFormula(c);
}

void Worksheet::clearValue(int row, int column)
{
    if (pugi::xml_node c = findCell(row, column)) {
        resetValue(c);
    }
}

void Worksheet::dropFormulaResults()
{
    // Every registered formula cell loses its saved <v> and the t that typed it, leaving only the
    // formula.
    for (const auto& [object, entry] : m_formulas) {
        pugi::xml_node cell(object);
        if (pugi::xml_node v = xml::child(cell, "v")) {
            cell.remove_child(v);
        }
        cell.remove_attribute("t");
    }
}

} // namespace sheets
