/*
 * Draws a frameless, always-on-top splash of fixed size, centred on the primary screen, and
 * implements StartupProgress through its step label and progress bar. Every update repaints at
 * once when the window is visible, so progress shows even while start-up work keeps the event loop
 * busy. begin and end save and restore the text, maximum and value around a sub-task. Showing the
 * window starts the single-shot Timer1.
 */
#include "shell/ui/splash_window.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

namespace shell::ui {

namespace {
// One second, counted from the moment the window shows.
constexpr int kStartDelayMs = 1000;
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Zavok 2010"));
    setFixedSize(394, 186);
    setCursor(Qt::WaitCursor);

    m_Label5 = new QLabel(QStringLiteral("Incarcare date"), this);
    m_Label5->setObjectName(QStringLiteral("Label5"));
    m_Label5->setGeometry(16, 128, 362, 20);
    m_Label5->setStyleSheet(QStringLiteral("color: white;"));

    // Two labels, one a pixel off the other, draw the version with a shadow.
    QFont versionFont = font();
    versionFont.setBold(true);
    versionFont.setPointSizeF(versionFont.pointSizeF() * 1.2);
    // The dark copy sits one pixel right and down and is created first. The white copy, created
    // later, stacks above it and leaves a shadow edge.
    m_Ver2 = new QLabel(SplashVersionText(), this);
    m_Ver2->setObjectName(QStringLiteral("Ver2"));
    m_Ver2->setFont(versionFont);
    m_Ver2->setStyleSheet(QStringLiteral("color: #10233F;"));
    m_Ver2->setGeometry(271, 97, 110, 24);
    m_Ver1 = new QLabel(SplashVersionText(), this);
    m_Ver1->setObjectName(QStringLiteral("Ver1"));
    m_Ver1->setFont(versionFont);
    m_Ver1->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    m_Ver1->setGeometry(270, 96, 110, 24);

    m_Bar1 = new QProgressBar(this);
    m_Bar1->setObjectName(QStringLiteral("Bar1"));
    m_Bar1->setGeometry(16, 154, 362, 16);
    // The range 0 to 100 matches the default m_keptMaximum of 100.
    m_Bar1->setRange(0, 100);
    m_Bar1->setValue(0);
    m_Bar1->setTextVisible(false);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(QStringLiteral("Timer1"));
    m_Timer1->setSingleShot(true);
    m_Timer1->setInterval(kStartDelayMs);

    if (const QScreen* screen = QApplication::primaryScreen()) {
        // The screen's centre minus this window's centre gives the top-left corner. For a 394 by
        // 186 window, rect().center() is (196, 92). With no primary screen, the window stays where
        // it was placed.
        move(screen->availableGeometry().center() - rect().center());
    }
}

QString TForm1::stepText() const
{
    return m_Label5->text();
}

int TForm1::progressValue() const
{
    return m_Bar1->value();
}

void TForm1::setStepText(const QString& text)
{
    m_Label5->setText(text);
    repaintNow();
}

void TForm1::setMaximum(int maximum)
{
    m_Bar1->setMaximum(maximum);
}

void TForm1::setValue(int value)
{
    // Clamped to the range, so with a maximum of 100, 130 shows as 100 and -5 as 0; step() at the
    // maximum stays there.
    m_Bar1->setValue(qBound(0, value, m_Bar1->maximum()));
    repaintNow();
}

void TForm1::step()
{
    setValue(m_Bar1->value() + 1);
}

void TForm1::begin(const QString& text, int maximum)
{
    // There is only one saved slot, so begin and end cannot nest. A second begin overwrites the
    // saved state, and end then restores the state from before that second begin.
    m_keptText = m_Label5->text();
    m_keptMaximum = m_Bar1->maximum();
    m_keptValue = m_Bar1->value();
    m_Label5->setText(text);
    m_Bar1->setRange(0, maximum);
    // The label is set without a repaint; setValue(0) draws both.
    setValue(0);
}

void TForm1::advance(int value)
{
    setValue(value);
}

void TForm1::end()
{
    m_Label5->setText(m_keptText);
    m_Bar1->setRange(0, m_keptMaximum);
    // Restored after the range, so the value is clamped to the restored maximum.
    setValue(m_keptValue);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Pending events are handled first, so the window is drawn before the timer can start the
    // start-up.
    QApplication::processEvents();
    m_Timer1->start();
}

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stops at 0.62 and 0.63 give a sharp horizon between blue and green, about 115 px down on
    // a 186 px window, close to the furrows' vanishing point at y 116.
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x2E, 0x6B, 0xB0));
    sky.setColorAt(0.62, QColor(0x1B, 0x3F, 0x73));
    sky.setColorAt(0.63, QColor(0x3C, 0x7A, 0x2E));
    sky.setColorAt(1, QColor(0x24, 0x4F, 0x1B));
    painter.fillRect(rect(), sky);
    // Furrows of a field in the lower part.
    painter.setPen(QPen(QColor(0x5C, 0x9A, 0x45), 2));
    // Lines fan out from the top centre, (197, 116) at width 394, to the bottom edge every 28 px.
    // They start at x -200 so the fan also covers the left corner.
    for (int x = -200; x < width(); x += 28) {
        painter.drawLine(width() / 2, 116, x, height());
    }
    // A translucent dark band from y 122 to the bottom lies behind the step label (y 128) and the
    // bar (y 154), keeping them readable.
    painter.fillRect(QRect(0, 122, width(), 64), QColor(0, 0, 0, 110));

    QFont title = font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 2.6);
    painter.setFont(title);
    // The same shadow trick as the version labels: dark text one pixel down and right, then white
    // text on top.
    painter.setPen(QColor(0x10, 0x23, 0x3F));
    painter.drawText(QRect(19, 19, width() - 32, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Zavok 2010"));
    painter.setPen(Qt::white);
    painter.drawText(QRect(18, 18, width() - 32, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Zavok 2010"));
    QFont subtitle = font();
    subtitle.setPointSizeF(subtitle.pointSizeF() * 1.1);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xDD, 0xE8, 0xF5));
    painter.drawText(QRect(20, 66, width() - 32, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Registrul agricol 2010 - 2014"));
    painter.setPen(QColor(0x10, 0x23, 0x3F));
    // Shrunk by one pixel so the one-pixel border falls inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TForm1::repaintNow()
{
    // A hidden window is not painted.
    if (isVisible()) {
        repaint();
    }
}

} // namespace shell::ui
