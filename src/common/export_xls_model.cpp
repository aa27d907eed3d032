/*
 * Fills an .xlsx template held in one open workbook and saves it as a numbered report.
 * OpenTemplate loads the workbook into m_book, and every editing call then works on the sheet in
 * m_sheet; each of them fails through noFile while no workbook is open. FillFromDataset finds the
 * "#DBF" template row and the marker cells in it, reads the whole query into memory, and only then
 * clears the markers, copies the row once per record, writes the values and deletes the template
 * row. FinishReport hands the workbook to a local, saves it under the first name FreeReportName
 * finds, records the path and may open it.
 */
#include "common/export_xls_model.h"

#include "common/report_value.h"
#include "dbase/query.h"
#include "platform/shell_open.h"
#include "sheets/xlsx_workbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace common {

namespace {

const char kNoFile[] = "There is no open file";

// Markers match whatever their surrounding blanks or capitals: " #dbf " and "#DBF" give the same
// key.
QString markerKey(const QString& text)
{
    return text.trimmed().toUpper();
}

// Returns false so that callers can fail with a single `return setError(...)`.
bool setError(QString* error, const QString& text)
{
    if (error) {
        *error = text;
    }
    return false;
}

// What a cell of the template row asks for.
struct RowSlot
{
    int column = 0;
    int field = -1; // query column; -1 for the running number
};

} // namespace

// An empty opener is replaced by one that opens the file with the shell, so m_opener is never
// empty after construction.
TExportXLSModel::TExportXLSModel(const QString& programDir, Opener opener)
    : m_programDir(programDir),
      m_opener(opener ? std::move(opener) : [](const QString& path) { platform::openWithShell(path); })
{
}

TExportXLSModel::~TExportXLSModel() = default;

bool TExportXLSModel::noFile(QString* error) const
{
    return setError(error, QString::fromLatin1(kNoFile));
}

bool TExportXLSModel::OpenTemplate(const QString& path, QString* error)
{
    // The old workbook is dropped and the sheet reset before anything is checked, so a failed open
    // leaves no workbook open.
    m_book.reset();
    m_sheet = 1;
    if (!QFileInfo(path).isFile()) {
        return setError(error, QStringLiteral("Lipseste sablonul %1").arg(path));
    }
    // The workbook is opened in a local and moved into m_book only on success.
    auto book = std::make_unique<sheets::XlsxWorkbook>();
    if (!book->open(path, error)) {
        return false;
    }
    m_book = std::move(book);
    return true;
}

void TExportXLSModel::SelectSheet(int sheet)
{
    // A sheet number below 1, past the last sheet, or given while no workbook is open is ignored.
    if (m_book && sheet >= 1 && sheet <= m_book->sheetCount()) {
        m_sheet = sheet;
    }
}

bool TExportXLSModel::replaceEqualCells(const QString& marker, const std::function<bool(int, int)>& write,
                                        QString* error)
{
    if (!m_book) {
        return noFile(error);
    }
    const QString key = markerKey(marker);
    // Only non-formula cells on the current sheet are compared. The first write that fails stops
    // the scan, and cells already written stay changed.
    for (const sheets::CellPos& pos : m_book->valueCells(m_sheet)) {
        const sheets::CellValue value = m_book->cell(m_sheet, pos.row, pos.column);
        if (!value.isFormula && markerKey(value.toText()) == key && !write(pos.row, pos.column)) {
            return false;
        }
    }
    return true;
}

bool TExportXLSModel::ReplaceMarker(const QString& marker, const QString& text, QString* error)
{
    return replaceEqualCells(
        marker, [&](int row, int column) { return m_book->setText(m_sheet, row, column, text, error); },
        error);
}

bool TExportXLSModel::ReplaceMarkerNumber(const QString& marker, qint64 value, QString* error)
{
    // Four implied decimals: 12345 becomes 1.2345.
    const double number = double(value) / 10000.0;
    return replaceEqualCells(
        marker, [&](int row, int column) { return m_book->setNumber(m_sheet, row, column, number, error); },
        error);
}

