// Test control of the stand-in IM SDK. Main thread, like the SDK's calls.
#pragma once

#include <QString>

#include "platform/im_sdk/v2tim_manager.h"

namespace v2tim_testing {

enum class Call { InitSDK, Login, Logout, JoinGroup, SendMessage };

// Every later `call` fails with `code` (0: succeeds again).
void failCall(Call call, int code);
// Callbacks and listener methods wait on the worker until released.
void holdCallbacks();
void releaseCallbacks();
// True once the worker has run everything queued (waits up to `ms`).
bool waitForIdle(int ms = 10000);
// `message` to every advanced listener, from the worker.
void deliver(const V2TIMMessage& message);
// Back to the first state: not initialised, no user, no group, no
// failures, callbacks not held. Listeners stay registered.
void reset();

QString loggedInUser();
QString joinedGroup();
bool isInitialized();
quint64 sdkAppId();
int logLevel();
int advancedListenerCount();

}  // namespace v2tim_testing
