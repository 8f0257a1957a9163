// Every room-service request of the "/room" module against the fake room
// service: REST path, the fields added to or taken from the common ones, the
// result under the routed name, and the room-module resets of end and quit.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/core/kivo_room_service_hooks.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/library_log_capture.h"
#include "datacenter/tests/room_fake_support.h"

namespace {

using room_test::ReceivedRequest;

const std::vector<std::string> kCommon = {"app_id",     "common_data", "device_id",
                                          "meeting_id", "pid",         "room_id",
                                          "secret_id",  "uid",         "verify_type"};

std::vector<std::string> With(std::vector<std::string> keys,
                              const std::vector<std::string>& add,
                              const std::vector<std::string>& drop = {}) {
    for (const std::string& d : drop)
        keys.erase(std::remove(keys.begin(), keys.end(), d), keys.end());
    keys.insert(keys.end(), add.begin(), add.end());
    std::sort(keys.begin(), keys.end());
    return keys;
}

class RoomOperationsTest : public room_test::RoomServiceTest {
  protected:
    void SetUp() override {
        RoomServiceTest::SetUp();
        auto settings = Settings();
        settings->SetUserID(1234);
        settings->SetUserName("Ann");
        settings->SetSDKToken("");
        settings->SetCurrentConferenceID("4711x");
        settings->SetCurrentMeetingType(1);
        settings->SetLoginSeq(1);
        KIVO::RoomServiceHooks hooks;
        hooks.reset = [this](KIVO::RoomModule module) { resets_.push_back(module); };
        KIVO::SetRoomServiceHooks(hooks);
    }
    void TearDown() override { KIVO::SetRoomServiceHooks({}); }

