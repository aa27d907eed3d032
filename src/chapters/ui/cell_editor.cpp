/*
 * An in-place line editor and the delegate that creates it for the grid. Typed keys and
 * input-method commits are checked character by character through the grid's acceptChar and
 * mayChange before QLineEdit gets them. The editor remembers the column and row createEditor gave
 * it, and setModelData hands a modified text to the grid's ValoarePreluata instead of writing the
 * model.
 */
#include "chapters/ui/cell_editor.h"

#include "chapters/ui/chapter_grid.h"

#include <QKeyEvent>

namespace chapters::ui {

CellEditor::CellEditor(ChapterGrid& grid, int column, int row, QWidget* parent)
    : QLineEdit(parent), m_grid(grid), m_column(column), m_row(row)
{
    setFrame(false);
}

void CellEditor::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // A key is printable when its first character is not a control character or DEL and neither
    // Ctrl nor Alt is held, so shortcuts pass without checks.
    const bool printable = !text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0) != QChar(127) &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (printable) {
        for (const QChar c : text) {
            // One refused character drops the whole key event.
            if (!m_grid.acceptChar(m_column, m_row, c)) {
                return;
            }
        }
    }
    // Backspace and Delete need the change permission too; navigation keys need neither check.
    if ((printable || erases) && !m_grid.mayChange(m_column, m_row)) {
        return;
    }
    // Pasting would bypass the filter.
    if (event->matches(QKeySequence::Paste)) {
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CellEditor::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed characters take the same road as typed ones.
    for (const QChar c : event->commitString()) {
        // Either check failing rejects the whole commit string.
        if (!m_grid.acceptChar(m_column, m_row, c) || !m_grid.mayChange(m_column, m_row)) {
            event->ignore();
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
}

CellDelegate::CellDelegate(ChapterGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                    const QModelIndex& index) const
{
    auto* editor = new CellEditor(m_grid, index.column(), index.row(), parent);
    // The editor aligns its text like the cell it covers.
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    // Without a context menu there is no menu route to Paste.
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    return editor;
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/,
                                const QModelIndex& index) const
{
    auto* line = static_cast<QLineEdit*>(editor);
    // An editor opened and left unchanged makes no entry; the model argument is unused because the
    // grid takes the text.
    if (line->isModified()) {
        m_grid.ValoarePreluata(index.column(), index.row(), line->text());
    }
}

} // namespace chapters::ui
