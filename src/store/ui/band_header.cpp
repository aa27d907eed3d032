#include "store/ui/band_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace store::ui {

BandHeader::BandHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // The band's title is centred over all its columns, so one column's
    // new width moves it in the others too.
    connect(this, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
}

void BandHeader::setBand(int first, int last, const QString& title)
{
    m_first = first;
    m_last = last;
    m_title = title;
    updateGeometry();
    viewport()->update();
}

QSize BandHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (m_first >= 0) {
        size.setHeight(size.height() * 2);
    }
    return size;
}

void BandHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!inBand(logicalIndex)) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const int half = rect.height() / 2;
    const QRect top(rect.left(), rect.top(), rect.width(), half);
    const QRect bottom(rect.left(), rect.top() + half, rect.width(), rect.height() - half);

    painter->save();
    painter->setClipRect(rect);
    QHeaderView::paintSection(painter, bottom, logicalIndex);
    painter->restore();

    // The upper half is this column's slice of one section as wide as the band.
    const int left = sectionViewportPosition(m_first);
    const int right = sectionViewportPosition(m_last) + sectionSize(m_last);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(left, rect.top(), right - left, half);
    option.section = logicalIndex;
    option.text = m_title;
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    painter->save();
    painter->setClipRect(top);
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

} // namespace store::ui
