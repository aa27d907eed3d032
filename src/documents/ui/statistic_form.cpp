#include "documents/ui/statistic_form.h"

#include "common/ui/feedback.h"
#include "documents/statistic.h"
#include "store/process_state.h"

#include <QDir>

namespace documents::ui {

using namespace common;
using namespace common::ui;

namespace {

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

TStatistica::TStatistica(dbase::Database& db, Feedback& feedback, const store::ProcessState& state,
                         std::function<int()> year, std::function<void(const QString&)> open, QObject* parent)
    : QObject(parent), m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_open(std::move(open))
{
    setObjectName(QStringLiteral("TStatistica"));
}

QString TStatistica::MakeStatisticalForm()
{
    // The work copy of the model and the form go to the machine's Temp folder.
    const QString temp = QDir(m_state.folders.windowsDir).filePath(QStringLiteral("Temp"));
    ContorProgress progress(m_feedback);
    const ReportResult result =
        documents::MakeStatisticalForm(m_db, m_state.settings(), {temp, temp}, m_year(), &progress, m_open);
    m_feedback.ContorHide();
    if (!result.done()) {
        m_feedback.Mesaj(result.notice.title, result.notice.text, result.notice.buttons, result.notice.kind);
        return {};
    }
    m_feedback.Mesaj(QStringLiteral("Raport Statistic"),
                     QStringLiteral("Formularul R.AGR. a fost scris in\r") +
                         QDir::toNativeSeparators(result.file),
                     ButtonOK, KindInformatie);
    return result.file;
}

} // namespace documents::ui
