#pragma once

#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace common::ui {

// A balloon hint pointing at a control: an icon, a bold title and the text
// ("\r" breaks the line), shown for a set time. Unlike a tool tip it stays
// when the focus moves or the mouse is pressed, so a clerk who clicked
// "&Memoreaza" still reads why the form was refused. It goes when its time
// is up, when it is clicked, when another balloon replaces it, or when the
// window of its control is hidden.
class Balloon : public QWidget
{
    Q_OBJECT
public:
    explicit Balloon(QWidget* parent = nullptr);

    void showAt(QWidget* control, const QString& title, const QString& text, QStyle::StandardPixmap icon,
                int milliseconds);

    QString title() const;
    // The text as shown, line breaks as "\n".
    QString text() const;
    QWidget* control() const { return m_control; }
    // Milliseconds left before it goes; 0 when hidden.
    int remainingTime() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void leave();

    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QTimer m_timer;
    QPointer<QWidget> m_control;
    QPointer<QWidget> m_window;
    QColor m_band;
};

} // namespace common::ui
