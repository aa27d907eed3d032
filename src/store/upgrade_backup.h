#pragma once

#include <QString>
#include <QStringList>

namespace store {

// Copies of the table files one upgrade step changes, so that the step
// happens whole or not at all, also across a crash. The copies live in
// <dataDir>/UpgradeStep<n>/, where the database never looks for tables; the
// marker file written after them says they are complete. While the marker is
// there, the tables may be half changed and the copies are the truth.
class StepBackup
{
public:
    StepBackup(const QString& dataDir, int step);

    QString folder() const { return m_folder; }
    QString markerFile() const;

    // Copies the files (paths in the data folder) durably, then writes the
    // marker. From then on the step may change them.
    bool save(const QStringList& files, QString* error);
    // The step is done: the marker goes first, then the copies.
    bool discard(QString* error);
    // The step failed or was cut short: the copies go back over the tables,
    // then the marker and the copies go.
    bool restore(QString* error);

private:
    QString m_dataDir;
    QString m_folder;
};

// Whether a step was cut short, or left copies behind, in the data folder.
bool HasInterruptedSteps(const QString& dataDir);

// Puts back the tables of a step that a crash cut short and removes copies
// that were never finished (no marker: the step had not begun). No connection
// may have the folder open meanwhile; one opened before has rolled back the
// engine's own unfinished commands, which must happen first.
bool RestoreInterruptedSteps(const QString& dataDir, QString* error);

} // namespace store
