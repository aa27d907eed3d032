/*
 * Runs every Qt Test class registered in the executable, or only the one named by a first argument
 * that does not start with '-'. The remaining arguments go to QTest::qExec. With "--child NAME" it
 * runs that child entry with the arguments after the name instead.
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
    if (args.size() > 2 && args.at(1) == QLatin1String("--child")) {
        for (const auto& [name, entry] : testing::children()) {
            if (args.at(2) == QLatin1String(name)) {
                return entry(args.mid(3));
            }
        }
        // An unknown child name exits with 3.
        return 3;
    }
    QString only;
    if (args.size() > 1 && !args.at(1).startsWith(u'-')) {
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
    // Returns 1 when any class reported failures, otherwise 0.
    return failed == 0 ? 0 : 1;
}
