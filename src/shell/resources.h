#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace store {
struct ProcessState;
}

namespace shell {

using store::ProcessState;

// Writes a resource compiled into the program (":/..." path) to a file.
// False when the resource is missing or the file cannot be written; the old
// file then stays as it was.
bool ExtractResource(const QString& resourcePath, const QString& targetFile);

// Writes out the templates the program carries that belong in the data and
// program folders, and the icon file into the program folder: the missing
// ones, and those always rewritten. Called at start and before a template is
// opened, so a deleted one comes back.
void ExtractModels(ProcessState& state);

// The program's icon as PNG images by their size in pixels (16 ... 256).
QMap<int, QByteArray> ProgramIconImages();
// The icon file written into the program folder, for the desktop.
inline constexpr auto kIconFile = "ico1.ico";

// Files the program carries: documents (":/documents/<name>": the manual,
// the legislation) go to the program folder, models (":/models/<name>") to
// the data folder.
enum class Carried
{
    Document,
    Model
};

// The file on disk, written out of the resources when missing; empty when
// the program does not carry it. What is written out for the run only is
// removed at exit.
QString WriteOut(ProcessState& state, Carried kind, const QString& fileName, bool forThisRunOnly);
// Whether the file is at hand, on disk or in the resources.
bool Available(const ProcessState& state, Carried kind, const QString& fileName);

} // namespace shell
