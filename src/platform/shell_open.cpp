/*
 * Opens a path with the desktop's opener or, with ZAVOK_OPEN_LOG set, appends the path to that log
 * instead. It also looks for an office editor's lock file beside a document. Failures come back as
 * false, with a message written into error only when the caller passed one.
 */
#include "platform/shell_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtGlobal>

namespace platform {

namespace {

void setError(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
}

bool recordOpen(const QString& logPath, const QString& path, QString* error)
{
    QFile log(logPath);
    const QByteArray line = path.toUtf8() + '\n';
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(line) != line.size()) {
        setError(error, QStringLiteral("Nu pot scrie in ") + logPath);
        return false;
    }
    return true;
}

} // namespace

bool openWithShell(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        setError(error, QStringLiteral("Nu am ce deschide."));
        return false;
    }
    // The log takes the place of the opener entirely: nothing is started while the variable is
    // set, and a failed log write is reported as a failure.
    const QString logPath = qEnvironmentVariable("ZAVOK_OPEN_LOG");
    if (!logPath.isEmpty()) {
        return recordOpen(logPath, path, error);
    }
    // The opener would read a leading dash as one of its options.
    const QString argument = path.startsWith(u'-') ? QStringLiteral("./") + path : path;
#ifdef Q_OS_MACOS
    const QString opener = QStringLiteral("open");
#else
    const QString opener = QStringLiteral("xdg-open");
#endif
    // startDetached lets the opener outlive this process; false here means only that the opener
    // could not be started.
    if (!QProcess::startDetached(opener, {argument})) {
        setError(error, QStringLiteral("Nu pot deschide ") + path);
        return false;
    }
    return true;
}

bool isOpenForEditing(const QString& path)
{
    // LibreOffice keeps ".~lock.<name>#" in the document's folder while the
    // document is open.
    const QFileInfo file(path);
    const QString lock = file.dir().filePath(QStringLiteral(".~lock.") + file.fileName() + u'#');
    // A dangling symbolic link still counts as a lock, since exists() follows the link and finds
    // nothing.
    return QFileInfo(lock).exists() || QFileInfo(lock).isSymLink();
}

} // namespace platform
