#pragma once

#include "dbase/database.h"
#include "shell/ui/program_windows.h"
#include "store/process_state.h"

#include <QObject>
#include <QStringList>
#include <functional>

namespace shell::ui {

// The program: creates every window once, in the order of the start-up, and
// keeps them, the state of the run and the database for the whole run.
class ZavokApplication : public QObject
{
    Q_OBJECT
public:
    ZavokApplication(const QStringList& arguments, const QString& executablePath, QObject* parent = nullptr);
    ~ZavokApplication() override;

    // Shows the splash window; its timer starts the program a second later.
    void start();
    // The start-up, run by the splash window's timer: every step up to the
    // main window, which it shows.
    void Timer1Timer();
    // Another start handed over its command line: come to the front.
    void activateFromOtherStart(const QStringList& arguments);

    // Fills the administration window from the settings at start.
    void setAdminFieldsLoader(std::function<void()> load) { m_loadAdminFields = std::move(load); }

    store::ProcessState& state() { return m_state; }
    dbase::Database& database() { return m_db; }
    ProgramWindows& windows() { return m_windows; }

Q_SIGNALS:
    // The run is over, left by the user or ended during start-up.
    void finished();

private:
    // Connects the main window's buttons and menu items to the windows
    // that serve them.
    void connectWindows();
    // Gives the register window its chapter pages.
    void plugChapterPages();
    void end();
    void mainWindowClosed();

    QStringList m_arguments;
    QString m_executablePath;
    store::ProcessState m_state;
    dbase::Database m_db;
    ProgramWindows m_windows;
    std::function<void()> m_loadAdminFields;
    bool m_ended = false;
};

// The program's run within an existing QApplication: a later start hands its
// arguments to the copy already running under the instance key and ends
// without a window; the first start runs until the user leaves.
int RunProgram(const QStringList& arguments, const QString& executablePath, const QString& instanceKey);

} // namespace shell::ui
