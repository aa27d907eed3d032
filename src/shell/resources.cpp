#include "shell/resources.h"

#include "store/process_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace shell {

namespace {

enum class When
{
    Missing,
    Always
};

struct Model
{
    Carried kind;
    const char* fileName;
    When when;
};

// The templates the program carries. Add a line here with each template
// added to the resources.
constexpr std::array<Model, 3> kModels{{
    {Carried::Model, "ModelOpis.xlsx", When::Missing},
    {Carried::Model, "RapC1.xlsx", When::Missing},
    {Carried::Model, "RapC2b.xlsx", When::Missing},
}};

QString resourceOf(Carried kind, const QString& fileName)
{
    return (kind == Carried::Document ? QStringLiteral(":/documents/") : QStringLiteral(":/templates/")) +
           fileName;
}

QString targetOf(const ProcessState& state, Carried kind, const QString& fileName)
{
    return QDir(kind == Carried::Document ? state.folders.programDir : state.folders.dataDir)
        .filePath(fileName);
}

} // namespace

bool ExtractResource(const QString& resourcePath, const QString& targetFile)
{
    QFile in(resourcePath);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    QSaveFile out(targetFile);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

void ExtractModels(ProcessState& state)
{
    for (const Model& model : kModels) {
        const QString name = QString::fromLatin1(model.fileName);
        const QString target = targetOf(state, model.kind, name);
        if (model.when == When::Missing && QFileInfo::exists(target)) {
            continue;
        }
        ExtractResource(resourceOf(model.kind, name), target);
    }
}

QString WriteOut(ProcessState& state, Carried kind, const QString& fileName, bool forThisRunOnly)
{
    const QString target = targetOf(state, kind, fileName);
    if (QFileInfo::exists(target)) {
        return target;
    }
    if (!ExtractResource(resourceOf(kind, fileName), target)) {
        return {};
    }
    if (forThisRunOnly) {
        state.writtenOut << target;
    }
    return target;
}

bool Available(const ProcessState& state, Carried kind, const QString& fileName)
{
    return QFileInfo::exists(targetOf(state, kind, fileName)) ||
           QFileInfo::exists(resourceOf(kind, fileName));
}

} // namespace shell
