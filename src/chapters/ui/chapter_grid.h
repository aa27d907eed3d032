#pragma once

#include "chapters/chapter_save.h"

#include <QTableView>
#include <memory>

class QTimer;

namespace chapters::ui {

class ChapterGridModel;

// The grid of every chapter page. It shows a loaded ChapterPage and hands
// each typed character, each change and each finished entry to the page's
// rules; it adds none of its own. An entry schedules the save (SaveTime,
// 50 ms); the save writes the page on which the entry was made, even when
// another page is shown by the time it runs.
class ChapterGrid : public QTableView
{
    Q_OBJECT
public:
    explicit ChapterGrid(QWidget* parent = nullptr);
    ~ChapterGrid() override;

    using QTableView::edit;

    // Where the saves go. Without a database entries are taken but never
    // saved.
    void setDatabase(dbase::Database* db, const SaveContext& context);
    void setAutoArenda(bool on) { m_autoArenda = on; }
    void setCurrentYear(int year) { m_currentYear = year; }

    // Shows a page; a save still due for the previous one runs first.
    void setPage(std::shared_ptr<ChapterPage> page);
    const std::shared_ptr<ChapterPage>& page() const;
    // Read-only access: no cell can be edited, no save is scheduled.
    void setLocked(bool locked);
    bool isLocked() const;

    // Runs a due save now (the SaveTime handler). False when it failed.
    bool SalvareGrila();
    bool savePending() const;

    // Used by the cell editor.
    bool acceptChar(int column, int row, QChar c);
    bool mayChange(int column, int row);
    void ValoarePreluata(int column, int row, const QString& text);

Q_SIGNALS:
    // A message for the message bar.
    void gridMessage(const QString& text);
    // A save failed; nothing of it was written.
    void saveFailed(const QString& error);
    // A save ended and the page shows the recomputed cells.
    void saved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitColumns();
    // The label and "cod" columns stay in place while the values scroll:
    // a second view over the same model shows them on the left.
    void buildFrozen();
    void placeFrozen();
    int frozenCount() const;

    ChapterGridModel* m_model = nullptr;
    QTableView* m_frozen = nullptr;
    QTimer* m_saveTime = nullptr;
    dbase::Database* m_db = nullptr;
    SaveContext m_context;
    bool m_autoArenda = false;
    int m_currentYear = 0;
    // The page the due save writes, kept alive until it ran.
    std::shared_ptr<ChapterPage> m_pending;
};

} // namespace chapters::ui
