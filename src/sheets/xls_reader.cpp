/*
 * Turns an .xls file or its already extracted workbook stream into a WorkbookReader. openXls reads
 * the workbook stream from the file at the path, openXlsStream hands it to parseXlsStream to fill
 * an XlsBook, and XlsWorkbook then holds that book and answers every query from it without further
 * parsing. Sheet numbers count from 1. A sheet number outside the book gives 0, an empty CellValue
 * or an empty list, never an error.
 */
#include "sheets/xls_reader.h"

#include "sheets/ole_stream.h"
#include "sheets/xls_parser.h"

namespace sheets {

namespace {

class XlsWorkbook final : public WorkbookReader
{
public:
    explicit XlsWorkbook(XlsBook book) : m_book(std::move(book)) {}

    int sheetCount() const override { return int(m_book.sheets.size()); }

    QStringList sheetNames() const override
    {
        QStringList names;
        for (const XlsSheet& sheet : m_book.sheets) {
            names << sheet.name();
        }
        return names;
    }

    int activeSheet() const override { return m_book.activeSheet; }
    int lastRow(int sheet) const override { return valid(sheet) ? at(sheet).lastRow() : 0; }
    int lastColumn(int sheet) const override { return valid(sheet) ? at(sheet).lastColumn() : 0; }

    CellValue cell(int sheet, int row, int column) const override
    {
        return valid(sheet) ? at(sheet).cell(row, column) : CellValue();
    }
    std::vector<CellPos> valueCells(int sheet) const override
    {
        return valid(sheet) ? at(sheet).valueCells() : std::vector<CellPos>();
    }

private:
    // Checked before every call to at, so sheet 0 or sheetCount() + 1 never indexes the vector.
    bool valid(int sheet) const { return sheet >= 1 && sheet <= sheetCount(); }
    // Converts the 1-based sheet number to a vector index: sheet 1 reads sheets[0].
    const XlsSheet& at(int sheet) const { return m_book.sheets[size_t(sheet - 1)]; }

    XlsBook m_book;
};

} // namespace

std::unique_ptr<WorkbookReader> openXlsStream(QByteArrayView stream, QString* error)
{
    XlsBook book;
    if (!parseXlsStream(stream, &book, error)) {
        return nullptr;
    }
    return std::make_unique<XlsWorkbook>(std::move(book));
}

std::unique_ptr<WorkbookReader> openXls(const QString& path, QString* error)
{
    // With no error pointer from the caller, messages go to a local string, so readWorkbookStream
    // and openXlsStream always get a non-null target.
    QString ignored;
    QString* message = error ? error : &ignored;
    QByteArray stream;
    if (!readWorkbookStream(path, &stream, message)) {
        return nullptr;
    }
    return openXlsStream(stream, message);
}

} // namespace sheets
