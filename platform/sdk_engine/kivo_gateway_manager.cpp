#include "platform/sdk_engine/kivo_gateway_manager.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <climits>

#include "gateway/kivo_gateway_api.h"
#include "platform/sdk_engine/kivo_gateway_callback_relay.h"
#include "platform/sdk_engine/kivo_gateway_command_rows.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_log.h"
#include "platform/sdk_engine/kivo_gateway_settings.h"
#include "platform/sdk_engine/kivo_qt_json.h"

using KivoGateway::IKivoGatewayRequest;
using KivoGateway::IKivoGatewayResponse;
using KivoGateway::loggableText;
using KivoGateway::PendingRequest;

KivoGatewayManager* KivoGatewayManager::instance() {
    static KivoGatewayManager* const manager = new KivoGatewayManager();
    return manager;
}

KivoGatewayManager::KivoGatewayManager()
    : m_requestTimeoutMs(KivoGateway::kDefaultRequestTimeoutMs), m_timeoutTimer(new QTimer(this)) {
    qRegisterMetaType<KivoGateway::NotifyCommandKey>("KivoGateway::NotifyCommandKey");
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
    KivoGateway::addBuiltInRows(m_commands);
    m_clock.start();
    m_timeoutTimer->setSingleShot(true);
    m_timeoutTimer->setTimerType(Qt::PreciseTimer);
    connect(m_timeoutTimer, &QTimer::timeout, this, &KivoGatewayManager::onTimeout);
    KivoGatewayCallbackRelay::registerWith(this);
}

KivoGatewayManager::~KivoGatewayManager() = default;

bool KivoGatewayManager::onOwnThread(const char* operation) const {
    if (QThread::currentThread() == thread())
        return true;
    qCWarning(lcKivoGateway, "%s refused: called off the manager's thread", operation);
    return false;
}

bool KivoGatewayManager::init(const KivoGateway::GatewayInitConfig& config) {
    if (!onOwnThread("init"))
        return false;
    if (m_initState == InitState::Starting) {
        qCInfo(lcKivoGateway, "init: already starting, seq: %u", m_initSeq);
        return true;
    }
    if (m_initState == InitState::Done) {
        qCInfo(lcKivoGateway, "init: already initialised");
        QMetaObject::invokeMethod(
            this, [this] { emit initFinished(true, m_initInfo); }, Qt::QueuedConnection);
        return true;
    }
    const QByteArray json = KivoGateway::gatewayInitJson(config);
    const quint32 seq = kivo_gateway_init(json.constData());
    if (seq == 0) {
        qCWarning(lcKivoGateway, "init: the gateway took no start");
        return false;
    }
    m_initSeq = seq;
    m_initState = InitState::Starting;
    qCInfo(lcKivoGateway, "init, seq: %u, config: %s", seq, loggableText(json).constData());
    return true;
}

void KivoGatewayManager::uninit() {
    if (!onOwnThread("uninit"))
        return;
    if (m_initState == InitState::Down) {
        qCInfo(lcKivoGateway, "uninit: not initialised");
        return;
    }
    m_initState = InitState::Down;
    m_initSeq = 0;
    m_initInfo.clear();
    const quint32 seq = kivo_gateway_uninit();
    qCInfo(lcKivoGateway, "uninit, seq: %u, requests still pending: %zu", seq, m_pending.size());
}

quint32 KivoGatewayManager::requestWithCaller(const QPointer<QObject>& caller,
                                              const IKivoGatewayRequest& request,
                                              const ResponseCallback& success,
                                              const ResponseCallback& failure) {
    // A reply for a caller that is null from the start would be dropped.
    if (caller.isNull()) {
        qCWarning(lcKivoGateway, "request %d not sent: no caller", request.commandKey());
        return 0;
    }
    return send(true, caller, request, success, failure);
}

quint32 KivoGatewayManager::request(const IKivoGatewayRequest& request,
                                    const ResponseCallback& success,
                                    const ResponseCallback& failure) {
    return send(false, QPointer<QObject>(), request, success, failure);
}

