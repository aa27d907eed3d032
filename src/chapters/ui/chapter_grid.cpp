/*
 * A table view over one chapter page: keys are checked before an editor opens, finished entries go
 * into the page and are saved to the database through a 50 ms single-shot timer, so entries close
 * together share one save. m_pending holds the page with unsaved entries; SalvareGrila clears it,
 * runs the chapter save and reports messages, failure or success through signals. It runs when the
 * timer fires, before another page is shown, on destruction and when an entry arrives for a
 * different page. A second view over the same model and selection shows the leading label and
 * row-code columns fixed at the left.
 */
#include "chapters/ui/chapter_grid.h"

#include "chapters/ui/cell_editor.h"
#include "chapters/ui/chapter_grid_model.h"
#include "chapters/ui/grid_header.h"
#include "platform/clock.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

namespace chapters::ui {

ChapterGrid::ChapterGrid(QWidget* parent) : QTableView(parent)
{
    // Parented to the grid, which owns it.
    m_model = new ChapterGridModel(this);
    setModel(m_model);
    setItemDelegate(new CellDelegate(*this));
    setHorizontalHeader(new GridHeader(this));
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(true);
    QPalette colours = palette();
    // Alternate rows take the cell colour, given as a BGR value.
    colours.setColor(QPalette::AlternateBase, ColourFromBgr(CellColour));
    setPalette(colours);
    // Any key may open an editor; edit() below refuses keys the cell would not accept.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The current year is passed to every finishEntry call.
    m_currentYear = platform::now().date().year();
    // Built after setModel, since the frozen view shares this model and its selection model.
    buildFrozen();

    m_saveTime = new QTimer(this);
    m_saveTime->setObjectName(QStringLiteral("SaveTime"));
    m_saveTime->setInterval(50);
    m_saveTime->setSingleShot(true);
    connect(m_saveTime, &QTimer::timeout, this, [this] { SalvareGrila(); });
}

ChapterGrid::~ChapterGrid()
{
    // An entry is never lost by closing the window before its save ran.
    SalvareGrila();
}

void ChapterGrid::setDatabase(dbase::Database* db, const SaveContext& context)
{
    m_db = db;
    m_context = context;
}

void ChapterGrid::setPage(std::shared_ptr<ChapterPage> page)
{
    // An open editor is committed first, so its entry reaches the page shown so far and is saved
    // with it just below.
    if (state() == QAbstractItemView::EditingState) {
        // The cell being edited belongs to the page shown so far.
        if (QWidget* editor = indexWidget(currentIndex())) {
            commitData(editor);
        }
    }
    SalvareGrila();
    m_model->setPage(std::move(page));
    // A chapter colour of 0 falls back to the parent's highlight colours.
    const QPalette base = parentWidget() ? parentWidget()->palette() : QPalette();
    QPalette colours = palette();
    const int selected = m_model->page() ? m_model->page()->chapter().selectedColour : 0;
    colours.setColor(QPalette::Highlight,
                     selected ? ColourFromBgr(selected) : base.color(QPalette::Highlight));
    colours.setColor(QPalette::HighlightedText,
                     selected ? QColor(Qt::black) : base.color(QPalette::HighlightedText));
    setPalette(colours);
    // Columns are fitted before placeFrozen, which copies their widths.
    fitColumns();
    placeFrozen();
    if (m_model->rowCount() > 0) {
        // The cursor starts on the first value cell.
        int column = 0;
        const Chapter& chapter = m_model->page()->chapter();
        // Read-only and frozen columns are skipped, but the cursor stops at the last column even
        // if that one is read-only.
        while (column + 1 < chapter.columnCount() &&
               (chapter.columns.at(column).readOnly || column < frozenCount())) {
            ++column;
        }
        setCurrentIndex(m_model->index(0, column));
    }
}

const std::shared_ptr<ChapterPage>& ChapterGrid::page() const
{
    return m_model->page();
}

void ChapterGrid::setLocked(bool locked)
{
    // Locking discards an open edit rather than committing it.
    if (locked && state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex())) {
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        }
    }
    m_model->setLocked(locked);
}

bool ChapterGrid::isLocked() const
{
    return m_model->locked();
}

bool ChapterGrid::savePending() const
{
    // True from an entry until the save that follows it starts.
    return m_pending != nullptr;
}

bool ChapterGrid::acceptChar(int column, int row, QChar c)
{
    const ChapterPage* page = m_model->page().get();
    if (!page || m_model->locked()) {
        return false;
    }
    // A verdict's message is shown whether or not the character is accepted.
    const Verdict verdict = page->filterChar(column, row, c);
    if (!verdict.message.isEmpty()) {
        Q_EMIT gridMessage(verdict.message);
    }
    return verdict.accepted;
}