bool TExportXLSModel::InsertRowCopy(int row, QString* error)
{
    if (!m_book) {
        return noFile(error);
    }
    return m_book->insertRowCopies(m_sheet, row, 1, row, 1, error);
}

bool TExportXLSModel::InsertColumnCopy(int column, int copies, QString* error)
{
    if (!m_book) {
        return noFile(error);
    }
    return m_book->insertColumnCopies(m_sheet, column, 1, column, copies, error);
}

bool TExportXLSModel::DeleteRows(int row, int count, QString* error)
{
    if (!m_book) {
        return noFile(error);
    }
    return m_book->deleteRows(m_sheet, row, count, error);
}

bool TExportXLSModel::WriteCell(int row, int column, const QVariant& value, QString* error)
{
    if (!m_book) {
        return noFile(error);
    }
    if (value.typeId() == QMetaType::QString) {
        return m_book->setText(m_sheet, row, column, value.toString(), error);
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A null variant, or one that does not convert to a number, clears the cell instead of writing
    // 0.
    if (value.isNull() || !ok) {
        return m_book->clearValue(m_sheet, row, column, error);
    }
    return m_book->setNumber(m_sheet, row, column, number, error);
}

bool TExportXLSModel::FillFromDataset(dbase::Query& query, QString* error)
{
    if (!m_book) {
        return noFile(error);
    }
    // A query that is invalid, has no columns or already reports an error is refused before the
    // sheet is touched.
    if (!query.isValid() || query.columnCount() == 0 || !query.lastError().isEmpty()) {
        return setError(error, QStringLiteral("Interogarea nu este deschisa: %1").arg(query.lastError()));
    }
    // The last row marked "#DBF" is the template; the marker of every marked
    // row is emptied.
    std::vector<sheets::CellPos> markers;
    // Row of the latest marker found. Later cells on that row are skipped, so a row counts once as
    // long as its cells are visited one after another.
    int lastMarkedRow = 0;
    for (const sheets::CellPos& pos : m_book->valueCells(m_sheet)) {
        if (pos.row == lastMarkedRow) {
            continue; // only the first marker of a row
        }
        const sheets::CellValue value = m_book->cell(m_sheet, pos.row, pos.column);
        if (!value.isFormula && markerKey(value.toText()) == QLatin1String("#DBF")) {
            markers.push_back(pos);
            lastMarkedRow = pos.row;
        }
    }
    if (markers.empty()) {
        return true;
    }
    // The template is the last marked row. Earlier marked rows only lose their marker.
    const int templateRow = lastMarkedRow;

    std::vector<RowSlot> slots;
    for (const sheets::CellPos& pos : m_book->valueCells(m_sheet)) {
        // Only cells of the template row are slots, and the marker cell itself is never one.
        if (pos.row != templateRow || pos.column == markers.back().column) {
            continue;
        }
        const sheets::CellValue value = m_book->cell(m_sheet, pos.row, pos.column);
        // Formula cells and non-text cells are left as they are and are copied unchanged into
        // every record row.
        if (value.isFormula || value.kind != sheets::CellValue::Text) {
            continue;
        }
        const QString key = markerKey(value.text);
        // "%NRCRT" gets the running number. Otherwise "#NAME" matches the first query column whose
        // upper-cased name equals NAME, and a cell that matches no column keeps its text in every
        // copy.
        if (key == QLatin1String("%NRCRT")) {
            slots.push_back({pos.column, -1});
            continue;
        }
        for (int field = 0; field < query.columnCount(); ++field) {
            if (key == u'#' + query.columnName(field).toUpper()) {
                slots.push_back({pos.column, field});
                break;
            }
        }
    }

    // Read the records before touching the sheet, so that a failing query
    // leaves the template as it was.
    std::vector<std::vector<ReportValue>> records;
    // One ReportValue per slot and record. Running-number slots hold a blank placeholder, since
    // their number is computed when it is written.
    while (query.next()) {
        std::vector<ReportValue> values;
        values.reserve(slots.size());
        for (const RowSlot& slot : slots) {
            values.push_back(slot.field < 0 ? ReportValue() : reportValue(query.value(slot.field)));
        }
        records.push_back(std::move(values));
    }
    if (!query.lastError().isEmpty()) {
        return setError(error, QStringLiteral("Eroare la citirea datelor: %1").arg(query.lastError()));
    }

    // Markers are cleared before the row is copied, so the copies do not carry "#DBF".
    for (const sheets::CellPos& pos : markers) {
        if (!m_book->clearValue(m_sheet, pos.row, pos.column, error)) {
            return false;
        }
    }
    const int count = int(records.size());
    // Copies of the template row are inserted at its own place and push it down. With the template
    // on row 5 and 3 records, the copies fill rows 5 to 7 and the template moves to row 8. With no
    // records nothing is inserted.
    if (count > 0 && !m_book->insertRowCopies(m_sheet, templateRow, 1, templateRow, count, error)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const int row = templateRow + i;
        for (size_t s = 0; s < slots.size(); ++s) {
            const int column = slots[s].column;
            const ReportValue& v = records[size_t(i)][s];
            bool ok = true;
            if (slots[s].field < 0) {
                // Running numbers start at 1 for the first record row.
                ok = m_book->setNumber(m_sheet, row, column, i + 1, error);
            } else if (v.kind == ReportValue::Text) {
                ok = m_book->setText(m_sheet, row, column, v.text, error);
            } else if (v.kind == ReportValue::Number) {
                ok = m_book->setNumber(m_sheet, row, column, v.number, error);
            } else if (v.kind == ReportValue::Date) {
                ok = m_book->setDate(m_sheet, row, column, v.number, error);
            } else {
                ok = m_book->clearValue(m_sheet, row, column, error);
            }
            if (!ok) {
                return false;
            }
        }
    }
    // Deletes the template row, which now sits just below the last record row; with no records
    // this is the template row itself.
    return m_book->deleteRows(m_sheet, templateRow + count, 1, error);
}

bool TExportXLSModel::FinishReport(bool open, QString* error)
{
    if (!m_book) {
        return noFile(error);
    }
    // The workbook leaves m_book first, so it counts as closed whether the save below succeeds or
    // fails.
    std::unique_ptr<sheets::XlsxWorkbook> book = std::move(m_book);
    m_sheet = 1;
    // FreeReportName may delete an older, unlocked report to reuse its name.
    const QString name = FreeReportName(m_programDir);
    if (name.isEmpty()) {
        return setError(error, QStringLiteral("Nu mai este niciun nume liber pentru raport in %1 "
                                              "(Rap0.xlsx ... Rap100.xlsx sunt deschise)")
                                   .arg(QDir::toNativeSeparators(m_programDir)));
    }
    if (!book->save(name, error)) {
        return false;
    }
    // Recorded only after a successful save, so a failed finish keeps the previous path.
    m_lastReport = name;
    if (open && m_opener) {
        m_opener(name);
    }
    return true;
}

QString TExportXLSModel::FreeReportName(const QString& folder)
{
    const QDir dir(folder);
    // Tries 101 names, Rap0.xlsx to Rap100.xlsx, in order.
    for (int n = 0; n <= 100; ++n) {
        const QString name = QStringLiteral("Rap%1.xlsx").arg(n);
        const QString path = dir.filePath(name);
        if (!QFileInfo::exists(path)) {
            return path;
        }
        // LibreOffice and Office mark a file they have open with a lock
        // file beside it; deleting it under them would lose nothing for us
        // but would surprise the clerk who is still reading it.
        if (QFileInfo::exists(dir.filePath(QStringLiteral(".~lock.") + name + u'#')) ||
            QFileInfo::exists(dir.filePath(QStringLiteral("~$") + name))) {
            continue;
        }
        // An existing report with no lock file is deleted to claim its name; when deleting fails,
        // the next number is tried.
        if (QFile::remove(path)) {
            return path;
        }
    }
    return {};
}

} // namespace common
