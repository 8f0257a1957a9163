#include "platform/im_sdk/v2tim_manager.h"

#include <QObject>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/im_sdk/v2tim_errors.h"
#include "platform/im_sdk/v2tim_manager_p.h"
#include "platform/sdk_engine/im/kivo_im_messages.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"

V2TIMSDKListener::~V2TIMSDKListener() = default;
void V2TIMSDKListener::onConnectFailed(int, const QString&) {}
V2TIMAdvancedMsgListener::~V2TIMAdvancedMsgListener() = default;
void V2TIMAdvancedMsgListener::onRecvNewMessage(const V2TIMMessage&) {}

namespace {

V2TIMMessage messageOfNotify(const KivoGateway::MessageModel& model, const QString& group) {
    V2TIMMessage message;
    message.seq = model.messageId;
    message.sender = QString::number(model.senderId);
    message.groupID = group;
    message.elemType =
        model.type == KivoGateway::kMessageTypeText ? V2TIM_ELEM_TYPE_TEXT : V2TIM_ELEM_TYPE_CUSTOM;
    message.textElem.text = model.content;
    return message;
}

}  // namespace

void V2TIMManager::Private::answer(int code, const V2TIMSucc& succ, const V2TIMFail& fail) {
    worker.post([code, succ, fail] {
        if (code == 0) {
            if (succ)
                succ();
        } else if (fail) {
            fail(code, QStringLiteral("failed"));
        }
    });
}

int V2TIMManager::Private::scriptedFailure(v2tim_testing::Call call) const {
    auto found = failures.find(call);
    return found == failures.end() ? 0 : found->second;
}

void V2TIMManager::Private::deliverToListeners(const V2TIMMessage& message) {
    worker.post([this, message] {
        std::lock_guard<std::recursive_mutex> lock(listenerMutex);
        const std::vector<V2TIMAdvancedMsgListener*> listeners = messageListeners;
        for (V2TIMAdvancedMsgListener* listener : listeners) {
            // One removed by an earlier listener of this round is skipped.
            if (std::find(messageListeners.begin(), messageListeners.end(), listener) !=
                messageListeners.end())
                listener->onRecvNewMessage(message);
        }
    });
}

void V2TIMManager::Private::onGatewayNotify(int key, const QString& json) {
    if (key != KivoGateway::kNotifyImMessage || !initialised || user.isEmpty() || group.isEmpty())
        return;
    KivoGateway::MessageReceiveNotify notify;
    if (!notify.fromNotify(json))
        return;
    deliverToListeners(messageOfNotify(notify.message(), group));
}

V2TIMManager* V2TIMManager::sharedInstance() {
    static V2TIMManager* const instance = new V2TIMManager();
    return instance;
}

V2TIMManager::V2TIMManager() : d(new Private) {}

V2TIMManager::~V2TIMManager() {
    delete d;
}

bool V2TIMManager::initSDK(quint64 sdkAppID,
                           const V2TIMSDKConfig& config,
                           V2TIMSDKListener* listener) {
    if (d->initialised)
        return false;
    if (!d->notifyConnected) {
        d->notifyConnected = true;
        Private* p = d;
        QObject::connect(KivoGatewayManager::instance(), &KivoGatewayManager::notify, &d->bridge,
                         [p](KivoGateway::NotifyCommandKey key, const QString& json) {
                             p->onGatewayNotify(key, json);
                         });
    }
    const int failure = d->scriptedFailure(v2tim_testing::Call::InitSDK);
    {
        std::lock_guard<std::recursive_mutex> lock(d->listenerMutex);
        d->connectionListener = listener;
    }
    d->initialised = failure == 0;
    d->appId = sdkAppID;
    d->logLevel = config.logLevel;
    Private* p = d;
    d->worker.post([p, listener, failure] {
        std::lock_guard<std::recursive_mutex> lock(p->listenerMutex);
        if (!listener || p->connectionListener != listener)
            return;
        listener->onConnecting();
        if (failure == 0)
            listener->onConnectSuccess();
        else
            listener->onConnectFailed(failure, QStringLiteral("connect failed"));
    });
    return true;
}

void V2TIMManager::unInitSDK() {
    std::lock_guard<std::recursive_mutex> lock(d->listenerMutex);
    d->connectionListener = nullptr;
    d->initialised = false;
    d->user.clear();
    d->userSig.clear();
    d->group.clear();
}

