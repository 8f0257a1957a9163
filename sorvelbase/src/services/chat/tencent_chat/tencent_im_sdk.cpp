/*
 * Wraps the callback-based IM SDK in Qt signals. Each SDK callback captures a guarded pointer to
 * the wrapper and hands its result to emitOnWrapper, which emits the signal on the wrapper's
 * thread. The constructor registers the message listener; timInit must succeed before login, and
 * joinGroup sets the group that sendText writes to.
 */
#include "services/chat/tencent_chat/tencent_im_sdk.h"

#include "platform/im_sdk/v2tim_manager.h"
#include "services/chat/tencent_chat/tencent_chat_settings.h"
#include "services/chat/tencent_chat/tencent_im_listeners.h"

using tencent_im::emitOnWrapper;

TencentImSDK::TencentImSDK(QObject* parent) : QObject(parent) {
    // The order matters: a message can arrive as soon as the listener is registered, and
    // emitOnWrapper needs the relay by then and drops whatever comes while kIMSDKInstance is null.
    tencent_im::prepareRelay();
    tencent_im::kIMSDKInstance.store(this, std::memory_order_release);
    registerCallBack();
}

TencentImSDK::~TencentImSDK() {
    V2TIMManager* sdk = V2TIMManager::sharedInstance();
    // Unregistered first, because the listener object is freed with the members once this body
    // ends.
    sdk->removeAdvancedMsgListener(m_messageListener.get());
    V2TIMAdvancedMsgListener* listener = m_messageListener.get();
    // Clears the global only if it still holds this listener, so a newer wrapper's entry survives.
    // On a mismatch the exchange overwrites its first argument, hence the local copy.
    tencent_im::kListenerMac.compare_exchange_strong(listener, nullptr, std::memory_order_acq_rel);
    if (m_initialised)
        timUnint();
    TencentImSDK* self = this;
    tencent_im::kIMSDKInstance.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void TencentImSDK::registerCallBack() {
    // A second registration would replace, and so free, a listener the SDK still points to.
    if (m_messageListener)
        return;
    m_messageListener = std::make_unique<V2TIMAdvancedMsgListenerMac>(this);
    tencent_im::kListenerMac.store(m_messageListener.get(), std::memory_order_release);
    V2TIMManager::sharedInstance()->addAdvancedMsgListener(m_messageListener.get());
}

void TencentImSDK::timInit() {
    V2TIMSDKConfig config;
    config.logLevel = tencent_chat_settings::kImLogLevel;
    // Held locally so that a refused init leaves the earlier listener and the flag as they were.
    // Moving the unique_ptr later does not move the object, so the address given to the SDK stays
    // valid.
    auto listener = std::make_unique<IMSDKListenerMac>(this);
    if (!V2TIMManager::sharedInstance()->initSDK(tencent_chat_settings::kImApplicationId, config,
                                                 listener.get()))
        return;
    // The previous listener was dropped by the SDK with the previous uninit.
    m_connectionListener = std::move(listener);
    m_initialised = true;
}

void TencentImSDK::timUnint() {
    V2TIMManager::sharedInstance()->unInitSDK();
    // The connection listener is kept until the next successful timInit or the destructor, so it
    // outlives the uninit call.
    m_initialised = false;
}

void TencentImSDK::timLogin(const QString& userId, const QString& userSig) {
    m_userId = userId;
    // The outer lambdas may run on an SDK thread and just pass the guard on; it is dereferenced on
    // the wrapper's thread.
    const QPointer<TencentImSDK> guard(this);
    V2TIMManager::sharedInstance()->login(
        userId, userSig,
        [guard] { emitOnWrapper(guard, [](TencentImSDK* sdk) { emit sdk->loginSuccess(); }); },
        [guard](int code, const QString&) {
            emitOnWrapper(guard, [code](TencentImSDK* sdk) { emit sdk->loginFailed(code); });
        });
}

void TencentImSDK::timLogout() {
    // Both callbacks are empty, so no signal tells when or whether the logout finished.
    V2TIMManager::sharedInstance()->logout([] {}, [](int, const QString&) {});
}

void TencentImSDK::joinGroup(const QString& groupId) {
    // Stored before the join is answered, and kept if it fails.
    m_groupId = groupId;
    const QPointer<TencentImSDK> guard(this);
    V2TIMManager::sharedInstance()->joinGroup(
        groupId, QString(),
        [guard] { emitOnWrapper(guard, [](TencentImSDK* sdk) { emit sdk->joinGroupSuccess(); }); },
        [guard](int code, const QString&) {
            emitOnWrapper(guard, [code](TencentImSDK* sdk) { emit sdk->joinGroupFailed(code); });
        });
}

void TencentImSDK::sendText(const QString& text, std::function<void(int error)> failed) {
    V2TIMManager* sdk = V2TIMManager::sharedInstance();
    const V2TIMMessage message = sdk->createTextMessage(text);
    const QPointer<TencentImSDK> guard(this);
    sdk->sendMessage(
        message, QString(), m_groupId, 0, false, nullptr, {},
        [guard, text](const V2TIMMessage& sent) {
            // Copied out because sent is a reference belonging to the callback, while the emitter
            // runs later on another thread.
            const quint64 seq = sent.seq;
            const QString sender = sent.sender;
            emitOnWrapper(guard, [seq, sender, text](TencentImSDK* wrapper) {
                emit wrapper->sendTextSuccess();
                emit wrapper->recvNewMsg(seq, sender, text);
            });
        },
        [guard, failed](int code, const QString&) {
            emitOnWrapper(guard, [code, failed](TencentImSDK* wrapper) {
                // The signal goes first, so its listeners learn of the failure before the sender's
                // own callback runs.
                emit wrapper->sendTextFailed(code);
                if (failed)
                    failed(code);
            });
        });
}
