/*
 * Draws each main-window button picture at run time onto a transparent 32 by 32 pixmap and wraps
 * it in an icon. barIcon makes the pixmap, turns on antialiasing and hands the painter to one
 * drawing routine chosen by the picture. Each routine draws in the pixmap's own coordinates, so
 * every shape lies between 0 and kSize. The lock routine serves two pictures, told apart by its
 * flag.
 */
#include "shell/ui/bar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shell::ui {

namespace {

// Side of the square pixmap in pixels. The drawing routines use fixed coordinates within 0..32, so
// changing this alone scales nothing.
constexpr int kSize = 32;

void drawBook(QPainter& p)
{
    p.setPen(QPen(QColor(0x5A, 0x2E, 0x0E), 1.5));
    p.setBrush(QColor(0xB5, 0x5A, 0x1E));
    p.drawRoundedRect(QRectF(6, 4, 20, 25), 2, 2);
    p.setBrush(QColor(0xF6, 0xEE, 0xD8));
    p.drawRect(QRectF(10, 7, 13, 19));
    p.setPen(QPen(QColor(0x8A, 0x7F, 0x66), 1));
    // Ruled lines fall at y 11, 14, 17 and 20. The next step, 23, passes the limit of 22, so four
    // lines fit inside the page, which runs from y 7 to 26.
    for (int y = 11; y <= 22; y += 3) {
        p.drawLine(12, y, 21, y);
    }
}

void drawParcels(QPainter& p)
{
    const QColor fields[] = {QColor(0x7F, 0xB2, 0x3A), QColor(0xD9, 0xB8, 0x4A), QColor(0x4F, 0x8F, 0x2E),
                             QColor(0xA8, 0xC9, 0x5C)};
    p.setPen(QPen(QColor(0x3A, 0x2A, 0x10), 1.2));
    p.setBrush(fields[0]);
    // The four fields form a two by two grid meeting at the middle, and neighbouring fields repeat
    // each other's corner points, so no gap shows between them.
    p.drawPolygon(QPolygonF({QPointF(3, 8), QPointF(16, 5), QPointF(15, 17), QPointF(4, 18)}));
    p.setBrush(fields[1]);
    p.drawPolygon(QPolygonF({QPointF(16, 5), QPointF(29, 7), QPointF(28, 16), QPointF(15, 17)}));
    p.setBrush(fields[2]);
    p.drawPolygon(QPolygonF({QPointF(4, 18), QPointF(15, 17), QPointF(16, 28), QPointF(3, 27)}));
    p.setBrush(fields[3]);
    p.drawPolygon(QPolygonF({QPointF(15, 17), QPointF(28, 16), QPointF(29, 27), QPointF(16, 28)}));
}

void drawReports(QPainter& p)
{
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 3, 24, 26));
    const QColor bars[] = {QColor(0x2E, 0x6B, 0xB0), QColor(0xD0, 0x4A, 0x2A), QColor(0x3C, 0x9A, 0x3C)};
    const int heights[] = {10, 17, 13};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bars[i]);
        // Bars stand on the line y = 25, each top being 25 minus its height. For example, the
        // middle bar, of height 17, spans y 8 to 25. Each bar starts 6.5 pixels after the previous
        // one, from x 8.
        p.drawRect(QRectF(8 + i * 6.5, 25 - heights[i], 5, heights[i]));
    }
}

void drawUtilities(QPainter& p)
{
    // A spanner over a screwdriver.
    p.save();
    // Both tools turn about the pixmap centre. save and restore keep each rotation from adding to
    // the next.
    p.translate(16, 16);
    p.rotate(45);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1));
    p.setBrush(QColor(0xE0, 0xA0, 0x20));
    p.drawRoundedRect(QRectF(-2.5, -2, 5, 14), 1.5, 1.5);
    p.setBrush(QColor(0xB8, 0xBE, 0xC6));
    p.drawRect(QRectF(-1, -13, 2, 11));
    p.restore();
    p.save();
    p.translate(16, 16);
    p.rotate(-45);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1));
    p.setBrush(QColor(0x9A, 0xA4, 0xB0));
    p.drawRect(QRectF(-2, -8, 4, 18));
    QPainterPath jaw;
    jaw.addEllipse(QPointF(0, -10), 5.5, 5.5);
    QPainterPath notch;
    notch.addRect(QRectF(-2, -17, 4, 8));
    // The jaw is the circle minus the rectangle, which leaves an opening at its outer end.
    p.drawPath(jaw.subtracted(notch));
    p.restore();
}

void drawLock(QPainter& p, bool open)
{
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 3));
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // The open lock lifts the shackle by 5 pixels and ends its right leg at y 6, above the body
    // that starts at y 14, so a gap shows. The closed one ends at 15, inside the body.
    const qreal lift = open ? 5 : 0;
    shackle.moveTo(10, 15 - lift);
    shackle.lineTo(10, 10 - lift);
    shackle.arcTo(QRectF(10, 3 - lift, 12, 12), 180, -180);
    shackle.lineTo(22, open ? 6 : 15);
    p.drawPath(shackle);
    p.setPen(QPen(QColor(0x7A, 0x56, 0x00), 1));
    p.setBrush(open ? QColor(0x4C, 0xAF, 0x50) : QColor(0xE8, 0xB0, 0x1C));
    p.drawRoundedRect(QRectF(6, 14, 20, 15), 2.5, 2.5);
    p.setBrush(QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QPointF(16, 20), 2, 2);
    p.drawRect(QRectF(15.2, 21, 1.6, 4));
}

void drawExit(QPainter& p)
{
    p.setPen(QPen(QColor(0x4A, 0x2A, 0x10), 1.2));
    p.setBrush(QColor(0x8B, 0x5A, 0x2B));
    p.drawRect(QRectF(5, 3, 15, 26));
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    p.drawEllipse(QPointF(17, 17), 1.4, 1.4);
    p.setPen(QPen(QColor(0xC6, 0x28, 0x28), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(21, 16), QPointF(29, 16));
    p.drawPolyline(QPolygonF({QPointF(25.5, 12), QPointF(29.5, 16), QPointF(25.5, 20)}));
}

} // namespace

QIcon barIcon(BarPicture picture)
{
    QPixmap pixmap(kSize, kSize);
    // The transparent fill comes first, since a new QPixmap holds undefined contents.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case BarPicture::Register:
        drawBook(painter);
        break;
    case BarPicture::Parcels:
        drawParcels(painter);
        break;
    case BarPicture::Reports:
        drawReports(painter);
        break;
    case BarPicture::Utilities:
        drawUtilities(painter);
        break;
    case BarPicture::Locked:
        drawLock(painter, false);
        break;
    case BarPicture::Unlocked:
        drawLock(painter, true);
        break;
    case BarPicture::Exit:
        drawExit(painter);
        break;
    }
    return QIcon(pixmap);
}

} // namespace shell::ui
