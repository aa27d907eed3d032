/*
 * Shows modal messages and a progress window. The TErori constructor builds one fixed layout: an
 * icon and title band, a centred text label and a button band. Each Mesaj call then restyles that
 * layout. It picks the caption, gradient colours and icon from the kind, rewrites line breaks,
 * sizes the text, rebuilds the buttons from a bit mask and runs the dialog modally. paintEvent
 * paints both bands with the colours from the last Mesaj call. TContor only passes text, maximum
 * and value on to its label and bar.
 */
#include "common/ui/message_window.h"

#include "common/ui/feedback.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace common::ui {

namespace {

// The title band's fixed height and the first rectangle paintEvent fills both use this value. The
// button band and the second rectangle both use it plus 8, so the widgets and the painting move
// together.
constexpr int BandHeight = 34;

struct KindLook
{
    const char* caption;
    QColor from;
    QColor to;
    QStyle::StandardPixmap icon;
};

// Any kind other than the three named ones gets the error look, so an unknown value shows as an
// error. The beep test in Mesaj uses the same three constants.
KindLook lookOf(int kind)
{
    switch (kind) {
    case KindAtentie:
        return {"Atentie !", QColor(0xB7, 0xB1, 0x8A), QColor(0x38, 0x36, 0x23),
                QStyle::SP_MessageBoxWarning};
    case KindInformatie:
        return {"Informatie", QColor(0xE1, 0xDE, 0xFA), QColor(0x00, 0x00, 0xBB),
                QStyle::SP_MessageBoxInformation};
    case KindConfirmare:
        return {"Confirmare", QColor(0x81, 0xA2, 0xD3), QColor(0x36, 0x5F, 0x9C),
                QStyle::SP_MessageBoxQuestion};
    default:
        return {"Eroare", QColor(0xFF, 0xD5, 0xD5), QColor(0xFF, 0x00, 0x00), QStyle::SP_MessageBoxCritical};
    }
}

} // namespace

TErori::TErori(QWidget* parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(339, 171);
    auto* layout = new QVBoxLayout(this);
    // The outer layout has no margins, so the bands touch the dialog edges where paintEvent fills
    // its rectangles.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* band = new QHBoxLayout;
    band->setContentsMargins(10, 4, 10, 4);
    m_icon = new QLabel(this);
    m_title = new QLabel(this);
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    m_title->setFont(bold);
    m_title->setStyleSheet(QStringLiteral("color: #1A1A1A;"));
    band->addWidget(m_icon);
    band->addWidget(m_title, 1);
    // The band is wrapped in a widget so its height can be fixed to exactly the painted strip.
    auto* bandWidget = new QWidget(this);
    bandWidget->setFixedHeight(BandHeight);
    bandWidget->setLayout(band);
    layout->addWidget(bandWidget);
    m_text = new QLabel(this);
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setContentsMargins(16, 10, 16, 10);
    layout->addWidget(m_text, 1);
    auto* buttonsWidget = new QWidget(this);
    buttonsWidget->setFixedHeight(BandHeight + 8);
    m_buttons = new QHBoxLayout(buttonsWidget);
    m_buttons->setContentsMargins(10, 4, 10, 4);
    layout->addWidget(buttonsWidget);
}

