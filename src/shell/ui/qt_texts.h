#pragma once

class QCoreApplication;

namespace shell::ui {

// The texts Qt's own windows show (the file dialogs of a save and a restore,
// their buttons and columns) in Romanian, like the rest of the program. Qt's
// Romanian catalogue is loaded where the system has one; the program's own
// table covers what it lacks. Once per application.
void InstallRomanianQtTexts(QCoreApplication* application);

} // namespace shell::ui
