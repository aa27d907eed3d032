#pragma once

// A small HTTP server on the loopback for the suggestion tests: it keeps the
// target of each request and answers with a fixed body, or never answers.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace testing {

class HttpStub : public QObject
{
public:
    enum Mode
    {
        Answer,
        Silent
    };

    explicit HttpStub(Mode mode = Answer, QByteArray body = {}) : m_mode(mode), m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }
    // The path and query of each request, as sent.
    const QList<QByteArray>& targets() const { return m_targets; }
    const QList<QByteArray>& agents() const { return m_agents; }

    // An address where nothing listens.
    static QString refusingAddress()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        const QList<QByteArray> lines = request.split('\n');
        m_targets << lines.first().split(' ').value(1);
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("user-agent:")) {
                m_agents << line.mid(11).trimmed();
            }
        }
        if (m_mode == Silent) {
            return;
        }
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    Mode m_mode;
    QByteArray m_body;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QByteArray> m_targets;
    QList<QByteArray> m_agents;
};

} // namespace testing
