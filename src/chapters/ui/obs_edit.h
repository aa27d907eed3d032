#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

namespace chapters::ui {

// The editor of the mentions of Cap.12 and Cap.13: the page's caption over
// a memo of the lines. "&Memoreaza" confirms, "&Renunt" and Esc cancel.
class TObsEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TObsEdit(QWidget* parent = nullptr);

    // Shows the lines under `title` modally; true when the clerk confirmed.
    bool Run(const QString& title, const QStringList& lines);
    QStringList lines() const;

private:
    QLabel* m_titluL = nullptr;
    QPlainTextEdit* m_obsMemo = nullptr;
};

} // namespace chapters::ui
