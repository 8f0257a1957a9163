// The "/misc" and "/plugin" pass-through modules and the room-family reply
// step against the fake room service: paths, bodies, answers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/common/room_family_request.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::ReceivedRequest;

class PassThroughTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        Identity identity;
        identity.name = "Ann";
        identity.conference = "555";
        SetIdentity(identity);
        RecordResets();
    }
};

// The settings keep an SDK token once set: this test, which sends none, runs
// before those that set one.
TEST_F(PassThroughTest, MiscSendsTheCallersObjectWithTheCommonFieldsToTheSamePath) {
    ASSERT_TRUE(fake().Script("/misc/get_banner", {"{\"code\":0,\"data\":{\"n\":[1,2]}}"}));
    uint32_t seq = 0;
    EXPECT_EQ(Call("/misc/get_banner", "{\"page\":2,\"tag\":\"a\"}", &seq),
              "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"n\":[1,2]}}");
    ReceivedRequest sent = fake().Last();
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.path, "/misc/get_banner");
    EXPECT_EQ(sent.keys, (std::vector<std::string>{"page", "tag", "app_id", "common_data",
                                                   "device_id", "meeting_id", "nick_name", "pid",
                                                   "room_id", "secret_id", "uid", "verify_type"}));
    EXPECT_EQ(sent.Raw("page"), "2");
    EXPECT_EQ(sent.Raw("uid"), "1234");
    EXPECT_EQ(sent.Raw("meeting_id"), "\"555\"");
    EXPECT_EQ(sent.Raw("room_id"), "\"555\"");
    EXPECT_EQ(sent.Text("nick_name"), "Ann");
    EXPECT_EQ(sent.Text("device_id"), Impl().GetDeviceIdText());
    EXPECT_EQ(static_cast<unsigned>(sent.Value("common_data")["seq"]), seq);
}

TEST_F(PassThroughTest, EmptyParametersSendTheCommonFieldsAndTheToken) {
    Settings()->SetSDKToken("tok-77");
    Call("/misc/x", "");
    ReceivedRequest sent = fake().Last();
    ASSERT_EQ(sent.error, "");
    EXPECT_EQ(sent.keys, (std::vector<std::string>{
                             "app_id", "common_data", "device_id", "meeting_id", "nick_name", "pid",
                             "room_id", "sdk_token", "secret_id", "uid", "verify_type"}));
    EXPECT_EQ(sent.Text("sdk_token"), "tok-77");
}

TEST_F(PassThroughTest, PluginNamesGoUnderTheCurrentRoomFamily) {
    const struct {
        int type;
        std::string path;
    } cases[] = {
        {0, "/plugin/vote"},
        {1, "/meeting_room/plugin/vote"},
        {2, "/live_room/plugin/vote"},
        {3, "/edu_1v1_room/plugin/vote"},
        {4, "/meeting_room/plugin/vote"},
        {5, "/large_room/plugin/vote"},
        {6, "/plugin/vote"},
    };
    for (const auto& c : cases) {
        Settings()->SetCurrentMeetingType(c.type);
        recorder().Clear();
        const uint32_t seq = Impl().GetRouter()->RouteExecute("/plugin/vote", "{\"v\":1}");
        ASSERT_EQ(recorder().AnswersOf(seq, 20000).size(), 1u) << c.type;
        EXPECT_EQ(fake().Last().path, c.path) << c.type;
        // Answered under the rewritten name, with the caller's seq (the
        // library's own notifications may come in between).
        std::vector<std::string> names;
        for (const dc_startup::Message& message : recorder().All()) {
            if (message.seq == seq)
                names.push_back(message.api);
        }
        EXPECT_EQ(names, std::vector<std::string>{c.path}) << c.type;
    }
}

TEST_F(PassThroughTest, ParametersThatAreNotJsonAreAnsweredUnderTheNameAsCalled) {
    Settings()->SetCurrentMeetingType(4);
    for (const char* params : {"{bad", "not json"}) {
        recorder().Clear();
        uint32_t seq = 0;
        EXPECT_EQ(Call("/plugin/vote", params, &seq), KIVO::BuildRetJsonStr(-2));
        EXPECT_EQ(recorder().ApiOf(seq), "/plugin/vote");
    }
    EXPECT_TRUE(fake().Received().empty());
    // JSON that is not an object cannot carry the fields: the transport
    // refuses the empty body.
    EXPECT_EQ(Call("/misc/x", "[1]"), KIVO::BuildRetJsonStr(-101));
    EXPECT_TRUE(fake().Received().empty());
}