bool ChapterGrid::mayChange(int column, int row)
{
    const ChapterPage* page = m_model->page().get();
    if (!page || m_model->locked()) {
        return false;
    }
    const Verdict verdict = page->mayChange(column, row, m_autoArenda);
    if (!verdict.message.isEmpty()) {
        Q_EMIT gridMessage(verdict.message);
    }
    return verdict.accepted;
}

void ChapterGrid::ValoarePreluata(int column, int row, const QString& text)
{
    const std::shared_ptr<ChapterPage>& page = m_model->page();
    if (!page || m_model->locked()) {
        return;
    }
    // Entries of another page are saved first, so m_pending only ever names one page.
    if (m_pending && m_pending != page) {
        SalvareGrila();
    }
    const QString message = page->finishEntry(column, row, text, m_currentYear);
    const QModelIndex cell = m_model->index(row, column);
    // The cell is repainted with the text finishEntry left.
    Q_EMIT m_model->dataChanged(cell, cell);
    if (!message.isEmpty()) {
        Q_EMIT gridMessage(message);
    }
    m_pending = page;
    // A second entry before the timer fires joins the same save.
    if (!m_saveTime->isActive()) {
        m_saveTime->start();
    }
}

bool ChapterGrid::SalvareGrila()
{
    m_saveTime->stop();
    // Pending is cleared before the save runs, so a nested call finds nothing to save; the local
    // pointer keeps the page alive even if another page is shown meanwhile.
    const std::shared_ptr<ChapterPage> page = std::exchange(m_pending, nullptr);
    if (!page || !m_db) {
        // Nothing pending, or no database, counts as success; without a database the pending
        // entries are dropped.
        return true;
    }
    const SaveOutcome outcome = chapters::SalvareGrila(*m_db, m_context, page.get());
    for (const QString& message : outcome.messages) {
        Q_EMIT gridMessage(message);
    }
    // The model is refreshed only when the saved page is still the one shown.
    if (page == m_model->page()) {
        m_model->refresh();
    }
    if (!outcome.ok) {
        Q_EMIT saveFailed(outcome.error);
        return false;
    }
    Q_EMIT saved();
    return true;
}

bool ChapterGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // A key refused by the cell does not open its editor at all.
    if (trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress && index.isValid() &&
        state() != EditingState && (m_model->flags(index) & Qt::ItemIsEditable)) {
        // Only the first character of the key is checked; control keys skip the checks.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty() && text.at(0).unicode() >= 32) {
            if (!acceptChar(index.column(), index.row(), text.at(0)) ||
                !mayChange(index.column(), index.row())) {
                return false;
            }
        }
    }
    return QTableView::edit(index, trigger, event);
}

void ChapterGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter reaches the base view as NoHint, and the move down is done here.
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
    QTableView::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
    if (enter) {
        // Enter ends the entry and moves one row down.
        const QModelIndex current = currentIndex();
        // On the last row the cursor stays.
        if (current.isValid() && current.row() + 1 < m_model->rowCount()) {
            setCurrentIndex(m_model->index(current.row() + 1, current.column()));
        }
    }
}

