// zavok-bench: builds a realistic register (or reuses the one built by an
// earlier run) and times the operations clerks wait for, on our engine and on
// native SQLite over the same data.

#include "archive_measures.h"
#include "chapter_measures.h"
#include "dbase/database.h"
#include "document_measures.h"
#include "import_measures.h"
#include "measures.h"
#include "native_sqlite.h"
#include "recalc_measures.h"
#include "register_cache.h"
#include "report_measures.h"
#include "transfer_measures.h"
#include "verify_measures.h"
#include "volume_measures.h"
#include "window_measures.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

QString defaultCacheBase()
{
    // The ZAVOK_BENCH_CACHE environment variable, when set and not empty, overrides the folder
    // compiled into the build under the same name.
    const QString fromEnvironment = qEnvironmentVariable("ZAVOK_BENCH_CACHE");
    return fromEnvironment.isEmpty() ? QStringLiteral(ZAVOK_BENCH_CACHE) : fromEnvironment;
}

QString megabytes(qint64 bytes)
{
    // One decimal, in units of 1024 × 1024 bytes, so 1572864 bytes gives 1.5 MB.
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + u" MB"_s;
}

int fail(const QString& message)
{
    // Prints to stderr and returns 1, so main can return the result as its exit status.
    std::fprintf(stderr, "zavok-bench: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // B8 drives the register window without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // An explicit QT_QPA_PLATFORM is kept; only an unset or empty one is replaced.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt reads the platform when QApplication is constructed, so the environment must be set
    // before this line.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"zavok-bench"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Times the dBase engine against native SQLite on a generated register."_s);
    parser.addHelpOption();
    const QCommandLineOption householdsOption(u"households"_s, u"Households of the register (10000)."_s,
                                              u"N"_s, u"10000"_s);
    const QCommandLineOption seedOption(u"seed"_s, u"Seed of the generator."_s, u"S"_s, u"20100101"_s);
    const QCommandLineOption cacheOption(u"cache"_s, u"Folder keeping generated registers."_s, u"DIR"_s,
                                         defaultCacheBase());
    const QCommandLineOption regenerateOption(u"regenerate"_s, u"Build the register even when cached."_s);
    const QCommandLineOption onlyOption(
        u"only"_s,
        u"Run only these groups, comma-separated: engine, reports, window, chapters, volumes, recalc, "
        "documents, archive, transfer, import, verify (all by default)."_s,
        u"GROUPS"_s);
    parser.addOptions({householdsOption, seedOption, cacheOption, regenerateOption, onlyOption});
    parser.process(app);

    bench::GeneratorOptions options;
    bool ok = false;
    // Both numbers are checked after parsing: a non-number or a household count below 1 ends the
    // run with status 1.
    options.households = parser.value(householdsOption).toInt(&ok);
    if (!ok || options.households < 1) {
        return fail(u"--households needs a positive number"_s);
    }
    options.seed = parser.value(seedOption).toULongLong(&ok);
    if (!ok) {
        return fail(u"--seed needs a number"_s);
    }

    // Empty entries from doubled or trailing commas are dropped, and an empty list means every
    // group runs.
    const QStringList only = parser.value(onlyOption).split(u',', Qt::SkipEmptyParts);
    const auto wanted = [&only](const QString& group) { return only.isEmpty() || only.contains(group); };

    bench::RegisterGenerator generator(options);
    bench::RegisterCache cache(parser.value(cacheOption), options);
    bench::RegisterInfo info;
    // The register is rebuilt when asked for or when loading the cache fails; otherwise info holds
    // the cached register's figures.
    if (parser.isSet(regenerateOption) || !cache.load(&info)) {
        QString error;
        if (!cache.build(generator, &info, &error)) {
            return fail(u"generating the register failed: "_s + error);
        }
    }

    QString line =
        u"register: %1 households, %2 volumes, %3 rows, folder %4, anchor file %5"_s.arg(options.households)
            .arg(generator.volumes().size())
            .arg(info.rows)
            .arg(megabytes(bench::folderSize(cache.folder())),
                 megabytes(QFileInfo(cache.anchorFile()).size()));
    // Only a fresh build reports its generation times, while a reused register reports where its
    // cache lives.
    if (info.generated) {
        line += u", generated in %1 s (ours %2 s, anchor %3 s)"_s.arg(info.seconds, 0, 'f', 1)
                    .arg(info.oursSeconds, 0, 'f', 1)
                    .arg(info.anchorSeconds, 0, 'f', 1);
    } else {
        line += u", cached in "_s + QDir::toNativeSeparators(cache.root());
    }
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);

    // The measures change the data, so they run on a copy, and each group
    // starts from the register as generated: what an earlier group changed
    // (a merge, a copied year) is put back first.
    QString folder;
    QString anchorFile;
    QString error;
    // When making the copy fails, whatever part of the work copy exists is removed before exiting.
    if (!cache.makeWorkCopy(&folder, &anchorFile, &error)) {
        cache.removeWorkCopy();
        return fail(error);
    }
    int status = 0;
    {
        // Both databases live in this block, so they are destroyed before the work copy is
        // removed.
        dbase::Database ours;
        bench::NativeDatabase anchor;
        bool first = true;
        // Closes both databases, restores the work copy to the generated register (except before
        // the first group that runs), and reopens both; any failure sets status and returns false.
        const auto fresh = [&]() {
            ours.close();
            anchor.close();
            int copied = 0;
            if (!first && !cache.restoreWorkCopy(&copied, &error)) {
                status = fail(error);
                return false;
            }
            first = false;
            if (!ours.open(folder)) {
                status = fail(u"opening "_s + folder + u": "_s + ours.lastError());
                return false;
            }
            if (!anchor.open(anchorFile)) {
                status = fail(u"opening "_s + anchorFile + u": "_s + anchor.lastError());
                return false;
            }
            return true;
        };
        // The checks run in order, so after a failure no later group runs, and an unwanted group
        // neither restores nor reopens anything.
        const auto group = [&](const QString& name) { return status == 0 && wanted(name) && fresh(); };
        if (group(u"engine"_s)) {
            bench::runMeasures(ours, anchor, generator, options.seed);
        }
        if (group(u"reports"_s)) {
            bench::runReportMeasures(ours, anchor, QDir(cache.root()).filePath(u"reports"_s));
        }
        if (group(u"window"_s)) {
            bench::runWindowMeasures(ours, anchor, generator, folder,
                                     QDir(cache.root()).filePath(u"window"_s));
        }
        if (group(u"chapters"_s)) {
            bench::runChapterMeasures(ours, anchor, generator, options.seed,
                                      QDir(cache.root()).filePath(u"chapters"_s));
        }
        if (group(u"volumes"_s)) {
            bench::runVolumeMeasures(ours, generator, QDir(cache.root()).filePath(u"machine"_s));
        }
        if (group(u"recalc"_s)) {
            bench::runRecalcMeasures(ours, anchor, folder);
        }
        if (group(u"documents"_s)) {
            bench::runDocumentMeasures(ours, QDir(cache.root()).filePath(u"documents"_s));
        }
        if (group(u"transfer"_s)) {
            bench::runTransferMeasures(ours, anchor, folder, QDir(cache.root()).filePath(u"transfer"_s));
        }
        if (group(u"import"_s)) {
            bench::runImportMeasures(ours, QDir(cache.root()).filePath(u"import"_s));
        }
        if (group(u"verify"_s)) {
            bench::runVerifyMeasures(ours);
        }
        // The archive measures read the folder itself, closed.
        if (group(u"archive"_s)) {
            // fresh has just reopened both databases, so they are closed again before the folder
            // is archived.
            ours.close();
            anchor.close();
            bench::runArchiveMeasures(folder, QDir(cache.root()).filePath(u"archive"_s));
        }
    }
    // Runs after the block ends, once ours and anchor have been destroyed, and status carries the
    // first failure, or 0.
    cache.removeWorkCopy();
    return status;
}
