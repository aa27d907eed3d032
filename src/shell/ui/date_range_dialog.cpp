/*
 * A modal dialog asking for a range of birth dates. SelectRange shows it and copies both dates out
 * only when the list button accepted it. ListeazaClick is that acceptance, and it is refused while
 * the end date lies before the start.
 */
#include "shell/ui/date_range_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "platform/clock.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell::ui {

namespace {

// 216 months is 18 years, so the range starts by default at the birth date of someone turning 18
// today.
constexpr int kAdultMonths = 216;

} // namespace

TDataNSel::TDataNSel(Feedback& feedback, QWidget* parent) : QDialog(parent), m_feedback(feedback)
{
    setObjectName(QStringLiteral("TDataNSel"));
    setWindowTitle(QStringLiteral("Lista nr.persoane dupa varsta"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    auto* heading = new QLabel(QStringLiteral("Alegeti data nasterii persoanelor"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* fields = new QFormLayout;
    const QDate today = platform::now().date();
    m_Data0 = common::ui::NewDateField(this, QStringLiteral("Data0"), QDate(1800, 1, 1));
    m_Data0->setDate(today.addMonths(-kAdultMonths));
    m_Data1 = common::ui::NewDateField(this, QStringLiteral("Data1"), QDate(1800, 1, 1));
    m_Data1->setDate(today);
    fields->addRow(QStringLiteral("incepand cu data"), m_Data0);
    fields->addRow(QStringLiteral("pana la data"), m_Data1);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_list = new QPushButton(QStringLiteral("&Listeaza"), this);
    auto* close = new QPushButton(QStringLiteral("&Inchide"), this);
    // Enter belongs to the date fields.
    m_list->setAutoDefault(false);
    close->setAutoDefault(false);
    buttons->addWidget(m_list);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(m_list, &QPushButton::clicked, this, &TDataNSel::ListeazaClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    common::ui::SetDateRangeEnter(m_Data0, m_Data1, m_list);
}

// The caller's dates are left untouched when the dialog closes any other way: by "&Inchide", by
// Escape, which rejects a QDialog, or by the window's close button.
bool TDataNSel::SelectRange(QDate* first, QDate* second)
{
    m_Data0->setFocus();
    if (exec() != QDialog::Accepted) {
        return false;
    }
    *first = m_Data0->date();
    *second = m_Data1->date();
    return true;
}

void TDataNSel::ListeazaClick()
{
    // Equal dates pass, so a single day is a valid range. Only an end before the start keeps the
    // dialog open, with the balloon on the end field.
    if (m_Data1->date() < m_Data0->date()) {
        m_feedback.ShowProblemBalloon(QStringLiteral("Interval de timp incorect!"), m_Data1);
        return;
    }
    accept();
}

} // namespace shell::ui
