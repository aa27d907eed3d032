#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace transfer {

// The parts of the model import, in their order.
enum class ImportStep
{
    Volumes,
    Identification,
    Members,
    Land,
    Buildings,
    Finish, // the empty volumes, the history line, the commit
    Swap    // the new register put in place of the data folder
};

struct ModelImportOptions
{
    QString workbook; // .xlsx or .xls, told apart by content
    QString dataDir;
    QString programDir; // Temp/ for the work folder, DataBAK/
    QString machineDir; // the machine settings
    QString userTag;
    int year = 2010; // the reference year the members of CAP1 go into
    // The caption of the step, and how far it got.
    std::function<void(const QString& caption, int done, int total)> progress;
    // Asked before each step: false stops the import there as a failure
    // would (a window that is closed, a test's fault).
    std::function<bool(ImportStep)> proceed;
};

struct ModelImportResult
{
    bool done = false;
    QString title;   // of the message to show
    QString message; // the first error, or the success
    // "Cap.1 CNP incorect la linia N!": the rows were imported all the same.
    QStringList observations;
    int volumes = 0;
    int positions = 0;
    int members = 0;
};

// Builds a new register from a filled model workbook in a work folder,
// checking every row, and only when all of it passed puts it in place of
// the data folder (the previous one becomes <programDir>/DataBAK). On any
// failure the data folder is left as it was. The data folder must not be
// open meanwhile: its files are replaced.
ModelImportResult ImportFromModel(const ModelImportOptions& options);

} // namespace transfer
