#include "platform/single_instance.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

namespace {

// Child: a second start under the key given.
int secondStart(const QStringList& args)
{
    platform::SingleInstance instance(args.at(0));
    if (instance.claim()) {
        return 2; // it should have found the first copy
    }
    return instance.handOver(args.mid(1)) ? 0 : 1;
}
ZAVOK_TEST_CHILD(secondStart, secondStart)

QString uniqueKey()
{
    return QStringLiteral("zavok-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

// One copy of the program per user session.
class SingleInstanceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secondStartHandsOverItsArguments()
    {
        const QString key = uniqueKey();
        platform::SingleInstance first(key);
        QVERIFY(first.claim());
        QSignalSpy started(&first, &platform::SingleInstance::started);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", "secondStart", key, "/home/primarie/Salvare 1.zvk"});
        QVERIFY(started.wait(10000));
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(started.first().first().toStringList(), QStringList{"/home/primarie/Salvare 1.zvk"});
    }

    void firstCopyGoneLetsTheNextOneRun()
    {
        const QString key = uniqueKey();
        {
            platform::SingleInstance first(key);
            QVERIFY(first.claim());
        }
        platform::SingleInstance next(key);
        QVERIFY(next.claim());
    }

    void keysDoNotMeet()
    {
        platform::SingleInstance first(uniqueKey());
        QVERIFY(first.claim());
        platform::SingleInstance other(uniqueKey());
        QVERIFY(other.claim());
    }
};

ZAVOK_TEST(SingleInstanceTest)
#include "single_instance_test.moc"
