/*
 * Checks how windows are sized and placed. FitToScreen clamps a wanted rectangle into the free
 * area of one screen. ParseGeometry and GeometryText turn a rectangle and a maximised flag into
 * the stored text and back. KeepGeometry ties a dialog, through a machine setting named after its
 * object name, to the place it had the last time. The last test opens the register window of a
 * running Program and checks that it fits a laptop screen, while the other tests use a Machine
 * whose folder holds the machine settings.
 */
#include "program_fixture.h"
#include "register/ui/register_window.h"
#include "register/ui/register_windows.h"
#include "store/ui/window_geometry.h"
#include "test_registry.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>

using fixture::Machine;
using fixture::Program;

// Windows on the screens of laptops, and where the clerk left them.
class WindowGeometryTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test function gets a Machine of its own, which cleanup drops, so settings written by
    // one test do not carry over to the next.
    void init() { m_machine.emplace(); }
    void cleanup() { m_machine.reset(); }

    void fitToScreen_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<QRect>("fitted");
        // The room a laptop screen leaves: 1366 wide, 738 high.
        const QRect laptop(0, 0, 1366, 738);
        QTest::newRow("fits as it is") << QRect(40, 30, 820, 520) << laptop << QRect(40, 30, 820, 520);
        // The height of 800 exceeds 738, so only the height is cut; x 43 and y 0 stay.
        QTest::newRow("too tall for a laptop")
            << QRect(43, 0, 1280, 800) << laptop << QRect(43, 0, 1280, 738);
        // The rectangle runs from x 1200 to 2100, past the right edge at 1366, so it slides left
        // to 1366 − 900 = 466 and keeps its size.
        QTest::newRow("left beyond the right edge")
            << QRect(1200, 100, 900, 600) << laptop << QRect(466, 100, 900, 600);
        // Negative x and y are pulled to the corner of the room, and the size is unchanged.
        QTest::newRow("above and left of the screen")
            << QRect(-300, -50, 400, 300) << laptop << QRect(0, 0, 400, 300);
        // The rectangle is wider and taller than the room, so the result is the whole room.
        QTest::newRow("bigger than the screen") << QRect(0, 0, 2560, 1440) << laptop << laptop;
        // The room can start at a negative x: its right edge is −1920 + 1920 = 0, so a rectangle
        // running from −100 to 700 slides left to start at −800.
        QTest::newRow("second screen on the left")
            << QRect(-100, 20, 800, 600) << QRect(-1920, 0, 1920, 1050) << QRect(-800, 20, 800, 600);
    }

    void fitToScreen()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, room);
        QFETCH(QRect, fitted);
        QCOMPARE(store::ui::FitToScreen(wanted, room), fitted);
    }

    void geometryText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("maximized");
        // The text is x,y,width,height, and a negative coordinate is allowed; a trailing M marks a
        // maximised window.
        QTest::newRow("placed") << "12,-30,800,600" << true << QRect(12, -30, 800, 600) << false;
        QTest::newRow("maximised") << "0,0,1280,800,M" << true << QRect(0, 0, 1280, 800) << true;
        // A zero width makes the text invalid.
        QTest::newRow("no size") << "0,0,0,600" << false << QRect() << false;
        QTest::newRow("not numbers") << "a,b,c,d" << false << QRect() << false;
        QTest::newRow("empty") << "" << false << QRect() << false;
    }

    void geometryText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QRect, geometry);
        QFETCH(bool, maximized);
        QRect read;
        bool readMaximized = false;
        // The return value tells whether the text is valid, and the outputs are compared only when
        // it is.
        QCOMPARE(store::ui::ParseGeometry(text, &read, &readMaximized), valid);
        if (valid) {
            QCOMPARE(read, geometry);
            QCOMPARE(readMaximized, maximized);
            // Writing the parsed values back must give the very same text.
            QCOMPARE(store::ui::GeometryText(geometry, maximized), text);
        }
    }

    void sizeAndPlaceAreKeptBetweenRuns()
    {
        store::ProcessState state;
        state.folders.windowsDir = m_machine->machineDir();
        // The available area of the primary screen, which the dialog must stay inside.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        {
            QDialog window;
            window.setObjectName("Proba");
            // The preferred size of 5000x4000 is far beyond the room, so the first show has to
            // shrink it.
            store::ui::KeepGeometry(&window, state, QSize(5000, 4000));
            window.show();
            // The first time: the preferred size, as far as the screen allows.
            QVERIFY(room.contains(window.geometry()));
            // A place set by hand inside the room, which the next dialog must get back.
            window.setGeometry(room.x() + 20, room.y() + 40, 300, 200);
            window.hide();
        }
        // A new dialog with the same object name finds the stored place, and its own preferred
        // size of 640x480 gives way to it.
        QDialog next;
        next.setObjectName("Proba");
        store::ui::KeepGeometry(&next, state, QSize(640, 480));
        next.show();
        QCOMPARE(next.geometry(), QRect(room.x() + 20, room.y() + 40, 300, 200));
        next.hide();

        // Left on a screen that is gone, or larger than this one.
        QVERIFY(store::WriteMachineSetting(state.settings(), "FEREASTRA_Proba", "5000,3000,3000,2000"));
        // After the setting is rewritten by hand, showing the dialog again places it from the new
        // value, fitted back into the room.
        next.show();
        QVERIFY(room.contains(next.geometry()));
    }

    void registerWindowFitsALaptop()
    {
        Program program;
        // The register window as the running program builds it.
        reg::ui::TEvidente& window = program.app->windows().registerWindows->evidente();
        // 1366x768 less a panel of the desktop and the window's title bar.
        const QSize laptop(1366, 768 - 40 - 30);
        // In each direction, the larger of the layout's size hint and any fixed minimum: the
        // smallest size the window can take.
        const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
        QVERIFY2(least.width() <= laptop.width() && least.height() <= laptop.height(),
                 qPrintable(QString("%1x%2").arg(least.width()).arg(least.height())));
        // It once opened 800 pixels high whatever the screen: its lower
        // commands fell below the edge.
        window.show();
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // The whole frame, title bar included, must lie between the top and the bottom of the
        // room.
        QVERIFY(window.frameGeometry().top() >= room.top() &&
                window.frameGeometry().bottom() <= room.bottom());
        window.hide();
    }

private:
    std::optional<Machine> m_machine;
};

ZAVOK_TEST(WindowGeometryTest)
#include "window_geometry_test.moc"
