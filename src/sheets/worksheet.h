#pragma once

#include "sheets/cell_ref.h"
#include "sheets/cell_value.h"
#include "sheets/formula_refs.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <map>
#include <pugixml.hpp>
#include <unordered_map>
#include <vector>

namespace sheets {

class SharedStrings;
class StyleSheet;

// One worksheet part kept as its XML document, with an index of its rows and
// cells. Everything the program does not change (views, page setup, print
// options, extensions) stays as the template had it.
class Worksheet
{
public:
    Worksheet(const SharedStrings* strings, StyleSheet* styles) : m_strings(strings), m_styles(styles) {}
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    // Refuses a sheet whose rows or cells are out of order or off the grid.
    bool load(const QByteArray& xml, QString* error);
    QByteArray serialize();
    bool isChanged() const { return m_changed; }

    // Highest row and column holding a value; 0 on an empty sheet.
    int lastRow() const;
    int lastColumn() const;
    CellValue cell(int row, int column) const;
    QString formula(int row, int column) const;
    int styleIndex(int row, int column) const;
    // The cells holding a value, by row then column.
    std::vector<CellPos> valueCells() const;
    QList<CellRange> mergedRanges() const;
    // 0 when the row or column has the sheet's default size.
    double rowHeight(int row) const;
    double columnWidth(int column) const;

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    // A date serial number; the cell gets a date format unless it has one.
    void setDate(int row, int column, double serial);
    void setFormula(int row, int column, const QString& formula);
    void clearValue(int row, int column);

    // The grid edits of this sheet; `ownName` is its name, which formulas
    // may use for their own cells. The caller checks that nothing is pushed
    // off the grid and moves the references of other sheets.
    void insertRowCopies(int first, int count, int at, int times, const QString& ownName);
    void insertColumnCopies(int first, int count, int at, int times, const QString& ownName);
    void deleteRows(int first, int count, const QString& ownName);
    // Rows or columns changed on another sheet this one may point to.
    void followEdit(const GridEdit& edit, const QString& editedSheet, const QString& ownName);

    // Formula results saved with the file are stale once cells changed; the
    // spreadsheet program computes them again on opening.
    void dropFormulaResults();
    bool hasFormulas() const { return !m_formulas.empty(); }

    // The highest row and column any cell occupies, values or not.
    CellPos extent() const;

private:
    struct CellEntry
    {
        int column = 0;
        pugi::xml_node node;
    };
    struct RowEntry
    {
        int row = 0;
        pugi::xml_node node;
        std::vector<CellEntry> cells;
    };
    struct FormulaEntry
    {
        FormulaReach reach;
        bool array = false;
    };

    const RowEntry* findRow(int row) const;
    RowEntry* findRow(int row);
    pugi::xml_node findCell(int row, int column) const;
    pugi::xml_node makeCell(int row, int column);
    int columnStyle(int column) const;
    void resetValue(pugi::xml_node cell);
    void registerFormula(pugi::xml_node cell);
    void setRowNumber(RowEntry& entry, int row);
    // What copies of a block need: the edit inserting them and the block's
    // formulas as they were before it.
    struct CopyContext
    {
        GridEdit edit;
        QString ownName;
        std::map<CellPos, QString> formulas;
    };
    std::map<CellPos, QString> formulasWithin(Axis axis, int first, int last) const;
    void placeCopiedCell(pugi::xml_node cell, const CellPos& from, const CellPos& to,
                         const CopyContext& copy);
    void expandSharedFormulas();
    void shiftOwnFormulas(const GridEdit& edit, const QString& ownName, int blockFirst, int blockLast);
    void shiftRanges(const GridEdit& edit, const QString& ownName);
    void copyMerges(const QList<CellRange>& merges, Axis axis, const std::vector<int>& offsets);
    void copyColumnWidths(int first, int count, int at, int times);
    QList<CellRange> mergesWithin(Axis axis, int first, int last) const;
    void touch();

    const SharedStrings* m_strings;
    StyleSheet* m_styles;
    pugi::xml_document m_doc;
    pugi::xml_node m_sheetData;
    std::vector<RowEntry> m_rows;
    std::unordered_map<pugi::xml_node_struct*, FormulaEntry> m_formulas;
    bool m_changed = false;
    mutable bool m_boundsValid = false;
    mutable int m_lastRow = 0;
    mutable int m_lastColumn = 0;
};

} // namespace sheets