quint32 KivoGatewayManager::send(bool guarded,
                                 const QPointer<QObject>& caller,
                                 const IKivoGatewayRequest& request,
                                 const ResponseCallback& success,
                                 const ResponseCallback& failure) {
    if (!onOwnThread("request"))
        return 0;
    const int key = request.commandKey();
    if (m_initState != InitState::Done) {
        qCWarning(lcKivoGateway, "request %d not sent: not initialised", key);
        return 0;
    }
    const KivoGateway::CommandRoute* route = m_commands.find(request.commandKey(), m_conferenceType);
    if (!route) {
        qCWarning(lcKivoGateway, "request %d not sent: no gateway API for the key", key);
        return 0;
    }
    const QVariantMap body = request.toVariantMap();
    const QByteArray api = KivoGateway::resolveApi(*route, m_conferenceType, body).toUtf8();
    const QByteArray followUpApi =
        KivoGateway::resolveApi(route->followUpApi, m_conferenceType).toUtf8();
    if (api.isEmpty() || (followUpApi.isEmpty() && !route->followUpApi.isEmpty())) {
        qCWarning(lcKivoGateway,
                  "request %d not sent: no room family for conference type %d, or no safe path",
                  key, static_cast<int>(m_conferenceType));
        return 0;
    }
    PendingRequest pending;
    pending.key = request.commandKey();
    pending.makeResponse = route->makeResponse;
    pending.guarded = guarded;
    pending.caller = caller;
    pending.success = success;
    pending.failure = failure;
    pending.params = KivoGateway::wireParams(*route, body);
    pending.followUpApi = followUpApi;
    return dispatch(api, std::move(pending));
}

quint32 KivoGatewayManager::dispatch(const QByteArray& api, PendingRequest pending) {
    const int key = pending.key;
    const QByteArray params = pending.params;
    const quint32 seq = kivo_gateway_execute(api.constData(), params.constData());
    if (seq == 0) {
        qCWarning(lcKivoGateway, "request %d not sent: the gateway took no call", key);
        return 0;
    }
    pending.deadlineMs = m_clock.elapsed() + m_requestTimeoutMs;
    if (!m_pending.add(seq, std::move(pending))) {
        qCWarning(lcKivoGateway, "request %d: gateway number %u is already pending", key, seq);
        return 0;
    }
    armTimeout();
    qCInfo(lcKivoGateway, "request %d, seq: %u, api: %s, params: %s", key, seq, api.constData(),
           loggableText(params).constData());
    return seq;
}

void KivoGatewayManager::deliver(quint32 seq,
                                 const PendingRequest& request,
                                 const QSharedPointer<IKivoGatewayResponse>& response) {
    if (response->errorCode() != 0)
        emit requestFailed(static_cast<int>(request.key), response->errorCode());
    if (request.guarded && request.caller.isNull()) {
        qCInfo(lcKivoGateway, "reply of seq %u dropped: the caller is gone", seq);
        return;
    }
    const ResponseCallback& callback =
        response->errorCode() == 0 ? request.success : request.failure;
    if (callback)
        callback(response);
}

void KivoGatewayManager::sendFollowUp(quint32 seq, PendingRequest request) {
    if (request.guarded && request.caller.isNull()) {
        qCInfo(lcKivoGateway, "request %d, seq %u: the caller is gone, second call not sent",
               static_cast<int>(request.key), seq);
        return;
    }
    const QByteArray api = request.followUpApi;
    request.followUpApi.clear();
    const PendingRequest copy = request;
    if (dispatch(api, std::move(request)) != 0)
        return;
    auto response = KivoGateway::createResponse(copy.makeResponse);
    response->setErrorCode(KivoGateway::kErrorNotSent);
    QMetaObject::invokeMethod(
        this, [this, seq, copy, response] { deliver(seq, copy, response); }, Qt::QueuedConnection);
}

