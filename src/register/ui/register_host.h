#pragma once

#include "common/template_file.h"
#include "register/command.h"

#include <QWidget>
#include <functional>

namespace dbase {
class Database;
}
namespace store {
struct ProcessState;
}
namespace common::ui {
class Feedback;
}

namespace reg::ui {

class PositionRecord;

// What the register windows work with: the database, the message service,
// the state of the run and the main window's reference year.
struct RegisterServices
{
    dbase::Database& db;
    common::ui::Feedback& feedback;
    store::ProcessState& state;
    std::function<int()> year;

    CommandContext commandContext(Progress* progress = nullptr) const;
    LogTarget logTarget() const;
    // The council's templates in the data folder, reports in the program
    // folder.
    common::ReportPlaces reportPlaces() const;
    bool readOnly() const;
};

// The register window as its pages see it.
class RegisterHost
{
public:
    virtual ~RegisterHost() = default;

    virtual RegisterServices& services() = 0;
    // The position under the cursor of the positions list; null when the
    // list is empty.
    virtual const PositionRecord* currentPosition() const = 0;
    // Reopens the positions list and puts the cursor back on `idid`.
    virtual void requeryPositions(qint64 idid) = 0;
    // Reloads the members memo of the header panel.
    virtual void refreshMembersMemo() = 0;
    // BeginProgress / StepProgress / EndProgress of the window.
    virtual Progress& progress() = 0;
};

// A page of the register window (pages 2 to 23; page 1 is the window's own).
class RegisterPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Shows the page for the position under the cursor; null when the list
    // is empty.
    virtual void loadPosition(const PositionRecord* position) = 0;
    // Closes what the page keeps open (the page's query); the page shows
    // nothing until loaded again.
    virtual void closePage() {}
    // Hides or shows the page's editing commands.
    virtual void applyReadOnly(bool readOnly) = 0;
};

} // namespace reg::ui