int TErori::Mesaj(const QString& title, const QString& text, int buttons, int kind)
{
    const KindLook look = lookOf(kind);
    setWindowTitle(QString::fromLatin1(look.caption));
    m_from = look.from;
    m_to = look.to;
    m_title->setText(title);
    m_icon->setPixmap(style()->standardIcon(look.icon).pixmap(24, 24));
    // "\r" is a line break in the program's texts.
    QString shown = text;
    // "\r\n" is replaced before any lone "\r". Otherwise "a\r\nb" would become "a\n\nb", with an
    // empty line between.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    m_text->setText(shown);
    fitText(shown);
    // This removes the buttons and stretches left by the previous call. A stretch item has no
    // widget, so widget() is null for it and deleting it does nothing.
    while (QLayoutItem* item = m_buttons->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_buttons->addStretch();
    // The order of this table, not the bit values, fixes the order of the buttons on screen.
    static const struct
    {
        int bit;
        const char* caption;
        int result;
    } all[] = {{ButtonDa, "&Da", ResultDa},
               {ButtonNu, "&Nu", ResultNu},
               {ButtonRenunt, "&Renunt", ResultRenunt},
               {ButtonOK, "&OK", ResultOK}};
    // The first button shown becomes the default and takes focus. With Nu and OK requested, Enter
    // presses Nu.
    bool first = true;
    for (const auto& b : all) {
        if (!(buttons & b.bit)) {
            continue;
        }
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setMinimumWidth(80);
        const int result = b.result;
        // The result is captured by value. done() ends exec() with it, and Mesaj then returns it.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        m_buttons->addWidget(button);
        if (first) {
            button->setDefault(true);
            button->setFocus();
            first = false;
        }
    }
    m_buttons->addStretch();
    // The beep sounds for the error look only.
    if (kind != KindAtentie && kind != KindInformatie && kind != KindConfirmare) {
        QApplication::beep();
    }
    // adjustSize lets the dialog take the minimum width that fitText just set.
    adjustSize();
    const int result = exec();
    // Esc and closing the window give "Renunt".
    return result == QDialog::Rejected ? ResultRenunt : result;
}

void TErori::fitText(const QString& text)
{
    // Lines break where the text breaks them, never inside a name
    // ("loc.DEALU MARE"): the window widens to the longest line. Only a line
    // wider than the screen still wraps.
    const QFontMetrics metrics(m_text->font());
    // widest is the pixel width of the longest line after the breaks were normalised.
    int widest = 0;
    for (const QString& line : text.split(u'\n')) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // The screen falls back from the dialog's own screen to the primary screen, then to a width of
    // 1024.
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = shownOn ? shownOn->availableGeometry().width() : 1024;
    const QMargins margins = m_text->contentsMargins();
    // room is 90% of the screen width, less the label margins. A 1920-pixel screen with 16 + 16
    // margins gives 1728 - 32 = 1696.
    const int room = screenWidth * 9 / 10 - margins.left() - margins.right();
    m_text->setWordWrap(widest > room);
    // A line narrower than room sets the minimum width to that line plus 32. A wider line caps it
    // at the full 90%.
    m_text->setMinimumWidth(std::min(widest, room) + margins.left() + margins.right());
}

void TErori::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The gradient runs horizontally, from m_from at the left edge to m_to at the right edge.
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    painter.fillRect(QRect(0, 0, width(), BandHeight), gradient);
    painter.fillRect(QRect(0, height() - BandHeight - 8, width(), BandHeight + 8), gradient);
    // The base class paints after the gradient, so the dialog's widgets sit on top of the bands.
    QDialog::paintEvent(event);
}

TContor::TContor(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setFixedSize(360, 70);
    auto* layout = new QVBoxLayout(this);
    m_descr = new QLabel(this);
    m_descr->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    // The bar starts at 0 to 100 until setMaximum changes it. The %p% format shows the value as a
    // percentage of the maximum.
    m_bar->setMaximum(100);
    m_bar->setFormat(QStringLiteral("%p%"));
    layout->addWidget(m_descr);
    layout->addWidget(m_bar);
    setStyleSheet(QStringLiteral("TContor { border: 1px solid #365F9C; background: #F4F4F4; }"));
}

void TContor::setText(const QString& text)
{
    m_descr->setText(text);
}

void TContor::setMaximum(int maximum)
{
    m_bar->setMaximum(maximum);
}

void TContor::setValue(int value)
{
    m_bar->setValue(value);
}

int TContor::value() const
{
    return m_bar->value();
}

int TContor::maximum() const
{
    return m_bar->maximum();
}

} // namespace common::ui