void V2TIMManager::addAdvancedMsgListener(V2TIMAdvancedMsgListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(d->listenerMutex);
    if (listener && std::find(d->messageListeners.begin(), d->messageListeners.end(), listener) ==
                        d->messageListeners.end())
        d->messageListeners.push_back(listener);
}

void V2TIMManager::removeAdvancedMsgListener(V2TIMAdvancedMsgListener* listener) {
    std::lock_guard<std::recursive_mutex> lock(d->listenerMutex);
    d->messageListeners.erase(
        std::remove(d->messageListeners.begin(), d->messageListeners.end(), listener),
        d->messageListeners.end());
}

void V2TIMManager::login(const QString& userID,
                         const QString& userSig,
                         V2TIMSucc succ,
                         V2TIMFail fail) {
    int code = d->scriptedFailure(v2tim_testing::Call::Login);
    if (!d->initialised)
        code = V2TIM_ERR_SDK_NOT_INITIALIZED;
    else if (userID.isEmpty() || userSig.isEmpty())
        code = V2TIM_ERR_INVALID_PARAMETERS;
    else if (!KivoGatewayManager::instance()->isInitialized())
        code = V2TIM_ERR_NO_GATEWAY;
    if (code == 0) {
        d->user = userID;
        d->userSig = userSig;
    }
    d->answer(code, succ, fail);
}

void V2TIMManager::logout(V2TIMSucc succ, V2TIMFail fail) {
    int code = d->scriptedFailure(v2tim_testing::Call::Logout);
    if (code == 0 && d->user.isEmpty())
        code = V2TIM_ERR_SDK_NOT_LOGGED_IN;
    if (code == 0) {
        d->user.clear();
        d->userSig.clear();
        d->group.clear();
    }
    d->answer(code, succ, fail);
}

void V2TIMManager::joinGroup(const QString& groupID,
                             const QString&,
                             V2TIMSucc succ,
                             V2TIMFail fail) {
    int code = d->scriptedFailure(v2tim_testing::Call::JoinGroup);
    if (d->user.isEmpty())
        code = V2TIM_ERR_SDK_NOT_LOGGED_IN;
    else if (groupID.isEmpty())
        code = V2TIM_ERR_INVALID_PARAMETERS;
    if (code == 0)
        d->group = groupID;
    d->answer(code, succ, fail);
}

V2TIMMessage V2TIMManager::createTextMessage(const QString& text) {
    V2TIMMessage message;
    message.elemType = V2TIM_ELEM_TYPE_TEXT;
    message.textElem.text = text;
    return message;
}

void V2TIMManager::sendMessage(const V2TIMMessage& message,
                               const QString&,
                               const QString& groupID,
                               int,
                               bool,
                               const V2TIMOfflinePushInfo*,
                               V2TIMProgress,
                               V2TIMSendSucc succ,
                               V2TIMFail fail) {
    int code = d->scriptedFailure(v2tim_testing::Call::SendMessage);
    if (d->user.isEmpty())
        code = V2TIM_ERR_SDK_NOT_LOGGED_IN;
    else if (groupID.isEmpty() || groupID != d->group)
        code = V2TIM_ERR_NOT_IN_GROUP;
    else if (message.elemType != V2TIM_ELEM_TYPE_TEXT)
        code = V2TIM_ERR_INVALID_PARAMETERS;
    if (code != 0) {
        d->answer(code, {}, fail);
        return;
    }
    using KivoGateway::IKivoGatewayResponse;
    KivoGateway::MessageSendRequest request;
    request.setCategory(KivoGateway::kMessageCategoryChat);
    request.setType(KivoGateway::kMessageTypeText);
    request.setContent(message.textElem.text);
    V2TIMMessage sent = message;
    sent.sender = d->user;
    sent.groupID = groupID;
    Private* p = d;
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        QPointer<QObject>(&d->bridge), request,
        [p, sent, succ, fail](QSharedPointer<IKivoGatewayResponse> response) {
            const auto* reply = response->convert<KivoGateway::MessageSendResponse>();
            if (!reply || !response->isValid()) {
                p->answer(V2TIM_ERR_NO_GATEWAY, {}, fail);
                return;
            }
            V2TIMMessage done = sent;
            done.seq = reply->latestMessageId();
            p->worker.post([succ, done] {
                if (succ)
                    succ(done);
            });
        },
        [p, fail](QSharedPointer<IKivoGatewayResponse> response) {
            p->answer(response->errorCode(), {}, fail);
        });
    if (seq == 0)
        d->answer(V2TIM_ERR_NO_GATEWAY, {}, fail);
}
