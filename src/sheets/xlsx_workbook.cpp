/*
 * Loads an .xlsx package whole, lets callers edit cells and insert or delete rows and columns, and
 * saves it again. open follows the root relationships to the workbook part, loads shared strings
 * and styles from the workbook's relationships, and gives each listed sheet whose relationship is
 * a worksheet its own Worksheet, built with the same strings and styles objects. Reads go through
 * sheetAt, and edits go through editable and checkCell and set m_changed. Row and column edits
 * also call followEdit, so that the other sheets and the defined names track the shift. save
 * rewrites only the parts affected, then has the package write the file.
 */
#include "sheets/xlsx_workbook.h"

#include "sheets/formula_refs.h"
#include "sheets/package_parts.h"
#include "sheets/shared_strings.h"
#include "sheets/style_sheet.h"
#include "sheets/worksheet.h"
#include "sheets/xml_part.h"
#include "sheets/zip_package.h"

#include <QFileInfo>

namespace sheets {

namespace {

// Returns false so that callers can write `return setError(...)`. The text is stored only when
// error is non-null.
bool setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

const char kContentTypes[] = "[Content_Types].xml";

} // namespace

XlsxWorkbook::XlsxWorkbook() = default;
XlsxWorkbook::~XlsxWorkbook() = default;

bool XlsxWorkbook::open(const QString& path, QString* error)
{
    // Every member is reset first, so calling open again on the same object starts clean. The
    // strings and styles objects are replaced before the new Worksheets are built with pointers to
    // them.
    m_sheets.clear();
    m_changed = false;
    m_workbookPart.clear();
    m_stylesPart.clear();
    m_activeSheet = 1;
    m_package = std::make_unique<ZipPackage>();
    m_strings = std::make_unique<SharedStrings>();
    m_styles = std::make_unique<StyleSheet>();
    const QString fileName = QFileInfo(path).fileName();
    // On failure the sheets are cleared and the package is dropped, so editable and save then
    // report that no file is open. A reason that already starts with "Fisierul" passes unchanged;
    // any other gets the file name in front, e.g. "book.xlsx: registrul nu are foi".
    auto fail = [&](const QString& why) {
        m_sheets.clear();
        m_package.reset();
        return setError(error, why.startsWith(QLatin1String("Fisierul"))
                                   ? why
                                   : QStringLiteral("%1: %2").arg(fileName, why));
    };
    QString why;
    if (!m_package->open(path, &why)) {
        return fail(why);
    }
    QByteArray bytes;
    std::vector<Relationship> rels;
    if (!m_package->read(QStringLiteral("_rels/.rels"), &bytes, &why) ||
        !parseRelationships(bytes, {}, &rels, &why)) {
        return fail(QStringLiteral("nu este un registru .xlsx (%1)").arg(why));
    }
    // If more than one internal officeDocument relationship exists, the last one wins.
    for (const Relationship& rel : rels) {
        if (rel.is("officeDocument") && !rel.external) {
            m_workbookPart = rel.target;
        }
    }
    if (m_workbookPart.isEmpty()) {
        return fail(QStringLiteral("nu este un registru .xlsx (lipseste documentul principal)"));
    }
    if (!m_package->read(m_workbookPart, &bytes, &why) || !xml::parse(bytes, &m_workbookDoc, &why)) {
        return fail(why);
    }
    std::vector<Relationship> bookRels;
    const QString relsPath = relationshipsPath(m_workbookPart);
    // A workbook with no relationships part is accepted. bookRels then stays empty, and every
    // sheet ends up with no part and no Worksheet.
    if (m_package->contains(relsPath) && (!m_package->read(relsPath, &bytes, &why) ||
                                          !parseRelationships(bytes, m_workbookPart, &bookRels, &why))) {
        return fail(why);
    }
    for (const Relationship& rel : bookRels) {
        // External targets and targets missing from the package are skipped rather than treated as
        // damage.
        if (rel.external || !m_package->contains(rel.target)) {
            continue;
        }
        if (rel.is("sharedStrings")) {
            if (!m_package->read(rel.target, &bytes, &why) || !m_strings->load(bytes, &why)) {
                return fail(why);
            }
        } else if (rel.is("styles")) {
            // The styles part's path is kept so that save writes the changed styles back to the
            // same part.
            m_stylesPart = rel.target;
            if (!m_package->read(rel.target, &bytes, &why) || !m_styles->load(bytes, &why)) {
                return fail(why);
            }
        }
    }

    const pugi::xml_node book = m_workbookDoc.document_element();
    // Sheets are taken in document order; a sheet's place in m_sheets is its number minus 1.
    for (pugi::xml_node s = xml::child(xml::child(book, "sheets"), "sheet"); s;
         s = xml::nextSibling(s, "sheet")) {
        Sheet sheet;
        sheet.name = QString::fromUtf8(s.attribute("name").value());
        const QString id = QString::fromUtf8(xml::attribute(s, "id").value());
        bool worksheet = false;
        // A sheet is matched to its relationship by id. A sheet with no match keeps an empty part,
        // and a sheet whose relationship is not a worksheet gets no Worksheet.
        for (const Relationship& rel : bookRels) {
            if (rel.id == id && !rel.external) {
                sheet.part = rel.target;
                worksheet = rel.is("worksheet");
            }
        }
        if (worksheet) {
            if (!m_package->read(sheet.part, &bytes, &why)) {
                return fail(why);
            }
            sheet.worksheet = std::make_unique<Worksheet>(m_strings.get(), m_styles.get());
            if (!sheet.worksheet->load(bytes, &why)) {
                return fail(QStringLiteral("foaia %1: %2").arg(sheet.name, why));
            }
        }
        // Sheets without a Worksheet are still pushed, so the sheet numbers stay in step with the
        // workbook's own list.
        m_sheets.push_back(std::move(sheet));
    }
    if (m_sheets.empty()) {
        return fail(QStringLiteral("registrul nu are foi"));
    }
    const int tab =
        xml::child(xml::child(book, "bookViews"), "workbookView").attribute("activeTab").as_int(0);
    // activeTab counts from 0 and is converted to count from 1. With 3 sheets, activeTab 2 gives
    // sheet 3; activeTab 5, a negative value or a missing attribute gives sheet 1.
    m_activeSheet = tab >= 0 && tab < int(m_sheets.size()) ? tab + 1 : 1;
    return true;
}

int XlsxWorkbook::sheetCount() const
{
    return int(m_sheets.size());
}

QStringList XlsxWorkbook::sheetNames() const
{
    QStringList names;
    for (const Sheet& s : m_sheets) {
        names << s.name;
    }
    return names;
}

int XlsxWorkbook::activeSheet() const
{
    return m_activeSheet;
}

// Returns null for an out-of-range number or for a sheet without a Worksheet; each read method
// below turns null into 0 or an empty value.
const Worksheet* XlsxWorkbook::sheetAt(int sheet) const
{
    if (sheet < 1 || sheet > int(m_sheets.size())) {
        return nullptr;
    }
    return m_sheets[size_t(sheet - 1)].worksheet.get();
}

int XlsxWorkbook::lastRow(int sheet) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->lastRow() : 0;
}

