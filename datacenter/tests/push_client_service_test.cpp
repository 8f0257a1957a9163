// The push client against the fake push server (testing/fakes/push_fake.py).
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "base/task/kivo_queue_runner.h"
#include "base/tests/socket_test_support.h"
#include "datacenter/kernel/modules/push/kivo_halla_push.h"
#include "datacenter/kernel/modules/push/push_log.h"
#include "datacenter/tests/push_test_environment.h"
#include "testing/fake_service.h"

namespace {

using KIVO::KivoHallaPush;

std::mutex g_log_lock;
std::vector<std::string> g_log;

void CaptureLog(int, const char* function, int, const char* text) {
    std::lock_guard<std::mutex> hold(g_log_lock);
    g_log.push_back(std::string(function) + ": " + text);
}

std::vector<std::string> LogLines() {
    std::lock_guard<std::mutex> hold(g_log_lock);
    return g_log;
}

bool Logged(const std::string& part) {
    for (const std::string& line : LogLines()) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool WaitUntil(const std::function<bool()>& condition, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

const char kTwoMessages[] =
    R"({"cmd":"set","messages":[)"
    R"({"MessageID":"m1","ContentType":3,"Title":"T1","Author":"A1","Content":"{\"k\":\"<b>\"}","CreateTime":1700000000123},)"
    R"({"MessageID":"m2","ContentType":0,"Title":"\u00e9t\u00e9","Author":"A2","Content":"line\nbreak","CreateTime":5}]})";

class PushClient : public ::testing::Test {
  protected:
    kivo::testing::FakeService fake_{"push_fake"};
    socket_test::IoTask main_;
    push_test::TestEnvironment env_;
    std::unique_ptr<KivoHallaPush> push_;

    void SetUp() override {
        {
            std::lock_guard<std::mutex> hold(g_log_lock);
            g_log.clear();
        }
        KIVO::PUSH::SetPushLogObserver(&CaptureLog);
        ASSERT_TRUE(fake_.running()) << fake_.error();
    }
    void TearDown() override {
        if (push_) {
            main_.Run([this] {
                push_->UnInit();
                push_.reset();
            });
        }
        KIVO::PUSH::SetPushLogObserver(nullptr);
    }

    void Start(unsigned heartbeat_ms = 60000) {
        KIVO::PushSettings settings;
        settings.port = static_cast<unsigned>(fake_.port());
        settings.heartbeat_interval_ms = heartbeat_ms;
        push_.reset(new KivoHallaPush(&env_, main_.task(), settings));
        push_->Init();
    }

    // The fake's record of what it saw.
    std::shared_ptr<rapidjson::Document> State() {
        auto doc = std::make_shared<rapidjson::Document>();
        doc->Parse(fake_.Call(R"({"cmd":"state"})").c_str());
        if (!doc->IsObject() || !doc->HasMember("state")) {
            doc->Parse(R"({"state":{}})");
        }
        return doc;
    }
    int Count(const char* key) {
        auto doc = State();
        const rapidjson::Value& state = (*doc)["state"];
        if (!state.HasMember(key)) {
            return -1;
        }
        const rapidjson::Value& v = state[key];
        if (v.IsBool()) {
            return v.GetBool() ? 1 : 0;
        }
        return v.IsArray() ? static_cast<int>(v.Size()) : v.GetInt();
    }
    bool WaitCount(const char* key, int at_least) {
        return WaitUntil([&] { return Count(key) >= at_least; });
    }
    std::string Login(size_t index, const char* field) {
        auto doc = State();
        const rapidjson::Value& login = (*doc)["state"]["logins"][static_cast<unsigned>(index)];
        const rapidjson::Value& v = login[field];
        return v.IsString() ? v.GetString() : std::to_string(v.GetUint64());
    }
    bool Call(const std::string& command) {
        return fake_.Call(command).find("\"ok\": true") != std::string::npos;
    }
    size_t Delivered() { return env_.Callbacks().size(); }
};

// Keys of every object of a JSON array, in order.
std::vector<std::vector<std::string>> KeysOf(const std::string& array_text) {
    rapidjson::Document doc;
    doc.Parse(array_text.c_str());
    std::vector<std::vector<std::string>> out;
    if (!doc.IsArray()) {
        return out;
    }
    for (const auto& item : doc.GetArray()) {
        std::vector<std::string> keys;
        for (const auto& member : item.GetObject()) {
            keys.push_back(member.name.GetString());
        }
        out.push_back(keys);
    }
    return out;
}

const std::vector<std::string> kMessageKeys = {"message_id", "content_type", "title",
                                               "author",     "content",      "create_time"};

TEST_F(PushClient, LogsInFetchesDeliversAndKeepsTheHeartbeat) {
    ASSERT_TRUE(Call(kTwoMessages));
    ASSERT_TRUE(Call(R"({"cmd":"set","split":true})"));
    env_.uint_user_id = 900001;
    Start(200);
    push_->Login();

    ASSERT_TRUE(WaitCount("logins", 1));
    EXPECT_EQ("2", Login(0, "ProductId"));
    EXPECT_EQ("900001", Login(0, "UserId"));
    EXPECT_EQ("dev-1", Login(0, "DeviceId"));
    EXPECT_EQ("roeqxso_ugtfg", Login(0, "PushToken"));
    {
        auto doc = State();
        const rapidjson::Value& login = (*doc)["state"]["logins"][0];
        for (const auto& number : login["fields"].GetArray()) {
            EXPECT_NE(4, number.GetInt()) << "Token must be absent on the wire";
        }
        EXPECT_TRUE(login["has_common"].GetBool());
        const rapidjson::Value& common = login["common"];
        EXPECT_STREQ("dev-1", common["DeviceId"].GetString());
        EXPECT_STREQ("info:device_name", common["DeviceName"].GetString());
        EXPECT_STREQ("info:system_version", common["SystemVersion"].GetString());
        EXPECT_EQ(2, common["PlatformType"].GetInt());
        EXPECT_STREQ("30201", common["AppVersion"].GetString());
        EXPECT_STREQ("3.2.1", common["AppVersionString"].GetString());
        EXPECT_EQ(7, common["DistributionNumber"].GetInt());
        EXPECT_STREQ("info:mac1_md5", common["MAC"].GetString());
        EXPECT_STREQ("", common["IMEI"].GetString());
        EXPECT_STREQ("", common["IDFA"].GetString());
        const rapidjson::Value& frame = (*doc)["state"]["frames"][0];
        EXPECT_EQ(100, frame["cmd"].GetInt());
        EXPECT_EQ(900001u, frame["user_id"].GetUint64());
        EXPECT_EQ(1, frame["version"].GetInt());
        EXPECT_EQ(2, frame["platform"].GetInt());
    }

    // Login code 0 -> GetMessageReq -> two messages, delivered once.
    ASSERT_TRUE(WaitUntil([&] { return Delivered() >= 1; }));
    EXPECT_EQ(1, Count("get_messages"));
    const std::string list = env_.Callbacks()[0];
    EXPECT_EQ(std::vector<std::vector<std::string>>(2, kMessageKeys), KeysOf(list));
    rapidjson::Document messages;
    messages.Parse(list.c_str());
    ASSERT_TRUE(messages.IsArray());
    EXPECT_STREQ("m1", messages[0]["message_id"].GetString());
    EXPECT_EQ(3u, messages[0]["content_type"].GetUint());
    EXPECT_STREQ("{\"k\":\"<b>\"}", messages[0]["content"].GetString());
    EXPECT_EQ(1700000000123ull, messages[0]["create_time"].GetUint64());
    EXPECT_STREQ("\xC3\xA9t\xC3\xA9", messages[1]["title"].GetString());
    EXPECT_STREQ("line\nbreak", messages[1]["content"].GetString());
    const auto notifications = env_.Notifications();
    ASSERT_EQ(1u, notifications.size());
    EXPECT_EQ("/base/notify_app_push", notifications[0].first);
    EXPECT_EQ("{\"data\":{\"message_list\":" + list + "}}", notifications[0].second);

    // One pushed message, cut into chunks; then two in one write.
    ASSERT_TRUE(Call(R"({"cmd":"push","split":true,"message":{"MessageID":"p1","Title":"t"}})"));
    ASSERT_TRUE(WaitUntil([&] { return Delivered() >= 2; }));
    EXPECT_EQ(std::vector<std::vector<std::string>>(1, kMessageKeys), KeysOf(env_.Callbacks()[1]));
    ASSERT_TRUE(Call(R"({"cmd":"push","count":2,"message":{"MessageID":"p2"}})"));
    ASSERT_TRUE(WaitUntil([&] { return Delivered() >= 4; }));
    EXPECT_NE(std::string::npos, env_.Callbacks()[3].find("\"p2\""));

    // Heartbeats every 200 ms; a closed connection is found and logged in again.
    ASSERT_TRUE(WaitCount("heartbeats", 2));
    EXPECT_TRUE(Logged("appPush Heratbeat uid:900001"));
    EXPECT_TRUE(Logged("appPush Heratbeat productid:2"));
    {
        // The fetch and the heartbeat carry the login's common data whole.
        auto doc = State();
        const rapidjson::Value& state = (*doc)["state"];
        const rapidjson::Value& common = state["logins"][0]["common"];
        for (const char* list : {"get_message_commons", "heartbeat_commons"}) {
            ASSERT_TRUE(state[list].IsArray() && !state[list].Empty()) << list;
            EXPECT_TRUE(state[list][0] == common) << list;
        }
    }
    ASSERT_TRUE(Call(R"({"cmd":"close"})"));
    ASSERT_TRUE(WaitCount("logins", 2));
    EXPECT_EQ(2, Count("connections"));
    ASSERT_TRUE(WaitUntil([&] { return Delivered() >= 5; }));  // fetched again after login

    // UnInit closes and stops the heartbeat for good.
    main_.Run([this] { push_->UnInit(); });
    ASSERT_TRUE(WaitUntil([&] { return Count("open") == 0; }));
    const int heartbeats = Count("heartbeats");
    const int connections = Count("connections");
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_EQ(heartbeats, Count("heartbeats"));
    EXPECT_EQ(connections, Count("connections"));

    // Init again: the next connect result starts the heartbeat afresh.
    const int logins = Count("logins");
    push_->Init();
    push_->Login();
    ASSERT_TRUE(WaitCount("logins", logins + 1));
    ASSERT_TRUE(WaitCount("heartbeats", heartbeats + 2));
}

// The device identifiers each platform sends in the common data.
TEST_F(PushClient, EachPlatformSendsItsOwnDeviceIdentifiers) {
    const struct {
        unsigned platform;
        const char* imei;
        const char* android_id;
        const char* idfa;
    } cases[] = {
        {8, "info:imei_md5", "info:androidid_md5", ""},
        {4, "", "", "info:idfa"},
        {2, "", "", ""},
    };
    unsigned index = 0;
    for (const auto& c : cases) {
        env_.platform = c.platform;
        Start();
        push_->Login();
        ASSERT_TRUE(WaitCount("logins", static_cast<int>(index + 1))) << c.platform;
        auto doc = State();
        const rapidjson::Value& common = (*doc)["state"]["logins"][index]["common"];
        EXPECT_EQ(static_cast<int>(c.platform), common["PlatformType"].GetInt());
        EXPECT_STREQ(c.imei, common["IMEI"].GetString()) << c.platform;
        EXPECT_STREQ(c.android_id, common["AndroidId"].GetString()) << c.platform;
        EXPECT_STREQ(c.idfa, common["IDFA"].GetString()) << c.platform;
        EXPECT_STREQ("info:mac1_md5", common["MAC"].GetString()) << c.platform;
        main_.Run([this] {
            push_->UnInit();
            push_.reset();
        });
        ++index;
    }
}

// A user ID past 32 bits reaches the service whole, in the login and in the
// message fetch that follows it.
TEST_F(PushClient, WideUserIdTravelsWholeInLoginAndFetch) {
    const unsigned long long kWide = (1ull << 40) + 5;
    env_.uint_user_id = kWide;
    Start();
    push_->Login();
    ASSERT_TRUE(WaitCount("get_messages", 1));
    EXPECT_EQ(std::to_string(kWide), Login(0, "UserId"));
    auto doc = State();
    const rapidjson::Value& users = (*doc)["state"]["get_message_users"];
    ASSERT_TRUE(users.IsArray());
    ASSERT_EQ(1u, users.Size());
    EXPECT_EQ(kWide, users[0].GetUint64());
}

TEST_F(PushClient, BadFramesAreDroppedAndGarbageCostsTheConnection) {
    Start(200);
    push_->Login();
    ASSERT_TRUE(WaitCount("logins", 1));
    ASSERT_TRUE(WaitCount("get_messages", 1));

    // A push body that is not a PushMessage (invalid UTF-8 title), then an
    // unknown command: both dropped, the connection stays.
    ASSERT_TRUE(Call(R"({"cmd":"frame","command":101,"body_hex":"1a02c328"})"));
    ASSERT_TRUE(Call(R"({"cmd":"frame","command":200,"body_hex":"0a0178"})"));
    ASSERT_TRUE(Call(R"({"cmd":"frame","command":102,"body_hex":"ffff"})"));
    ASSERT_TRUE(Call(R"({"cmd":"push","message":{"MessageID":"ok"}})"));
    ASSERT_TRUE(WaitUntil([&] { return Delivered() >= 1; }));
    EXPECT_EQ(1u, Delivered());
    EXPECT_TRUE(Logged("OnPushMessage, message len: 4"));
    EXPECT_TRUE(Logged("OnGetMessage, message len: 2"));
    EXPECT_EQ(1, Count("connections"));
    EXPECT_EQ(0, Count("client_closed"));

    // Without a push-message callback the route still hears of the message.
    env_.Locked([&] {
        env_.has_callback = false;
        return 0;
    });
    ASSERT_TRUE(Call(R"({"cmd":"push","message":{"MessageID":"quiet"}})"));
    ASSERT_TRUE(WaitUntil([&] { return env_.Notifications().size() == 2; }));
    EXPECT_EQ(1u, Delivered());

    // A logout reply with code 0 fetches the pending messages again.
    push_->Logout();
    ASSERT_TRUE(WaitCount("logouts", 1));
    ASSERT_TRUE(WaitCount("get_messages", 2));

    // Bad magic: the client drops the connection and reconnects.
    ASSERT_TRUE(Call(
        R"({"cmd":"raw","hex":"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"})"));
    ASSERT_TRUE(WaitCount("client_closed", 1));
    ASSERT_TRUE(WaitCount("logins", 2));
    EXPECT_TRUE(Logged("OnDisConnect"));

    // A header announcing a body of almost 4 GiB is refused the same way.
    ASSERT_TRUE(WaitUntil([&] { return Count("open") == 1; }));
    ASSERT_TRUE(Call(
        R"({"cmd":"raw","hex":"1346090000000000010065000000000000000000f0ffffff0000000000000200"})"));
    ASSERT_TRUE(WaitCount("client_closed", 2));
    ASSERT_TRUE(WaitCount("logins", 3));
}

TEST_F(PushClient, StreamErrorReconnectsAtOnceAndFetchesWhatWasHeld) {
    const char kBadMagic[] =
        R"({"cmd":"raw","hex":"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"})";
    Start();  // a heartbeat a minute away: only the reconnect brings the message
    push_->Login();
    ASSERT_TRUE(WaitCount("get_messages", 1));
    // Held by the service for the next fetch, which only the reconnect makes
    // (set before the bad bytes: the reconnect may fetch at once).
    ASSERT_TRUE(Call(R"({"cmd":"set","messages":[{"MessageID":"held","Title":"h"}]})"));
    ASSERT_TRUE(Call(kBadMagic));
    ASSERT_TRUE(WaitUntil(
        [&] {
            return Delivered() >= 1 && env_.Callbacks()[0].find("\"held\"") != std::string::npos;
        },
        5000));
    EXPECT_EQ(2, Count("connections"));
    EXPECT_TRUE(Logged("stream error, reconnect in 0 ms"));

    // Errors that follow each other back off, doubling.
    for (const char* wait : {"1000", "2000"}) {
        const int logins = Count("logins");
        ASSERT_TRUE(WaitUntil([&] { return Count("open") == 1; }));
        ASSERT_TRUE(Call(kBadMagic));
        ASSERT_TRUE(WaitUntil([&] { return Logged(std::string("reconnect in ") + wait + " ms"); }));
        ASSERT_TRUE(WaitCount("logins", logins + 1));
    }
}

TEST_F(PushClient, ALoginAfterTheServiceClosedTheConnectionConnectsAnew) {
    Start();  // a heartbeat a minute away: only the login may reconnect
    push_->Login();
    ASSERT_TRUE(WaitCount("logins", 1));
    ASSERT_TRUE(Call(R"({"cmd":"close"})"));
    ASSERT_TRUE(WaitUntil([] { return Logged("OnDisConnect"); }));
    push_->Login();
    ASSERT_TRUE(WaitCount("logins", 2));
    EXPECT_EQ(2, Count("connections"));
}

TEST_F(PushClient, AfterUnInitAPendingStreamErrorReconnectDoesNothing) {
    const char kBadMagic[] =
        R"({"cmd":"raw","hex":"00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"})";
    Start();
    push_->Login();
    ASSERT_TRUE(WaitCount("logins", 1));
    ASSERT_TRUE(Call(kBadMagic));
    ASSERT_TRUE(WaitCount("logins", 2));
    // A second error within the heartbeat waits a second before reconnecting.
    ASSERT_TRUE(Call(kBadMagic));
    ASSERT_TRUE(WaitUntil([] { return Logged("reconnect in 1000 ms"); }));
    const auto reconnects = [] {
        size_t count = 0;
        for (const std::string& line : LogLines())
            count += line.find(": ReConnect") != std::string::npos ? 1 : 0;
        return count;
    };
    size_t before = 0;
    main_.Run([&] {
        push_->UnInit();
        before = reconnects();
    });
    // Queued behind the pending reconnect, due a second after it.
    std::promise<void> passed;
    KIVO::UTILS::CKivoQueueRunner marker;
    marker.post_job([&passed] { passed.set_value(); }, main_.task(), 2000);
    ASSERT_EQ(std::future_status::ready, passed.get_future().wait_for(std::chrono::seconds(30)));
    EXPECT_EQ(before, reconnects());
    EXPECT_EQ(2, Count("connections"));
}

TEST_F(PushClient, SetTokenSendsOnlyANewValidTokenAndNeverLogsIt) {
    env_.sorvel_sdk = true;
    env_.def_user_id = "not-a-number";
    Start();
    for (std::string bad :
         {std::string("not json"), std::string(R"({"other":"x"})"),
          std::string(R"({"push_token":""})"), std::string(R"({"push_token":5})")}) {
        push_->SetToken(bad);
    }
    main_.Run([] {});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(0, Count("connections"));

    // Disconnected: reconnect first, then log in with the new token.
    std::string token = R"({"push_token":"SECRET-one"})";
    push_->SetToken(token);
    ASSERT_TRUE(WaitCount("logins", 1));
    EXPECT_EQ("SECRET-one", Login(0, "PushToken"));
    EXPECT_EQ("1", Login(0, "ProductId"));
    EXPECT_EQ("0", Login(0, "UserId"));
    {
        auto doc = State();
        EXPECT_EQ(0u, (*doc)["state"]["frames"][0]["user_id"].GetUint64());
    }

    // The same token again sends nothing; a new one while connected logs in at once.
    ASSERT_TRUE(WaitCount("get_messages", 1));
    push_->SetToken(token);
    main_.Run([] {});
    std::string second = R"({"push_token":"SECRET-two"})";
    push_->SetToken(second);
    ASSERT_TRUE(WaitCount("logins", 2));
    EXPECT_EQ("SECRET-two", Login(1, "PushToken"));
    EXPECT_EQ(1, Count("connections"));
    EXPECT_EQ(2, Count("logins"));

    // The login may reach the fake before SetToken's job logs its line.
    main_.Run([] {});
    int token_lines = 0;
    for (const std::string& line : LogLines()) {
        EXPECT_EQ(std::string::npos, line.find("SECRET")) << line;
        token_lines += line.find("push token set") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(3, token_lines);  // one, the unchanged one, two
}

TEST_F(PushClient, AddressesFallBackAndAreResolvedAfreshAfterFailure) {
    env_.push_host = "http://push.test:80/path";
    env_.dns.clear();
    env_.fallback_ips = {"127.0.0.2"};  // refuses
    Start();
    push_->Login();
    ASSERT_TRUE(WaitUntil([] { return Logged("tcp connect faild"); }));
    EXPECT_TRUE(Logged("tcp connect host: push.test"));
    EXPECT_TRUE(Logged("start Heratbeat"));
    EXPECT_EQ(1, env_.Resolves());

    // The failed sequence emptied the list: the next attempt resolves again.
    env_.Locked([&] {
        env_.dns = {{"push.test", {"127.0.0.2", "127.0.0.1"}}};
        return 0;
    });
    push_->Login();
    ASSERT_TRUE(WaitCount("logins", 1));
    EXPECT_EQ(2, env_.Resolves());

    // A kept list is not resolved again; a network change resolves afresh.
    push_->ReConnect();
    ASSERT_TRUE(WaitCount("logins", 2));
    EXPECT_EQ(2, env_.Resolves());
    push_->OnNetTypeChanged();
    ASSERT_TRUE(WaitCount("logins", 3));
    EXPECT_EQ(3, env_.Resolves());
    int starts = 0;
    for (const std::string& line : LogLines()) {
        starts += line.find("start Heratbeat") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(1, starts);
}

}  // namespace
