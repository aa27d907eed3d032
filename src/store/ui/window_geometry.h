#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace store {
struct ProcessState;
}

namespace store::ui {

// The wanted place of a window moved and, when it must, shrunk so that the
// window lies whole within the room of the screen (1366x768 laptops
// included).
QRect FitToScreen(const QRect& wanted, const QRect& room);

// A window's size and place as the machine settings keep them: "x,y,w,h",
// with ",M" when it was maximised. False for any other text.
QString GeometryText(const QRect& geometry, bool maximized);
bool ParseGeometry(const QString& text, QRect* geometry, bool* maximized);

// Keeps the window's size and place between runs in the machine settings,
// under the window's object name: each show puts it where it was last left,
// or gives it the preferred size the first time, always fitted to the screen
// it opens on; each hide keeps where it is.
void KeepGeometry(QWidget* window, const ProcessState& state, const QSize& preferred);

} // namespace store::ui
