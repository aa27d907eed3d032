// Inserting copies of rows and columns and deleting rows on one worksheet:
// the cells, their formats, row heights and column widths, merged cells and
// every range or formula of the sheet that points into the grid.

#include "sheets/worksheet.h"
#include "sheets/xml_part.h"

#include <cstring>

namespace sheets {

namespace {

// Reads a cell's position from its "r" attribute. A name that parseCellName cannot read gives a
// default-constructed CellPos instead of failing.
CellPos positionOf(const pugi::xml_node& cell)
{
    return parseCellName(QString::fromUtf8(cell.attribute("r").value())).value_or(CellPos{});
}

// Writes only to an attribute the node already has. pugixml ignores set_value on a missing
// attribute, so no attribute is ever added here.
void setRef(pugi::xml_node node, const char* attribute, const QString& value)
{
    node.attribute(attribute).set_value(value.toUtf8().constData());
}

// Recounts the children named childName and stores the number in the parent's "count" attribute.
// This happens only when that attribute already exists; none is created.
void setCount(pugi::xml_node parent, const char* childName)
{
    int count = 0;
    for (pugi::xml_node c = xml::child(parent, childName); c; c = xml::nextSibling(c, childName)) {
        ++count;
    }
    if (pugi::xml_attribute a = parent.attribute("count")) {
        a = count;
    }
}

// Conditional formats and validations write their formulas for the top-left
// cell of their ranges: when that cell does not move as a plain cell would
// (the range grew over copies), the relative references stay with it.
QString shiftAnchored(const QString& formula, const GridEdit& edit, const QString& ownName,
                      const std::optional<CellRange>& before, const std::optional<CellRange>& after)
{
    // Shifts the formula first as any formula of this sheet. It then compares where the range's
    // first row or column would go as a plain index (shiftIndex) with where the shifted sqref
    // actually starts, and moves the relative references by any difference. Example: if the plain
    // index is 8 but the new first row is 5, the formula moves by -3 rows. If either range fails
    // to parse, the plain shift stands.
    QString shifted = shiftFormula(formula, edit, ownName, ownName);
    if (!before || !after) {
        return shifted;
    }
    const bool rows = edit.axis == Axis::Rows;
    const auto plain = shiftIndex(rows ? before->firstRow : before->firstColumn, edit);
    const int actual = rows ? after->firstRow : after->firstColumn;
    // When shiftIndex gives no index, only the plain shift applies.
    if (plain && *plain != actual) {
        shifted = rows ? moveFormula(shifted, actual - *plain, 0) : moveFormula(shifted, 0, actual - *plain);
    }
    return shifted;
}

// Parses only the first space-separated range of an sqref list. SectionSkipEmpty skips leading or
// doubled spaces, and a list that does not parse gives no range.
std::optional<CellRange> firstRange(const char* list)
{
    const QString text = QString::fromUtf8(list);
    return parseRange(text.section(u' ', 0, 0, QString::SectionSkipEmpty));
}

} // namespace

// Keeps three things in step for a renumbered row: the entry's row, the row element's "r" and
// every cell's "r" name. Renumbering through this keeps m_rows and the XML consistent.
void Worksheet::setRowNumber(RowEntry& entry, int row)
{
    entry.row = row;
    entry.node.attribute("r") = row;
    for (CellEntry& cell : entry.cells) {
        cell.node.attribute("r").set_value(cellName(row, cell.column).toUtf8().constData());
    }
}

// Collects the formula text of every cell in rows (or columns) first..last, keyed by position. The
// lower_bound searches rely on m_rows being sorted by row and each row's cells by column. Callers
// take this before any shifting, so copies are built from the texts and positions as they were
// before the edit.
std::map<CellPos, QString> Worksheet::formulasWithin(Axis axis, int first, int last) const
{
    std::map<CellPos, QString> texts;
    auto take = [&](const RowEntry& row, const CellEntry& cell) {
        if (const pugi::xml_node f = xml::child(cell.node, "f")) {
            texts[{row.row, cell.column}] = QString::fromUtf8(f.child_value());
        }
    };
    if (axis == Axis::Rows) {
        auto it = std::lower_bound(m_rows.begin(), m_rows.end(), first,
                                   [](const RowEntry& e, int r) { return e.row < r; });
        for (; it != m_rows.end() && it->row <= last; ++it) {
            for (const CellEntry& cell : it->cells) {
                take(*it, cell);
            }
        }
        return texts;
    }
    // For columns every row must be scanned, each searched in its own sorted cells.
    for (const RowEntry& row : m_rows) {
        auto it = std::lower_bound(row.cells.begin(), row.cells.end(), first,
                                   [](const CellEntry& e, int c) { return e.column < c; });
        for (; it != row.cells.end() && it->column <= last; ++it) {
            take(row, *it);
        }
    }
    return texts;
}

// Renames a copied cell to its target and rebuilds its formula from the text saved before the
// edit, offset by the distance along the edit's axis. from is the source's position before the
// edit, matching the keys of copy.formulas.
void Worksheet::placeCopiedCell(pugi::xml_node cell, const CellPos& from, const CellPos& to,
                                const CopyContext& copy)
{
    cell.attribute("r").set_value(cellName(to.row, to.column).toUtf8().constData());
    pugi::xml_node f = xml::child(cell, "f");
    if (!f) {
        return;
    }
    const bool rows = copy.edit.axis == Axis::Rows;
    const int offset = rows ? to.row - from.row : to.column - from.column;
    // A cell without a saved text keeps the formula text its copied node already had.
    if (const auto original = copy.formulas.find(from); original != copy.formulas.end()) {
        f.text().set(copyFormula(original->second, offset, copy.edit, copy.ownName).toUtf8().constData());
    }
    if (pugi::xml_attribute ref = f.attribute("ref")) {
        // an array formula's own cells go with the copy
        if (auto range = parseRange(QString::fromUtf8(ref.value()))) {
            const int source = rows ? from.row : from.column;
            // The array range moves by the distance from where the source row or column sits after
            // the edit to the target. Example: if shiftIndex leaves source row 3 in place and the
            // target is row 10, the range moves down 7.
            const int by = (rows ? to.row : to.column) - shiftIndex(source, copy.edit).value_or(source);
            (rows ? range->firstRow : range->firstColumn) += by;
            (rows ? range->lastRow : range->lastColumn) += by;
            ref.set_value(range->toString().toUtf8().constData());
        }
    }
    // Registered only once the text and ref are final.
    registerFormula(cell);
}

// Rewrites the formulas of this sheet's cells for an edit of this sheet. blockFirst..blockLast is
// the copied block, or 0 when there is none, as for deleting. Formulas inside the block are
// shifted without growing their ranges; all others may grow. After a change, the stored reach is
// recomputed so later skip tests see the new text.
void Worksheet::shiftOwnFormulas(const GridEdit& edit, const QString& ownName, int blockFirst, int blockLast)
{
    const bool rows = edit.axis == Axis::Rows;
    for (auto& [object, entry] : m_formulas) {
        const int reachEnd = rows ? entry.reach.maxRow : entry.reach.maxColumn;
        // Example: an ordinary formula whose references reach row 4 at most is skipped for an edit
        // at row 5. Array formulas and formulas that name sheets are never skipped.
        if (!entry.array && !entry.reach.namesSheets && reachEnd < edit.at) {
            continue; // points only above or left of the edit
        }
        pugi::xml_node cell(object);
        pugi::xml_node f = xml::child(cell, "f");
        const CellPos pos = positionOf(cell);
        const int index = rows ? pos.row : pos.column;
        // A formula of the copied block moves with it and never grows.
        const bool inBlock = blockFirst > 0 && index >= blockFirst && index <= blockLast;
        const QString text = QString::fromUtf8(f.child_value());
        const QString shifted = shiftFormula(text, edit, ownName, ownName, !inBlock);
        if (shifted != text) {
            f.text().set(shifted.toUtf8().constData());
            entry.reach = formulaReach(shifted);
        }
        // An array formula's own ref moves as a range, with false as shiftRange's last argument,
        // as for merges.
        if (entry.array) {
            if (const auto range = parseRange(QString::fromUtf8(f.attribute("ref").value()))) {
                if (const auto moved = shiftRange(*range, edit, false)) {
                    setRef(f, "ref", moved->toString());
                }
            }
        }
    }
}

// Applies another sheet's edit to this sheet's formulas. Only formulas whose reach names sheets
// can point there, so the rest are skipped. touch is called only when some text actually changed.
void Worksheet::followEdit(const GridEdit& edit, const QString& editedSheet, const QString& ownName)
{
    bool changed = false;
    for (auto& [object, entry] : m_formulas) {
        if (!entry.reach.namesSheets) {
            continue;
        }
        pugi::xml_node f = xml::child(pugi::xml_node(object), "f");
        const QString text = QString::fromUtf8(f.child_value());
        const QString shifted = shiftFormula(text, edit, editedSheet, ownName);
        if (shifted != text) {
            f.text().set(shifted.toUtf8().constData());
            entry.reach = formulaReach(shifted);
            changed = true;
        }
    }
    if (changed) {
        touch();
    }
}

// Returns the merges lying wholly inside first..last along the axis. A merge that only overlaps
// the block is not returned and so is not copied.
QList<CellRange> Worksheet::mergesWithin(Axis axis, int first, int last) const
{
    QList<CellRange> inside;
    for (const CellRange& m : mergedRanges()) {
        const int a = axis == Axis::Rows ? m.firstRow : m.firstColumn;
        const int b = axis == Axis::Rows ? m.lastRow : m.lastColumn;
        if (a >= first && b <= last) {
            inside << m;
        }
    }
    return inside;
}

// Applies the edit to every element of the sheet that carries ranges: merged cells, conditional
// formats, data validations, hyperlinks and the auto filter. Each loop takes the next sibling
// before a possible removal, so removing the current node does not end the walk.
void Worksheet::shiftRanges(const GridEdit& edit, const QString& ownName)
{
    pugi::xml_node root = m_doc.document_element();

    if (pugi::xml_node merges = xml::child(root, "mergeCells")) {
        for (pugi::xml_node m = xml::child(merges, "mergeCell"); m;) {
            pugi::xml_node next = xml::nextSibling(m, "mergeCell");
            if (const auto range = parseRange(QString::fromUtf8(m.attribute("ref").value()))) {
                const auto moved = shiftRange(*range, edit, false);
                // A merge that shiftRange removes, or that shrinks to a single cell, is dropped.
                if (!moved ||
                    (moved->firstRow == moved->lastRow && moved->firstColumn == moved->lastColumn)) {
                    merges.remove_child(m);
                } else {
                    setRef(m, "ref", moved->toString());
                }
            }
            m = next;
        }
        // The count is refreshed, and a mergeCells element left empty is removed.
        setCount(merges, "mergeCell");
        if (!xml::child(merges, "mergeCell")) {
            root.remove_child(merges);
        }
    }

    for (pugi::xml_node cf = xml::child(root, "conditionalFormatting"); cf;) {
        pugi::xml_node next = xml::nextSibling(cf, "conditionalFormatting");
        // The first range is read before and after the shift so shiftAnchored can tell whether the
        // top-left cell moved as a plain cell would.
        const auto before = firstRange(cf.attribute("sqref").value());
        const QString list = shiftRangeList(QString::fromUtf8(cf.attribute("sqref").value()), edit);
        // An empty list means the edit removed every range; the whole conditional format goes with
        // its rules.
        if (list.isEmpty()) {
            root.remove_child(cf);
        } else {
            setRef(cf, "sqref", list);
            const auto after = firstRange(cf.attribute("sqref").value());
            for (pugi::xml_node rule = xml::child(cf, "cfRule"); rule;
                 rule = xml::nextSibling(rule, "cfRule")) {
                for (pugi::xml_node f = xml::child(rule, "formula"); f; f = xml::nextSibling(f, "formula")) {
                    const QString text = QString::fromUtf8(f.child_value());
                    f.text().set(shiftAnchored(text, edit, ownName, before, after).toUtf8().constData());
                }
            }
        }
        cf = next;
    }

    if (pugi::xml_node validations = xml::child(root, "dataValidations")) {
        for (pugi::xml_node dv = xml::child(validations, "dataValidation"); dv;) {
            pugi::xml_node next = xml::nextSibling(dv, "dataValidation");
            const auto before = firstRange(dv.attribute("sqref").value());
            const QString list = shiftRangeList(QString::fromUtf8(dv.attribute("sqref").value()), edit);
            if (list.isEmpty()) {
                validations.remove_child(dv);
            } else {
                setRef(dv, "sqref", list);
                const auto after = firstRange(dv.attribute("sqref").value());
                // A validation has at most formula1 and formula2; both get the same anchored shift
                // as conditional formats.
                for (const char* name : {"formula1", "formula2"}) {
                    if (pugi::xml_node f = xml::child(dv, name)) {
                        const QString text = QString::fromUtf8(f.child_value());
                        f.text().set(shiftAnchored(text, edit, ownName, before, after).toUtf8().constData());
                    }
                }
            }
            dv = next;
        }
        setCount(validations, "dataValidation");
        if (!xml::child(validations, "dataValidation")) {
            root.remove_child(validations);
        }
    }

    // The hyperlinks element gets no count update here; one left empty is removed.
    if (pugi::xml_node links = xml::child(root, "hyperlinks")) {
        for (pugi::xml_node link = xml::child(links, "hyperlink"); link;) {
            pugi::xml_node next = xml::nextSibling(link, "hyperlink");
            if (const auto range = parseRange(QString::fromUtf8(link.attribute("ref").value()))) {
                if (const auto moved = shiftRange(*range, edit, false)) {
                    setRef(link, "ref", moved->toString());
                } else {
                    links.remove_child(link);
                }
            }
            link = next;
        }
        if (!xml::child(links, "hyperlink")) {
            root.remove_child(links);
        }
    }

    if (pugi::xml_node filter = xml::child(root, "autoFilter")) {
        if (const auto range = parseRange(QString::fromUtf8(filter.attribute("ref").value()))) {
            // The auto filter uses shiftRange's default last argument, unlike merges, hyperlinks
            // and array refs. A filter range that shiftRange removes takes the autoFilter element
            // with it.
            if (const auto moved = shiftRange(*range, edit)) {
                setRef(filter, "ref", moved->toString());
            } else {
                root.remove_child(filter);
            }
        }
    }
}

// Adds one copy of each block merge per offset, moved along the axis. With no merges or no offsets
// nothing is created, so an empty mergeCells element is never added.
void Worksheet::copyMerges(const QList<CellRange>& merges, Axis axis, const std::vector<int>& offsets)
{
    if (merges.isEmpty() || offsets.empty()) {
        return;
    }
    pugi::xml_node root = m_doc.document_element();
    pugi::xml_node list = xml::child(root, "mergeCells");
    if (!list) {
        // mergeCells follows sheetData and the elements that may sit between
        pugi::xml_node after = m_sheetData;
        for (const char* name : {"sheetCalcPr", "sheetProtection", "protectedRanges", "scenarios",
                                 "autoFilter", "sortState", "dataConsolidate", "customSheetViews"}) {
            if (pugi::xml_node n = xml::child(root, name)) {
                after = n;
            }
        }
        // The name is made by xml::nameLike from sheetData, and count starts at 0 for setCount to
        // fill in at the end.
        list = root.insert_child_after(xml::nameLike(m_sheetData, "mergeCells").c_str(), after);
        list.append_attribute("count") = 0;
    }
    // Example: merge B3:C4 with row offsets 7 and 9 gives B10:C11 and B12:C13.
    for (int offset : offsets) {
        for (CellRange m : merges) {
            if (axis == Axis::Rows) {
                m.firstRow += offset;
                m.lastRow += offset;
            } else {
                m.firstColumn += offset;
                m.lastColumn += offset;
            }
            list.append_child(xml::nameLike(list, "mergeCell").c_str()).append_attribute("ref") =
                m.toString().toUtf8().constData();
        }
    }
    setCount(list, "mergeCell");
}

// Inserts times copies of rows first..first+count-1 before row at. The order matters: the block's
// formulas and merges are captured first, then formulas and ranges are shifted, then rows at or
// below at are renumbered, and only then are copies made from the rows' new positions. Example:
// first 3, count 2, at 10, times 2 gives n 4, offsets 7 and 9, and copies at rows 10 to 13; the
// old row 10 becomes row 14.
void Worksheet::insertRowCopies(int first, int count, int at, int times, const QString& ownName)
{
    const int last = first + count - 1;
    const int n = count * times;
    // When the copies go directly at the block's start, the block's first row is passed in the
    // edit; otherwise 0 is passed.
    const CopyContext copy{GridEdit{Axis::Rows, at, n, at == first ? first : 0, last}, ownName,
                           formulasWithin(Axis::Rows, first, last)};
    const QList<CellRange> blockMerges = mergesWithin(Axis::Rows, first, last);

    shiftOwnFormulas(copy.edit, ownName, first, last);
    shiftRanges(copy.edit, ownName);

    // This is the first row at or after at. It and every row after it move down by n, and its node
    // becomes the anchor the copies are inserted before.
    auto moved = std::lower_bound(m_rows.begin(), m_rows.end(), at,
                                  [](const RowEntry& e, int r) { return e.row < r; });
    const size_t insertAt = size_t(moved - m_rows.begin());
    for (auto it = moved; it != m_rows.end(); ++it) {
        setRowNumber(*it, it->row + n);
    }
    // Without such a row, the copies are appended at the end of sheetData.
    const pugi::xml_node anchor = insertAt < m_rows.size() ? m_rows[insertAt].node : pugi::xml_node();

    std::vector<RowEntry> copies;
    std::vector<int> offsets;
    for (int k = 0; k < times; ++k) {
        offsets.push_back(at + k * count - first);
        for (int i = 0; i < count; ++i) {
            const int source = first + i;
            // The source is looked up at its position after the edit: a block at or below at has
            // already moved down by n. A row with no element gives null and is skipped.
            const RowEntry* entry = findRow(shiftIndex(source, copy.edit).value_or(source));
            if (!entry) {
                continue; // an empty row of the block: nothing to copy
            }
            const int target = at + k * count + i;
            // Each copy goes before the anchor in turn, so the copies stay in row order between
            // the rows above and the moved ones.
            pugi::xml_node node = anchor ? m_sheetData.insert_copy_before(entry->node, anchor)
                                         : m_sheetData.append_copy(entry->node);
            RowEntry added{target, node, {}};
            node.attribute("r") = target;
            for (pugi::xml_node c = xml::child(node, "c"); c; c = xml::nextSibling(c, "c")) {
                // from and to keep the cell's column; only the row changes.
                const int column = positionOf(c).column;
                placeCopiedCell(c, {source, column}, {target, column}, copy);
                added.cells.push_back({column, c});
            }
            copies.push_back(std::move(added));
        }
    }
    // Entries join m_rows only after all copies exist. Inserting during the loop could reallocate
    // the vector and invalidate the entry pointer from findRow.
    m_rows.insert(m_rows.begin() + std::ptrdiff_t(insertAt), std::make_move_iterator(copies.begin()),
                  std::make_move_iterator(copies.end()));
    copyMerges(blockMerges, Axis::Rows, offsets);
    touch();
}

// Deletes rows first..first+count-1. Cells of removed rows leave m_formulas before their nodes go,
// since the map is keyed by node objects. Later rows are then renumbered up by count, and only
// then are formulas and ranges shifted. Example: first 5, count 2 removes rows 5 and 6, and row 9
// becomes row 7.
void Worksheet::deleteRows(int first, int count, const QString& ownName)
{
    // There is no copied block, so the last two fields are 0.
    const GridEdit edit{Axis::Rows, first, -count, 0, 0};
    auto lo = std::lower_bound(m_rows.begin(), m_rows.end(), first,
                               [](const RowEntry& e, int r) { return e.row < r; });
    // hi is the first row at or past first+count; rows missing inside the span are simply absent
    // from the range.
    auto hi =
        std::lower_bound(lo, m_rows.end(), first + count, [](const RowEntry& e, int r) { return e.row < r; });
    for (auto it = lo; it != hi; ++it) {
        for (const CellEntry& cell : it->cells) {
            m_formulas.erase(cell.node.internal_object());
        }
        m_sheetData.remove_child(it->node);
    }
    const auto next = m_rows.erase(lo, hi);
    for (auto it = next; it != m_rows.end(); ++it) {
        setRowNumber(*it, it->row - count);
    }
    shiftOwnFormulas(edit, ownName, 0, 0);
    shiftRanges(edit, ownName);
    touch();
}

// Column counterpart of insertRowCopies, but the work is done row by row. Within each row, cells
// at or right of at move right by n and the copies are inserted between them. Column widths are
// copied as well.
void Worksheet::insertColumnCopies(int first, int count, int at, int times, const QString& ownName)
{
    const int last = first + count - 1;
    const int n = count * times;
    const CopyContext copy{GridEdit{Axis::Columns, at, n, at == first ? first : 0, last}, ownName,
                           formulasWithin(Axis::Columns, first, last)};
    const GridEdit& edit = copy.edit;
    const QList<CellRange> blockMerges = mergesWithin(Axis::Columns, first, last);

    shiftOwnFormulas(edit, ownName, first, last);
    shiftRanges(edit, ownName);
    copyColumnWidths(first, count, at, times);

    for (RowEntry& row : m_rows) {
        row.node.remove_attribute("spans"); // a hint of the cells' columns, now stale
        auto moved = std::lower_bound(row.cells.begin(), row.cells.end(), at,
                                      [](const CellEntry& e, int c) { return e.column < c; });
        const size_t insertAt = size_t(moved - row.cells.begin());
        for (auto it = moved; it != row.cells.end(); ++it) {
            it->column += n;
            it->node.attribute("r").set_value(cellName(row.row, it->column).toUtf8().constData());
        }
        const pugi::xml_node anchor =
            insertAt < row.cells.size() ? row.cells[insertAt].node : pugi::xml_node();
        // before is the last cell left of at; it is used when the row has no cell at or right of
        // at.
        const pugi::xml_node before = insertAt > 0 ? row.cells[insertAt - 1].node : pugi::xml_node();
        std::vector<CellEntry> copies;
        for (int k = 0; k < times; ++k) {
            for (int i = 0; i < count; ++i) {
                // This is the source's current column: a column at or right of at has already
                // moved right by n. Example: first 2, at 2, n 1 means source column 2 is now found
                // at column 3.
                const int source = first + i >= at ? first + i + n : first + i;
                const auto src = std::lower_bound(row.cells.begin(), row.cells.end(), source,
                                                  [](const CellEntry& e, int c) { return e.column < c; });
                if (src == row.cells.end() || src->column != source) {
                    continue;
                }
                const int target = at + k * count + i;
                pugi::xml_node node;
                // Placement keeps cells in column order: before the first moved cell, else after
                // the previous copy, else after the last unmoved cell, else at the row's start.
                if (anchor) {
                    node = row.node.insert_copy_before(src->node, anchor);
                } else if (!copies.empty()) {
                    node = row.node.insert_copy_after(src->node, copies.back().node);
                } else if (before) {
                    node = row.node.insert_copy_after(src->node, before);
                } else {
                    node = row.node.prepend_copy(src->node);
                }
                // The source position passed is the column before the edit (first + i), matching
                // the keys captured by formulasWithin.
                placeCopiedCell(node, {row.row, first + i}, {row.row, target}, copy);
                copies.push_back({target, node});
            }
        }
        // The copies join row.cells only after the loop, because the source lookups search
        // row.cells as a sorted list without them.
        row.cells.insert(row.cells.begin() + std::ptrdiff_t(insertAt), copies.begin(), copies.end());
    }
    // Merge offsets are computed as for rows: at + k*count - first.
    std::vector<int> offsets;
    for (int k = 0; k < times; ++k) {
        offsets.push_back(at + k * count - first);
    }
    copyMerges(blockMerges, Axis::Columns, offsets);
    touch();
}

// Column widths are ranges of columns (<col min max width>): spread them to
// one entry per column, move and copy, and gather them again.
void Worksheet::copyColumnWidths(int first, int count, int at, int times)
{
    // A sheet without a cols element has no widths to copy.
    pugi::xml_node cols = xml::child(m_doc.document_element(), "cols");
    if (!cols) {
        return;
    }
    std::vector<pugi::xml_node> definitions;
    // owner maps each column 1..kMaxColumns to the index of the col element covering it, or -1. A
    // later element covering the same column wins, and min and max are clamped into
    // 1..kMaxColumns.
    std::vector<int> owner(size_t(kMaxColumns) + 1, -1);
    for (pugi::xml_node c = xml::child(cols, "col"); c; c = xml::nextSibling(c, "col")) {
        const int low = std::max(1, c.attribute("min").as_int(1));
        const int high = std::min(kMaxColumns, c.attribute("max").as_int(low));
        for (int column = low; column <= high; ++column) {
            owner[size_t(column)] = int(definitions.size());
        }
        definitions.push_back(c);
    }
    const int n = count * times;
    // moved first gets the shifted layout. Columns left of at keep their definition, the rest go
    // right by n, and any pushed past kMaxColumns are dropped.
    std::vector<int> moved(owner.size(), -1);
    for (int column = 1; column <= kMaxColumns; ++column) {
        const int target = column < at ? column : column + n;
        if (target <= kMaxColumns) {
            moved[size_t(target)] = owner[size_t(column)];
        }
    }
    // Each copy then takes the definition of its source column in the old layout. owner is never
    // shifted, so first + i is still the column before the edit.
    for (int k = 0; k < times; ++k) {
        for (int i = 0; i < count; ++i) {
            const int target = at + k * count + i;
            if (target <= kMaxColumns) {
                moved[size_t(target)] = owner[size_t(first + i)];
            }
        }
    }
    // Each run of columns with the same definition becomes one copied col element with new min and
    // max; a run without a definition makes none. Example: a width for columns 2..4, with column 3
    // copied to column 6 once, gives 2..4, nothing at 5, and 6..6 with the same width.
    for (int column = 1; column <= kMaxColumns;) {
        const int definition = moved[size_t(column)];
        int end = column;
        // The bound keeps end + 1 within owner's size of kMaxColumns + 1.
        while (end < kMaxColumns && moved[size_t(end + 1)] == definition) {
            ++end;
        }
        if (definition >= 0) {
            pugi::xml_node c = cols.append_copy(definitions[size_t(definition)]);
            c.attribute("min") = column;
            c.attribute("max") = end;
        }
        column = end + 1;
    }
    // The old elements are removed only after the new ones are appended, because the new ones are
    // copied from them.
    for (pugi::xml_node old : definitions) {
        cols.remove_child(old);
    }
}

} // namespace sheets
