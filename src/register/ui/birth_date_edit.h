#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QMenu;
class QToolButton;

namespace reg::ui {

// A date typed as dd.MM.yyyy over a mask or picked from a calendar; a blank
// box is the empty date, which a birth date may be.
class BirthDateEdit : public QWidget
{
    Q_OBJECT
public:
    explicit BirthDateEdit(QWidget* parent = nullptr);

    // The date shown; null when the box is blank or cannot be read.
    QDate date() const;
    // A null date blanks the box.
    void setDate(const QDate& date);
    // Blank, or a whole real date.
    bool isReadable() const;

    QLineEdit* editor() const { return m_edit; }

private:
    void preparePopup();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_pick = nullptr;
    QMenu* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace reg::ui
