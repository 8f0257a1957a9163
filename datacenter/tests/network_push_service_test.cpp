// A network change reconnects the library's push channel to the fake push
// server on loopback; what it pushes reaches the host as "/base/notify_app_push"
// and through callback slot 96.
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "connection/monitor/kivo_connection_monitor.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/tests/dc_startup_support.h"
#include "testing/fake_service.h"

namespace {

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// Filled by the callback and polled by the test, possibly on different threads, hence the mutex.
struct Delivered {
    std::mutex mutex;
    std::vector<std::string> lists;
};

// It is registered as a void pointer, so the compiler cannot check this signature against the
// bridge's call. The text is copied into a string, so the pointer is not needed afterwards.
void OnPushMessage(const char* json, void* context) {
    auto* delivered = static_cast<Delivered*>(context);
    std::lock_guard<std::mutex> lock(delivered->mutex);
    delivered->lists.push_back(json);
}

TEST(NetworkPush, NetworkChangeLogsInAndDeliversMessages) {
    setenv("XDG_CACHE_HOME", kivo::testing::MakeTempDirectory("netpush_cache").c_str(), 1);
    kivo::testing::FakeService push_fake("push_fake");
    ASSERT_TRUE(push_fake.running()) << push_fake.error();
    // The second message has only an id and a title, so the count of two further down also shows
    // that missing fields do not drop a message.
    ASSERT_NE(push_fake
                  .Call(R"({"cmd":"set","messages":[)"
                        R"({"MessageID":"m1","ContentType":3,"Title":"T1","Author":"A1",)"
                        R"("Content":"c1","CreateTime":5},)"
                        R"({"MessageID":"m2","Title":"T2"}]})")
                  .find("\"ok\": true"),
              std::string::npos);
    dc_startup::UseLoopbackBuiltins(0);
    KIVO::PushSettings push;
    // The port is known only once the fake runs, and the settings are put in place before
    // "/base/init".
    push.port = static_cast<unsigned>(push_fake.port());
    Impl().SetPushSettings(push);
    Delivered delivered;
    // The context is a local variable, so the slot has to be emptied before this function returns.
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackPushMessage,
                                        reinterpret_cast<void*>(&OnPushMessage), &delivered);

    dc_startup::RouterRecorder recorder;
    const std::string data = kivo::testing::MakeTempDirectory("netpush_data") + "/";
    uint32_t seq =
        Impl().GetRouter()->RouteExecute("/base/init", dc_startup::InitParams(0, data, ""));
    recorder.AnswerOf(seq);
    ASSERT_TRUE(Impl().IsInited());

    auto monitor = KIVO::CONNECTION::KivoConnectionMonitor::GetInstance();
    // A repeated type causes no reconnect. Reporting 0 first and draining its jobs makes the 2
    // that follow count as a change.
    monitor->NotifyDelegatesForTest(0);
    dc_startup::DrainMainTask();
    monitor->NotifyDelegatesForTest(2);

    ASSERT_TRUE(recorder.WaitForNotification("/base/notify_app_push"));
    rapidjson::Document state;
    state.Parse(push_fake.Call(R"({"cmd":"state"})").c_str());
    ASSERT_TRUE(state.IsObject() && state.HasMember("state"));
    const rapidjson::Value& logins = state["state"]["logins"];
    // More than one login is allowed; the first is the one examined.
    ASSERT_GE(logins.Size(), 1u);
    // Client mode 2 of the init parameters; the device id of the library.
    EXPECT_EQ(logins[0]["ProductId"].GetUint64(), 2u);
    EXPECT_EQ(std::string(logins[0]["DeviceId"].GetString()), Impl().GetDeviceIdText());
    EXPECT_EQ(std::string(logins[0]["PushToken"].GetString()), "roeqxso_ugtfg");

    rapidjson::Document note;
    ASSERT_FALSE(recorder.Notifications("/base/notify_app_push").empty());
    note.Parse(recorder.Notifications("/base/notify_app_push")[0].c_str());
    ASSERT_TRUE(note.IsObject());
    // Both messages arrive together in one notification.
    EXPECT_EQ(note["data"]["message_list"].Size(), 2u);
    // The callback may come later than the router notification, so it is polled for. The lock is
    // held only for each look, which leaves the callback room to add its list.
    ASSERT_TRUE(dc_startup::RouterRecorder::WaitFor(
        [&] {
            std::lock_guard<std::mutex> lock(delivered.mutex);
            return !delivered.lists.empty();
        },
        10000));
    {
        std::lock_guard<std::mutex> lock(delivered.mutex);
        rapidjson::Document list;
        list.Parse(delivered.lists[0].c_str());
        ASSERT_TRUE(list.IsArray());
        // The server's "MessageID" reaches the host as "message_id", and the server's order is
        // kept.
        EXPECT_EQ(std::string(list[0]["message_id"].GetString()), "m1");
    }

    // The library stops first and the slot is emptied next, both while delivered still exists.
    Impl().UnInit();
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackPushMessage, nullptr, nullptr);
}

}  // namespace
