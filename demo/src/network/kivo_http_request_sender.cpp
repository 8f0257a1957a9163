#include "network/kivo_http_request_sender.h"

#include <vector>

#include "network/kivo_http_access_manager.h"
#include "network/kivo_http_trace.h"

namespace {

// A finished reply's body, read at its size (readAll() grows its buffer in
// 16 KiB steps).
QByteArray bodyOf(QNetworkReply* reply) {
    QByteArray body = reply->read(reply->bytesAvailable());
    if (reply->bytesAvailable() > 0)
        body += reply->readAll();
    return body;
}

// What the callback gets: the body, or "ERROR: " and the error's text.
QByteArray answerOf(QNetworkReply* reply) {
    if (kivoHttpTrace().isDebugEnabled()) {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            qCDebug(kivoHttpTrace) << "status code=" << status.toInt();
        const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
        if (reason.isValid())
            qCDebug(kivoHttpTrace) << "reason=" << reason.toString();
    }
    QByteArray data;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        data = bodyOf(reply);
    else if (reply->error() != QNetworkReply::NoError)
        data = QByteArrayLiteral("ERROR: ") + reply->errorString().toUtf8();
    qCDebug(kivoHttpTrace) << "operator()" << kivoMaskSecrets(data);
    return data;
}

}  // namespace

KivoHttpRequestSender* KivoHttpRequestSender::m_singleton = nullptr;
std::mutex KivoHttpRequestSender::m_mtxSingleton;

KivoHttpRequestSender* KivoHttpRequestSender::instance() {
    std::lock_guard<std::mutex> lock(m_mtxSingleton);
    if (m_singleton == nullptr)
        m_singleton = new KivoHttpRequestSender;
    return m_singleton;
}

KivoHttpRequestSender::KivoHttpRequestSender() : m_manager(new KivoHttpAccessManager(this)) {
    m_abortTimer.setSingleShot(true);
    m_abortTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_abortTimer, &QTimer::timeout, this, &KivoHttpRequestSender::abortOverdue);
}

KivoHttpRequestSender::~KivoHttpRequestSender() {
    for (auto& entry : m_pending)
        delete entry.second.reply;
    releaseFinished();
}

bool KivoHttpRequestSender::sendRequest(std::unique_ptr<KivoHttpRequest>& request,
                                        const Callback& callback) {
    ++m_counter;
    if (!request)
        return false;
    qCDebug(kivoHttpTrace) << "Sending" << request->debugString();
    std::unique_ptr<QNetworkReply> reply = request->sendRequest(m_manager);
    if (!reply)
        return false;
    const quint64 sequence = m_counter;
    const QDeadlineTimer abortAt(m_abortMs, Qt::PreciseTimer);
    connect(reply.get(), &QNetworkReply::finished, this,
            [this, sequence, callback] { finish(sequence, callback); });
    m_pending.emplace(sequence, Pending{reply.release(), abortAt});
    if (!abortAt.isForever() && (!m_abortTimer.isActive() || abortAt < m_abortTimerDue)) {
        m_abortTimerDue = abortAt;
        m_abortTimer.start(int(abortAt.remainingTime()));
    }
    return true;
}

void KivoHttpRequestSender::finish(quint64 sequence, const Callback& callback) {
    const auto found = m_pending.find(sequence);
    if (found == m_pending.end()) {
        if (callback)
            callback(QByteArray());
        return;
    }
    QNetworkReply* reply = found->second.reply;
    m_pending.erase(found);
    const QByteArray data = answerOf(reply);
    if (callback)
        callback(data);
    // The callback's next request has left by now. Replies that finished
    // earlier have told their end, those inside the callback included; this
    // one is still telling it, and goes with the next finish, or on the next
    // loop turn once nothing is pending: no loop turn per request.
    releaseFinished();
    if (m_pending.empty()) {
        m_abortTimer.stop();
        reply->deleteLater();
    } else {
        m_finished.push_back(reply);
    }
}

void KivoHttpRequestSender::releaseFinished() {
    std::vector<QNetworkReply*> finished;
    finished.swap(m_finished);
    for (QNetworkReply* reply : finished)
        delete reply;
}

void KivoHttpRequestSender::abortOverdue() {
    std::vector<quint64> overdue;
    for (const auto& entry : m_pending) {
        if (entry.second.abortAt.hasExpired())
            overdue.push_back(entry.first);
    }
    // Each abort runs a callback, which may send or end other requests.
    // A reply is aborted once, whether or not it tells its end.
    for (const quint64 sequence : overdue) {
        const auto found = m_pending.find(sequence);
        if (found == m_pending.end())
            continue;
        found->second.abortAt = QDeadlineTimer::Forever;
        found->second.reply->abort();
    }
    armAbortTimer();
}

void KivoHttpRequestSender::armAbortTimer() {
    QDeadlineTimer earliest = QDeadlineTimer::Forever;
    for (const auto& entry : m_pending)
        earliest = qMin(earliest, entry.second.abortAt);
    if (earliest.isForever()) {
        m_abortTimer.stop();
        return;
    }
    m_abortTimerDue = earliest;
    m_abortTimer.start(int(earliest.remainingTime()));
}
