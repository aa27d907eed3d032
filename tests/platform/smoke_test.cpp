/*
 * Checks that the test binary builds, registers and runs a test class.
 */
#include "test_registry.h"

#include <QTest>

class SmokeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void builds() { QVERIFY(true); }
};

ZAVOK_TEST(SmokeTest)
#include "smoke_test.moc"
