// A room login brings the push channel up end to end: "/room/attend" against
// the fake room service logs in to the fake push server, whose messages reach
// the host; the application's push token logs in again; heartbeats keep the
// channel, a closed connection is reopened on the next tick and UnInit stops
// the heartbeat.
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "datacenter/kernel/bridge/kivo_halla_callback_index.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/exports/halladc_exports_system.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/tests/room_fake_support.h"
#include "testing/fake_service.h"

namespace {

// The instance is shared by the whole process, so what a test registers or starts on it stays
// until it is undone.
KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

// Collects the texts handed to the host's push callback. The lock is there because a delivery can
// come from a library thread while the test is polling.
struct Delivered {
    std::mutex mutex;
    std::vector<std::string> lists;

    // Returns a copy, so the caller can go through it without holding the lock.
    std::vector<std::string> Lists() {
        std::lock_guard<std::mutex> lock(mutex);
        return lists;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        lists.clear();
    }
};

// The context is the pointer given at registration. The text is copied at once, so nothing relies
// on the library keeping its buffer after the call.
void OnPushMessage(const char* json, void* context) {
    auto* delivered = static_cast<Delivered*>(context);
    std::lock_guard<std::mutex> lock(delivered->mutex);
    delivered->lists.push_back(json);
}

// Steers the fake push server through JSON commands and reads back what it has recorded. The test
// compares these records with counts it took earlier.
class PushServer {
  public:
    PushServer() : fake_("push_fake") {}
    bool running() const { return fake_.running(); }
    const std::string& error() const { return fake_.error(); }
    int port() const { return fake_.port(); }
    // Success is recognised by the exact text "ok": true, including the space after the colon.
    bool Call(const std::string& command) {
        return fake_.Call(command).find("\"ok\": true") != std::string::npos;
    }
    // The fake's "state" record.
    std::shared_ptr<rapidjson::Document> State() {
        // A rapidjson document cannot be copied, hence the shared pointer. Values taken from it
        // point into the document, so a caller has to keep the pointer for as long as it reads
        // them.
        auto doc = std::make_shared<rapidjson::Document>();
        doc->Parse(fake_.Call(R"({"cmd":"state"})").c_str());
        // An unusable reply is replaced by an empty state, so callers may index "state" without
        // checking for it.
        if (!doc->IsObject() || !doc->HasMember("state") || !(*doc)["state"].IsObject())
            doc->Parse(R"({"state":{}})");
        return doc;
    }
    // Gives the length of an array or the value of a number, so "logins" with two entries counts
    // as 2. A missing key gives -1, which is below any count the test waits for.
    int Count(const char* key) {
        auto doc = State();
        const rapidjson::Value& state = (*doc)["state"];
        if (!state.HasMember(key))
            return -1;
        const rapidjson::Value& value = state[key];
        return value.IsArray() ? static_cast<int>(value.Size()) : value.GetInt();
    }
    // Waits for at least the given count, as further events may arrive between two polls. It
    // returns false when the time runs out.
    bool WaitCount(const char* key, int at_least) {
        return dc_startup::RouterRecorder::WaitFor([&] { return Count(key) >= at_least; }, 15000);
    }

  private:
    kivo::testing::FakeService fake_;
};

// The names come in document order, so comparing them checks the order of the members as well as
// their presence.
std::vector<std::string> Keys(const rapidjson::Value& object) {
    std::vector<std::string> keys;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it)
        keys.push_back(it->name.GetString());
    return keys;
}