int XlsxWorkbook::lastColumn(int sheet) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->lastColumn() : 0;
}

CellValue XlsxWorkbook::cell(int sheet, int row, int column) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->cell(row, column) : CellValue();
}

std::vector<CellPos> XlsxWorkbook::valueCells(int sheet) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->valueCells() : std::vector<CellPos>();
}

QString XlsxWorkbook::formula(int sheet, int row, int column) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->formula(row, column) : QString();
}

int XlsxWorkbook::styleIndex(int sheet, int row, int column) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->styleIndex(row, column) : 0;
}

QList<CellRange> XlsxWorkbook::mergedRanges(int sheet) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->mergedRanges() : QList<CellRange>();
}

double XlsxWorkbook::rowHeight(int sheet, int row) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->rowHeight(row) : 0;
}

double XlsxWorkbook::columnWidth(int sheet, int column) const
{
    const Worksheet* ws = sheetAt(sheet);
    return ws ? ws->columnWidth(column) : 0;
}

QStringList XlsxWorkbook::definedNames() const
{
    QStringList names;
    const pugi::xml_node list = xml::child(m_workbookDoc.document_element(), "definedNames");
    for (pugi::xml_node n = xml::child(list, "definedName"); n; n = xml::nextSibling(n, "definedName")) {
        // A name "Area" whose text is "Foaie!$A$1:$B$2" comes out as "Area=Foaie!$A$1:$B$2".
        names << QString::fromUtf8(n.attribute("name").value()) + u'=' + QString::fromUtf8(n.child_value());
    }
    return names;
}

