/*
 * Copies files compiled into the program's resources onto disk: templates into the data folder,
 * documents into the program folder, plus the icon. ExtractResource does each copy; ExtractModels
 * walks the kModels table, while WriteOut writes one file on request and may list it in
 * state.writtenOut for removal at exit.
 */
#include "shell/resources.h"

#include "store/process_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace shell {

namespace {

// Missing copies a model only when its target is absent; Always rewrites it each time
// ExtractModels runs.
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
    // Document maps to ":/documents/"; every other kind, Model included, to ":/templates/".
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
    // QSaveFile writes beside the target and replaces it only on commit, so a failed copy leaves
    // the old file whole.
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

QMap<int, QByteArray> ProgramIconImages()
{
    QMap<int, QByteArray> images;
    // Sizes whose PNG is absent are skipped, so the map may hold fewer than eight images.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QFile file(QStringLiteral(":/icon/zavok2010-%1.png").arg(size));
        if (file.open(QIODevice::ReadOnly)) {
            images.insert(size, file.readAll());
        }
    }
    return images;
}

void ExtractModels(ProcessState& state)
{
    const QString icon = QDir(state.folders.programDir).filePath(QString::fromLatin1(kIconFile));
    if (!QFileInfo::exists(icon)) {
        ExtractResource(QStringLiteral(":/icon/") + QString::fromLatin1(kIconFile), icon);
    }
    for (const Model& model : kModels) {
        const QString name = QString::fromLatin1(model.fileName);
        const QString target = targetOf(state, model.kind, name);
        // All three entries use Missing, so a template already on disk, edited or not, is left as
        // it is.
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
        // A file already on disk is returned without being added to writtenOut, so exit clean-up
        // removes only files this run created.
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
