#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace transfer::ui {

// The progress of the import, with the button that stops it after the
// volume under way (that volume is finished whole first).
class PredecessorProgress : public QDialog
{
    Q_OBJECT
public:
    explicit PredecessorProgress(QWidget* parent = nullptr);

    void begin(const QString& text, int maximum);
    void setText(const QString& text);
    void setValue(int value);
    void finish();

    bool stopAsked() const { return m_stopAsked; }
    QString text() const;
    int value() const;
    QPushButton* stopButton() const { return m_stop; }

protected:
    void reject() override;

private:
    QLabel* m_text = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_stop = nullptr;
    bool m_stopAsked = false;
};

} // namespace transfer::ui
