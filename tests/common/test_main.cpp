/*
 * Runs every test class in the registry through QTest, or only the class named by a first argument
 * that does not start with '-'. It exits with 1 if any class had failures.
 */
#include "test_registry.h"

#include <QCoreApplication>
#include <QTest>

#ifdef ZAVOK_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
using TestApplication = QCoreApplication;
#endif

int main(int argc, char** argv)
{
    TestApplication app(argc, argv);
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && !args.at(1).startsWith(u'-')) {
        // Removing the name keeps QTest from reading it as a test function name.
        only = args.takeAt(1);
    }
    int failed = 0;
    for (const auto& entry : testing::registry()) {
        if (!only.isEmpty() && only != QLatin1String(entry.name)) {
            continue;
        }
        auto test = entry.make();
        failed += QTest::qExec(test.get(), args);
    }
    return failed == 0 ? 0 : 1;
}
