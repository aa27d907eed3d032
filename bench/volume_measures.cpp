/*
 * Times deleting whole volumes with the register's DeleteVolume command and prints the median.
 * Volumes come from the generator's plan and are kept only if they were planned full and still
 * hold that many positions in IDENTIFICARE, up to Samples+1 of them. The first deletion is not
 * counted, and the scratch folder is removed once all deletions succeed.
 */
#include "volume_measures.h"

#include "dbase/database.h"
#include "register/volumes.h"

#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace bench {

namespace {

constexpr int Samples = 5;

} // namespace

void runVolumeMeasures(dbase::Database& ours, const RegisterGenerator& generator, const QString& scratch)
{
    QDir().mkpath(scratch);
    reg::CommandContext ctx{ours, {ours.folder(), scratch}, QStringLiteral("bench")};
    // Both deletion questions are answered yes in advance.
    const reg::Answers answers =
        reg::Answers().give(reg::Question::DeleteVolume, true).give(reg::Question::DeleteVolumeAgain, true);

    // Full volumes still whole after the earlier measures; the first
    // deletion warms the engine's indexes and is not counted.
    QList<qint64> volumes;
    for (const PlannedVolume& volume : generator.volumes()) {
        // The check runs before adding, so up to Samples+1 = 6 volumes are kept: one warm-up and
        // five timed.
        if (volumes.size() > Samples) {
            break;
        }
        if (volume.positions == RegisterGenerator::PositionsPerVolume &&
            ours.scalar(QStringLiteral("SELECT COUNT(*) FROM IDENTIFICARE WHERE IDVOL = ?"), {volume.idvol})
                    .toLongLong() == RegisterGenerator::PositionsPerVolume) {
            volumes << volume.idvol;
        }
    }
    // At least two volumes are needed: one for the warm-up and one for a timed deletion.
    if (volumes.size() < 2) {
        std::printf("B10 delete-volume: failed; no volume of %d positions\n",
                    RegisterGenerator::PositionsPerVolume);
        std::fflush(stdout);
        return;
    }
    QList<double> times;
    for (qsizetype i = 0; i < volumes.size(); ++i) {
        QElapsedTimer timer;
        timer.start();
        const reg::CommandResult result = reg::DeleteVolume(ctx, volumes.at(i), answers);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (!result.done()) {
            std::printf("B10 delete-volume: failed; %s\n", qPrintable(result.notice.text));
            std::fflush(stdout);
            return;
        }
        if (i > 0) {
            times << ms;
        }
    }
    std::sort(times.begin(), times.end());
    const qsizetype mid = times.size() / 2;
    // Five timings give index 2. With fewer volumes, an even count averages the two middle values.
    const double median = times.size() % 2 ? times.at(mid) : (times.at(mid - 1) + times.at(mid)) / 2;
    std::printf("B10 delete-volume: ours %.2f ms\n", median);
    std::fflush(stdout);
    QDir(scratch).removeRecursively();
}

} // namespace bench
