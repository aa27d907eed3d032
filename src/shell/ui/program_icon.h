#pragma once

#include <QIcon>

namespace shell::ui {

// The program's icon in every size it is drawn in; the application's icon,
// so every window shows it.
QIcon ProgramIcon();

} // namespace shell::ui
