/*
 * Builds the two refusal results of a report: an information notice when there is nothing to list,
 * and an error notice when the report could not be written. It also wraps a ReportProgress so that
 * a null one is ignored and end is sent when the stage object is destroyed.
 */
#include "documents/report_result.h"

namespace documents {

ReportResult nothingToList(const QString& title, const QString& text)
{
    ReportResult result;
    // Only the CommandResult part is assigned, so file stays empty and the caller gets no workbook
    // path.
    static_cast<common::CommandResult&>(result) =
        common::refuse(common::CommandStatus::Refused,
                       common::Notice::message(title, text, common::ButtonOK, common::KindInformatie));
    return result;
}

ReportResult reportFailure(const QString& title, const QString& error)
{
    ReportResult result;
    static_cast<common::CommandResult&>(result) = common::refuse(
        common::CommandStatus::Failed,
        common::Notice::message(title, QStringLiteral("Raportul nu s-a putut face:\r%1").arg(error),
                                common::ButtonOK, common::KindEroare));
    return result;
}

ProgressStage::ProgressStage(ReportProgress* progress, const QString& text, int maximum)
    : m_progress(progress)
{
    if (m_progress) {
        m_progress->begin(text, maximum);
    }
}

ProgressStage::~ProgressStage()
{
    if (m_progress) {
        m_progress->end();
    }
}

void ProgressStage::step()
{
    if (m_progress) {
        m_progress->step();
    }
}

} // namespace documents
