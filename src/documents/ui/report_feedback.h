#pragma once

#include "documents/report_result.h"

#include <QString>

namespace common::ui {
class Feedback;
}

namespace documents::ui {

// The progress window of the program, as a report sees it.
class ContorProgress : public ReportProgress
{
public:
    explicit ContorProgress(common::ui::Feedback& feedback) : m_feedback(feedback) {}
    void begin(const QString& text, int maximum) override;
    void step() override;
    void end() override;

private:
    common::ui::Feedback& m_feedback;
};

// Shows what a report ended with, the progress window gone: its refusal or
// failure, or `text` followed by the file it wrote under `title`.
void ShowReportEnd(common::ui::Feedback& feedback, const ReportResult& result, const QString& title,
                   const QString& text);

} // namespace documents::ui
