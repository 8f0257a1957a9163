// "/room/get_config" against the fake room service on loopback: the
// encrypted request body and every class of reply.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "datacenter/tests/dc_startup_support.h"
#include "testing/fake_service.h"

namespace {

using KIVO::UTILS::KivoJsonParser;

KIVO::KivoHallaDCImpl& Impl() {
    return KIVO::KivoHallaDCImpl::Instance();
}

class GetConfigTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("XDG_CACHE_HOME", kivo::testing::MakeTempDirectory("config_cache").c_str(), 1);
        auto builtins = KIVO::Builtins();
        const std::string key = builtins->general_body.key_head + builtins->general_body.key_tail;
        const std::string iv = builtins->general_body.iv_head + builtins->general_body.iv_tail;
        fake_ = new kivo::testing::FakeService("room_config_fake",
                                               std::vector<std::string>{"--key", key, "--iv", iv});
        ASSERT_TRUE(fake_->running()) << fake_->error();
        dc_startup::UseLoopbackBuiltins(fake_->port());
        KIVO::PushSettings push;
        push.port = 9;
        Impl().SetPushSettings(push);
        dc_startup::RouterRecorder recorder;
        StartLibrary(2, recorder);
    }
    static void TearDownTestSuite() {
        Impl().UnInit();
        delete fake_;
        fake_ = nullptr;
    }
    // With the recorder that is registered now (a second one would unregister
    // the first when it goes).
    static void StartLibrary(int client_mode, dc_startup::RouterRecorder& recorder) {
        Impl().UnInit();
        static const std::string data = kivo::testing::MakeTempDirectory("config_data") + "/";
        std::string params = dc_startup::InitParams(fake_->port(), data, "");
        const std::string mode = "\"client_mode\":2";
        params.replace(params.find(mode), mode.size(),
                       "\"client_mode\":" + std::to_string(client_mode));
        uint32_t seq = Impl().GetRouter()->RouteExecute("/base/init", params);
        recorder.AnswerOf(seq);
        ASSERT_TRUE(Impl().IsInited());
    }

    void SetUp() override { fake_->Call("{\"cmd\":\"clear\"}"); }

    void Reply(const std::string& fields) {
        std::string answer =
            fake_->Call("{\"cmd\":\"reply\",\"path\":\"/config/getv2\"," + fields + "}");
        ASSERT_NE(answer.find("\"ok\": true"), std::string::npos) << answer;
    }
    std::string GetConfig(uint32_t* seq_out = nullptr) {
        uint32_t seq = Impl().GetRouter()->RouteExecute("/room/get_config", "{}");
        if (seq_out)
            *seq_out = seq;
        std::vector<std::string> answers = recorder_.AnswersOf(seq, 40000);
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? std::string() : answers[0];
    }
    // The decrypted body of the last request.
    KivoJsonParser LastBody() {
        KivoJsonParser bodies(fake_->Call("{\"cmd\":\"decrypted\"}").c_str());
        bodies = bodies["bodies"];
        EXPECT_GT(bodies.GetSize(), 0u);
        return bodies[static_cast<unsigned>(bodies.GetSize() - 1)];
    }

    static kivo::testing::FakeService* fake_;
    dc_startup::RouterRecorder recorder_;
};

kivo::testing::FakeService* GetConfigTest::fake_ = nullptr;

TEST_F(GetConfigTest, RequestBodyCarriesTheIdentity) {
    auto settings = Impl().GetSettings();
    settings->SetAppID(11);
    settings->SetSecretID(22);
    settings->SetPID(33);
    settings->SetVerifyType(4);
    Reply("\"json\":{\"ret\":{\"code\":0},\"data\":{\"x\":1}}");
    uint32_t seq = 0;
    EXPECT_EQ(GetConfig(&seq), "{\"ret\":{\"code\":0},\"data\":{\"x\":1}}");
    KivoJsonParser body = LastBody();
    ASSERT_EQ(std::string(body["error"]), "");
    KivoJsonParser order = body["order"];
    std::vector<std::string> keys;
    for (unsigned i = 0; i < order.GetSize(); ++i)
        keys.push_back(order[i]);
    EXPECT_EQ(keys, (std::vector<std::string>{"app_id", "client_type", "common_data", "device_id",
                                              "pid", "secret_id", "verify_type"}));
    KivoJsonParser json = body["json"];
    EXPECT_EQ(static_cast<unsigned long long>(json["app_id"]), 11u);
    EXPECT_EQ(static_cast<unsigned long long>(json["secret_id"]), 22u);
    EXPECT_EQ(static_cast<unsigned long long>(json["pid"]), 33u);
    EXPECT_EQ(static_cast<int>(json["verify_type"]), 4);
    EXPECT_EQ(static_cast<int>(json["client_type"]), 0);
    EXPECT_EQ(std::string(json["device_id"]), Impl().GetDeviceIdText());
    EXPECT_EQ(static_cast<unsigned>(json["common_data"]["seq"]), seq);
}

