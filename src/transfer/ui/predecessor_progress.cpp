/*
 * Shows the import's progress in a modal window with a caption, a bar and a stop button. The
 * button only sets a flag and disables itself; the import reads the flag through stopAsked between
 * positions. The import runs on the window's thread, so begin and setValue pump pending events to
 * let the window repaint and let clicks arrive.
 */
#include "transfer/ui/predecessor_progress.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace transfer::ui {

PredecessorProgress::PredecessorProgress(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PreluareProgres"));
    setWindowTitle(QStringLiteral("Preluare date din Zavok2009"));
    setModal(true);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("ProgresL"));
    m_text->setMinimumWidth(360);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgresBar"));
    m_stop = new QPushButton(QStringLiteral("&Opreste"), this);
    m_stop->setObjectName(QStringLiteral("OpresteB"));
    m_stop->setToolTip(QStringLiteral("Opreste preluarea dupa volumul in lucru."));
    // The button is disabled after one click, so the request stays asked until the window is shown
    // again.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        m_stopAsked = true;
        m_stop->setEnabled(false);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
}

void PredecessorProgress::begin(const QString& text, int maximum)
{
    m_text->setText(text);
    m_bar->setRange(0, maximum);
    m_bar->setValue(0);
    // The stop flag and the button are reset only when the window is first shown, so a stop asked
    // during one volume still holds when the next volume begins.
    if (!isVisible()) {
        m_stopAsked = false;
        m_stop->setEnabled(true);
        show();
    }
    QCoreApplication::processEvents();
}

void PredecessorProgress::setText(const QString& text)
{
    m_text->setText(text);
}

void PredecessorProgress::setValue(int value)
{
    m_bar->setValue(value);
    // The clerk's clicks reach the stop button between two positions.
    QCoreApplication::processEvents();
}

void PredecessorProgress::finish()
{
    hide();
}

QString PredecessorProgress::text() const
{
    return m_text->text();
}

int PredecessorProgress::value() const
{
    return m_bar->value();
}

void PredecessorProgress::reject()
{
    // Esc or closing the window asks the same as the button: the run stops
    // once its volume is whole.
    m_stop->click();
}

} // namespace transfer::ui
