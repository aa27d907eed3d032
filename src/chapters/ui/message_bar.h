#pragma once

#include <QFrame>

class QLabel;
class QTimer;

namespace chapters::ui {

// The red band under a chapter grid that says why an entry was refused or
// changed (EroPanel with its label EroText). Hidden at rest; a message shows
// it with three beeps, and it hides 5 seconds after it was first shown: a
// second message replaces the text without restarting the timer.
class MessageBar : public QFrame
{
    Q_OBJECT
public:
    explicit MessageBar(QWidget* parent = nullptr);

    void ShowGridMessage(const QString& text);
    QString text() const;

private:
    void StopEroriTimer();

    QLabel* m_text = nullptr;
    QTimer* m_stopErori = nullptr;
};

} // namespace chapters::ui