Worksheet* XlsxWorkbook::editable(int sheet, QString* error)
{
    if (!m_package) {
        setError(error, QStringLiteral("There is no open file"));
        return nullptr;
    }
    if (sheet < 1 || sheet > int(m_sheets.size())) {
        setError(error, QStringLiteral("Registrul nu are foaia %1").arg(sheet));
        return nullptr;
    }
    Worksheet* ws = m_sheets[size_t(sheet - 1)].worksheet.get();
    // A sheet without a Worksheet sets the reason and returns null, which callers treat as
    // failure.
    if (!ws) {
        setError(error, QStringLiteral("Foaia %1 nu are celule").arg(m_sheets[size_t(sheet - 1)].name));
    }
    return ws;
}

bool XlsxWorkbook::checkCell(int row, int column, QString* error) const
{
    // Both bounds are inclusive: row kMaxRows and column kMaxColumns are accepted, while 0 and
    // anything past the limits are refused.
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns) {
        return setError(error, QStringLiteral("Celula (%1, %2) este in afara foii").arg(row).arg(column));
    }
    return true;
}

bool XlsxWorkbook::setText(int sheet, int row, int column, const QString& text, QString* error)
{
    Worksheet* ws = editable(sheet, error);
    if (!ws || !checkCell(row, column, error)) {
        return false;
    }
    ws->setText(row, column, text);
    m_changed = true;
    return true;
}

bool XlsxWorkbook::setNumber(int sheet, int row, int column, double value, QString* error)
{
    Worksheet* ws = editable(sheet, error);
    if (!ws || !checkCell(row, column, error)) {
        return false;
    }
    ws->setNumber(row, column, value);
    m_changed = true;
    return true;
}

bool XlsxWorkbook::setDate(int sheet, int row, int column, double serial, QString* error)
{
    Worksheet* ws = editable(sheet, error);
    if (!ws || !checkCell(row, column, error)) {
        return false;
    }
    ws->setDate(row, column, serial);
    m_changed = true;
    return true;
}

bool XlsxWorkbook::setFormula(int sheet, int row, int column, const QString& formula, QString* error)
{
    Worksheet* ws = editable(sheet, error);
    if (!ws || !checkCell(row, column, error)) {
        return false;
    }
    // One leading '=' is stripped, so "=A1+1" and "A1+1" store the same formula.
    ws->setFormula(row, column, formula.startsWith(u'=') ? formula.mid(1) : formula);
    m_changed = true;
    return true;
}

bool XlsxWorkbook::clearValue(int sheet, int row, int column, QString* error)
{
    Worksheet* ws = editable(sheet, error);
    if (!ws || !checkCell(row, column, error)) {
        return false;
    }
    ws->clearValue(row, column);
    m_changed = true;
    return true;
}

bool XlsxWorkbook::checkRoom(const Worksheet& ws, Axis axis, int at, qint64 added, QString* error) const
{
    const CellPos end = ws.extent();
    const int used = axis == Axis::Rows ? end.row : end.column;
    const int limit = axis == Axis::Rows ? kMaxRows : kMaxColumns;
    // Three refusals, with the limit written as L. First, more is added than the sheet can hold.
    // Second, the used extent reaches at, so existing content would be pushed past L. Third, the
    // inserted block itself would end past L: at = L - 1 with added = 3 ends at L + 1 and is
    // refused even on an empty sheet. When used < at, nothing existing moves, so only the block's
    // own end matters.
    if (added > limit || (used >= at && used + added > limit) || at + added - 1 > limit) {
        return setError(error, axis == Axis::Rows
                                   ? QStringLiteral("Foaia nu mai are loc pentru %1 randuri").arg(added)
                                   : QStringLiteral("Foaia nu mai are loc pentru %1 coloane").arg(added));
    }
    return true;
}

