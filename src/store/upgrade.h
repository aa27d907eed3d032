#pragma once

#include <QString>

namespace store {

struct Folders;

// What the splash window shows while the photos of the parcels move into
// Cap2b. The window keeps its own step text and bar and shows them again at
// end().
class UpgradeProgress
{
public:
    virtual ~UpgradeProgress() = default;
    virtual void begin(const QString& text, int maximum) = 0;
    virtual void advance(int value) = 0;
    virtual void end() = 0;
};

// Brings the tables of the data folder made by an earlier version to the
// register layout: looks at a few marker columns first, then runs each step
// the markers call for, in order, so a current folder is left untouched.
// Writes its lines to the start-up trace of the program folder.
//
// Each step happens whole or not at all: the files it changes are copied
// aside first (StepBackup) and put back when it fails, or at the next call
// when a crash cut it short. A damaged table is named in message and left as
// it is; the steps it would decide are not run.
//
// False when a step failed (the folder is then as before that step) or a
// damaged table kept a step from running; message says why. True with a
// message when a width change was refused because it would cut a text.
// Connections opened on the folder before must be opened again afterwards:
// the files of changed tables are replaced.
bool UpgradeDatabase(const Folders& folders, UpgradeProgress* progress, QString* message);

} // namespace store
