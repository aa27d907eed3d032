/*
 * Sends one GET request for a suggestion and turns however it ends into a single SendResult.
 * send() starts the reply and a single-shot timer. The readyRead handler keeps at most kMaxAnswer
 * bytes and aborts once that cap is reached. The timer and abort() each set their own flag before
 * aborting, so replyFinished() can tell a timeout from the clerk's stop. replyFinished() clears
 * m_reply before emitting finished(). SendSuggestion() wraps the same object in a local event loop
 * for callers that wait.
 */
#include "outreach/suggestion_sender.h"

#include "outreach/suggestion.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace outreach {

namespace {

// An answer is a word or a short page; anything larger is not the maker's.
constexpr qint64 kMaxAnswer = 64 * 1024;

} // namespace

SuggestionSender::SuggestionSender(QObject* parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // This applies to the whole process: every later network request uses the system's proxy
    // settings, not only this sender's.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    m_timeout.setSingleShot(true);
    // The flag is set only while a reply is running, so a tick that comes after replyFinished()
    // has cleared m_reply does nothing.
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        if (m_reply) {
            m_timedOut = true;
            m_reply->abort();
        }
    });
}

SuggestionSender::~SuggestionSender()
{
    // Disconnecting first keeps the abort's own finished signal from reaching replyFinished() on
    // an object being destroyed, so no finished() is emitted from here.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool SuggestionSender::send(const QUrl& url, int timeoutMs)
{
    // Only one request runs at a time; a second call leaves the running request's body and flags
    // untouched.
    if (m_reply) {
        return false;
    }
    m_body.clear();
    m_aborted = false;
    m_timedOut = false;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("Sugestii"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        // Only the room left under the cap is read: with 65,000 bytes kept, at most 536 more are
        // taken, and reaching 65,536 aborts the reply.
        m_body += m_reply->read(kMaxAnswer - m_body.size());
        if (m_body.size() >= kMaxAnswer) {
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, &SuggestionSender::replyFinished);
    m_timeout.start(timeoutMs);
    return true;
}

void SuggestionSender::abort()
{
    if (m_reply) {
        m_aborted = true;
        m_reply->abort();
    }
}

void SuggestionSender::replyFinished()
{
    QNetworkReply* reply = m_reply;
    m_timeout.stop();
    // This picks up bytes that came after the last readyRead; qMax keeps the count at zero once
    // the body is full.
    if (reply->isOpen()) {
        m_body += reply->read(qMax<qint64>(0, kMaxAnswer - m_body.size()));
    }
    SendResult result;
    // The order settles overlaps: the clerk's abort comes before a timeout, and both come before
    // the network error that the abort itself causes.
    if (m_aborted) {
        result = {SendResult::Aborted, QStringLiteral("oprit")};
    } else if (m_timedOut) {
        result = {SendResult::TimedOut, QStringLiteral("fara raspuns")};
    } else if (reply->error() != QNetworkReply::NoError) {
        result = {SendResult::Failed, reply->errorString()};
    } else if (IsSuccessAnswer(m_body)) {
        result = {SendResult::Sent, {}};
    } else {
        result = {SendResult::Refused, QStringLiteral("raspuns fara confirmare")};
    }
    // m_reply is cleared before emitting, so running() is already false in any slot of finished();
    // the reply is freed later by the event loop.
    m_reply = nullptr;
    reply->deleteLater();
    Q_EMIT finished(result);
}

SendResult SendSuggestion(const QUrl& url, int timeoutMs)
{
    SuggestionSender sender;
    SendResult result;
    QEventLoop loop;
    QObject::connect(&sender, &SuggestionSender::finished, &loop, [&](const SendResult& r) {
        result = r;
        loop.quit();
    });
    // If send() refuses, result keeps its default status, Failed.
    if (!sender.send(url, timeoutMs)) {
        return result;
    }
    loop.exec();
    return result;
}

} // namespace outreach
