#include "../dbase/fixture.h"
#include "test_registry.h"
#include "transfer/backup.h"
#include "transfer/folder_swap.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>

namespace {

// A process that dies at a chosen rename: of the renames whose old path
// holds g_watched, the one numbered g_killAt is never made. These
// definitions stand in for the C library's for the whole test program;
// without a kill point set they only pass the call on.
QByteArray g_watched;
int g_killAt = 0;
int g_seen = 0;

void dieBefore(const char* from)
{
    if (g_killAt > 0 && from && std::strstr(from, g_watched.constData()) && ++g_seen == g_killAt) {
        std::raise(SIGKILL);
    }
}

template <typename F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int rename(const char* from, const char* to) noexcept
{
    dieBefore(from);
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

extern "C" int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    dieBefore(from);
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromDir, from, toDir, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned int flags) noexcept
{
    dieBefore(from);
    static const auto next = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

namespace {

// Child: ARCHIVE DATA PROGRAM WATCHED N, the restore dying at the N-th
// rename of a path holding WATCHED.
int killedRestore(const QStringList& args)
{
    g_watched = QFile::encodeName(args.at(3));
    g_killAt = args.at(4).toInt();
    QString error;
    return transfer::RestoreArchive(args.at(0), args.at(1), args.at(2), {}, &error) ==
                   transfer::RestoreStatus::Done
               ? 0
               : 1;
}

} // namespace

ZAVOK_TEST_CHILD(killedRestore, killedRestore)

// A restore killed wherever it changes a name leaves the data folder either
// as it was or as the save has it, never a mix of the two; the next opening
// of the folder clears what the restore left beside it, and DataBAK holds
// the previous data once the save is in place.
class RestoreKillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedRestoreIsWholeOrNothing_data()
    {
        QTest::addColumn<int>("killAt");
        QTest::newRow("first rename") << 1;
        QTest::newRow("second rename") << 2;
        QTest::newRow("third rename") << 3;
        QTest::newRow("fourth rename") << 4;
    }

    void killedRestoreIsWholeOrNothing()
    {
        QFETCH(int, killAt);
        QTemporaryDir root;
        const QString program = root.filePath("prog");
        const QString data = QDir(program).filePath("Data");
        QVERIFY(QDir().mkpath(data));
        const QMap<QString, QByteArray> saved{{"Cap1.txt", "saved members"},
                                              {"Volume.txt", "saved volumes"},
                                              {"Zavok2010.set", "[INDEX]\nIDID=9\n"}};
        for (auto it = saved.begin(); it != saved.end(); ++it) {
            QVERIFY(fixture::writeFile(QDir(data).filePath(it.key()), it.value()));
        }
        const QString archive = root.filePath("save.zvk");
        QString error;
        QCOMPARE(transfer::BuildArchive(data, root.filePath("machinetemp"), archive, {}, &error),
                 transfer::BackupStatus::Done);
        const QMap<QString, QByteArray> before{{"Cap1.txt", "members now"},
                                               {"Volume.txt", "volumes now"},
                                               {"Cap2a.txt", "land now"},
                                               {"Zavok2010.set", "[INDEX]\nIDID=12\n"}};
        QVERIFY(QDir(data).removeRecursively() && QDir().mkpath(data));
        for (auto it = before.begin(); it != before.end(); ++it) {
            QVERIFY(fixture::writeFile(QDir(data).filePath(it.key()), it.value()));
        }

        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "killedRestore", archive, data, program, data, QString::number(killAt)});
        QVERIFY(child.waitForFinished(60000));
        transfer::RecoverFolderSwap(data, program);

        const QMap<QString, QByteArray> now = fixture::folderContents(data);
        QVERIFY2(now == before || now == saved, qPrintable(QStringList(now.keys()).join(", ")));
        QStringList beside = QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        beside.removeAll("Temp");
        if (now == saved) {
            QCOMPARE(beside, QStringList({"Data", "DataBAK"}));
            QCOMPARE(fixture::folderContents(QDir(program).filePath("DataBAK")), before);
        } else {
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            QCOMPARE(beside, QStringList({"Data"}));
        }
    }
};

ZAVOK_TEST(RestoreKillTest)
#include "restore_kill_test.moc"
