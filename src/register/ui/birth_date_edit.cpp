/*
 * A date box made of a masked line edit and an arrow button whose menu holds a calendar. The text
 * of the edit is the only store of the date: date() reads its digits and setDate() writes it. The
 * calendar feeds setDate() when a day is clicked, and it is set from the text each time the menu
 * opens.
 */
#include "register/ui/birth_date_edit.h"

#include "platform/clock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>

namespace reg::ui {

namespace {

const QString kFormat = QStringLiteral("dd.MM.yyyy");

// The typed text without the mask's dots and blanks.
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digits += c;
        }
    }
    return digits;
}

} // namespace

BirthDateEdit::BirthDateEdit(QWidget* parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("DataNText"));
    // A blank stands in for each untyped digit, so a half-typed date keeps its dots and has fewer
    // digits, which date() counts.
    m_edit->setInputMask(QStringLiteral("00.00.0000; "));
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 16);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setGridVisible(true);
    m_popup = new QMenu(this);
    auto* holder = new QWidgetAction(m_popup);
    holder->setDefaultWidget(m_calendar);
    m_popup->addAction(holder);
    connect(m_popup, &QMenu::aboutToShow, this, &BirthDateEdit::preparePopup);
    // A click writes the day, closes the menu and gives the caret back to the text.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate picked) {
        setDate(picked);
        m_popup->close();
        m_edit->setFocus();
    });

    m_pick = new QToolButton(this);
    m_pick->setArrowType(Qt::DownArrow);
    m_pick->setPopupMode(QToolButton::InstantPopup);
    m_pick->setMenu(m_popup);
    // Tab and Enter go from the date to the next field, not to the button.
    m_pick->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_pick);
    // Focusing the widget focuses the text box.
    setFocusProxy(m_edit);
}

QDate BirthDateEdit::date() const
{
    const QString digits = digitsOf(m_edit->text());
    // Only all 8 digits are parsed; a day that does not exist, such as 31.02.2001, still gives a
    // null date.
    return digits.size() == 8 ? QDate::fromString(digits, QStringLiteral("ddMMyyyy")) : QDate();
}

void BirthDateEdit::setDate(const QDate& date)
{
    m_edit->setText(date.isValid() ? date.toString(kFormat) : QString());
}

bool BirthDateEdit::isReadable() const
{
    // Example: 12.05.19 followed by two blanks has 6 digits, so it is neither blank nor a date and
    // is not readable.
    return digitsOf(m_edit->text()).isEmpty() || date().isValid();
}

void BirthDateEdit::preparePopup()
{
    // The calendar opens on the typed date, or on today when the box is blank or unreadable.
    const QDate shown = date();
    if (shown.isValid()) {
        m_calendar->setSelectedDate(shown);
    } else {
        m_calendar->setSelectedDate(platform::now().date());
    }
}

} // namespace reg::ui