    std::vector<KIVO::RoomModule> resets_;
};

const char kReply[] = "{\"code\":0,\"data\":{\"v\":[1,\"a\"]}}";
const char kReplyText[] =
    "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":{\"v\":[1,\"a\"]}}";

TEST_F(RoomOperationsTest, PathsAndFields) {
    struct {
        std::string api;
        std::string path;
        std::vector<std::string> keys;
        size_t resets = 0;  // of the room module
    } cases[] = {
        {"/room/kickout", "/room/v2/kickout", kCommon},
        // end names the user, quit does not; each resets the room module.
        {"/room/end", "/room/v2/end", With(kCommon, {"nick_name"}), 1},
        {"/room/quit", "/room/v2/quit", kCommon, 1},
        {"/room/disable_chat", "/room/v2/disable_chat", kCommon},
        {"/room/enable_chat", "/room/v2/enable_chat", kCommon},
        {"/room/withdraw", "/room/v2/withdraw", kCommon},
        {"/room/get", "/room/get", With(kCommon, {"nick_name"})},
        {"/room/get_password", "/room/get_password", With(kCommon, {"nick_name"})},
        {"/room/query", "/room/query", With(kCommon, {"nick_name"})},
        {"/room/get_assistants", "/room/get_assistants",
         With(kCommon, {"nick_name"}, {"meeting_id"})},
        {"/room/over_class", "/room/over_class", With(kCommon, {"nick_name", "tmp_uid"})},
        {"/room/get_wechat_mini_program_qr_code", "/room/get_wechat_mini_program_qr_code",
         With(kCommon, {"nick_name"})},
        {"/room/query_status", "/room/query_status", With(kCommon, {"nick_name", "tmp_uid"})},
        {"/room/get_schedule", "/room/get_schedule", With(kCommon, {"nick_name"})},
        {"/room/set_assistant", "/room/set_assistant", With(kCommon, {"nick_name"})},
        {"/room/update", "/room/update", With(kCommon, {"nick_name"})},
        // A withdrawal asked of the IM module is the room's.
        {"/im/withdraw", "/room/v2/withdraw", kCommon},
    };
    ASSERT_TRUE(fake().Script("*", {kReply}));
    for (const auto& c : cases) {
        resets_.clear();
        uint32_t seq = 0;
        EXPECT_EQ(Call(c.api, "", &seq), kReplyText) << c.api;
        EXPECT_EQ(resets_.size(), c.resets) << c.api;
        ReceivedRequest sent = fake().Last();
        EXPECT_EQ(sent.error, "") << c.api;
        EXPECT_EQ(sent.path, c.path) << c.api;
        EXPECT_EQ(sent.keys, c.keys) << c.api;
        if (c.api == "/im/withdraw") {
            for (const dc_startup::Message& m : recorder().All()) {
                if (m.seq == seq) {
                    EXPECT_EQ(m.api, "/room/withdraw");
                }
            }
        }
        for (const std::string& key : sent.keys)
            EXPECT_EQ(sent.Count(key), 1u) << c.api << " " << key;
        if (sent.Has("nick_name")) {
            EXPECT_EQ(sent.Text("nick_name"), "Ann") << c.api;
        }
        if (sent.Has("tmp_uid")) {
            EXPECT_EQ(sent.Text("tmp_uid"), "1234") << c.api;
        }
        if (sent.Has("meeting_id")) {
            EXPECT_EQ(sent.Text("meeting_id"), "4711x") << c.api;
        }
        // The assistants list sends the id's leading digits as a number.
        EXPECT_EQ(sent.Raw("room_id"), c.api == "/room/get_assistants" ? "4711" : "\"4711x\"")
            << c.api;
    }
}

TEST_F(RoomOperationsTest, GetUserAttendStatusPostsToTheNameItIsCalledWith) {
    ASSERT_TRUE(fake().Script("*", {kReply}));
    auto room = Impl().GetRoomModule();
    const uint32_t seq = room->get_user_attend_status("/room/attend_status_any", "{\"a\":1}");
    EXPECT_EQ(recorder().AnswerOf(seq), kReplyText);
    ReceivedRequest sent = fake().Last();
    EXPECT_EQ(sent.path, "/room/attend_status_any");
    EXPECT_EQ(sent.keys, With(kCommon, {"a", "nick_name"}));
    EXPECT_EQ(sent.keys.front(), "a");
}

TEST_F(RoomOperationsTest, InvalidParametersSendNothingOnAnyOperation) {
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    for (const char* api : {"/room/kickout", "/room/end", "/room/quit", "/room/get",
                            "/room/get_assistants", "/room/update", "/room/get_server_room_id",
                            "/room/disable_chat", "/room/enable_chat", "/room/withdraw"}) {
        uint32_t seq = 0;
        EXPECT_EQ(Call(api, "{bad", &seq), KIVO::BuildRetJsonStr(-2)) << api;
        // The line names the handler the call came through.
        const std::string handler = std::string(api).substr(std::string("/room/").size());
        EXPECT_EQ(log.Count("[" + handler + ":"), 1) << api;
        EXPECT_TRUE(log.Contains("API ERROR Invalid Params, seq: " + std::to_string(seq)));
    }
    EXPECT_FALSE(log.Contains("[AnswerInvalidParams:"));
    EXPECT_TRUE(fake().Received().empty());
    EXPECT_TRUE(resets_.empty());
}

// end resets after a successful reply only; quit resets before it sends,
// whatever the reply.
TEST_F(RoomOperationsTest, EndAndQuitResetTheRoomModule) {
    const auto kMeeting = std::vector<KIVO::RoomModule>{KIVO::RoomModule::MeetingRoom};
    struct {
        std::string api;
        std::string entry;
        size_t resets;
    } cases[] = {
        {"/room/end", kReply, 1},
        {"/room/end", "{\"code\":7,\"message\":\"no\"}", 0},
        {"/room/end", "{\"raw\":\"<html/>\"}", 0},
        {"/room/end", "{\"status\":502,\"raw\":\"\"}", 0},
        {"/room/quit", kReply, 1},
        {"/room/quit", "{\"code\":7,\"message\":\"no\"}", 1},
        {"/room/quit", "{\"drop\":true}", 1},
    };
    for (const auto& c : cases) {
        resets_.clear();
        ASSERT_TRUE(fake().Script("*", {c.entry}));
        Call(c.api, "");
        EXPECT_EQ(resets_.size(), c.resets) << c.api << " " << c.entry;
        if (c.resets) {
            EXPECT_EQ(resets_, kMeeting);
        }
    }
    // The settings keep the room: a later query still names it.
    EXPECT_EQ(Settings()->GetCurrentConferenceID(), "4711x");
    EXPECT_EQ(Settings()->GetCurrentMeetingType(), 1);
}

TEST_F(RoomOperationsTest, EndResetsBeforeItAnswersAndQuitBeforeItSends) {
    ASSERT_TRUE(fake().Script("*", {kReply}));
    size_t requests_at_reset = 99;
    size_t answers_at_reset = 99;
    KIVO::RoomServiceHooks hooks;
    // The hook runs on "halladc_mt" while the test thread only waits for the
    // answer, so the fake is never used from two threads at once.
    hooks.reset = [&](KIVO::RoomModule) {
        requests_at_reset = fake().Received().size();
        answers_at_reset = recorder().All().size();
    };
    KIVO::SetRoomServiceHooks(hooks);
    Call("/room/quit", "");
    EXPECT_EQ(requests_at_reset, 0u);
    recorder().Clear();
    Call("/room/end", "");
    EXPECT_EQ(requests_at_reset, 2u);
    EXPECT_EQ(answers_at_reset, 0u);
}

TEST_F(RoomOperationsTest, NothingIsResetWithoutAMeetingType) {
    Settings()->SetCurrentMeetingType(0);
    Settings()->SetCurrentConferenceID("");
    ASSERT_TRUE(fake().Script("*", {kReply}));
    EXPECT_EQ(Call("/room/end", ""), kReplyText);
    EXPECT_EQ(Call("/room/quit", ""), kReplyText);
    EXPECT_TRUE(resets_.empty());
    EXPECT_EQ(fake().Last().Raw("meeting_id"), "\"\"");
}

TEST_F(RoomOperationsTest, ServerRoomIdIsAnsweredLocally) {
    struct {
        std::string id;
        std::string params;
        std::string answer;
    } cases[] = {
        {"", "",
         "{\"ret\":{\"code\":0,\"message\":\"success\"}, \"data\": {\"server_room_id\": \"\"}}"},
        {"4711x", "[1]",
         "{\"ret\":{\"code\":0,\"message\":\"success\"}, \"data\": {\"server_room_id\": "
         "\"4711x\"}}"},
        {"a\"b", "{\"x\":1}",
         "{\"ret\":{\"code\":0,\"message\":\"success\"}, \"data\": {\"server_room_id\": "
         "\"a\\\"b\"}}"},
    };
    for (const auto& c : cases) {
        Settings()->SetCurrentConferenceID(c.id);
        EXPECT_EQ(Call("/room/get_server_room_id", c.params), c.answer) << c.id;
    }
    // A successful end keeps the id.
    Settings()->SetCurrentConferenceID("4711x");
    ASSERT_TRUE(fake().Script("*", {kReply}));
    Call("/room/end", "");
    EXPECT_EQ(Call("/room/get_server_room_id", ""), cases[1].answer);
    EXPECT_EQ(fake().Received().size(), 1u);
}

}  // namespace