// The edited sheet is handled by the caller's own Worksheet call. Here every other loaded sheet
// receives the edit along with the edited sheet's name, so that their references into it move.
void XlsxWorkbook::followEdit(int sheet, const GridEdit& edit)
{
    const QString& edited = m_sheets[size_t(sheet - 1)].name;
    for (size_t i = 0; i < m_sheets.size(); ++i) {
        if (int(i) + 1 != sheet && m_sheets[i].worksheet) {
            m_sheets[i].worksheet->followEdit(edit, edited, m_sheets[i].name);
        }
    }
    pugi::xml_node list = xml::child(m_workbookDoc.document_element(), "definedNames");
    for (pugi::xml_node n = xml::child(list, "definedName"); n; n = xml::nextSibling(n, "definedName")) {
        const QString text = QString::fromUtf8(n.child_value());
        // Names give their sheet; a bare reference of a name is not ours to move.
        const QString shifted = shiftFormula(text, edit, edited, QString());
        // Only names whose text actually changes are rewritten; every other name keeps its exact
        // text.
        if (shifted != text) {
            n.text().set(shifted.toUtf8().constData());
        }
    }
    m_changed = true;
}

bool XlsxWorkbook::insertRowCopies(int sheet, int first, int count, int at, int times, QString* error)
{
    Worksheet* ws = editable(sheet, error);
    if (!ws) {
        return false;
    }
    // first + count is summed in 64 bits, so a count near INT_MAX cannot overflow. times 0 is
    // valid and adds nothing.
    if (count < 1 || first < 1 || qint64(first) + count - 1 > kMaxRows || at < 1 || at > kMaxRows ||
        times < 0) {
        return setError(
            error,
            QStringLiteral("Randuri gresite: %1 randuri de la %2 la %3").arg(count).arg(first).arg(at));
    }
    // The product is taken in 64 bits: count 100000 by times 100000 gives 1e10 without overflow.
    // checkRoom refuses any total above the limit, so the int(added) cast below only sees values
    // that fit.
    const qint64 added = qint64(count) * times;
    if (added == 0) {
        return true;
    }
    if (!checkRoom(*ws, Axis::Rows, at, added, error)) {
        return false;
    }
    const QString& name = m_sheets[size_t(sheet - 1)].name;
    ws->insertRowCopies(first, count, at, times, name);
    // The fourth field is first only when copies go in at the block's own top, and 0 otherwise;
    // the fifth is the block's last row.
    followEdit(sheet, GridEdit{Axis::Rows, at, int(added), at == first ? first : 0, first + count - 1});
    return true;
}

bool XlsxWorkbook::insertColumnCopies(int sheet, int first, int count, int at, int times, QString* error)
{
    Worksheet* ws = editable(sheet, error);
    if (!ws) {
        return false;
    }
    if (count < 1 || first < 1 || qint64(first) + count - 1 > kMaxColumns || at < 1 || at > kMaxColumns ||
        times < 0) {
        return setError(
            error,
            QStringLiteral("Coloane gresite: %1 coloane de la %2 la %3").arg(count).arg(first).arg(at));
    }
    const qint64 added = qint64(count) * times;
    if (added == 0) {
        return true;
    }
    if (!checkRoom(*ws, Axis::Columns, at, added, error)) {
        return false;
    }
    const QString& name = m_sheets[size_t(sheet - 1)].name;
    ws->insertColumnCopies(first, count, at, times, name);
    // The same GridEdit as for rows, with the values read as columns.
    followEdit(sheet, GridEdit{Axis::Columns, at, int(added), at == first ? first : 0, first + count - 1});
    return true;
}

bool XlsxWorkbook::deleteRows(int sheet, int first, int count, QString* error)
{
    Worksheet* ws = editable(sheet, error);
    if (!ws) {
        return false;
    }
    if (first < 1 || first > kMaxRows || count < 0) {
        return setError(error, QStringLiteral("Randuri gresite: %1 randuri de la %2").arg(count).arg(first));
    }
    // count is clipped so that the deletion ends at the sheet's last row: first = kMaxRows with
    // count 10 deletes 1 row. Only a count of 0 from the caller reaches the early return.
    count = int(std::min<qint64>(count, qint64(kMaxRows) - first + 1));
    if (count == 0) {
        return true;
    }
    ws->deleteRows(first, count, m_sheets[size_t(sheet - 1)].name);
    // A negative count in GridEdit marks a deletion of that many rows starting at first.
    followEdit(sheet, GridEdit{Axis::Rows, first, -count, 0, 0});
    return true;
}

