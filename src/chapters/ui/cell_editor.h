#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>

namespace chapters::ui {

class ChapterGrid;

// The in-place editor of a cell: each printable character goes through the
// cell's filter and each change through its change permission first.
class CellEditor : public QLineEdit
{
    Q_OBJECT
public:
    CellEditor(ChapterGrid& grid, int column, int row, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    ChapterGrid& m_grid;
    int m_column;
    int m_row;
};

// Opens CellEditor on the cells and ends entries through the grid.
class CellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CellDelegate(ChapterGrid& grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    ChapterGrid& m_grid;
};

} // namespace chapters::ui
