#pragma once

#include "outreach/suggestion.h"
#include "outreach/suggestion_sender.h"

#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace common::ui {
class Feedback;
}

namespace store {
struct ProcessState;
}

namespace outreach::ui {

// "Trimitere sugestie": a message to the program's maker. The request runs
// while the dialog keeps answering: Esc or "&Renunt" stops it, and so does
// the time limit, both as a failure.
class TSugestii : public QDialog
{
    Q_OBJECT
public:
    TSugestii(common::ui::Feedback& feedback, const store::ProcessState& state, QWidget* parent = nullptr);

    // Shows the dialog; true when a suggestion was sent and confirmed.
    bool ShowSuggestionDialog();

    // The time a request may take; shorter in tests.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // Esc and "&Renunt": while sending, they stop the request.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillFields();
    void TrimiteClick();
    void requestFinished(const SendResult& result);
    void setSending(bool sending);
    Suggestion typed() const;

    common::ui::Feedback& m_feedback;
    const store::ProcessState& m_state;
    SuggestionSender m_sender;
    int m_timeoutMs = kSendTimeoutMs;
    bool m_requested = false;
    bool m_keepTyped = false;
    SendResult m_result;

    QLineEdit* m_nume = nullptr;
    QLineEdit* m_comuna = nullptr;
    QLineEdit* m_telefon = nullptr;
    QLineEdit* m_mail = nullptr;
    QPlainTextEdit* m_produs = nullptr;
    QPushButton* m_trimite = nullptr;
    QPushButton* m_renunt = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
};

} // namespace outreach::ui
