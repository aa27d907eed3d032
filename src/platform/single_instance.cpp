#include "platform/single_instance.h"

#include "platform/file_ops.h"
#include "platform/identity.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kWaitMs = 5000;
// How long a later start waits for the holder to write who it is: the lock
// is taken a moment before.
constexpr int kHolderWaitMs = 2000;
constexpr char kAck = 'K';
// The locked byte lies past anything written into the file, so the holder's
// lines can be read while it holds the lock.
constexpr qint64 kLockByte = qint64(1) << 40;

} // namespace

InstanceOwner InstanceOwner::current()
{
    return {loginName(), hostName(), QCoreApplication::applicationPid()};
}

QString SingleInstance::programKey()
{
    return QStringLiteral("Zavok-2010-C");
}

SingleInstance::SingleInstance(const QString& key, const QString& folder, const InstanceOwner& owner,
                               QObject* parent)
    : QObject(parent), m_folder(QDir(folder).absolutePath()), m_owner(owner)
{
    // One socket per program folder and user: a user reaches only the copy
    // of their own on that folder.
    QDir().mkpath(m_folder);
    const QString canonical = QFileInfo(m_folder).canonicalFilePath();
    const QByteArray identity =
        (canonical.isEmpty() ? m_folder : canonical).toUtf8() + '\n' + owner.user.toUtf8();
    m_name =
        key + u'-' +
        QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16));
}

SingleInstance::~SingleInstance()
{
    if (m_fd >= 0) {
        ::close(m_fd); // lets the lock go
    }
}

bool SingleInstance::claim()
{
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(QString::fromLatin1(kLockFileName)));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        // A folder this user cannot write: whoever holds it can still be
        // seen. Nobody does: the copy runs, unguarded, and meets the folder's
        // rights soon enough.
        const int reader = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (reader < 0) {
            return true;
        }
        const bool free = lockRange(reader, kLockByte, 1, LockKind::Shared, 0);
        ::close(reader);
        if (free) {
            return true;
        }
        readHolder();
        return false;
    }
    // Two copies started at once: the lock lets exactly one through.
    if (!lockRange(m_fd, kLockByte, 1, LockKind::Exclusive, 0)) {
        readHolder();
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    const QByteArray who = m_owner.user.toUtf8() + '\n' + m_owner.machine.toUtf8() + '\n' +
                           QByteArray::number(m_owner.pid) + '\n';
    // Should the write fail, later starts are kept out all the same; they
    // only cannot tell who is in.
    if (::ftruncate(m_fd, 0) == 0) {
        writeAt(m_fd, 0, who.constData(), who.size());
    }
    m_holder = m_owner;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a copy of this user that crashed.
    QLocalServer::removeServer(m_name);
    if (m_server->listen(m_name)) {
        connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    }
    // Without the socket the program still runs; a later start of the same
    // user is then told, not brought over.
    return true;
}

void SingleInstance::readHolder()
{
    m_holder = {};
    QFile file(QDir(m_folder).filePath(QString::fromLatin1(kLockFileName)));
    const QDeadlineTimer deadline(kHolderWaitMs);
    for (;;) {
        if (file.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = file.readAll().split('\n');
            file.close();
            if (lines.size() >= 3 && !lines.at(0).isEmpty()) {
                m_holder = {QString::fromUtf8(lines.at(0)), QString::fromUtf8(lines.at(1)),
                            lines.at(2).toLongLong()};
                return;
            }
        }
        if (deadline.hasExpired()) {
            return;
        }
        QThread::msleep(20);
    }
}

bool SingleInstance::handOver(const QStringList& arguments)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(kWaitMs)) {
        return false;
    }
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << arguments;
    QDataStream stream(&socket);
    stream << message;
    if (!socket.waitForBytesWritten(kWaitMs) || !socket.waitForReadyRead(kWaitMs)) {
        return false;
    }
    return socket.read(1) == QByteArray(1, kAck);
}

void SingleInstance::readConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QByteArray message;
            in >> message;
            if (!in.commitTransaction()) {
                return; // the rest is still coming
            }
            QStringList arguments;
            QDataStream decode(message);
            decode >> arguments;
            socket->write(QByteArray(1, kAck));
            socket->flush();
            Q_EMIT started(arguments);
        });
    }
}

} // namespace platform