TEST_F(PassThroughTest, RepliesAndTheirAnswers) {
    const struct {
        const char* entry;
        std::string answer;
    } cases[] = {
        {"{\"omit_code\":true,\"message\":\"hi\"}", "{\"ret\":{\"message\":\"hi\"}}"},
        {"{\"code\":5,\"message\":\"no\"}", KIVO::BuildRetJsonStr(5, "no")},
        // The room end codes are not special here.
        {"{\"code\":20075,\"message\":\"ended\"}", KIVO::BuildRetJsonStr(20075, "ended")},
        {"{\"raw\":\"<p class=\\\"e\\\">\\ndown</p>\"}",
         KIVO::BuildRetJsonStr(-103, "<p class=\"e\">down</p>")},
        {"{\"plain\":true,\"json\":{\"data\":1}}", KIVO::BuildRetJsonStr(-103, "error")},
        {"{\"status\":502,\"raw\":\"bad gateway\"}", KIVO::BuildRetJsonStr(-101)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script("/misc/op", {c.entry}));
        EXPECT_EQ(Call("/misc/op", "{}"), c.answer) << c.entry;
    }
    EXPECT_TRUE(resets_.empty());
}

TEST_F(PassThroughTest, SessionCodesGoThroughTheApplicationErrorRule) {
    Settings()->SetCurrentMeetingType(3);
    ASSERT_TRUE(fake().Script("/edu_1v1_room/plugin/x", {"{\"code\":13,\"message\":\"kicked\"}"}));
    EXPECT_EQ(Call("/plugin/x", "{}"), KIVO::BuildRetJsonStr(13, "kicked"));
    EXPECT_EQ(resets_, (std::vector<KIVO::RoomModule>{KIVO::RoomModule::Edu1v1Room}));
    ASSERT_TRUE(recorder().WaitForNotification("/base/notify_error"));
    EXPECT_EQ(recorder().Notifications("/base/notify_error")[0],
              "{\"data\":{\"code\":13,\"message\":\"\"}}");

    // A stale request (no room login recorded) gets -101 with the message.
    Settings()->SetLoginSeq(0);
    ASSERT_TRUE(fake().Script("/misc/y", {"{\"code\":19,\"message\":\"gone\"}"}));
    EXPECT_EQ(Call("/misc/y", "{}"), KIVO::BuildRetJsonStr(-101, "gone"));
    EXPECT_EQ(resets_.size(), 1u);
}

TEST_F(PassThroughTest, ThePlainRequestIsLoggedWithItsSecretsBlanked) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    log.Clear();
    Settings()->SetSDKToken("secret-tok-9");
    Call("/misc/logged", "{\"room_token\":\"rt-5\",\"q\":\"visible\"}");
    EXPECT_TRUE(log.Contains("visible"));
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("secret-tok-9"), std::string::npos) << line;
        EXPECT_EQ(line.find("rt-5"), std::string::npos) << line;
    }
    Impl().SetLogger(KIVO::LoggerType::Library, nullptr);
}

// The shared reply step runs its follow-up once the failure is answered.
TEST_F(PassThroughTest, FollowUpRunsAfterAFailureAnswer) {
    ASSERT_TRUE(fake().Script("/meeting_room/invite_open",
                              {"{\"code\":20043,\"message\":\"off\"}", "{\"code\":0}"}));
    struct Seen {
        int code;
        size_t answers_before;
    };
    std::vector<Seen> seen;
    for (int round = 0; round < 2; ++round) {
        KIVO::RoomRequest request;
        request.seq = KIVO::GetNextSeq();
        request.api = "/meeting_room/invite_open";
        KIVO::RoomFamilyResultSpec spec;
        spec.log_tag = "ZizizuvAzer_invite_open";
        spec.after_failure = [&](const KIVO::RoomRequest& r, int code) {
            seen.push_back({code, recorder().AnswersOf(r.seq, 0).size()});
        };
        const std::string body = KIVO::EncryptJSONBody("{}", KIVO::kSorvelGeneralCryptoIndex);
        Impl().PostToMainTask(
            [request, spec, body] { KIVO::SendRoomFamilyRequest(request, "", body, spec); });
        ASSERT_EQ(recorder().AnswersOf(request.seq, 20000).size(), 1u);
        dc_startup::DrainMainTask();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, 20043);
    EXPECT_EQ(seen[0].answers_before, 1u);
}

}  // namespace