TEST_F(GetConfigTest, ServiceCodes) {
    KIVO::RoomServiceHooks hooks;
    int resets = 0;
    hooks.reset = [&](KIVO::RoomModule) { ++resets; };
    KIVO::SetRoomServiceHooks(hooks);
    Impl().GetSettings()->SetLoginSeq(0);
    Impl().GetSettings()->SetCurrentMeetingType(1);
    struct {
        std::string reply;
        std::string answer;
    } cases[] = {
        {"\"json\":{\"ret\":{\"code\":22}}", "{\"ret\":{\"code\":22}}"},
        {"\"json\":{\"ret\":{}}", "{\"ret\":{}}"},
        {"\"json\":{\"ret\":{\"code\":10010}},\"plain\":true", "{\"ret\":{\"code\":10010}}"},
        {"\"json\":{\"ret\":{\"code\":5}}", KIVO::BuildRetJsonStr(5)},
        // Stale: no room login is recorded.
        {"\"json\":{\"ret\":{\"code\":19}}", KIVO::BuildRetJsonStr(-101)},
        {"\"json\":{\"ret\":{\"code\":15}}", KIVO::BuildRetJsonStr(15)},
        {"\"json\":{\"data\":{}}", KIVO::BuildRetJsonStr(-103)},
        {"\"raw\":\"{\\\"s\\\":\\\"zz\\\"}\"", KIVO::BuildRetJsonStr(-103)},
        {"\"raw\":\"gone\",\"status\":404", KIVO::BuildRetJsonStr(-101)},
    };
    for (const auto& c : cases) {
        Reply(c.reply);
        EXPECT_EQ(GetConfig(), c.answer) << c.reply;
    }
    EXPECT_EQ(resets, 1);
    std::vector<std::string> notes = recorder_.Notifications("/base/notify_error");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "{\"data\":{\"code\":15,\"message\":\"\"}}");
    KIVO::SetRoomServiceHooks({});
}

TEST_F(GetConfigTest, ClosedPortIsANetworkFailure) {
    auto settings = Impl().GetSettings();
    settings->SetHostConfig(0, "http://127.0.0.1:9/", "", "", "http://127.0.0.1");
    EXPECT_EQ(GetConfig(), KIVO::BuildRetJsonStr(-102));
    const std::string host = "http://127.0.0.1:" + std::to_string(fake_->port()) + "/";
    settings->SetHostConfig(0, host, host + "check_update", host, "http://127.0.0.1");
}

TEST_F(GetConfigTest, ParametersThatAreNotJsonAnswerMinus2) {
    uint32_t seq = Impl().GetRouter()->RouteExecute("/room/get_config", "{bad");
    EXPECT_EQ(recorder_.AnswerOf(seq), KIVO::BuildRetJsonStr(-2));
}

TEST_F(GetConfigTest, TokenAndClientTypeFollowTheSettings) {
    StartLibrary(1, recorder_);
    Impl().GetSettings()->SetSDKToken("tok-123");
    Reply("\"json\":{\"ret\":{\"code\":0}}");
    EXPECT_EQ(GetConfig(), "{\"ret\":{\"code\":0}}");
    KivoJsonParser json = LastBody()["json"];
    EXPECT_EQ(std::string(json["sdk_token"]), "tok-123");
    EXPECT_EQ(static_cast<int>(json["client_type"]), 1);
    StartLibrary(2, recorder_);
}

}  // namespace
