/*
 * Presents a shared ChapterPage to Qt views as a flat table. Counts, texts, colours, alignment and
 * editability are all read from the page and its chapter on each query, so the model keeps only
 * the page pointer and the lock flag. Swapping the page goes through a model reset, and changes
 * made to the page in place are announced with refresh.
 */
#include "chapters/ui/chapter_grid_model.h"

#include "chapters/entry_rules.h"

#include <QColor>

namespace chapters::ui {

// The low byte is red and bits 16 to 23 are blue; for example 0x00FF8000 gives red 0x00, green
// 0x80 and blue 0xFF. Bits above 23 are ignored.
QColor ColourFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The reset makes every attached view drop its indexes and ask for the counts again; without it a
// view would keep the row and column counts of the old page.
void ChapterGridModel::setPage(std::shared_ptr<ChapterPage> page)
{
    beginResetModel();
    m_page = std::move(page);
    endResetModel();
}

void ChapterGridModel::refresh()
{
    // With no page or an empty page there is no valid corner index, so no signal is sent.
    if (rowCount() > 0 && columnCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

int ChapterGridModel::rowCount(const QModelIndex& parent) const
{
    // Child indexes get zero rows, which keeps the model flat; no page gives an empty table.
    return parent.isValid() || !m_page ? 0 : m_page->rowCount();
}

int ChapterGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_page ? 0 : m_page->columnCount();
}

QVariant ChapterGridModel::data(const QModelIndex& index, int role) const
{
    if (!m_page || !index.isValid()) {
        return {};
    }
    const Chapter& chapter = m_page->chapter();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Display and edit return the same stored text, so an editor opens with exactly what the
        // cell shows.
        return m_page->text(index.column(), index.row());
    case Qt::ToolTipRole: {
        // A label or a text cut short by its column is read whole here.
        const CellKind kind = chapter.cellKind(index.column(), index.row());
        if (kind == CellKind::Label || kind == CellKind::Text) {
            return m_page->text(index.column(), index.row());
        }
        return {};
    }
    case Qt::BackgroundRole:
        // A zero result from DesenareCelule leaves the view's default background.
        if (const int colour = DesenareCelule(chapter, index.column(), index.row())) {
            return ColourFromBgr(colour);
        }
        return {};
    case Qt::TextAlignmentRole: {
        const CellKind kind = chapter.cellKind(index.column(), index.row());
        if (kind == CellKind::Label || kind == CellKind::Text) {
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (kind == CellKind::RowCode || kind == CellKind::Unit) {
            return int(Qt::AlignCenter);
        }
        // Every other kind is a value and is aligned right.
        return int(Qt::AlignRight | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant ChapterGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_page || orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // QList::value gives a default column for a section past the end, so its title is empty.
    return m_page->chapter().columns.value(section).title;
}

Qt::ItemFlags ChapterGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A cell is editable only while a page is loaded, the model is unlocked and the cell's
    // catalogue column is not marked read-only.
    if (m_page && !m_locked && !m_page->chapter().columns.value(index.column()).readOnly) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

} // namespace chapters::ui
