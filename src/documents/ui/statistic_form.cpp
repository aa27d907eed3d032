/*
 * Writes the statistical form without a window of its own. MakeStatisticalForm reads the year from
 * the callback at call time, runs the form builder with the progress window, and shows the end
 * message through ShowReportEnd.
 */
#include "documents/ui/statistic_form.h"

#include "common/ui/feedback.h"
#include "documents/statistic.h"
#include "documents/ui/report_feedback.h"
#include "store/process_state.h"

#include <QDir>

namespace documents::ui {

using namespace common;
using namespace common::ui;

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
    ShowReportEnd(m_feedback, result, QStringLiteral("Raport Statistic"),
                  QStringLiteral("Formularul R.AGR. a fost scris in\r"));
    // A failed report returns an empty path even if its result names a file.
    return result.done() ? result.file : QString();
}

} // namespace documents::ui
