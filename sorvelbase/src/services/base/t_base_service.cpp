/*
 * Sends base requests through the gateway manager and turns the responses into the callers'
 * success and failure callbacks. The request methods each fill a request object and pass it to
 * requestWithCaller, with callbacks that test a QPointer to the outside caller before running
 * anything of its own. The constructor connects to the manager's signals, so initialisation
 * results and error notifications arrive in the two private slots and leave as this service's own
 * signals. The start-up configuration is just stored and handed back.
 */
#include "services/base/t_base_service.h"

#include <QCoreApplication>
#include <QSysInfo>

#include "common/utils/platform_utils.h"

#include "platform/sdk_engine/base/kivo_base_requests.h"
#include "platform/sdk_engine/base/kivo_base_responses.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"

namespace sorvel {
namespace services {

namespace {

using ResponsePtr = QSharedPointer<KivoGateway::IKivoGatewayResponse>;

// The services module creates the service by its class name.
void registerBaseServiceType() {
    // The pointer type has to be known to the meta-type system before the class can be found by
    // name. Reason is registered under its full name, as errorNotify spells it, so that the signal
    // can also pass through a queued connection.
    qRegisterMetaType<TBaseService*>();
    qRegisterMetaType<KivoGateway::Base::ErrorNotify::Reason>(
        "KivoGateway::Base::ErrorNotify::Reason");
}

// The caller's failure callback, run only while the caller exists.
KivoGatewayManager::ResponseCallback failureFor(const QPointer<QObject>& caller,
                                                const std::function<void(int)>& failure) {
    // Caller and callback are captured by copy, because the answer can come after the request
    // method has returned and its arguments are gone. The QPointer becomes null when the caller is
    // destroyed. A caller that is null from the start is therefore never answered.
    return [caller, failure](ResponsePtr response) {
        if (!caller.isNull() && failure)
            failure(response->errorCode());
    };
}

// A success callback without arguments, run only while the caller exists.
KivoGatewayManager::ResponseCallback doneFor(const QPointer<QObject>& caller,
                                             const std::function<void()>& success) {
    // The response is not read: for these requests, reaching the success callback is the whole
    // answer.
    return [caller, success](ResponsePtr) {
        if (!caller.isNull() && success)
            success();
    };
}

}  // namespace

KivoGateway::GatewayAppInfo TBaseService::appInfoOfThisComputer() {
    KivoGateway::GatewayAppInfo info;
    info.deviceName = QSysInfo::machineHostName();
    info.language = QStringLiteral("zh_CN");
    info.systemVersion = GetSystemVersionInfo();
    info.storageInfo = GetStorageInfo();
    info.mac = GetMacAddress();
    info.distributionNumber = QStringLiteral("1");
    return info;
}

// Qt runs the registration while the QCoreApplication is being constructed, so the types are known
// to code that runs after that.
Q_COREAPP_STARTUP_FUNCTION(registerBaseServiceType)

TBaseService::TBaseService(QObject* parent) : QObject(parent) {
    KivoGatewayManager* manager = KivoGatewayManager::instance();
    // Qt does not repeat past signals, so the service has to exist before the manager finishes
    // initialising, or the computer's information is not sent for that initialisation.
    connect(manager, &KivoGatewayManager::initFinished, this, &TBaseService::onGatewayInitFinished,
            Qt::UniqueConnection);
    connect(manager, &KivoGatewayManager::notify, this, &TBaseService::onGatewayNotify,
            Qt::UniqueConnection);
}

TBaseService::~TBaseService() = default;

void TBaseService::testBuildControl(ITBaseService::ControlBit bit,
                                    const QPointer<QObject>& caller,
                                    const std::function<void(bool)>& success,
                                    const std::function<void(int)>& failure) {
    KivoGateway::Base::TestBuildControlRequest request;
    // The enum's own value is sent, not a shift by it: a bit whose value is 4 goes out as 4.
    request.setTargetBit(static_cast<quint64>(bit));
    auto answer = [caller, success](ResponsePtr response) {
        if (caller.isNull() || !success)
            return;
        const auto* typed = response->convert<KivoGateway::Base::TestBuildControlResponse>();
        // A response that does not convert or is not valid is reported as false through success,
        // not through failure. The failure callback is left for requests that the manager reports
        // as failed.
        success(typed && typed->isValid());
    };
    // The service passes itself as the manager's caller; the outside caller's lifetime is checked
    // only inside the callbacks.
    KivoGatewayManager::instance()->requestWithCaller(this, request, answer,
                                                      failureFor(caller, failure));
}

void TBaseService::setLocalData(const QString& key,
                                const QString& value,
                                const QPointer<QObject>& caller,
                                const std::function<void()>& success,
                                const std::function<void(int)>& failure) {
    KivoGateway::Base::SetLocalDataRequest request;
    request.setKey(key);
    request.setValue(value);
    KivoGatewayManager::instance()->requestWithCaller(this, request, doneFor(caller, success),
                                                      failureFor(caller, failure));
}

void TBaseService::getLocalData(
    const QString& key,
    const QPointer<QObject>& caller,
    const std::function<void(const QString& key, const QString& value)>& success,
    const std::function<void(int)>& failure) {
    KivoGateway::Base::GetLocalDataRequest request;
    request.setKey(key);
    // Captures failure as well as success, since a request that succeeded can still end in failure
    // here.
    auto answer = [caller, success, failure](ResponsePtr response) {
        // One check covers both outcomes below, as either callback may use the caller.
        if (caller.isNull())
            return;
        const auto* typed = response->convert<KivoGateway::Base::GetLocalDataResponse>();
        // A success without a key and value text is no answer to rely on.
        if (!typed || !typed->isValid()) {
            // The request itself did not fail, so a fixed error code is given in place of the
            // response's own.
            if (failure)
                failure(KivoGateway::kErrorInvalidResponse);
            return;
        }
        if (success)
            success(typed->key(), typed->value());
    };
    KivoGatewayManager::instance()->requestWithCaller(this, request, answer,
                                                      failureFor(caller, failure));
}

void TBaseService::setDefaultUserInfo(const QString& name,
                                      const QPointer<QObject>& caller,
                                      const std::function<void()>& success,
                                      const std::function<void(int)>& failure) {
    KivoGateway::Base::SetDefaultUserInfoRequest request;
    request.setName(name);
    KivoGatewayManager::instance()->requestWithCaller(this, request, doneFor(caller, success),
                                                      failureFor(caller, failure));
}

void TBaseService::setAppInitConfig(const ITBaseService::AppInitConfig& config) {
    m_appInitConfig = config;
}

// Returns a reference to the member, not a copy: it lasts as long as the service, and a later
// setAppInitConfig changes what it shows.
const ITBaseService::AppInitConfig& TBaseService::getAppInitConfig() const {
    return m_appInitConfig;
}

quint64 TBaseService::getServerTimestamp() const {
    return KivoGatewayManager::instance()->getServerTimestamp();
}

void TBaseService::onGatewayInitFinished(bool ok, QVariant) {
    // The request is issued before initFinished is emitted, so it precedes any request that a
    // directly connected listener makes from that signal. It has no callbacks, and its result does
    // not affect the value emitted. A failed initialisation sends nothing but is still announced.
    if (ok) {
        KivoGateway::Base::SetAppInfoRequest request;
        request.setAppInfo(appInfoOfThisComputer());
        KivoGatewayManager::instance()->request(request, {}, {});
    }
    emit initFinished(ok);
}

void TBaseService::onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json) {
    // The manager's notify signal carries other kinds too, such as chat messages, so the key is
    // tested before the text is parsed.
    if (key != KivoGateway::kNotifyBaseError)
        return;
    KivoGateway::Base::ErrorNotify notify;
    // A notification that cannot be parsed is dropped without a signal.
    if (notify.fromNotify(json))
        emit errorNotify(notify.errorCode(), notify.message());
}

}  // namespace services
}  // namespace sorvel