TEST(RoomAttendPush, AttendLogsInToThePushServiceAndKeepsTheChannel) {
    room_test::RoomFake room;
    ASSERT_TRUE(room.running()) << room.error();
    PushServer push;
    ASSERT_TRUE(push.running()) << push.error();
    // "m2" has an id and a title and nothing else, which shows below that fields the server leaves
    // out still reach the host under their names.
    ASSERT_TRUE(push.Call(R"({"cmd":"set","messages":[)"
                          R"({"MessageID":"m1","ContentType":3,"Title":"T1","Author":"A1",)"
                          R"("Content":"c1","CreateTime":5},)"
                          R"({"MessageID":"m2","Title":"T2"}]})"));

    // Set before the library starts, so what it caches goes to a fresh directory and not to the
    // user's own.
    setenv("XDG_CACHE_HOME", kivo::testing::MakeTempDirectory("attend_push_cache").c_str(), 1);
    dc_startup::UseLoopbackBuiltins(room.port());
    // Handed over before "/base/init", because start-up may already open the channel and must find
    // the fake's port. The interval of 200 ms lets several heartbeats fit into a short test.
    KIVO::PushSettings settings;
    settings.port = static_cast<unsigned>(push.port());
    settings.heartbeat_interval_ms = 200;
    Impl().SetPushSettings(settings);
    Delivered delivered;
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackPushMessage,
                                        reinterpret_cast<void*>(&OnPushMessage), &delivered);
    dc_startup::RouterRecorder recorder;
    const std::string data = kivo::testing::MakeTempDirectory("attend_push_data") + "/";
    std::string init = dc_startup::InitParams(room.port(), data, "");
    // The version is swapped for one whose packed form is checked in the login: 2.3.1 becomes 2 *
    // 2^40 + 3 * 2^32 + 1 * 2^24 = 2211924934656. The ASSERT comes first because replace throws
    // when the position is npos.
    const std::string version = "\"app_version\":\"3.2.1\"";
    ASSERT_NE(init.find(version), std::string::npos);
    init.replace(init.find(version), version.size(), "\"app_version\":\"2.3.1\"");
    recorder.AnswerOf(Impl().GetRouter()->RouteExecute("/base/init", init));
    ASSERT_TRUE(Impl().IsInited());
    Impl().GetSettings()->SetExternVersion("gw-1");

    // The start-up's own network watch may bring the channel up first; let it
    // settle so that the login counted below is the room login's.
    push.WaitCount("get_messages", 1);
    dc_startup::DrainMainTask();
    // Start-up may have left records already. With, say, one login present, the room login is
    // entry 1 and the wait below asks for a count of 2.
    const int logins_before = push.Count("logins");
    const int messages_before = push.Count("get_messages");
    const size_t notes_before = recorder.Notifications("/base/notify_app_push").size();
    // Emptied so that the first list found later was delivered after this point.
    delivered.Clear();

    // 1. The room login.
    ASSERT_TRUE(room.Script("/room/v2/login",
                            {"{\"code\":0,\"data\":{\"app_info\":{\"app_id\":5,\"app_signature\":"
                             "\"s\"},\"room\":{\"room_id\":\"r1\",\"room_type\":1},\"user\":{"
                             "\"uid\":77,\"nick_name\":\"N\",\"role\":1},\"configs\":{}}}"}));
    const uint32_t seq = Impl().GetRouter()->RouteExecute("/room/attend", "{}");
    const std::string answer = recorder.AnswerOf(seq);
    ASSERT_NE(answer.find("\"room_token\""), std::string::npos) << answer;

    // 2. LoginReq: product 2 (client mode 2), the built-in push token, no Token.
    ASSERT_TRUE(push.WaitCount("logins", logins_before + 1));
    {
        // Kept in a variable of its own, since "login" refers into this document.
        auto state = push.State();
        const rapidjson::Value& login =
            (*state)["state"]["logins"][static_cast<unsigned>(logins_before)];
        EXPECT_EQ(login["ProductId"].GetUint64(), 2u);
        EXPECT_EQ(std::string(login["PushToken"].GetString()), "roeqxso_ugtfg");
        EXPECT_EQ(std::string(login["DeviceId"].GetString()), Impl().GetDeviceIdText());
        // The fake reports Token as "" when it was not sent, so the text cannot tell an absent
        // field from an empty one. The list of field numbers that arrived can.
        bool token_sent = false;
        for (const auto& field : login["fields"].GetArray())
            token_sent = token_sent || field.GetInt() == 4;
        EXPECT_FALSE(token_sent) << "Token (field 4) must be absent";
        EXPECT_EQ(std::string(login["Token"].GetString()), "");
        // The packed version of "2.3.1" whole, beyond 32 bits.
        EXPECT_EQ(std::string(login["common"]["AppVersion"].GetString()), "2211924934656");
    }

    // 3. GetMessageReq after the login; its two messages reach the host.
    ASSERT_TRUE(push.WaitCount("get_messages", messages_before + 1));
    ASSERT_TRUE(recorder.WaitForNotification("/base/notify_app_push", notes_before + 1));
    {
        rapidjson::Document note;
        // The notes counted earlier take up the indexes below notes_before, so this is the first
        // one after the room login.
        note.Parse(recorder.Notifications("/base/notify_app_push")[notes_before].c_str());
        ASSERT_TRUE(note.IsObject());
        const rapidjson::Value& list = note["data"]["message_list"];
        ASSERT_TRUE(list.IsArray());
        ASSERT_EQ(list.Size(), 2u);
        for (const auto& item : list.GetArray()) {
            // Holds for "m2" too, so all six members are written even when the message did not
            // carry them.
            EXPECT_EQ(Keys(item), (std::vector<std::string>{"message_id", "content_type", "title",
                                                            "author", "content", "create_time"}));
        }
        EXPECT_EQ(std::string(list[0]["message_id"].GetString()), "m1");
        EXPECT_EQ(list[0]["create_time"].GetUint64(), 5u);
    }
    // The registered callback is a second way out, beside the router's notification. It gets the
    // bare array, without "data" and "message_list" around it.
    ASSERT_TRUE(
        dc_startup::RouterRecorder::WaitFor([&] { return !delivered.Lists().empty(); }, 10000));
    {
        rapidjson::Document list;
        list.Parse(delivered.Lists()[0].c_str());
        ASSERT_TRUE(list.IsArray());
        EXPECT_EQ(list.Size(), 2u);
    }

    // 4. A pushed message (command 101): a one-element array.
    ASSERT_TRUE(push.Call(R"({"cmd":"push","message":{"MessageID":"p1","Title":"P"}})"));
    // Looks through every delivery for the id, because the two-message list is already there. The
    // empty text means that it has not come yet.
    auto pushed = [&] {
        for (const std::string& text : delivered.Lists()) {
            if (text.find("\"p1\"") != std::string::npos)
                return text;
        }
        return std::string();
    };
    ASSERT_TRUE(dc_startup::RouterRecorder::WaitFor([&] { return !pushed().empty(); }, 10000));
    {
        rapidjson::Document list;
        list.Parse(pushed().c_str());
        ASSERT_TRUE(list.IsArray());
        ASSERT_EQ(list.Size(), 1u);
        EXPECT_EQ(std::string(list[0]["message_id"].GetString()), "p1");
    }

    // 5. The application's token, set through the exported call after init,
    // logs in again with it.
    {
        // Taken before the token is set, so the new login is the entry at this index.
        const int before = push.Count("logins");
        kivo_halladc_push_set_token(R"({"push_token":"app-token-7"})");
        ASSERT_TRUE(push.WaitCount("logins", before + 1));
        auto state = push.State();
        const rapidjson::Value& login = (*state)["state"]["logins"][static_cast<unsigned>(before)];
        EXPECT_EQ(std::string(login["PushToken"].GetString()), "app-token-7");
    }

    // 6. Heartbeats every 200 ms; a closed connection is reopened and logged
    // in again on a later tick.
    ASSERT_TRUE(push.WaitCount("heartbeats", 2));
    // Both counts are read before the close, so that the reopened connection and its login show up
    // as one more each.
    const int connections = push.Count("connections");
    const int logins = push.Count("logins");
    ASSERT_TRUE(push.Call(R"({"cmd":"close"})"));
    ASSERT_TRUE(push.WaitCount("connections", connections + 1));
    ASSERT_TRUE(push.WaitCount("logins", logins + 1));

    // UnInit stops the heartbeat: nothing more arrives over several intervals.
    Impl().UnInit();
    // Read after UnInit has returned, so beats sent until then do not count. The pause of 1000 ms
    // covers five intervals of 200 ms.
    const int heartbeats = push.Count("heartbeats");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(push.Count("heartbeats"), heartbeats);
    // An exact count: the close led to one new connection, and none was opened after UnInit.
    EXPECT_EQ(push.Count("connections"), connections + 1);
    // The callback holds a pointer to the local "delivered", while the instance lives on after the
    // test, so the registration has to be dropped here.
    Impl().GetBridge().RegisterCallback(kKivoHallaCallbackPushMessage, nullptr, nullptr);
}

}  // namespace
