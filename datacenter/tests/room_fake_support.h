// The fake room service (testing/fakes/room_fake.py) for tests of the "/room"
// module: start it, script its replies per REST path, read the decrypted
// requests it received, and start the library against it.
//
// Typical use:
//   class MyTest : public room_test::RoomServiceTest {};
//   TEST_F(MyTest, X) {
//       fake().Script("/room/v2/kickout", {"{\"code\":13,\"message\":\"m\"}"});
//       std::string answer = Call("/room/kickout", "{}");
//       room_test::ReceivedRequest sent = fake().Last();
//   }
// RoomServiceTest starts one fake and one library per test program (suite
// set-up), resets the fake's scripts and records before each test, and
// registers a RouterRecorder per test. Not thread-safe: one test thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dc_startup_support.h"
#include "testing/fake_service.h"

namespace room_test {

using KIVO::UTILS::KivoJsonParser;

// One request as the fake decrypted it.
struct ReceivedRequest {
    std::string path;
    std::string method;
    std::string error;              // "" when the body was a good envelope
    std::vector<std::string> keys;  // top-level members in order, duplicates kept
    KivoJsonParser pairs;           // [[key, value], ...]
    KivoJsonParser json;            // the object (a duplicate key: its last value)
    KivoJsonParser headers;         // [[name, value], ...]

    size_t Count(const std::string& key) const {
        size_t n = 0;
        for (const std::string& k : keys)
            n += k == key ? 1 : 0;
        return n;
    }
    bool Has(const std::string& key) const { return Count(key) > 0; }
    // The value of the nth occurrence of key (0: the first).
    KivoJsonParser Value(const std::string& key, size_t nth = 0) const {
        for (unsigned i = 0; i < keys.size(); ++i) {
            if (keys[i] == key && nth-- == 0)
                return pairs[i][1u];
        }
        return KivoJsonParser();
    }
    std::string Text(const std::string& key, size_t nth = 0) const {
        return static_cast<std::string>(Value(key, nth));
    }
    // The value's JSON text ("" when absent): tells "7" from 7.
    std::string Raw(const std::string& key, size_t nth = 0) const {
        return Value(key, nth).GetContent();
    }
};

// The general body key and IV the library uses, as the fake's arguments.
inline std::vector<std::string> GeneralKeyArgs() {
    auto builtins = KIVO::Builtins();
    const std::string key = builtins->general_body.key_head + builtins->general_body.key_tail;
    const std::string iv = builtins->general_body.iv_head + builtins->general_body.iv_tail;
    return {"--key", key, "--iv", iv};
}

class RoomFake {
  public:
    explicit RoomFake(const std::vector<std::string>& extra_args = {}) {
        std::vector<std::string> args = GeneralKeyArgs();
        args.insert(args.end(), extra_args.begin(), extra_args.end());
        service_.reset(new kivo::testing::FakeService("room_fake", args));
    }
    bool running() const { return service_->running(); }
    int port() const { return service_->port(); }
    const std::string& error() const { return service_->error(); }
    kivo::testing::FakeService& service() { return *service_; }

    // Reply entries (JSON object texts, see room_fake.py) for one path, or
    // "*" for every path without its own; the last entry repeats.
    bool Script(const std::string& path, const std::vector<std::string>& entries) {
        std::string list;
        for (const std::string& entry : entries)
            list += (list.empty() ? "" : ",") + entry;
        return Ok(service_->Call("{\"cmd\":\"script\",\"path\":\"" + path + "\",\"replies\":[" +
                                 list + "]}"));
    }
    bool Reset() { return Ok(service_->Call("{\"cmd\":\"reset\"}")); }
    // Lets every reply scripted with "hold" go.
    bool Release() { return Ok(service_->Call("{\"cmd\":\"release\"}")); }

    // The POSTs received: the library's background GETs (preference fetch)
    // reach the fake as well and are left out; All() keeps them.
    std::vector<ReceivedRequest> Received() {
        std::vector<ReceivedRequest> out;
        for (ReceivedRequest& r : All()) {
            if (r.method == "POST")
                out.push_back(std::move(r));
        }
        return out;
    }
    std::vector<ReceivedRequest> All() {
        std::vector<ReceivedRequest> out;
        KivoJsonParser reply(service_->Call("{\"cmd\":\"received\"}").c_str());
        KivoJsonParser list = reply["requests"];
        for (unsigned i = 0; i < list.GetSize(); ++i) {
            KivoJsonParser item = list[i];
            ReceivedRequest r;
            r.path = static_cast<std::string>(item["path"]);
            r.method = static_cast<std::string>(item["method"]);
            r.error = static_cast<std::string>(item["error"]);
            r.pairs = item["pairs"];
            r.json = item["json"];
            r.headers = item["headers"];
            for (unsigned k = 0; k < r.pairs.GetSize(); ++k)
                r.keys.push_back(static_cast<std::string>(r.pairs[k][0u]));
            out.push_back(std::move(r));
        }
        return out;
    }
    // The last POST received (an empty record when there was none).
    ReceivedRequest Last() {
        std::vector<ReceivedRequest> all = Received();
        return all.empty() ? ReceivedRequest() : all.back();
    }
    // The POSTs on paths that begin with `path` (the library's own background
    // requests reach the same fake).
    std::vector<ReceivedRequest> SentTo(const std::string& path) {
        std::vector<ReceivedRequest> out;
        for (ReceivedRequest& r : Received()) {
            if (r.path.compare(0, path.size(), path) == 0)
                out.push_back(std::move(r));
        }
        return out;
    }
    ReceivedRequest LastTo(const std::string& path) {
        std::vector<ReceivedRequest> all = SentTo(path);
        return all.empty() ? ReceivedRequest() : all.back();
    }

