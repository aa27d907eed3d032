#pragma once

#include "common/command_result.h"

#include <QString>

namespace documents {

// What a report answers: the workbook or document it wrote when done.
struct ReportResult : common::CommandResult
{
    QString file;
};

// The progress window of a report that reads the whole register; the
// report only names its stage and counts steps.
class ReportProgress
{
public:
    virtual ~ReportProgress() = default;
    virtual void begin(const QString& text, int maximum) = 0;
    virtual void step() = 0;
    virtual void end() = 0;
};

// The progress of a report between begin and end, whatever way it leaves.
class ProgressStage
{
public:
    ProgressStage(ReportProgress* progress, const QString& text, int maximum);
    ~ProgressStage();
    ProgressStage(const ProgressStage&) = delete;
    ProgressStage& operator=(const ProgressStage&) = delete;

    void step();

private:
    ReportProgress* m_progress;
};

// A report without anything to list: the message, and no workbook.
ReportResult nothingToList(const QString& title, const QString& text);
// A report that could not be written: what failed.
ReportResult reportFailure(const QString& title, const QString& error);

} // namespace documents
