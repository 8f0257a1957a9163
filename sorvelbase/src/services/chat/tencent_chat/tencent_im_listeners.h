// The IM SDK listeners of TencentImSDK and the way its SDK-thread callbacks
// reach it: emitOnWrapper(guard, emitter) queues `emitter` to the wrapper's
// thread, where it runs only while `guard` still points to the current
// wrapper. Any thread.
#pragma once

#include <atomic>
#include <functional>

#include <QPointer>

#include "platform/im_sdk/v2tim_manager.h"

class TencentImSDK;

namespace tencent_im {

// The wrapper that receives the SDK's callbacks; null while there is none.
extern std::atomic<TencentImSDK*> kIMSDKInstance;
// The message listener registered with the SDK.
extern std::atomic<V2TIMAdvancedMsgListener*> kListenerMac;

// Creates the relay on the calling thread the first time.
void prepareRelay();
void emitOnWrapper(const QPointer<TencentImSDK>& guard, std::function<void(TencentImSDK*)> emitter);

}  // namespace tencent_im

class IMSDKListenerMac : public V2TIMSDKListener {
  public:
    explicit IMSDKListenerMac(TencentImSDK* wrapper) : m_wrapper(wrapper) {}
    void onConnectSuccess() override;
    void onConnectFailed(int code, const QString& desc) override;

  private:
    const QPointer<TencentImSDK> m_wrapper;
};

class V2TIMAdvancedMsgListenerMac : public V2TIMAdvancedMsgListener {
  public:
    explicit V2TIMAdvancedMsgListenerMac(TencentImSDK* wrapper) : m_wrapper(wrapper) {}
    // Text messages with a sender only.
    void onRecvNewMessage(const V2TIMMessage& message) override;

  private:
    const QPointer<TencentImSDK> m_wrapper;
};
