#include "services/chat/tencent_chat/tencent_im_listeners.h"

#include "common/log/log_stream.h"
#include "platform/thread_hand_off/kivo_thread_hand_off.h"
#include "services/chat/tencent_chat/tencent_im_sdk.h"

namespace tencent_im {

std::atomic<TencentImSDK*> kIMSDKInstance{nullptr};
std::atomic<V2TIMAdvancedMsgListener*> kListenerMac{nullptr};

namespace {

// Never destroyed: an SDK thread may post to it at any time. Made on the
// wrapper's thread by prepareRelay(), before any SDK call.
KivoThreadHandOff* relay() {
    static KivoThreadHandOff* const handOff = new KivoThreadHandOff();
    return handOff;
}

}  // namespace

void prepareRelay() {
    relay();
}

void emitOnWrapper(const QPointer<TencentImSDK>& guard,
                   std::function<void(TencentImSDK*)> emitter) {
    if (!kIMSDKInstance.load(std::memory_order_acquire))
        return;
    relay()->push([guard, emitter] {
        TencentImSDK* wrapper = guard.data();
        if (wrapper && wrapper == kIMSDKInstance.load(std::memory_order_acquire))
            emitter(wrapper);
    });
}

}  // namespace tencent_im

void IMSDKListenerMac::onConnectSuccess() {
    tencent_im::emitOnWrapper(m_wrapper, [](TencentImSDK* sdk) { emit sdk->initSuccess(); });
}

void IMSDKListenerMac::onConnectFailed(int code, const QString&) {
    tencent_im::emitOnWrapper(m_wrapper, [code](TencentImSDK* sdk) { emit sdk->initFailed(code); });
}

void V2TIMAdvancedMsgListenerMac::onRecvNewMessage(const V2TIMMessage& message) {
    if (message.elemType != V2TIM_ELEM_TYPE_TEXT)
        return;
    const quint64 seq = message.seq;
    const QString sender = message.sender;
    const QString text = message.textElem.text;
    // Checked and logged on the wrapper's thread: nothing is logged from the
    // SDK's.
    tencent_im::emitOnWrapper(m_wrapper, [seq, sender, text](TencentImSDK* sdk) {
        if (sender.isEmpty()) {
            HALLA_WARNING << "IM message without a sender dropped, seq:" << seq;
            return;
        }
        emit sdk->recvNewMsg(seq, sender, text);
    });
}
