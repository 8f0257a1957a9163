#include "network/kivo_http_request_sender.h"

#include "network/kivo_http_access_manager.h"
#include "network/kivo_http_trace.h"

KivoHttpRequestSender* KivoHttpRequestSender::m_singleton = nullptr;
std::mutex KivoHttpRequestSender::m_mtxSingleton;

KivoHttpRequestSender* KivoHttpRequestSender::instance() {
    std::lock_guard<std::mutex> lock(m_mtxSingleton);
    if (m_singleton == nullptr)
        m_singleton = new KivoHttpRequestSender;
    return m_singleton;
}

KivoHttpRequestSender::KivoHttpRequestSender() : m_manager(new KivoHttpAccessManager(this)) {}

KivoHttpRequestSender::~KivoHttpRequestSender() {
    for (auto& entry : m_timers)
        delete entry.second.data();
    for (auto& entry : m_replies)
        delete entry.second;
}

bool KivoHttpRequestSender::sendRequest(std::unique_ptr<KivoHttpRequest>& request,
                                        const std::function<void(const QByteArray&)>& callback) {
    ++m_counter;
    if (!request)
        return false;
    qCDebug(kivoHttpTrace) << "Sending" << request->debugString();
    std::unique_ptr<QNetworkReply> reply = request->sendRequest(m_manager);
    if (!reply)
        return false;
    const quint64 sequence = m_counter;
    // Goes with the reply: no deletion of its own to post.
    auto* timer = new QTimer(reply.get());
    timer->setSingleShot(true);
    timer->setInterval(m_abortMs);
    m_timers[sequence] = timer;
    connect(timer, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    timer->start();
    connect(reply.get(), &QNetworkReply::finished, this,
            [this, sequence, callback] { finish(sequence, callback); });
    m_replies[sequence] = reply.release();
    return true;
}

void KivoHttpRequestSender::finish(quint64 sequence,
                                   const std::function<void(const QByteArray&)>& callback) {
    const auto timer = m_timers.find(sequence);
    if (timer != m_timers.end()) {
        if (timer->second)
            timer->second->stop();
        m_timers.erase(timer);
    }
    const auto found = m_replies.find(sequence);
    if (found == m_replies.end()) {
        if (callback)
            callback(QByteArray());
        return;
    }
    QNetworkReply* reply = found->second;
    m_replies.erase(found);

    QByteArray data;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        qCDebug(kivoHttpTrace) << "status code=" << status.toInt();
    const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
    if (reason.isValid())
        qCDebug(kivoHttpTrace) << "reason=" << reason.toString();
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        data = reply->readAll();
    else if (reply->error() != QNetworkReply::NoError)
        data = QByteArrayLiteral("ERROR: ") + reply->errorString().toUtf8();
    qCDebug(kivoHttpTrace) << "operator()" << kivoMaskSecrets(data);
    // Released after its own finished notification has been delivered.
    reply->deleteLater();
    if (callback)
        callback(data);
}
