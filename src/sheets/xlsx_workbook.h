#pragma once

#include "sheets/cell_ref.h"
#include "sheets/grid_edit.h"
#include "sheets/workbook_reader.h"

#include <QList>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace sheets {

class SharedStrings;
class StyleSheet;
class Worksheet;
class ZipPackage;

// An .xlsx workbook read whole, changed cell by cell or by inserting and
// deleting rows and columns, and saved again. Sheets count from 1. Changes
// report a wrong sheet or position as false with the reason.
class XlsxWorkbook : public WorkbookReader
{
public:
    XlsxWorkbook();
    ~XlsxWorkbook() override;
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    bool open(const QString& path, QString* error);
    // Writes anew only the parts that changed and, once any cell changed,
    // the sheets holding formulas: their saved results are dropped so that
    // the spreadsheet program computes them when it opens the file. Every
    // other part keeps its bytes.
    bool save(const QString& path, QString* error);

    int sheetCount() const override;
    QStringList sheetNames() const override;
    int activeSheet() const override;
    int lastRow(int sheet) const override;
    int lastColumn(int sheet) const override;
    CellValue cell(int sheet, int row, int column) const override;

    std::vector<CellPos> valueCells(int sheet) const override;
    QString formula(int sheet, int row, int column) const;
    int styleIndex(int sheet, int row, int column) const;
    QList<CellRange> mergedRanges(int sheet) const;
    double rowHeight(int sheet, int row) const;
    double columnWidth(int sheet, int column) const;
    // The workbook's defined names as "name=formula" (print titles, areas).
    QStringList definedNames() const;

    bool setText(int sheet, int row, int column, const QString& text, QString* error = nullptr);
    bool setNumber(int sheet, int row, int column, double value, QString* error = nullptr);
    bool setDate(int sheet, int row, int column, double serial, QString* error = nullptr);
    bool setFormula(int sheet, int row, int column, const QString& formula, QString* error = nullptr);
    bool clearValue(int sheet, int row, int column, QString* error = nullptr);

    // Inserts `times` copies of rows first..first+count-1 at row `at`; what
    // stood at `at` and below moves down. Formulas, merged cells and ranges
    // of the whole workbook follow; a range that starts at the block and
    // covers it grows over copies inserted at the block's top.
    bool insertRowCopies(int sheet, int first, int count, int at, int times, QString* error = nullptr);
    bool insertColumnCopies(int sheet, int first, int count, int at, int times, QString* error = nullptr);
    bool deleteRows(int sheet, int first, int count, QString* error = nullptr);

private:
    struct Sheet
    {
        QString name;
        QString part;
        std::unique_ptr<Worksheet> worksheet; // null for chart sheets
    };

    const Worksheet* sheetAt(int sheet) const;
    Worksheet* editable(int sheet, QString* error);
    bool checkCell(int row, int column, QString* error) const;
    void followEdit(int sheet, const GridEdit& edit);
    bool checkRoom(const Worksheet& ws, Axis axis, int at, qint64 added, QString* error) const;
    void markRecalculation();

    std::unique_ptr<ZipPackage> m_package;
    std::unique_ptr<SharedStrings> m_strings;
    std::unique_ptr<StyleSheet> m_styles;
    std::vector<Sheet> m_sheets;
    QString m_workbookPart;
    QString m_stylesPart;
    int m_activeSheet = 1;
    pugi::xml_document m_workbookDoc;
    bool m_changed = false;
};

// Opens an .xlsx workbook for reading.
std::unique_ptr<WorkbookReader> openXlsx(const QString& path, QString* error);

} // namespace sheets
