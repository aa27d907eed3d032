#pragma once

#include "common/message.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;

namespace common::ui {

class Balloon;
class TErori;
class TContor;

// What the user was shown: a message or a balloon.
struct ShownMessage
{
    enum Type
    {
        Message,
        ProblemBalloon,
        WarningBalloon
    };
    Type type = Message;
    QString title;
    QString text;
    int buttons = 0;
    int kind = 0;
};

// Every message, balloon and progress indication of the program goes
// through this one service. Tests script it: answers queued with
// queueAnswers() are given instead of showing the window, and every message
// shown is kept for shown().
class Feedback
{
public:
    Feedback();
    ~Feedback();

    // Shows the message window modally; returns the result of the button
    // pressed, 2 for Esc. An empty mask shows nothing and gives 2.
    int Mesaj(const QString& title, const QString& text, int buttons, int kind);

    // The small progress window over the active window, which is disabled
    // meanwhile. The bar counts to maximum (100 unless set).
    void ContorShow(const QString& text = {}, int maximum = 100);
    void ContorText(const QString& text);
    // A new maximum while the window shows, when the count of items is
    // known only once the work has started.
    void ContorMax(int maximum);
    void ContorStep();
    void ContorHide();
    bool contorVisible() const;
    int contorValue() const;

    // A balloon pointing at a control, 5 seconds: "Problema !" for an error in
    // a field, "Atentie!" for a warning.
    void ShowProblemBalloon(const QString& text, QWidget* control);
    void ShowWarningBalloon(const QString& text, QWidget* control);
    // The balloon last shown (hidden once its time is up); it shows in
    // scripted runs too, since it waits for nobody.
    const Balloon& balloon() const { return *m_balloon; }

    // The test seam.
    void queueAnswers(const QList<int>& answers);
    void setScripted(bool scripted) { m_scripted = scripted; }
    const QList<ShownMessage>& shown() const { return m_shown; }
    void clearShown() { m_shown.clear(); }

private:
    void showBalloon(ShownMessage::Type type, const QString& title, const QString& text, QWidget* control);

    std::unique_ptr<TErori> m_window;
    std::unique_ptr<TContor> m_contor;
    std::unique_ptr<Balloon> m_balloon;
    QPointer<QWidget> m_disabledForm;
    QList<int> m_answers;
    QList<ShownMessage> m_shown;
    bool m_scripted = false;
    // Between ContorShow and ContorHide, whether or not the window shows
    // (a scripted run never shows it): a second ContorShow only starts the
    // bar again.
    bool m_contorActive = false;
};

} // namespace common::ui
