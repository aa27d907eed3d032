/*
 * Lets the user pick households by locality and register type, then writes their totals for the
 * year given by the year callback. ShowTotals fills the lists, focuses the locality and runs the
 * dialog modally. TotalizeazaClick builds a TotalsSelection and runs ComputeTotals with the
 * progress window while the dialog is disabled. It closes the dialog on success and shows the end
 * message through ShowReportEnd either way.
 */
#include "documents/ui/totals_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "documents/totals.h"
#include "documents/ui/report_feedback.h"
#include "store/process_state.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents::ui {

using namespace common;
using namespace common::ui;

// The household choice is built with Locality and Type only, without Volume.
TTotalCap::TTotalCap(dbase::Database& db, Feedback& feedback, const store::ProcessState& state,
                     std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent)
    : FieldDialog(parent), m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_open(std::move(open)), m_households(this, HouseholdChoice::Locality | HouseholdChoice::Type)
{
    setObjectName(QStringLiteral("TTotalCap"));
    setWindowTitle(QStringLiteral("Totaluri pe capitole"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addWidget(NewHeader(this, QStringLiteral("Alegeti gospodariile de totalizat")));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Localitatea"), m_households.locality(), 1}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Tip registru"), m_households.type(), 0}}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_total = NewDialogButton(this, QStringLiteral("&Totalizeaza"));
    m_total->setObjectName(QStringLiteral("TotalizeazaB"));
    auto* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    buttons->addWidget(m_total);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    SetTabChain({m_households.locality(), m_households.type(), m_total, cancel});
    setSaveOnEnter(m_households.type(), m_total);

    connect(m_total, &QPushButton::clicked, this, &TTotalCap::TotalizeazaClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTotalCap::ShowTotals()
{
    m_households.fill(m_db);
    m_households.locality()->setFocus();
    exec();
}

void TTotalCap::TotalizeazaClick()
{
    TotalsSelection selection;
    // A choice left unmade becomes an empty locality and type 0.
    selection.locality = m_households.chosenLocality().value_or(QString());
    selection.type = m_households.chosenType().value_or(0);
    const common::ReportPlaces places{m_state.folders.programDir, m_state.folders.dataDir,
                                      m_state.folders.machineTemp};
    ContorProgress progress(m_feedback);
    // The dialog is disabled while ComputeTotals runs, so a second click cannot start another run.
    setEnabled(false);
    // The year is read from the callback at click time, so it follows the main window. An empty
    // callback throws std::bad_function_call.
    const ReportResult result =
        ComputeTotals(m_db, places, m_state.settings(), m_year(), selection, &progress, m_open);
    setEnabled(true);
    // The dialog closes on success and stays open after a failure; the message below comes either
    // way.
    if (result.done()) {
        accept();
    }
    ShowReportEnd(m_feedback, result, QStringLiteral("Totalizare"),
                  QStringLiteral("Totalurile au fost scrise in\r"));
}

} // namespace documents::ui