void KivoGatewayManager::armTimeout() {
    qint64 deadline = 0;
    if (!m_pending.nextDeadline(&deadline)) {
        m_timeoutTimer->stop();
        return;
    }
    const qint64 wait = std::max<qint64>(0, deadline - m_clock.elapsed());
    m_timeoutTimer->start(static_cast<int>(std::min<qint64>(wait, INT_MAX)));
}

void KivoGatewayManager::onTimeout() {
    auto expired = m_pending.takeExpired(m_clock.elapsed());
    armTimeout();
    for (const auto& entry : expired) {
        qCWarning(lcKivoGateway, "request %d, seq: %u: no reply in time",
                  static_cast<int>(entry.second.key), entry.first);
        auto response = KivoGateway::createResponse(entry.second.makeResponse);
        response->setErrorCode(KivoGateway::kErrorRequestTimeout);
        deliver(entry.first, entry.second, response);
    }
}

void KivoGatewayManager::onExecuteResult(quint32 seq,
                                         const QByteArray& api,
                                         const QByteArray& result) {
    // A busy thread may get to a reply before the timer of a deadline that
    // passed: those requests time out first, so their late replies drop.
    onTimeout();
    PendingRequest request;
    if (!m_pending.take(seq, &request)) {
        qCInfo(lcKivoGateway, "reply of seq %u (%s) dropped: not pending", seq, api.constData());
        return;
    }
    armTimeout();
    auto response = KivoGateway::createResponse(request.makeResponse);
    response->fromResponse(QString::fromUtf8(result));
    qCInfo(lcKivoGateway, "reply of request %d, seq: %u, code: %d, result: %s",
           static_cast<int>(request.key), seq, response->errorCode(),
           loggableText(result).constData());
    if (!request.followUpApi.isEmpty() && response->errorCode() == 0)
        sendFollowUp(seq, std::move(request));
    else
        deliver(seq, request, response);
}

void KivoGatewayManager::onNotify(const QByteArray& name, const QByteArray& json) {
    KivoGateway::NotifyCommandKey key;
    if (!m_commands.findNotify(QString::fromUtf8(name), &key, m_conferenceType)) {
        qCDebug(lcKivoGateway, "notification %s has no key", name.constData());
        return;
    }
    qCInfo(lcKivoGateway, "notification %s (%d): %s", name.constData(), static_cast<int>(key),
           loggableText(json).constData());
    emit notify(key, QString::fromUtf8(json));
}

void KivoGatewayManager::onInitResult(quint32 seq, int code, const QByteArray& data) {
    if (m_initState != InitState::Starting || seq != m_initSeq) {
        qCInfo(lcKivoGateway, "init answer of seq %u dropped: no such start", seq);
        return;
    }
    m_initSeq = 0;
    if (code == 0) {
        m_initState = InitState::Done;
        m_initInfo = KivoGateway::readJsonDocument(data).object().toVariantMap();
        qCInfo(lcKivoGateway, "init finished, seq: %u", seq);
        emit initFinished(true, m_initInfo);
        return;
    }
    // The gateway stays down after a refused start: the next init starts afresh.
    m_initState = InitState::Down;
    qCWarning(lcKivoGateway, "init failed, seq: %u, code: %d", seq, code);
    emit initFinished(false, code);
}

void KivoGatewayManager::onUninitResult(quint32 seq) {
    qCInfo(lcKivoGateway, "uninit finished, seq: %u", seq);
}

void KivoGatewayManager::setConferenceType(KivoGateway::ConferenceType type) {
    if (!onOwnThread("setConferenceType"))
        return;
    m_conferenceType = type;
    qCInfo(lcKivoGateway, "conference type: %d", static_cast<int>(type));
}

quint64 KivoGatewayManager::getServerTimestamp() const {
    return kivo_gateway_get_server_timestamp();
}

void KivoGatewayManager::setRequestTimeout(int milliseconds) {
    if (!onOwnThread("setRequestTimeout"))
        return;
    m_requestTimeoutMs = std::max(0, milliseconds);
}