// The results saved with formulas are stale: ask for a full computation on
// opening, and drop the calculation chain, which lists formula cells by
// their old places.
void XlsxWorkbook::markRecalculation()
{
    pugi::xml_node book = m_workbookDoc.document_element();
    pugi::xml_node calc = xml::child(book, "calcPr");
    if (!calc) {
        // calcPr follows sheets, functionGroups, externalReferences, definedNames
        pugi::xml_node after = xml::child(book, "sheets");
        for (const char* name : {"functionGroups", "externalReferences", "definedNames"}) {
            if (pugi::xml_node n = xml::child(book, name)) {
                after = n;
            }
        }
        calc = book.insert_child_after(xml::nameLike(after, "calcPr").c_str(), after);
    }
    // An existing attribute is overwritten, so calcPr never holds two fullCalcOnLoad attributes.
    if (pugi::xml_attribute a = calc.attribute("fullCalcOnLoad")) {
        a = "1";
    } else {
        calc.append_attribute("fullCalcOnLoad") = "1";
    }

    const QString relsPath = relationshipsPath(m_workbookPart);
    QByteArray bytes;
    pugi::xml_document rels;
    // If the relationships part cannot be read or parsed, the request for full calculation still
    // stands, but the chain is left in place.
    if (!m_package->read(relsPath, &bytes, nullptr) || !xml::parse(bytes, &rels, nullptr)) {
        return;
    }
    QString chainPart;
    for (pugi::xml_node r = xml::child(rels.document_element(), "Relationship"); r;) {
        // The next sibling is taken before r may be removed, so the walk never continues from a
        // detached node.
        pugi::xml_node next = xml::nextSibling(r, "Relationship");
        if (QString::fromUtf8(r.attribute("Type").value()).endsWith(QLatin1String("/calcChain"))) {
            chainPart = resolveTarget(m_workbookPart, QString::fromUtf8(r.attribute("Target").value()));
            rels.document_element().remove_child(r);
        }
        r = next;
    }
    // Without a calcChain relationship nothing is written, and the relationships and content types
    // parts keep their bytes.
    if (chainPart.isEmpty()) {
        return;
    }
    m_package->write(relsPath, xml::serialize(rels));
    m_package->remove(chainPart);
    pugi::xml_document types;
    if (m_package->read(QString::fromLatin1(kContentTypes), &bytes, nullptr) &&
        xml::parse(bytes, &types, nullptr)) {
        for (pugi::xml_node o = xml::child(types.document_element(), "Override"); o;) {
            pugi::xml_node next = xml::nextSibling(o, "Override");
            // PartName is resolved from an empty base before the case-insensitive comparison with
            // the chain's path, so that the content types entry of the removed part is dropped
            // too.
            if (resolveTarget(QString(), QString::fromUtf8(o.attribute("PartName").value()))
                    .compare(chainPart, Qt::CaseInsensitive) == 0) {
                types.document_element().remove_child(o);
            }
            o = next;
        }
        m_package->write(QString::fromLatin1(kContentTypes), xml::serialize(types));
    }
}

bool XlsxWorkbook::save(const QString& path, QString* error)
{
    if (!m_package) {
        return setError(error, QStringLiteral("There is no open file"));
    }
    // With no edits, the package is saved exactly as it was opened.
    if (m_changed) {
        // Any formula may depend on a changed cell, and not every program
        // honours the request to compute again: drop every saved result.
        for (Sheet& sheet : m_sheets) {
            // Sheets that are neither changed nor hold formulas are not serialized again and keep
            // their original bytes.
            if (sheet.worksheet && (sheet.worksheet->isChanged() || sheet.worksheet->hasFormulas())) {
                sheet.worksheet->dropFormulaResults();
                m_package->write(sheet.part, sheet.worksheet->serialize());
            }
        }
        // Styles are written only if a styles part was found at open; otherwise there is nowhere
        // to put them.
        if (m_styles->isChanged() && !m_stylesPart.isEmpty()) {
            m_package->write(m_stylesPart, m_styles->serialize());
        }
        // Has to run before the workbook is serialized, because it adds or updates calcPr in
        // m_workbookDoc.
        markRecalculation();
        m_package->write(m_workbookPart, xml::serialize(m_workbookDoc));
    }
    return m_package->save(path, error);
}

std::unique_ptr<WorkbookReader> openXlsx(const QString& path, QString* error)
{
    auto book = std::make_unique<XlsxWorkbook>();
    // On failure open has already set the error and cleared its state, and the object is
    // discarded.
    if (!book->open(path, error)) {
        return nullptr;
    }
    return book;
}

} // namespace sheets
