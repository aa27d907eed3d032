/*
 * Shows grid messages in a red band that is hidden at rest. ShowGridMessage sets the label text,
 * shows the band and beeps, and a single-shot timer later hides the band again.
 */
#include "chapters/ui/message_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace chapters::ui {

MessageBar::MessageBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("EroPanel"));
    setStyleSheet(QStringLiteral("#EroPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #e02020, stop:1 #800000); }"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("EroText"));
    m_text->setAlignment(Qt::AlignCenter);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 14pt;"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_text);
    m_stopErori = new QTimer(this);
    m_stopErori->setObjectName(QStringLiteral("StopErori"));
    // The band is hidden 5000 ms after the timer starts; being single-shot, it fires once per
    // start.
    m_stopErori->setInterval(5000);
    m_stopErori->setSingleShot(true);
    connect(m_stopErori, &QTimer::timeout, this, &MessageBar::StopEroriTimer);
    hide();
}

void MessageBar::ShowGridMessage(const QString& text)
{
    m_text->setText(text);
    show();
    QApplication::beep();
    QApplication::beep();
    QApplication::beep();
    if (!m_stopErori->isActive()) {
        m_stopErori->start();
    }
}

QString MessageBar::text() const
{
    return m_text->text();
}

void MessageBar::StopEroriTimer()
{
    // Stopping an already expired single-shot timer has no effect; it leaves the timer idle so the
    // next message starts it again.
    m_stopErori->stop();
    hide();
}

} // namespace chapters::ui
