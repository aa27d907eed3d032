/*
 * Times B6 and B7. The folder's files are listed, packed with transfer::writeArchive and, in the
 * same run, compressed by an external gzip -9 into one stream. Then the archive is unpacked with
 * transfer::unpackArchive and the gzip stream is decompressed. Each pair of times is printed on
 * one line with the ratio of ours to gzip. All output goes under the scratch folder, which is
 * removed once B7 has been reported.
 */
#include "archive_measures.h"

#include "transfer/archive.h"
#include "transfer/backup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>

namespace bench {

namespace {

void print(const char* line, double oursMs, double anchorMs)
{
    // The ratio is ours over the anchor, so 1.50 means ours took half again as long; an anchor
    // time of zero prints 0 instead of dividing.
    std::printf("%s: ours %.2f ms, anchor %.2f ms, ratio %.2f\n", line, oursMs, anchorMs,
                anchorMs > 0 ? oursMs / anchorMs : 0.0);
    std::fflush(stdout);
}

// Runs gzip over the files into one output file; milliseconds, or -1.
double timeGzip(const QStringList& arguments, const QString& output)
{
    QProcess gzip;
    // With -c gzip writes to its standard output, which goes straight into the output file, so the
    // whole input set becomes one compressed stream.
    gzip.setStandardOutputFile(output);
    QElapsedTimer timer;
    timer.start();
    gzip.start(QStringLiteral("gzip"), arguments);
    // Waits without a time limit; a process that does not finish or exits with a nonzero code
    // gives -1, which the caller treats as failure.
    if (!gzip.waitForFinished(-1) || gzip.exitCode() != 0) {
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

void runArchiveMeasures(const QString& folder, const QString& scratch)
{
    QDir().mkpath(scratch);
    QStringList files;
    if (!transfer::IncarcaFisiere(folder, &files)) {
        std::fprintf(stderr, "B6: the folder cannot be listed\n");
        return;
    }
    const QString archive = QDir(scratch).filePath(QStringLiteral("bench.zvk"));
    const QString gz = QDir(scratch).filePath(QStringLiteral("bench.gz"));
    QString error;

    QElapsedTimer timer;
    timer.start();
    const bool written = transfer::writeArchive(files, archive, scratch, {}, &error);
    const double oursWrite = double(timer.nsecsElapsed()) / 1e6;
    // gzip runs after our write, so the two never compete for the disk, and both read the same
    // file list.
    const double gzipWrite = timeGzip(QStringList{QStringLiteral("-9"), QStringLiteral("-c")} + files, gz);
    // B7 is skipped entirely when either side of B6 failed.
    if (!written || gzipWrite < 0) {
        std::fprintf(stderr, "B6: %s\n", written ? "gzip failed" : qPrintable(error));
        return;
    }
    print("B6 archive", oursWrite, gzipWrite);

    const QString unpacked = QDir(scratch).filePath(QStringLiteral("unpacked"));
    QDir().mkpath(unpacked);
    timer.restart();
    const bool read = transfer::unpackArchive(archive, unpacked, {}, &error);
    const double oursRead = double(timer.nsecsElapsed()) / 1e6;
    // Decompresses the B6 stream into one file, the counterpart of unpacking every file of the
    // archive.
    const double gzipRead = timeGzip({QStringLiteral("-d"), QStringLiteral("-c"), gz},
                                     QDir(scratch).filePath(QStringLiteral("all")));
    if (!read || gzipRead < 0) {
        std::fprintf(stderr, "B7: %s\n", read ? "gzip failed" : qPrintable(error));
    } else {
        print("B7 restore", oursRead, gzipRead);
    }
    QDir(scratch).removeRecursively();
}

} // namespace bench
