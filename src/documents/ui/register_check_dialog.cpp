/*
 * Lets the user pick a year and a set of households by locality, register type and volume, then
 * checks them and reports what it found. ShowRegisterCheck fills the household lists, preselects
 * the year given by the year callback and runs the dialog modally. VerificaClick turns the choices
 * into a CheckSelection and runs WriteRegisterCheck with the progress window while the dialog is
 * disabled. It closes the dialog on success and always ends with ShowReportEnd, which names the
 * file and the count of findings.
 */
#include "documents/ui/register_check_dialog.h"

#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "documents/register_check.h"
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

namespace {

// This title is shared by the window and by the end message.
const QString kTitle = QStringLiteral("Verificare registru");

} // namespace

TVerificare::TVerificare(dbase::Database& db, Feedback& feedback, const store::ProcessState& state,
                         std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent)
    : FieldDialog(parent), m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_open(std::move(open)),
      m_households(this, HouseholdChoice::Locality | HouseholdChoice::Type | HouseholdChoice::Volume)
{
    setObjectName(QStringLiteral("TVerificare"));
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addWidget(NewHeader(this, QStringLiteral("Alegeti anul si gospodariile de verificat")));
    // Only these five years can be chosen, so a year outside them cannot be preselected.
    m_Anul = NewChoiceCombo(this, QStringLiteral("Anul"),
                            {QStringLiteral("2010"), QStringLiteral("2011"), QStringLiteral("2012"),
                             QStringLiteral("2013"), QStringLiteral("2014")});
    layout->addLayout(FieldLine(this, {{QStringLiteral("Anul"), m_Anul, 0}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Localitatea"), m_households.locality(), 1}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Tip registru"), m_households.type(), 0},
                                       {QStringLiteral("Volumul"), m_households.volume(), 0}}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_verifica = NewDialogButton(this, QStringLiteral("&Verifica"));
    m_verifica->setObjectName(QStringLiteral("VerificaB"));
    auto* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    buttons->addWidget(m_verifica);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    SetTabChain(
        {m_Anul, m_households.locality(), m_households.type(), m_households.volume(), m_verifica, cancel});
    setSaveOnEnter(m_households.volume(), m_verifica);

    connect(m_verifica, &QPushButton::clicked, this, &TVerificare::VerificaClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TVerificare::ShowRegisterCheck()
{
    m_households.fill(m_db);
    // An empty year callback makes this look up 0. A year not in the list gives index -1, which is
    // raised to 0, so 2010 is chosen; the year 2012 gives index 2.
    const int year = m_Anul->findText(QString::number(m_year ? m_year() : 0));
    m_Anul->setCurrentIndex(qMax(0, year));
    m_Anul->setFocus();
    exec();
}

void TVerificare::VerificaClick()
{
    CheckSelection selection;
    // A choice left unmade becomes an empty locality, type 0 and volume -1.
    selection.locality = m_households.chosenLocality().value_or(QString());
    selection.type = m_households.chosenType().value_or(0);
    selection.volume = int(m_households.chosenVolume().value_or(-1));
    const common::ReportPlaces places{m_state.folders.programDir, m_state.folders.dataDir,
                                      m_state.folders.machineTemp};
    ContorProgress progress(m_feedback);
    QList<CheckFinding> findings;
    // The dialog is disabled while the check runs, so the check cannot be started twice.
    // WriteRegisterCheck returns before the dialog is enabled again.
    setEnabled(false);
    const ReportResult result = WriteRegisterCheck(m_db, places, m_Anul->currentText().toInt(), selection,
                                                   &progress, m_open, &findings);
    setEnabled(true);
    // On success the dialog closes; on failure it stays open for another try. The message below is
    // shown in both cases.
    if (result.done()) {
        accept();
    }
    // "\r" breaks the lines of the message. With 3 findings the text reads "Am gasit 3
    // neconcordante.", and ShowReportEnd appends the file path.
    ShowReportEnd(
        m_feedback, result, kTitle,
        QStringLiteral("Am gasit %1 neconcordante.\rRaportul a fost scris in\r").arg(findings.size()));
}

} // namespace documents::ui
