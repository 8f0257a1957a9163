// The IM SDK stand-in without a gateway: its refusals and their codes, the
// worker thread its callbacks come from, and listener removal waiting for a
// listener that is running.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/im_sdk/v2tim_errors.h"
#include "platform/im_sdk/v2tim_manager.h"
#include "platform/im_sdk/v2tim_test_control.h"
#include "testing/qt_wait.h"

namespace {

// The failure codes of the calls, and whether every callback ran off the
// main thread.
struct Outcome {
    std::mutex mutex;
    std::vector<int> codes;  // 0 for a success
    bool offMain = true;

    V2TIMSucc succ(Qt::HANDLE main) {
        return [this, main] { add(0, main); };
    }
    V2TIMFail fail(Qt::HANDLE main) {
        return [this, main](int code, const QString&) { add(code, main); };
    }
    void add(int code, Qt::HANDLE main) {
        std::lock_guard<std::mutex> lock(mutex);
        codes.push_back(code);
        offMain = offMain && QThread::currentThreadId() != main;
    }
};

class V2TIMManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { v2tim_testing::reset(); }
    void TearDown() override {
        v2tim_testing::reset();
        ASSERT_TRUE(v2tim_testing::waitForIdle());
    }
    V2TIMManager* sdk = V2TIMManager::sharedInstance();
    Qt::HANDLE main = QThread::currentThreadId();
};

TEST_F(V2TIMManagerTest, CallsAreRefusedWithTheirCodesFromTheWorker) {
    Outcome outcome;
    sdk->login("7", "sig", outcome.succ(main), outcome.fail(main));  // not initialised
    V2TIMSDKListener listener;
    ASSERT_TRUE(sdk->initSDK(1400000001, V2TIMSDKConfig(), &listener));
    EXPECT_FALSE(sdk->initSDK(1400000001, V2TIMSDKConfig(), &listener));
    sdk->login("7", "", outcome.succ(main), outcome.fail(main));
    sdk->login("7", "sig", outcome.succ(main), outcome.fail(main));  // no gateway
    sdk->joinGroup("g", QString(), outcome.succ(main), outcome.fail(main));
    sdk->sendMessage(sdk->createTextMessage("x"), QString(), "g", 0, false, nullptr, {}, {},
                     outcome.fail(main));
    v2tim_testing::failCall(v2tim_testing::Call::Logout, 77);
    sdk->logout(outcome.succ(main), outcome.fail(main));
    ASSERT_TRUE(v2tim_testing::waitForIdle());
    std::lock_guard<std::mutex> lock(outcome.mutex);
    EXPECT_EQ(outcome.codes,
              (std::vector<int>{V2TIM_ERR_SDK_NOT_INITIALIZED, V2TIM_ERR_INVALID_PARAMETERS,
                                V2TIM_ERR_NO_GATEWAY, V2TIM_ERR_SDK_NOT_LOGGED_IN,
                                V2TIM_ERR_SDK_NOT_LOGGED_IN, 77}));
    EXPECT_TRUE(outcome.offMain);
    EXPECT_TRUE(v2tim_testing::loggedInUser().isEmpty());
}

// Runs until told to return, reporting that it started.
class BlockingListener : public V2TIMAdvancedMsgListener {
  public:
    void onRecvNewMessage(const V2TIMMessage&) override {
        std::unique_lock<std::mutex> lock(mutex);
        started = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        ++calls;
    }
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool released = false;
    int calls = 0;
};

TEST_F(V2TIMManagerTest, RemovingAListenerWaitsForItAndStopsItsCalls) {
    BlockingListener listener;
    sdk->addAdvancedMsgListener(&listener);
    sdk->addAdvancedMsgListener(&listener);
    EXPECT_EQ(v2tim_testing::advancedListenerCount(), 1);
    V2TIMMessage message = sdk->createTextMessage("t");
    v2tim_testing::deliver(message);
    v2tim_testing::deliver(message);
    {
        std::unique_lock<std::mutex> lock(listener.mutex);
        ASSERT_TRUE(listener.changed.wait_for(lock, std::chrono::seconds(10),
                                              [&] { return listener.started; }));
    }
    std::atomic<bool> removed{false};
    int callsAtRemoval = -1;
    std::thread remover([&] {
        sdk->removeAdvancedMsgListener(&listener);
        removed = true;
        std::lock_guard<std::mutex> lock(listener.mutex);
        callsAtRemoval = listener.calls;
    });
    // The first call is still running, so the removal cannot have returned.
    EXPECT_FALSE(removed.load());
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        listener.released = true;
    }
    listener.changed.notify_all();
    remover.join();
    v2tim_testing::deliver(message);
    ASSERT_TRUE(v2tim_testing::waitForIdle());
    // The running call ended before the removal returned; none came after.
    EXPECT_GE(callsAtRemoval, 1);
    EXPECT_EQ(listener.calls, callsAtRemoval);
    EXPECT_EQ(v2tim_testing::advancedListenerCount(), 0);
}

}  // namespace
