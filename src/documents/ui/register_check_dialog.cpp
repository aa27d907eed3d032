#include "documents/ui/register_check_dialog.h"

#include "common/distinct_values.h"
#include "common/ui/feedback.h"
#include "common/ui/form_kit.h"
#include "documents/register_check.h"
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
const QString kTitle = QStringLiteral("Verificare registru");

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

TVerificare::TVerificare(dbase::Database& db, Feedback& feedback, const store::ProcessState& state,
                         std::function<int()> year, std::function<void(const QString&)> open, QWidget* parent)
    : FieldDialog(parent), m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_open(std::move(open))
{
    setObjectName(QStringLiteral("TVerificare"));
    setWindowTitle(kTitle);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addWidget(NewHeader(this, QStringLiteral("Alegeti anul si gospodariile de verificat")));
    m_Anul = NewChoiceCombo(this, QStringLiteral("Anul"),
                            {QStringLiteral("2010"), QStringLiteral("2011"), QStringLiteral("2012"),
                             QStringLiteral("2013"), QStringLiteral("2014")});
    m_Localit = NewChoiceCombo(this, QStringLiteral("Localit"), {kAny});
    SetWidthChars(m_Localit, 30);
    m_TipRA = NewChoiceCombo(
        this, QStringLiteral("TipRA"),
        {kAny, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    m_Volum = NewChoiceCombo(this, QStringLiteral("Volum"), {kAny});
    layout->addLayout(FieldLine(this, {{QStringLiteral("Anul"), m_Anul, 0}}));
    layout->addLayout(FieldLine(this, {{QStringLiteral("Localitatea"), m_Localit, 1}}));
    layout->addLayout(FieldLine(
        this, {{QStringLiteral("Tip registru"), m_TipRA, 0}, {QStringLiteral("Volumul"), m_Volum, 0}}));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_verifica = NewDialogButton(this, QStringLiteral("&Verifica"));
    m_verifica->setObjectName(QStringLiteral("VerificaB"));
    auto* cancel = NewDialogButton(this, QStringLiteral("&Renunt"));
    buttons->addWidget(m_verifica);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    SetTabChain({m_Anul, m_Localit, m_TipRA, m_Volum, m_verifica, cancel});
    setSaveOnEnter(m_Volum, m_verifica);

    connect(m_verifica, &QPushButton::clicked, this, &TVerificare::VerificaClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TVerificare::ShowRegisterCheck()
{
    QString error;
    QStringList localities{kAny};
    localities << DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("LOCALIT"), {}, {}, &error);
    m_Localit->clear();
    m_Localit->addItems(localities);
    QStringList volumes{kAny};
    volumes << DistinctValues(m_db, QStringLiteral("VOLUME"), QStringLiteral("VOLUM"), {}, {}, &error);
    m_Volum->clear();
    m_Volum->addItems(volumes);
    m_TipRA->setCurrentIndex(0);
    const int year = m_Anul->findText(QString::number(m_year ? m_year() : 0));
    m_Anul->setCurrentIndex(qMax(0, year));
    m_Anul->setFocus();
    exec();
}

void TVerificare::VerificaClick()
{
    CheckSelection selection;
    if (m_Localit->currentIndex() > 0) {
        selection.locality = m_Localit->currentText();
    }
    if (m_TipRA->currentIndex() > 0) {
        selection.type = m_TipRA->currentText().toInt();
    }
    if (m_Volum->currentIndex() > 0) {
        selection.volume = m_Volum->currentText().toInt();
    }
    const common::ReportPlaces places{m_state.folders.programDir, m_state.folders.dataDir,
                                      m_state.folders.machineTemp};
    ContorProgress progress(m_feedback);
    QList<CheckFinding> findings;
    setEnabled(false);
    const ReportResult result = WriteRegisterCheck(m_db, places, m_Anul->currentText().toInt(), selection,
                                                   &progress, m_open, &findings);
    setEnabled(true);
    m_feedback.ContorHide();
    if (!result.done()) {
        m_feedback.Mesaj(result.notice.title, result.notice.text, result.notice.buttons, result.notice.kind);
        return;
    }
    accept();
    m_feedback.Mesaj(
        kTitle,
        QStringLiteral("Am gasit %1 neconcordante.\rRaportul a fost scris in\r").arg(findings.size()) +
            QDir::toNativeSeparators(result.file),
        ButtonOK, KindInformatie);
}

} // namespace documents::ui
