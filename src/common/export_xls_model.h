#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace dbase {
class Query;
}
namespace sheets {
class XlsxWorkbook;
}

namespace common {

// Fills the program's .xlsx templates: header markers replaced by values,
// the row marked "#DBF" repeated once per record of a query, the result saved
// as Rap<n>.xlsx in the program folder and shown. One report at a time:
// OpenTemplate, then SelectSheet / ReplaceMarker / ReplaceMarkerNumber /
// InsertRowCopy / FillFromDataset on one or more sheets, then FinishReport.
//
// Markers are compared trimmed and in upper case and must fill their cell.
// Operations on no open template fail with "There is no open file".
class TExportXLSModel
{
public:
    using Opener = std::function<void(const QString& path)>;

    // `opener` shows a saved report; without one, reports are only saved.
    // Saved reports open with the desktop's default application unless
    // another opener is given.
    explicit TExportXLSModel(const QString& programDir, Opener opener = {});
    ~TExportXLSModel();
    TExportXLSModel(const TExportXLSModel&) = delete;
    TExportXLSModel& operator=(const TExportXLSModel&) = delete;

    // Closes any workbook still open. False when the file is missing or
    // cannot be read; the opened flag is then cleared.
    bool OpenTemplate(const QString& path, QString* error = nullptr);
    // Sheets count from 1; a number past the last sheet changes nothing.
    void SelectSheet(int sheet);
    bool ReplaceMarker(const QString& marker, const QString& text, QString* error = nullptr);
    // `value` has four implied decimals, as currency values do: 12345 is 1.2345.
    bool ReplaceMarkerNumber(const QString& marker, qint64 value, QString* error = nullptr);
    // A copy of row `row` (contents, formulas, formats) at `row`; the row
    // itself moves one down.
    bool InsertRowCopy(int row, QString* error = nullptr);
    // `copies` copies of column `column` at `column`; the column moves right.
    bool InsertColumnCopy(int column, int copies = 1, QString* error = nullptr);
    bool DeleteRows(int row, int count = 1, QString* error = nullptr);
    // A cell written directly: text, a whole or decimal number, or nothing.
    bool WriteCell(int row, int column, const QVariant& value, QString* error = nullptr);

    // Repeats the last row marked "#DBF" once per remaining record of the
    // query (give it right after exec()): "%NRCRT" takes the running number,
    // "#" + a column name that column's value. Texts are written as texts,
    // dates ("yyyy-MM-dd") as dates, other values as numbers, and a 0 or an
    // empty value leaves the cell empty. The template row is removed at the
    // end, so what stood below follows the last record. A sheet without a
    // "#DBF" row is left alone. The query is read to its end.
    bool FillFromDataset(dbase::Query& query, QString* error = nullptr);

    // Saves the report under FreeReportName(ProgramDir) and closes it; with
    // `open`, shows it. False, with the workbook closed unsaved, when no name
    // is free or the file cannot be written.
    bool FinishReport(bool open, QString* error = nullptr);

    // "<folder>/Rap<n>.xlsx" for the first n in 0..100 whose file is missing
    // or can be replaced: not open in a spreadsheet program (no lock file
    // beside it) and deletable, in which case it is deleted. Empty when none.
    static QString FreeReportName(const QString& folder);

    bool isOpened() const { return m_book != nullptr; }
    int currentSheet() const { return m_sheet; }
    QString lastReportPath() const { return m_lastReport; }
    // The open workbook, for reports that write cells themselves; null when
    // none is open.
    sheets::XlsxWorkbook* workbook() { return m_book.get(); }

private:
    bool replaceEqualCells(const QString& marker, const std::function<bool(int, int)>& write, QString* error);
    bool noFile(QString* error) const;

    QString m_programDir;
    Opener m_opener;
    std::unique_ptr<sheets::XlsxWorkbook> m_book;
    int m_sheet = 1;
    QString m_lastReport;
};

} // namespace common
