/*
 * Resolves a report's template to a file path. The file of that name in the data folder wins
 * whenever it exists. Otherwise the program's built-in resource is copied into a new temporary
 * folder, and that folder lives only as long as the object. path() returns an empty string and
 * fills the message when no file can be provided.
 */
#include "common/template_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace common {

namespace {

// Where the program keeps its own templates.
QString builtIn(const QString& fileName)
{
    return QStringLiteral(":/templates/") + fileName;
}

} // namespace

TemplateFile::TemplateFile(const ReportPlaces& places, const QString& fileName)
    : m_places(places), m_fileName(fileName)
{
}

TemplateFile::~TemplateFile() = default;

QString TemplateFile::path(QString* error)
{
    const QString own = QDir(m_places.dataDir).filePath(m_fileName);
    if (QFileInfo::exists(own)) {
        return own;
    }
    const QString folder = m_places.tempFolder.isEmpty() ? QDir::tempPath() : m_places.tempFolder;
    QDir().mkpath(folder);
    // Each call that gets here replaces m_copy, and destroying the old QTemporaryDir removes any
    // earlier copy; the XXXXXX is filled with random characters, so two reports never share a
    // folder.
    m_copy = std::make_unique<QTemporaryDir>(QDir(folder).filePath(QStringLiteral("Model-XXXXXX")));
    const QString copy = m_copy->isValid() ? m_copy->filePath(m_fileName) : QString();
    if (copy.isEmpty() || !QFile::copy(builtIn(m_fileName), copy)) {
        if (error) {
            *error = QStringLiteral("Modelul %1 lipseste din %2 si nu se poate copia in %3.")
                         .arg(m_fileName, QDir::toNativeSeparators(m_places.dataDir),
                              QDir::toNativeSeparators(folder));
        }
        // Dropping the folder here keeps an empty temporary folder from outliving a failed copy.
        m_copy.reset();
        return {};
    }
    // Resources are read-only; the copy must be removable.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

} // namespace common