void ChapterGrid::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        // Enter on a cell not being edited moves down as well.
        const QModelIndex current = currentIndex();
        if (current.isValid() && current.row() + 1 < m_model->rowCount()) {
            setCurrentIndex(m_model->index(current.row() + 1, current.column()));
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

void ChapterGrid::fitColumns()
{
    const ChapterPage* page = m_model->page().get();
    if (!page) {
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    QList<int> widths;
    QList<int> labels;
    int others = 0;
    for (int column = 0; column < page->columnCount(); ++column) {
        const CellKind kind = page->chapter().columns.at(column).kind;
        int width = 0;
        // A label column is as wide as its longest text plus 16, at most 110 average characters.
        if (kind == CellKind::Label) {
            for (int row = 0; row < page->rowCount(); ++row) {
                width = std::max(width, metrics.horizontalAdvance(page->text(column, row)));
            }
            width = std::min(width + 16, metrics.averageCharWidth() * 110);
            labels << column;
        } else if (kind == CellKind::RowCode || kind == CellKind::Unit) {
            // Code and unit columns fit four digits; value columns fit "000000.000".
            width = metrics.horizontalAdvance(QStringLiteral("0000")) + 12;
        } else if (kind == CellKind::Text) {
            width = metrics.averageCharWidth() * 32;
        } else {
            width = metrics.horizontalAdvance(QStringLiteral("000000.000")) + 12;
        }
        // Only the part of the title after its last '|' sets the minimum width.
        const QStringList title = page->chapter().columns.at(column).title.split(u'|');
        width = std::max(width, metrics.horizontalAdvance(title.last()) + 12);
        widths << width;
        if (kind != CellKind::Label) {
            others += width;
        }
    }
    // Long labels (Cap.4a) give way to the values: the room the other
    // columns leave, at least about half the grid; the whole text is in the
    // cell's tooltip.
    const int room = viewport()->width() - others - verticalScrollBar()->sizeHint().width() - 4;
    // The label share is the largest of 36 characters, 45% of the viewport and the room left:
    // viewport 1000, other columns 700 and a 16 wide scroll bar leave 280, so the share is 450,
    // split equally between label columns.
    const int share = std::max({metrics.averageCharWidth() * 36, viewport()->width() * 9 / 20, room});
    for (int column : std::as_const(labels)) {
        // Label columns only shrink to their share, never grow past their text.
        widths[column] = std::min(widths.at(column), share / int(labels.size()));
    }
    for (int column = 0; column < widths.size(); ++column) {
        setColumnWidth(column, widths.at(column));
    }
}

} // namespace chapters::ui

namespace chapters::ui {

int ChapterGrid::frozenCount() const
{
    const ChapterPage* page = m_model->page().get();
    int count = 0;
    // Counts the leading Label and RowCode columns up to the first other kind; 0 without a page.
    while (page && count < page->columnCount()) {
        const CellKind kind = page->chapter().columns.at(count).kind;
        if (kind != CellKind::Label && kind != CellKind::RowCode) {
            break;
        }
        ++count;
    }
    return count;
}

void ChapterGrid::buildFrozen()
{
    m_frozen = new QTableView(this);
    m_frozen->setObjectName(QStringLiteral("FrozenColumns"));
    m_frozen->setModel(m_model);
    // The shared selection model keeps the current row highlighted in both views.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setHorizontalHeader(new GridHeader(m_frozen));
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The frozen view takes no focus and no edits; its clicks are sent on to the main view below.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setSelectionMode(QAbstractItemView::NoSelection);
    m_frozen->setAlternatingRowColors(true);
    m_frozen->setPalette(palette());
    m_frozen->setWordWrap(false);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    // The two scroll bars follow each other; QAbstractSlider emits valueChanged only when the
    // value changes, so the pair does not loop.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A click on a label puts the cursor on the first value cell of its row.
    connect(m_frozen, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Only done when some column lies outside the frozen ones.
        if (frozenCount() < m_model->columnCount()) {
            setCurrentIndex(m_model->index(index.row(), frozenCount()));
            setFocus();
        }
    });
    // Hidden until placeFrozen finds frozen columns.
    m_frozen->hide();
}

void ChapterGrid::placeFrozen()
{
    const int frozen = frozenCount();
    m_frozen->setVisible(frozen > 0);
    if (frozen == 0) {
        return;
    }
    m_frozen->setPalette(palette());
    int width = 0;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // The frozen view shows only the frozen columns, each as wide as in the main view.
        m_frozen->setColumnHidden(column, column >= frozen);
        if (column < frozen) {
            m_frozen->setColumnWidth(column, columnWidth(column));
            width += columnWidth(column);
        }
    }
    // It covers the main view's left edge, header included, down to the bottom of the viewport.
    m_frozen->setGeometry(frameWidth(), frameWidth(), width,
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->raise();
}

QModelIndex ChapterGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    // The cursor never goes under the frozen columns.
    const int frozen = frozenCount();
    // A move into a frozen column lands on the first column after them instead.
    if (next.isValid() && next.column() < frozen && frozen < m_model->columnCount()) {
        return m_model->index(next.row(), frozen);
    }
    return next;
}

void ChapterGrid::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Cells hidden under the frozen columns are brought out beside them.
    if (index.isValid() && index.column() >= frozenCount()) {
        // hidden is how far the cell's left edge lies under the frozen view: with a 200 wide
        // frozen view and the cell at 150, the view scrolls 50 further left.
        const int hidden = m_frozen->isVisible() ? m_frozen->width() - visualRect(index).left() : 0;
        if (hidden > 0) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
        }
    }
    QTableView::scrollTo(index, hint);
}

void ChapterGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    // Columns are refitted only when the width changes; the frozen view is placed again on every
    // resize.
    if (event->size().width() != event->oldSize().width()) {
        fitColumns();
    }
    placeFrozen();
}

} // namespace chapters::ui
