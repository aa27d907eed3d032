#include "platform/single_instance.h"

#include "platform/identity.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace platform {

namespace {

constexpr int kWaitMs = 5000;
constexpr char kAck = 'K';

} // namespace

QString SingleInstance::programKey()
{
    return QStringLiteral("Zavok-2010-C");
}

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent)
{
    // The user is part of the name: each user of the machine runs a copy.
    const QByteArray user = loginName().toUtf8();
    m_name = key + u'-' +
             QString::fromLatin1(QCryptographicHash::hash(user, QCryptographicHash::Sha1).toHex().left(12));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    // Two copies started at once must not both become the first: the check
    // and the listening happen under a lock.
    QLockFile lock(QDir::temp().filePath(m_name + QStringLiteral(".lock")));
    if (!lock.tryLock(kWaitMs)) {
        return false;
    }
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(kWaitMs)) {
        probe.disconnectFromServer();
        return false;
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left behind by a copy that crashed.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) {
        // Without the socket the program still runs; later starts are then
        // not caught.
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return true;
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
