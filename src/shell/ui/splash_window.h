#pragma once

#include "shell/startup.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace shell::ui {

// The splash window: shown while the program starts, the step under way in
// Label5 and the progress in Bar1. Timer1 fires once, a second after the
// window shows, and the start-up runs from it.
class TForm1 : public QWidget, public StartupProgress
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QTimer& Timer1() { return *m_Timer1; }
    QString stepText() const;
    int progressValue() const;

    // StartupProgress
    void setStepText(const QString& text) override;
    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void step() override;
    // While the upgrade moves photos it shows its own text and bar.
    void begin(const QString& text, int maximum) override;
    void advance(int value) override;
    void end() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void repaintNow();

    QLabel* m_Label5 = nullptr;
    QLabel* m_Ver1 = nullptr;
    QLabel* m_Ver2 = nullptr;
    QProgressBar* m_Bar1 = nullptr;
    QTimer* m_Timer1 = nullptr;
    QString m_keptText;
    int m_keptMaximum = 100;
    int m_keptValue = 0;
};

} // namespace shell::ui
