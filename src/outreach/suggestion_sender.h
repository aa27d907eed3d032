#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace outreach {

// How a request ended.
struct SendResult
{
    enum Status
    {
        Sent,     // the answer says "SUCCES"
        Refused,  // an answer without "SUCCES"
        Failed,   // no answer: no network, a refused connection, an HTTP error
        TimedOut, // no complete answer in time
        Aborted   // the clerk stopped it
    };
    Status status = Failed;
    QString detail; // what the network said, for the log of a failure

    bool ok() const { return status == Sent; }
};

inline constexpr int kSendTimeoutMs = 20000;

// Sends one suggestion as an HTTP GET through the system's proxy, never from
// a cache, and reads the answer. Runs on the event loop: the window that
// started it stays alive, and abort() ends it at once as a failure.
class SuggestionSender : public QObject
{
    Q_OBJECT
public:
    explicit SuggestionSender(QObject* parent = nullptr);
    ~SuggestionSender() override;

    // Starts the request; finished() follows exactly once, unless a
    // request is already running (false then).
    bool send(const QUrl& url, int timeoutMs = kSendTimeoutMs);
    bool running() const { return !m_reply.isNull(); }
    void abort();

Q_SIGNALS:
    void finished(const outreach::SendResult& result);

private:
    void replyFinished();

    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timeout;
    QByteArray m_body;
    bool m_aborted = false;
    bool m_timedOut = false;
};

// The same request, waited for: the command-line tool's way.
SendResult SendSuggestion(const QUrl& url, int timeoutMs = kSendTimeoutMs);

} // namespace outreach
