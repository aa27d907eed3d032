#include "platform/identity.h"
#include "shell/machine.h"
#include "test_registry.h"

#include <QTest>

class IdentityTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void machineNameIsCutTo15Characters()
    {
        QCOMPARE(shell::GetMachineName(), platform::hostName().left(15));
        QVERIFY(shell::GetMachineName().size() <= 15);
    }

    void loginNameIsNeverEmpty()
    {
        const QString login = platform::loginName();
        QCOMPARE(shell::GetLoginName(), login.isEmpty() ? QStringLiteral("Unknown") : login);
    }
};

ZAVOK_TEST(IdentityTest)
#include "identity_test.moc"
