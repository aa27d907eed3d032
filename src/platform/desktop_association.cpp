#include "platform/desktop_association.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace platform {

namespace {

#ifdef Q_OS_LINUX

QString mimeType(const QString& extension)
{
    return QStringLiteral("application/x-zavok2010-") + extension;
}

QString desktopFileName(const QString& extension)
{
    return QStringLiteral("zavok2010-") + extension + QStringLiteral(".desktop");
}

// A path as the program of an Exec key. A plain path is written as it is:
// the generic opener of xdg-utils (xdg-open without a desktop session) takes
// the Exec key's first word literally and cannot start a quoted one. A path
// with a character the desktop reads as its own goes inside double quotes,
// with those characters escaped.
QString quotedExec(const QString& path)
{
    static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool plain = std::none_of(path.begin(), path.end(), [](QChar c) { return kReserved.contains(c); });
    if (plain) {
        return QString(path).replace(u'%', QStringLiteral("%%"));
    }
    QString escaped;
    for (const QChar c : path) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            escaped += u'\\';
        }
        escaped += c;
    }
    // Escapes are themselves escaped in a desktop file's strings, and a
    // literal % is written twice.
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'%', QStringLiteral("%%"));
    return u'"' + escaped + u'"';
}

// The icon's name in the desktop's icon theme.
const QString kIconName = QStringLiteral("zavok2010");

// The name under which the desktop looks for a MIME type's own icon.
QString mimeIconName(const QString& extension)
{
    return mimeType(extension).replace(u'/', u'-');
}

QByteArray desktopEntry(const QString& extension, const QString& executable, bool withIcon)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Zavok 2010\n"
                                  "Comment=Registrul agricol\n"
                                  "Exec=%1 %f\n"
                                  "MimeType=%2;\n"
                                  "NoDisplay=true\n"
                                  "Terminal=false\n")
                       .arg(quotedExec(executable), mimeType(extension));
    if (withIcon) {
        text += QStringLiteral("Icon=") + kIconName + u'\n';
    }
    return text.toUtf8();
}

// Where each icon goes: the application's and the MIME type's, per size.
QMap<QString, QByteArray> iconFiles(const QString& dataHome, const QString& extension,
                                    const QMap<int, QByteArray>& icons)
{
    QMap<QString, QByteArray> files;
    for (auto it = icons.begin(); it != icons.end(); ++it) {
        const QString folder = dataHome + QStringLiteral("/icons/hicolor/%1x%1/").arg(it.key());
        files.insert(folder + QStringLiteral("apps/") + kIconName + QStringLiteral(".png"), it.value());
        files.insert(folder + QStringLiteral("mimetypes/") + mimeIconName(extension) + QStringLiteral(".png"),
                     it.value());
    }
    return files;
}

QByteArray mimePackage(const QString& extension, bool withIcon)
{
    const QString icon =
        withIcon ? QStringLiteral("    <icon name=\"%1\"/>\n").arg(mimeIconName(extension)) : QString();
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>Salvare Zavok 2010</comment>\n"
                          "%3"
                          "    <glob pattern=\"*.%2\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(mimeType(extension), extension, icon)
        .toUtf8();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        return false;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The desktop reads its caches, not the files: bring them up to date where
// the tools are installed.
void refreshCaches(const QString& dataHome)
{
    const QList<std::pair<QString, QString>> tools{
        {QStringLiteral("update-mime-database"), dataHome + QStringLiteral("/mime")},
        {QStringLiteral("update-desktop-database"), dataHome + QStringLiteral("/applications")}};
    for (const auto& [tool, folder] : tools) {
        const QString program = QStandardPaths::findExecutable(tool);
        if (!program.isEmpty()) {
            QProcess::execute(program, {folder});
        }
    }
}

#endif

} // namespace

bool RegisterArchiveType(const QString& extension, const QString& executablePath,
                         const QMap<int, QByteArray>& icons)
{
#ifdef Q_OS_LINUX
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A line break would end the Exec key early.
    if (dataHome.isEmpty() || extension.isEmpty() || executablePath.contains(u'\n')) {
        return false;
    }
    const QString entryPath = dataHome + QStringLiteral("/applications/") + desktopFileName(extension);
    const QString packagePath =
        dataHome + QStringLiteral("/mime/packages/zavok2010-") + extension + QStringLiteral(".xml");
    const QByteArray entry = desktopEntry(extension, executablePath, !icons.isEmpty());
    const QByteArray package = mimePackage(extension, !icons.isEmpty());
    const QMap<QString, QByteArray> iconsToWrite = iconFiles(dataHome, extension, icons);
    bool current = readFile(entryPath) == entry && readFile(packagePath) == package;
    for (auto it = iconsToWrite.begin(); current && it != iconsToWrite.end(); ++it) {
        current = readFile(it.key()) == it.value();
    }
    if (current) {
        return true;
    }
    for (auto it = iconsToWrite.begin(); it != iconsToWrite.end(); ++it) {
        if (!writeFile(it.key(), it.value())) {
            return false;
        }
    }
    if (!writeFile(packagePath, package) || !writeFile(entryPath, entry)) {
        return false;
    }
    refreshCaches(dataHome);
    return true;
#else
    Q_UNUSED(extension)
    Q_UNUSED(executablePath)
    Q_UNUSED(icons)
    return false;
#endif
}

} // namespace platform
