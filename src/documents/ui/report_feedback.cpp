/*
 * Connects reports to the program's progress window and end message. ContorProgress forwards
 * begin, step and end to the Feedback progress calls. ShowReportEnd hides that window before
 * showing either the result's own notice or the success text with the file path.
 */
#include "documents/ui/report_feedback.h"

#include "common/ui/feedback.h"

#include <QDir>

namespace documents::ui {

void ContorProgress::begin(const QString& text, int maximum)
{
    m_feedback.ContorShow(text, maximum);
}

void ContorProgress::step()
{
    m_feedback.ContorStep();
}

void ContorProgress::end()
{
    m_feedback.ContorHide();
}

void ShowReportEnd(common::ui::Feedback& feedback, const ReportResult& result, const QString& title,
                   const QString& text)
{
    feedback.ContorHide();
    if (!result.done()) {
        feedback.Mesaj(result.notice.title, result.notice.text, result.notice.buttons, result.notice.kind);
        return;
    }
    // toNativeSeparators shows the path with the platform's own separators.
    feedback.Mesaj(title, text + QDir::toNativeSeparators(result.file), common::ButtonOK,
                   common::KindInformatie);
}

} // namespace documents::ui
