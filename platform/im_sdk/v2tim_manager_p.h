// The stand-in IM SDK's state. The listeners are guarded by listenerMutex,
// which is held while any of them runs; everything else belongs to the
// gateway manager's (main) thread.
#pragma once

#include <QObject>

#include <map>
#include <mutex>
#include <vector>

#include "platform/im_sdk/v2tim_manager.h"
#include "platform/im_sdk/v2tim_test_control.h"
#include "platform/im_sdk/v2tim_worker.h"

struct V2TIMManager::Private {
    // Runs succ on the worker when code is 0, else fail(code).
    void answer(int code, const V2TIMSucc& succ, const V2TIMFail& fail);
    int scriptedFailure(v2tim_testing::Call call) const;
    void deliverToListeners(const V2TIMMessage& message);
    void onGatewayNotify(int key, const QString& json);

    V2TIMWorker worker;
    // Recursive: a listener may remove itself while it runs.
    std::recursive_mutex listenerMutex;
    V2TIMSDKListener* connectionListener = nullptr;
    std::vector<V2TIMAdvancedMsgListener*> messageListeners;

    // Caller of the gateway requests and receiver of its notifications.
    QObject bridge;
    bool notifyConnected = false;
    bool initialised = false;
    quint64 appId = 0;
    int logLevel = 0;
    QString user;
    QString userSig;  // memory only, never logged
    QString group;
    std::map<v2tim_testing::Call, int> failures;
};
