#pragma once

#include <QDialog>

class QLabel;
class QHBoxLayout;
class QProgressBar;

namespace common::ui {

// The message window: a coloured band with the title, the text, and a band
// with up to four buttons, in the order "&Da", "&Nu", "&Renunt", "&OK".
class TErori : public QDialog
{
    Q_OBJECT
public:
    explicit TErori(QWidget* parent = nullptr);

    int Mesaj(const QString& title, const QString& text, int buttons, int kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitText(const QString& text);

    QLabel* m_title = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QColor m_from;
    QColor m_to;
};

// The progress window: a text and a bar, no border, always on top.
class TContor : public QWidget
{
    Q_OBJECT
public:
    explicit TContor(QWidget* parent = nullptr);

    void setText(const QString& text);
    void setMaximum(int maximum);
    void setValue(int value);
    int value() const;
    int maximum() const;

private:
    QLabel* m_descr = nullptr;
    QProgressBar* m_bar = nullptr;
};

} // namespace common::ui
