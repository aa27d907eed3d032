/*
 * Compares the common machine and login names with the platform values: the machine name is the
 * host name cut to 15 characters, and an empty login becomes Unknown.
 */
#include "common/machine.h"
#include "platform/identity.h"
#include "test_registry.h"

#include <QTest>

class IdentityTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void machineNameIsCutTo15Characters()
    {
        QCOMPARE(common::GetMachineName(), platform::hostName().left(15));
        QVERIFY(common::GetMachineName().size() <= 15);
    }

    void loginNameIsNeverEmpty()
    {
        const QString login = platform::loginName();
        QCOMPARE(common::GetLoginName(), login.isEmpty() ? QStringLiteral("Unknown") : login);
    }
};

ZAVOK_TEST(IdentityTest)
#include "machine_test.moc"
