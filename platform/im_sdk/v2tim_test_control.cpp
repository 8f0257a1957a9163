#include "platform/im_sdk/v2tim_test_control.h"

#include "platform/im_sdk/v2tim_manager_p.h"

struct V2TIMTestAccess {
    static V2TIMManager::Private* d() { return V2TIMManager::sharedInstance()->d; }
};

namespace v2tim_testing {

void failCall(Call call, int code) {
    V2TIMTestAccess::d()->failures[call] = code;
}

void holdCallbacks() {
    V2TIMTestAccess::d()->worker.hold();
}

void releaseCallbacks() {
    V2TIMTestAccess::d()->worker.release();
}

bool waitForIdle(int ms) {
    return V2TIMTestAccess::d()->worker.waitForIdle(ms);
}

void deliver(const V2TIMMessage& message) {
    V2TIMTestAccess::d()->deliverToListeners(message);
}

void reset() {
    auto* d = V2TIMTestAccess::d();
    d->worker.release();
    d->failures.clear();
    V2TIMManager::sharedInstance()->unInitSDK();
    d->appId = 0;
    d->logLevel = 0;
}

QString loggedInUser() {
    return V2TIMTestAccess::d()->user;
}

QString joinedGroup() {
    return V2TIMTestAccess::d()->group;
}

bool isInitialized() {
    return V2TIMTestAccess::d()->initialised;
}

quint64 sdkAppId() {
    return V2TIMTestAccess::d()->appId;
}

int logLevel() {
    return V2TIMTestAccess::d()->logLevel;
}

int advancedListenerCount() {
    auto* d = V2TIMTestAccess::d();
    std::lock_guard<std::recursive_mutex> lock(d->listenerMutex);
    return static_cast<int>(d->messageListeners.size());
}

}  // namespace v2tim_testing
