#include "common/ui/command_dialog.h"

#include "common/ui/field_input.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace common::ui {

namespace {

QPushButton* newButton(QWidget* parent, const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Without this, QDialog makes a focused push button the default, and Enter would press it
    // instead of moving to the next field.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CommandDialog::CommandDialog(Feedback& feedback, QWidget* parent) : QDialog(parent), m_feedback(feedback)
{
    EnterTakesSuggestions(this);
    m_memoreaza = newButton(this, QStringLiteral("&Memoreaza"), QStringLiteral("MemoreazaB"));
    m_inchide = newButton(this, QStringLiteral("&Inchide"), QStringLiteral("InchideB"));
    connect(m_memoreaza, &QPushButton::clicked, this, &CommandDialog::Memoreaza);
    // Rejecting ends exec() without an attempt succeeding, so runModal returns its Cancelled
    // result.
    connect(m_inchide, &QPushButton::clicked, this, &QDialog::reject);
}

void CommandDialog::layOut(QWidget* header, QLayout* form)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_memoreaza);
    buttons->addWidget(m_inchide);

    auto* layout = new QVBoxLayout(this);
    if (header) {
        layout->addWidget(header);
    }
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void CommandDialog::runTurns(const std::function<bool()>& attempt)
{
    // The pointer refers to the caller's argument and is valid only while exec() runs; clearing it
    // afterwards makes a later Memoreaza call return at once.
    m_attempt = &attempt;
    exec();
    m_attempt = nullptr;
}

void CommandDialog::Memoreaza()
{
    // A second press while the command runs is ignored.
    if (m_running || !m_attempt) {
        return;
    }
    // The flag is set before the attempt so that, if the attempt lets events through, another
    // click reaching Memoreaza returns instead of starting a second attempt.
    m_running = true;
    const bool done = (*m_attempt)();
    m_running = false;
    if (done) {
        accept();
    }
}

void CommandDialog::keyPressEvent(QKeyEvent* event)
{
    if (!HandleEnter(this, event)) {
        // Keys that HandleEnter leaves alone, Escape among them, get the dialog's usual handling.
        QDialog::keyPressEvent(event);
    }
}

} // namespace common::ui