  private:
    static bool Ok(const std::string& reply) {
        return reply.find("\"ok\": true") != std::string::npos;
    }
    std::unique_ptr<kivo::testing::FakeService> service_;
};

// Built-in hosts and the library's main domain on the fake; "/base/init".
// Call from a suite set-up, or with the test's registered recorder (a second
// recorder would unregister the first when it goes).
inline void StartLibraryAgainst(RoomFake& fake,
                                const std::string& name,
                                dc_startup::RouterRecorder* registered = nullptr) {
    setenv("XDG_CACHE_HOME", kivo::testing::MakeTempDirectory(name + "_cache").c_str(), 1);
    dc_startup::UseLoopbackBuiltins(fake.port());
    KIVO::PushSettings push;
    push.port = 9;  // a closed loopback port: the push channel stays down
    KIVO::KivoHallaDCImpl::Instance().SetPushSettings(push);
    std::unique_ptr<dc_startup::RouterRecorder> own;
    if (!registered) {
        own.reset(new dc_startup::RouterRecorder());
        registered = own.get();
    }
    const std::string data = kivo::testing::MakeTempDirectory(name + "_data") + "/";
    const uint32_t seq = KIVO::KivoHallaDCImpl::Instance().GetRouter()->RouteExecute(
        "/base/init", dc_startup::InitParams(fake.port(), data, ""));
    registered->AnswerOf(seq);
    // The library fetches its preference document once it is up; its notice
    // is waited for here so that it lands in no test's record.
    registered->WaitForNotification("/base/notify_preference", 1, 60000);
}

class RoomServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fake_ = new RoomFake();
        ASSERT_TRUE(fake_->running()) << fake_->error();
        StartLibraryAgainst(*fake_, "room_service");
        ASSERT_TRUE(Impl().IsInited());
    }
    static void TearDownTestSuite() {
        Impl().UnInit();
        delete fake_;
        fake_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(fake_->Reset()); }
    void TearDown() override { KIVO::SetRoomServiceHooks({}); }

    // The identity and room the requests carry.
    struct Identity {
        uint64_t app_id = 11;
        uint64_t secret_id = 22;
        uint64_t pid = 33;
        int verify_type = 4;
        uint64_t uid = 1234;
        std::string name;  // "" leaves the name as it is (settings keep a name once set)
        int role = -1;     // -1 leaves the role as it is
        std::string conference;
        int meeting_type = 0;
        uint32_t login_seq = 1;
    };
    static void SetIdentity(const Identity& identity) {
        auto settings = Settings();
        settings->SetAppID(identity.app_id);
        settings->SetSecretID(identity.secret_id);
        settings->SetPID(identity.pid);
        settings->SetVerifyType(identity.verify_type);
        settings->SetUserID(identity.uid);
        if (!identity.name.empty())
            settings->SetUserName(identity.name);
        if (identity.role >= 0)
            settings->SetUserRole(identity.role);
        settings->SetCurrentConferenceID(identity.conference);
        settings->SetCurrentMeetingType(identity.meeting_type);
        settings->SetLoginSeq(identity.login_seq);
    }
    // Room-module resets go to resets_ until the test ends.
    void RecordResets() {
        KIVO::RoomServiceHooks hooks;
        hooks.reset = [this](KIVO::RoomModule module) { resets_.push_back(module); };
        KIVO::SetRoomServiceHooks(hooks);
    }

    static KIVO::KivoHallaDCImpl& Impl() { return KIVO::KivoHallaDCImpl::Instance(); }
    static std::shared_ptr<KIVO::KivoHallaSettings> Settings() { return Impl().GetSettings(); }
    static RoomFake& fake() { return *fake_; }
    dc_startup::RouterRecorder& recorder() { return recorder_; }

    // Routes api and returns its one answer ("" when none came in 20 s).
    std::string Call(const std::string& api, const std::string& params, uint32_t* seq = nullptr) {
        const uint32_t s = Impl().GetRouter()->RouteExecute(api, params);
        if (seq)
            *seq = s;
        std::vector<std::string> answers = recorder_.AnswersOf(s, 20000);
        EXPECT_EQ(answers.size(), 1u) << api;
        return answers.empty() ? std::string() : answers.front();
    }
    // The API name of the last answer given under a seq; notifications (a
    // background preference fetch may notify at any time) do not count.
    std::string LastAnswerApi() {
        std::string api;
        for (const dc_startup::Message& m : recorder_.All()) {
            if (m.seq != 0)
                api = m.api;
        }
        return api;
    }

    static RoomFake* fake_;
    dc_startup::RouterRecorder recorder_;
    std::vector<KIVO::RoomModule> resets_;
};

inline RoomFake* RoomServiceTest::fake_ = nullptr;

}  // namespace room_test
