#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace transfer {

// A new content for the data folder, built in a folder beside it
// (<data>.import, on the same file system) and put in its place in one step:
// the two folders exchange names. Until then the data folder is untouched;
// after it, the previous data becomes <programDir>/DataBAK. A process killed
// on the way leaves either the old data or the new one, and
// RecoverFolderSwap, run when the folder is next opened, removes or finishes
// what it left beside.
//
// The staging folder holds a marker file that its owner keeps locked from
// begin() until the swap is over: whoever can take that lock knows that the
// owner has died.
class FolderSwap
{
public:
    FolderSwap(const QString& dataDir, const QString& programDir);
    // A staging folder not yet in place is removed.
    ~FolderSwap();
    FolderSwap(const FolderSwap&) = delete;
    FolderSwap& operator=(const FolderSwap&) = delete;

    // Finishes a swap that died, then makes the empty staging folder.
    bool begin(QString* error);
    QString staging() const { return m_staging; }
    // Flushes the staging folder and exchanges it with the data folder; the
    // previous data goes to DataBAK (an older DataBAK is deleted). False, with
    // the data folder untouched, when the exchange cannot be made.
    bool commit(QString* error);

private:
    QString m_dataDir;
    QString m_programDir;
    QString m_staging;
    QFile m_marker;
    bool m_begun = false;
    bool m_swapped = false;
};

// The name of the marker in a staging folder, and in the data folder while a
// swap that put it there is not over.
QString FolderSwapMarker();

// Puts the data folder and its neighbours in order after a swap whose owner
// died: a staging folder never put in place is deleted; a swap done but not
// finished has the previous data moved to DataBAK. Swaps still at work are
// left alone. notes receives one line per step taken.
void RecoverFolderSwap(const QString& dataDir, const QString& programDir, QStringList* notes = nullptr);

} // namespace transfer
