#pragma once

#include "chapters/chapter_page.h"

#include <QAbstractTableModel>
#include <memory>

namespace chapters::ui {

// A loaded chapter page as a table: the cell texts, the catalogue's
// read-only columns and computed colours. Holds no state of its own.
class ChapterGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setPage(std::shared_ptr<ChapterPage> page);
    const std::shared_ptr<ChapterPage>& page() const { return m_page; }
    // The whole grid refuses editing (read-only access).
    void setLocked(bool locked) { m_locked = locked; }
    bool locked() const { return m_locked; }
    // The cells changed underneath (after a save recomputed them).
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::shared_ptr<ChapterPage> m_page;
    bool m_locked = false;
};

// A Windows BGR colour value as a QColor.
QColor ColourFromBgr(int bgr);

} // namespace chapters::ui
