/*
 * Tests how SingleInstance keeps one copy of the program for each program folder. A copy built
 * from a key and a folder calls claim. A later copy on the same folder fails to claim, can read
 * who holds the folder, and can hand its arguments to that holder, which emits them through its
 * started signal. Handover and crashes run in real child processes: the test binary starts itself
 * again with "--child" and the name of a registered function. Each test uses a new random key and
 * a new temporary folder, so runs do not collide.
 */
#include "platform/single_instance.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <cstdlib>
#include <optional>

namespace {

// Child: a second start on the folder, under the key given.
int secondStart(const QStringList& args)
{
    // The arguments are the key, the folder and then the arguments to hand over.
    platform::SingleInstance instance(args.at(0), args.at(1));
    if (instance.claim()) {
        return 2; // it should have found the first copy
    }
    // Each exit code marks one step, so the parent can tell which step failed; 0 means handOver
    // succeeded.
    if (!instance.heldBySameSession()) {
        return 3;
    }
    return instance.handOver(args.mid(2)) ? 0 : 1;
}
ZAVOK_TEST_CHILD(secondStart, secondStart)

// Child: a copy that holds the folder and dies without cleaning up.
int crashingCopy(const QStringList& args)
{
    platform::SingleInstance instance(args.at(0), args.at(1));
    if (!instance.claim()) {
        return 2;
    }
    // abort ends the process without running destructors, so whatever claim left in the folder
    // stays behind.
    std::abort();
}
ZAVOK_TEST_CHILD(crashingCopy, crashingCopy)

QString uniqueKey()
{
    // A new key for each test keeps repeated or parallel runs from meeting earlier claims.
    return QStringLiteral("zavok-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

// One copy of the program per program folder.
class SingleInstanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_dir.emplace().isValid()); }
    void cleanup() { m_dir.reset(); }

    void secondStartHandsOverItsArguments()
    {
        const QString key = uniqueKey();
        platform::SingleInstance first(key, folder("home"));
        QVERIFY(first.claim());
        // The spy is attached before the child starts, so the signal cannot arrive unseen.
        QSignalSpy started(&first, &platform::SingleInstance::started);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "secondStart", key, folder("home"), "/home/primarie/Salvare 1.zvk"});
        // wait runs the event loop, which lets first receive the child's handover while the test
        // waits.
        QVERIFY(started.wait(10000));
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(started.first().first().toStringList(), QStringList{"/home/primarie/Salvare 1.zvk"});
    }

    void anotherUserLearnsWhoHasTheFolder_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("machine");
        const platform::InstanceOwner me = platform::InstanceOwner::current();
        QTest::newRow("another user") << "ion.popescu" << me.machine;
        QTest::newRow("same user, another machine") << me.user << "PRIMARIE-2";
    }

    void anotherUserLearnsWhoHasTheFolder()
    {
        QFETCH(QString, user);
        QFETCH(QString, machine);
        const QString key = uniqueKey();
        // first claims with the owner given here, so second must read back those exact values
        // through holder().
        platform::SingleInstance first(key, folder("home"), {user, machine, 4242});
        QVERIFY(first.claim());
        platform::SingleInstance second(key, folder("home"));
        QVERIFY(!second.claim());
        QVERIFY(!second.heldBySameSession());
        QCOMPARE(second.holder().user, user);
        QCOMPARE(second.holder().machine, machine);
        QCOMPARE(second.holder().pid, qint64(4242));
    }

    void anotherFolderRunsOnItsOwn()
    {
        const QString key = uniqueKey();
        platform::SingleInstance first(key, folder("home"));
        QVERIFY(first.claim());
        platform::SingleInstance other(key, folder("other home"));
        QVERIFY(other.claim());
        // The same folder reached by another path is the same folder.
        platform::SingleInstance again(key, folder("other home") + "/../home");
        QVERIFY(!again.claim());
    }

    void folderIsFreeOnceTheCopyIsGone()
    {
        const QString key = uniqueKey();
        {
            platform::SingleInstance first(key, folder("home"));
            QVERIFY(first.claim());
        }
        platform::SingleInstance next(key, folder("home"));
        QVERIFY(next.claim());
    }

    void crashedCopyLeavesTheFolderFree()
    {
        const QString key = uniqueKey();
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "crashingCopy", key, folder("home")});
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // The run file is still there after the crash, yet the claim below succeeds, so the file's
        // presence alone does not block a claim.
        QVERIFY(QFileInfo::exists(folder("home") + "/Zavok2010.run"));
        platform::SingleInstance next(key, folder("home"));
        QVERIFY(next.claim());
    }

private:
    QString folder(const QString& name) const { return m_dir->filePath(name); }

    std::optional<QTemporaryDir> m_dir;
};

ZAVOK_TEST(SingleInstanceTest)
#include "single_instance_test.moc"
