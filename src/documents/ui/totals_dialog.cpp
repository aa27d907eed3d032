#include "documents/ui/totals_dialog.h"

#include "common/distinct_values.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "documents/totals.h"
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

const QString kAny = QStringLiteral("* indiferent *");

// The progress window of the program.
class ContorProgress : public ReportProgress
{
public:
    explicit ContorProgress(Feedback& feedback) : m_feedback(feedback) {}
    void begin(const QString& text, int maximum) override { m_feedback.ContorShow(text, maximum); }
    void step() override { m_feedback.ContorStep(); }
    void end() override { m_feedback.ContorHide(); }

private:
    Feedback& m_feedback;
};

} // namespace

TTotalCap::TTotalCap(dbase::Database& db, Feedback& feedback, const store::ProcessState& state,
                     std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent)
    : FieldDialog(parent), m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_open(std::move(open))
{
    setObjectName(QStringLiteral("TTotalCap"));
    setWindowTitle(QStringLiteral("Totaluri pe capitole"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addWidget(NewHeader(this, QStringLiteral("Alegeti gospodariile de totalizat")));
    m_Localit = NewChoiceCombo(this, QStringLiteral("Localit"), {kAny});
    SetWidthChars(m_Localit, 30);
    m_TipRA = NewChoiceCombo(
        this, QStringLiteral("TipRA"),
        {kAny, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    layout->addLayout(FieldLine(this, {{QStringLiteral("Localitatea"), m_Localit, 1}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Tip registru"), m_TipRA, 0}}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_total = NewDialogButton(this, QStringLiteral("&Totalizeaza"));
    m_total->setObjectName(QStringLiteral("TotalizeazaB"));
    auto* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    buttons->addWidget(m_total);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    SetTabChain({m_Localit, m_TipRA, m_total, cancel});
    setSaveOnEnter(m_TipRA, m_total);

    connect(m_total, &QPushButton::clicked, this, &TTotalCap::TotalizeazaClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TTotalCap::ShowTotals()
{
    QString error;
    QStringList localities{kAny};
    localities << DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT"), {}, {}, &error);
    m_Localit->clear();
    m_Localit->addItems(localities);
    m_TipRA->setCurrentIndex(0);
    m_Localit->setFocus();
    exec();
}

void TTotalCap::TotalizeazaClick()
{
    TotalsSelection selection;
    if (m_Localit->currentIndex() > 0) {
        selection.locality = m_Localit->currentText();
    }
    if (m_TipRA->currentIndex() > 0) {
        selection.type = m_TipRA->currentText().toInt();
    }
    const common::ReportPlaces places{m_state.folders.programDir, m_state.folders.dataDir,
                                      m_state.folders.machineTemp};
    ContorProgress progress(m_feedback);
    setEnabled(false);
    const ReportResult result =
        ComputeTotals(m_db, places, m_state.settings(), m_year(), selection, &progress, m_open);
    setEnabled(true);
    m_feedback.ContorHide();
    if (!result.done()) {
        m_feedback.Mesaj(result.notice.title, result.notice.text, result.notice.buttons, result.notice.kind);
        return;
    }
    accept();
    m_feedback.Mesaj(QStringLiteral("Totalizare"),
                     QStringLiteral("Totalurile au fost scrise in\r") + QDir::toNativeSeparators(result.file),
                     ButtonOK, KindInformatie);
}

} // namespace documents::ui
