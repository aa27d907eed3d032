/*
 * Draws a hint window next to a control and keeps it there. showAt climbs from a hidden control to
 * its nearest visible ancestor, then fills in the icon, title and text, sizes and places the
 * window, and starts a single-shot timer whose timeout calls leave. An event filter on the
 * control's top-level window moves the balloon with that window and hides it when the window hides
 * or closes. leave stops the timer, removes the filter and forgets the control and window, so the
 * next showAt starts with no leftover state.
 */
#include "common/ui/balloon.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace common::ui {

namespace {

// Where the balloon stands from its control's left edge and bottom.
constexpr int Inset = 12;
constexpr int Gap = 2;
constexpr int Padding = 8;
// The text label is never wider than this; its word wrap breaks longer lines.
constexpr int MaxTextWidth = 420;
const QColor Paper(0xFF, 0xFF, 0xE1);
const QColor Edge(0x76, 0x76, 0x76);

// CRLF is replaced first so that it gives one break, not two: "a\r\nb" becomes "a\nb", not
// "a\n\nb".
QString withLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

// The tool-tip flags, with no focus and WA_ShowWithoutActivating, let the balloon appear without
// taking the focus from the field being edited.
Balloon::Balloon(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("Balloon"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The text is forced black because paintEvent always fills a light yellow background, whatever
    // the theme.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    m_icon = new QLabel(this);
    m_title = new QLabel(this);
    m_title->setTextFormat(Qt::PlainText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("BalloonText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(4);
    layout->setContentsMargins(Padding, Padding + 2, Padding, Padding);
    layout->addWidget(m_icon, 0, 0, Qt::AlignTop);
    layout->addWidget(m_title, 0, 1);
    layout->addWidget(m_text, 1, 1);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Balloon::leave);
}

void Balloon::showAt(QWidget* control, const QString& title, const QString& text, QStyle::StandardPixmap icon,
                     int milliseconds)
{
    // A control out of sight is pointed at through what shows of it.
    while (!control->isVisible() && !control->isWindow() && control->parentWidget()) {
        control = control->parentWidget();
    }
    if (!control->isVisible()) {
        return;
    }
    // The filter comes off the previous window first; otherwise that window hiding or moving would
    // still hide or move a balloon that now points elsewhere.
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_control = control;
    m_window = control->window();
    m_window->installEventFilter(this);

    m_icon->setPixmap(style()->standardIcon(icon).pixmap(20, 20));
    m_band = icon == QStyle::SP_MessageBoxCritical ? QColor(0xD0, 0x20, 0x20) : QColor(0xD8, 0xA0, 0x00);
    m_title->setText(title);
    const QString shown = withLineBreaks(text);
    int widest = 0;
    for (const QString& line : shown.split(u'\n')) {
        widest = qMax(widest, m_text->fontMetrics().horizontalAdvance(line));
    }
    // Short texts keep their lines; long ones wrap at a readable width.
    m_text->setFixedWidth(qMin(widest + 2, MaxTextWidth));
    m_text->setText(shown);
    place();
    show();
    m_timer.start(milliseconds);
}

QString Balloon::title() const
{
    return m_title->text();
}

QString Balloon::text() const
{
    return m_text->text();
}

int Balloon::remainingTime() const
{
    return isVisible() && m_timer.isActive() ? m_timer.remainingTime() : 0;
}

void Balloon::place()
{
    if (!m_control) {
        return;
    }
    // A wrapped label's height depends on its width, so the height is taken for the hinted width
    // rather than from the plain hint.
    QSize size = layout()->sizeHint();
    if (layout()->hasHeightForWidth()) {
        size.setHeight(layout()->totalHeightForWidth(size.width()));
    }
    resize(size);
    // Under the control, from a little inside its left edge; above it when
    // the screen ends below.
    const QPoint below = m_control->mapToGlobal(QPoint(Inset, m_control->height() + Gap));
    const QPoint above = m_control->mapToGlobal(QPoint(Inset, -Gap - height()));
    const QScreen* screen = m_control->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    QPoint at = below;
    if (!room.isNull()) {
        // Example: available bottom 1040, below.y 1000, height 80: 1080 > 1040, so the balloon
        // goes above when that still starts on screen; if neither fits, it stays below.
        if (below.y() + height() > room.bottom() && above.y() >= room.top()) {
            at = above;
        }
        // The qMax keeps the upper bound at least room.left(), so a balloon wider than the screen
        // lines up with the screen's left edge instead of being given an inverted range.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width())));
    }
    move(at);
}

void Balloon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Paper);
    painter.setPen(Edge);
    // With a one-pixel pen, drawRect covers one pixel more than the width and height, so the
    // rectangle is shrunk to keep the border inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // A band in the colour of the kind of hint along the top.
    painter.fillRect(QRect(1, 1, width() - 2, 3), m_band);
}

void Balloon::mousePressEvent(QMouseEvent*)
{
    // Any click on the balloon dismisses it.
    leave();
}

bool Balloon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Hide:
        case QEvent::Close:
            leave();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            // It keeps pointing at its control when the window moves.
            if (isVisible()) {
                place();
            }
            break;
        default:
            break;
        }
    }
    // The base result is returned, so the window still receives every event the filter looks at.
    return QWidget::eventFilter(watched, event);
}

void Balloon::leave()
{
    m_timer.stop();
    hide();
    if (m_window) {
        m_window->removeEventFilter(this);
    }
    m_window = nullptr;
    m_control = nullptr;
}

} // namespace common::ui
