/*
 * Draws the horizontal header of a chapter grid in stacked levels, taken from each column title
 * split at '|'. levels sets the header height from the deepest title, and sectionSizeFromContents
 * sizes a column by its bottom part alone. For each level, paintSection widens a section's cell
 * over the neighbours that sameUpTo finds equal and draws the shared text across that span. Each
 * section paints only its own clipped rectangle, so a merged title appears whole once all of its
 * sections are painted.
 */
#include "chapters/ui/grid_header.h"

#include <QPainter>

namespace chapters::ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // Sections cannot be clicked and are never highlighted, so the header takes no part in
    // selection or sorting.
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
}

QStringList GridHeader::parts(int logicalIndex) const
{
    if (!model()) {
        return {};
    }
    // For example, "Suprafata|ha" gives ["Suprafata", "ha"], and a title without '|' gives a
    // single part.
    return model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().split(u'|');
}

int GridHeader::levels() const
{
    int most = 1;
    for (int i = 0; model() && i < count(); ++i) {
        most = std::max(most, int(parts(i).size()));
    }
    return most;
}

int GridHeader::levelHeight() const
{
    // Each level is one text line plus 6 pixels of padding.
    return fontMetrics().height() + 6;
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(levels() * levelHeight() + 2);
    return size;
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    // Only the last level is as wide as its own column.
    const QStringList p = parts(logicalIndex);
    // Upper parts span several columns, so only the bottom part counts toward the width, plus 12
    // pixels of padding.
    const int width = fontMetrics().horizontalAdvance(p.value(p.size() - 1)) + 12;
    return {width, levels() * levelHeight()};
}

bool GridHeader::sameUpTo(int a, int b, int level) const
{
    // Indexes outside the header compare unequal, which stops the widening loops in paintSection
    // at the edges.
    if (a < 0 || b < 0 || a >= count() || b >= count()) {
        return false;
    }
    const QStringList pa = parts(a);
    const QStringList pb = parts(b);
    for (int l = 0; l <= level; ++l) {
        const QString ta = pa.value(std::min<qsizetype>(l, pa.size() - 1));
        const QString tb = pb.value(std::min<qsizetype>(l, pb.size() - 1));
        // Parts are clamped to each title's last part, and both titles must either have or lack a
        // real part at this level. For example, "A|A" and "A" match at level 0 but not at level 1,
        // because only the first has a real part there.
        if (ta != tb || (l >= pa.size()) != (l >= pb.size())) {
            return false;
        }
    }
    return true;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid()) {
        return;
    }
    const QStringList p = parts(logicalIndex);
    const int total = levels();
    const int h = levelHeight();
    painter->save();
    // The merged span is usually wider than this section; the clip cuts each section's drawing to
    // its own rectangle.
    painter->setClipRect(rect);
    const QColor face = palette().color(QPalette::Button);
    const QColor line = palette().color(QPalette::Mid);
    painter->fillRect(rect, face);
    for (int level = 0; level < total; ++level) {
        // A title with fewer levels fills the rest with its last part.
        const bool last = level >= p.size() - 1;
        const int top = rect.top() + level * h;
        // Empty parts below a title leave its cell taller instead of blank.
        int below = level + 1;
        // For example, parts ["Total", "", "ha"] at level 0 move below from 1 to 2, so "Total"
        // covers levels 0 and 1.
        while (below < p.size() - 1 && p.at(below).trimmed().isEmpty()) {
            ++below;
        }
        const int bottom = last ? rect.bottom() : rect.top() + below * h - 1;
        int first = logicalIndex;
        while (sameUpTo(first - 1, logicalIndex, level)) {
            --first;
        }
        int end = logicalIndex;
        while (sameUpTo(end + 1, logicalIndex, level)) {
            ++end;
        }
        const int left = sectionViewportPosition(first);
        // Viewport positions make the spans follow horizontal scrolling.
        const int right = sectionViewportPosition(end) + sectionSize(end) - 1;
        const QRect span(QPoint(left, top), QPoint(right, bottom));
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(span.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextWordWrap,
                          p.value(std::min(level, int(p.size()) - 1)));
        painter->setPen(line);
        painter->drawLine(span.bottomLeft(), span.bottomRight());
        // Only the last section of a span draws the right border, so no line divides a merged
        // cell.
        if (logicalIndex == end) {
            painter->drawLine(QPoint(rect.right(), top), QPoint(rect.right(), bottom));
        }
        if (last) {
            break;
        }
        // The loop's increment then lands on below, skipping the levels already covered by the
        // taller cell.
        level = below - 1;
    }
    painter->restore();
}

} // namespace chapters::ui
