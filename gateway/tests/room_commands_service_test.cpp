// Room broadcasts, custom commands and messages from the engine, with the
// gateway on the data-centre library, the fake room service and the engine
// stand-in: the command tables, trusted senders, share commands held back
// against the media time, plug-in pass-through and chat messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "gateway/modules/gateway_timestamp_message.h"
#include "gateway/modules/sv_gateway_misc.h"
#include "gateway/tests/gateway_engine_fixture.h"

namespace {

using gateway_test::AttendOptions;
using gateway_test::EngineArgs;
using gateway_test::EngineCallNames;
using gateway_test::EngineCalls;
using gateway_test::Event;
using gateway_test::RunOnMain;
using gateway_test::WaitFor;

using gateway_test::kSuccess;
const char kService[] = "";  // the service's own role sends with the empty ID

template <class Info>
Info Message(const std::string& text, const char* id, const char* name) {
    Info info{};
    snprintf(info.message, sizeof(info.message), "%s", text.c_str());
    info.from_user = gateway_test::EngineUser(id, name);
    return info;
}

// The attendee list of the meeting room: 42 hosts, 43 is an attendee.
const char kAttendees[] =
    "{\"code\":0,\"data\":{\"attendee_list_seq\":1,\"attendee_list\":["
    "{\"uid\":42,\"role\":1},{\"uid\":43,\"role\":2},{\"uid\":44,\"role\":4}]}}";

// Keeps "gateway_mt" busy while it lives: what is posted meanwhile runs after.
class HoldMainTask {
  public:
    HoldMainTask() {
        Gateway()->AsyncRunInMainTask([this] {
            std::unique_lock<std::mutex> lock(mutex_);
            held_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
            finished_ = true;
            changed_.notify_all();
        });
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return held_; });
    }
    // Returns once the held job is done with this object.
    ~HoldMainTask() {
        std::unique_lock<std::mutex> lock(mutex_);
        released_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return finished_; });
    }

  private:
    static KIVO::SVGatewayImpl* Gateway() { return KIVO::SVGatewayImpl::Get(); }
    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    bool released_ = false;
    bool finished_ = false;
};

class RoomCommandsTest : public gateway_test::GatewayEngineTest {
  protected:
    void SetUp() override {
        GatewayEngineTest::SetUp();
        RunOnMain([] { Gateway()->setting().serviceCommandSenders = {std::string()}; });
        ASSERT_TRUE(fake_->Script("/meeting_room/get_attendee_list", {kAttendees}));
        ASSERT_TRUE(fake_->Script("/edu_1v1_room/get_attendee_list", {kAttendees}));
    }
    void Enter(int room_type, const std::string& configs = "{}") {
        AttendOptions options;
        options.roomType = room_type;
        options.configs = configs;
        ASSERT_EQ(AttendAndLogin(options), kSuccess);
        // A live room's login asks for the room's status: its note comes late
        // on a slow machine and must not be counted as a later command's.
        if (room_type == 2) {
            ASSERT_TRUE(
                recorder_.WaitForNamed(Event::kNotify, "/live_room/notify_live_room_status"));
        }
        log_->Clear();
        recorder_.Clear();
        kivo_strata_fake_clear_call_log();
    }
    static void Command(const std::string& text,
                        const char* sender = kService,
                        const char* room = gateway_test::kRoomId) {
        kivo_strata_fake_fire_im_recv_custom_command(room, gateway_test::EngineUser(sender),
                                                     text.c_str());
        Settle();
    }
    void BroadcastCommand(const std::string& value, const char* room = gateway_test::kRoomId) {
        kivo_room_extra_info info{};
        snprintf(info.key, sizeof(info.key), "room_broadcast");
        snprintf(info.value, sizeof(info.value), "%s", value.c_str());
        kivo_strata_fake_fire_room_extra_info_update(room, &info, 1);
        Settle();
    }
    std::vector<std::string> AllNotes() { return GatewayNotes(); }
    // Sets the media clock to about `media_ms` now.
    static void SetMediaTime(int64_t media_ms) {
        const std::string text = KIVO::GATEWAY::BuildTimestampMessage(media_ms);
        const std::string payload =
            KIVO::UTILS::KivoBase64Encode(text.data(), static_cast<unsigned>(text.size()));
        Gateway()->misc().onRecvSEI("s1", reinterpret_cast<const unsigned char*>(payload.data()),
                                    static_cast<uint32_t>(payload.size()));
        Settle();
    }
    // The delay of the latest held-back share, and the media time it was
    // measured from (that time runs on with the clock).
    long long LastDelay(long long* media_time = nullptr) {
        static const std::string kMediaTime = "[DelayNotify] mediaTime:";
        long long delay = -1;
        for (const std::string& line : log_->Lines()) {
            const size_t media_at = line.find(kMediaTime);
            const size_t at = line.find(",delay:");
            if (media_at != std::string::npos && at != std::string::npos) {
                delay = std::stoll(line.substr(at + 7));
                if (media_time)
                    *media_time = std::stoll(line.substr(media_at + kMediaTime.size()));
            }
        }
        return delay;
    }
};

TEST_F(RoomCommandsTest, CommandsRunTheirApiNotifyOrAreDropped) {
    struct Row {
        const char* name;
        int room_type;
        bool broadcast;
        const char* text;
        std::vector<std::pair<std::string, std::string>> ran;  // api, params
        std::vector<std::string> notes;
        const char* warning;  // a log line that must be there, or null
    };
    const Row rows[] = {
        {"share list at once",
         1,
         false,
         "{\"cmd\":3001,\"data\":{\"x\":1}}",
         {{"/share/set_share_list", "{\"x\":1}"}},
         {},
         nullptr},
        {"share switch broadcast",
         4,
         true,
         "{\"cmd\":\"3002\",\"data\":{\"y\":2}}",
         {{"/share/set_share_switch", "{\"y\":2}"}},
         {},
         nullptr},
        {"live list",
         2,
         false,
         "{\"cmd\":1001,\"data\":[1]}",
         {{"/live_room/set_raised_hand_list", "[1]"}},
         {},
         nullptr},
        {"large status broadcast",
         5,
         true,
         "{\"cmd\":5001,\"data\":{}}",
         {{"/large_room/set_room_status", "{}"}},
         {},
         nullptr},
        {"room mode is broadcast only",
         2,
         false,
         "{\"cmd\":2504,\"data\":{}}",
         {},
         {},
         "[operator()] ImRecvCustomCommand ,drop Unsupport cmd 2504 ,"},
        {"raised hands are custom only",
         2,
         true,
         "{\"cmd\":1001,\"data\":{}}",
         {},
         {},
         "[RoomBroadcast] RoomBroadcast ,drop Unsupport cmd 1001,"},
        {"enable chat",
         2,
         true,
         "{\"cmd\":2501,\"data\":1}",
         {},
         {"/live_room/notify_enable_chat {\"data\":{\"enable_chat\":1}}"},
         nullptr},
        {"enable chat not a number",
         2,
         true,
         "{\"cmd\":2501,\"data\":\"x\"}",
         {},
         {},
         "cmd 2501 data is not a decimal number: \"x\""},
        {"raise hand",
         2,
         true,
         "{\"cmd\":2502,\"data\":0}",
         {},
         {"/live_room/notify_enable_raise_hand {\"data\":{\"enable_raise_hand\":0}}"},
         nullptr},
        {"withdraw",
         1,
         true,
         "{\"cmd\":4001,\"data\":{\"id\":5}}",
         {},
         {"/im/notify_withdraw {\"data\":{\"id\":5}}"},
         nullptr},
        {"custom message",
         1,
         false,
         "{\"cmd\":100000,\"data\":{\"k\":\"v\"}}",
         {},
         {"/room/custom_message {\"data\": { \"message\" : {\"k\":\"v\"}}}"},
         nullptr},
        {"reject invite",
         2,
         false,
         "{\"cmd\":1009,\"data\":{\"uid\":\"77\",\"nick_name\":\"B\\\"o\"}}",
         {},
         {"/live_room/notify_reject_invite_join_live "
          "{\"data\":{\"uid\":77,\"nick_name\":\"B\\\"o\"}}"},
         nullptr},
        {"invite open in meeting room",
         1,
         false,
         "{\"cmd\":12001,\"data\":{}}",
         {},
         {"/meeting_room/notify_invite_open {\"cmd\":12001,\"data\":{}}"},
         nullptr},
        {"text after the command is not passed on",
         1,
         false,
         "{\"cmd\":12001,\"data\":{}} x",
         {},
         {"/meeting_room/notify_invite_open {\"cmd\":12001,\"data\":{}}"},
         nullptr},
        {"invite open in type 4", 4, false, "{\"cmd\":12001,\"data\":{}}", {}, {}, nullptr},
        {"onstage invite",
         5,
         false,
         "{\"cmd\":12003,\"data\":{}}",
         {},
         {"/large_room/notify_onstage_invite {\"cmd\":12003,\"data\":{}}"},
         nullptr},
        {"plug-ins one each",
         1,
         false,
         "{\"cmd\":10000,\"data\":{\"sub_cmd\":5000,\"trans_data\":{\"plugin_id\":1,\"plugins\":["
         "11,"
         "12],\"t\":0}}}",
         {},
         {"/plugin/notify "
          "{\"cmd\":10000,\"data\":{\"sub_cmd\":5000,\"trans_data\":{\"plugins\":[11,"
          "12],\"t\":0,\"plugin_id\":11}}}",
          "/plugin/notify "
          "{\"cmd\":10000,\"data\":{\"sub_cmd\":5000,\"trans_data\":{\"plugins\":[11,"
          "12],\"t\":0,\"plugin_id\":12}}}"},
         nullptr},
        {"plug-ins none",
         1,
         true,
         "{\"cmd\":10000,\"data\":{\"sub_cmd\":5000,\"trans_data\":{\"plugins\":[]}}}",
         {},
         {"/plugin/notify "
          "{\"cmd\":10000,\"data\":{\"sub_cmd\":5000,\"trans_data\":{\"plugins\":[]}}}"},
         nullptr},
        {"not json", 1, false, "{\"cmd\":3001,", {}, {}, nullptr},
        {"no data", 1, false, "{\"cmd\":3001}", {}, {}, nullptr},
        {"peer command",
         1,
         false,
         "{\"p2p_cmd\":77001,\"p2p_data\":{\"share_id\":\"a1\"}}",
         {},
         {"/share/notify_open_share_success {\"data\":{\"from_user_id\":0,\"share_id\":\"a1\"}}"},
         nullptr},
        {"peer command without its data", 1, false, "{\"p2p_cmd\":77001}", {}, {}, nullptr},
        {"unknown peer command",
         1,
         false,
         "{\"p2p_cmd\":5,\"p2p_data\":{}}",
         {},
         {},
         "[GatewayP2PCMD][receive] ImRecvCustomCommand , Unsupport p2p_cmd 5 ,"},
        {"unknown peer command without its data", 1, false, "{\"p2p_cmd\":5}", {}, {}, nullptr},
    };
    int entered = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.room_type != entered) {
            SetUp();
            // The data-centre library reports type 4 as 1: the engine room is told.
            Enter(row.room_type == 4 ? 1 : row.room_type);
            if (row.room_type == 4) {
                RunOnMain([] {
                    RoomEvent().BeginLogin(0, 4);
                    RoomEvent().SetRoomStatus(KIVO::kRoomStatusIn);
                });
            }
            entered = row.room_type;
        }
        log_->Clear();
        recorder_.Clear();
        if (row.broadcast)
            BroadcastCommand(row.text);
        else
            Command(row.text);
        std::vector<std::pair<std::string, std::string>> ran;
        for (const auto& expected : row.ran) {
            for (const std::string& params : Ran(expected.first))
                ran.emplace_back(expected.first, params);
        }
        EXPECT_EQ(ran, row.ran);
        EXPECT_EQ(AllNotes(), row.notes);
        if (row.warning) {
            EXPECT_EQ(log_->Count(row.warning), 1) << row.warning;
        } else {
            EXPECT_EQ(log_->Count("Unsupport"), 0);
        }
    }
}

TEST_F(RoomCommandsTest, KickOutCommandLeavesWithTheMappedReason) {
    const std::pair<const char*, int> cases[] = {{",\"reason\":4", 202},
                                                 {",\"reason\":2", 203},
                                                 {",\"reason\":3", 205},
                                                 {",\"reason\":7", 201},
                                                 {"", 201}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        SetUp();
        Enter(1);
        Command(std::string("{\"cmd\":5004,\"data\":{\"operator_uid\":9,\"operator_name\":\"H\","
                            "\"custom_msg\":\"bye\"") +
                    c.first + "}}",
                kService, "123");
        EXPECT_EQ(Notes("/strata_room/notify_kickout"),
                  std::vector<std::string>{
                      "{\"data\":{\"room_id\":123,\"operator_uid\":9, \"operator_name\":\"H\","
                      "\"reason\":" +
                      std::to_string(c.second) + ", \"custom_msg\":\"bye\"}}"});
        EXPECT_EQ(Ran("/room/quit").size(), 1u);
        EXPECT_FALSE(Gateway()->roomImpl().IsInitialized());
    }
}

TEST_F(RoomCommandsTest, OnlyTrustedSendersActOnThisUserInArrivalOrder) {
    Enter(1);
    const std::string camera_on = "{\"cmd\":1105,\"data\":{\"uid\":4321,\"camera\":2,\"mic\":1}}";
    // The host: camera on, microphone muted, in that order.
    Command(camera_on, "42");
    ASSERT_TRUE(WaitFor([] { return EngineCalls("kivo_strata_mute_microphone") == 1; }));
    EXPECT_EQ(EngineCallNames(), (std::vector<std::string>{"kivo_strata_enable_camera",
                                                           "kivo_strata_mute_microphone"}));
    EXPECT_EQ(EngineArgs("kivo_strata_enable_camera"), "[true,0]");
    EXPECT_EQ(EngineArgs("kivo_strata_mute_microphone"), "[true]");
    EXPECT_EQ(Ran("/live_room/set_key_role_status").size(), 1u);

    // An attendee or a stranger: nothing but one warning each.
    kivo_strata_fake_clear_call_log();
    log_->Clear();
    Command(camera_on, "43");
    Command(camera_on, "9999");
    Command(camera_on, "not-a-number");
    ASSERT_TRUE(WaitFor([&] { return log_->Count("from untrusted sender") == 3; }));
    Settle();
    EXPECT_EQ(log_->Count("drop cmd 1105 from untrusted sender 43"), 1);
    EXPECT_TRUE(EngineCallNames().empty());
    EXPECT_TRUE(Ran("/live_room/set_key_role_status").empty());

    // An attendee cannot kick the user out.
    Command("{\"cmd\":5004,\"data\":{\"reason\":4}}", "43");
    ASSERT_TRUE(log_->WaitFor("drop cmd 5004 from untrusted sender 43"));
    EXPECT_TRUE(Gateway()->roomImpl().IsInitialized());

    // A command that waits for the list holds back the later ones: both
    // arrive before the list is asked for.
    log_->Clear();
    {
        HoldMainTask hold;
        kivo_strata_fake_fire_im_recv_custom_command("r1", gateway_test::EngineUser("44"),
                                                     "{\"cmd\":3001,\"data\":{\"from\":44}}");
        kivo_strata_fake_fire_im_recv_custom_command("r1", gateway_test::EngineUser("43"),
                                                     "{\"cmd\":100000,\"data\":1}");
    }
    ASSERT_TRUE(recorder_.WaitForNamed(Event::kNotify, "/room/custom_message"));
    int share_line = -1;
    int message_line = -1;
    const std::vector<std::string> lines = log_->Lines();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].find("api: /share/set_share_list, params: {\"from\":44}") != std::string::npos)
            share_line = i;
        if (lines[i].find("notify: /room/custom_message") != std::string::npos)
            message_line = i;
    }
    EXPECT_GE(share_line, 0);
    EXPECT_GT(message_line, share_line);
}

// A host is looked up in the attendee list of the room types that keep one
// (meeting rooms, their type 4, one-to-one classes); elsewhere only the
// service's own senders are trusted.
class RoomCommandHostTest : public RoomCommandsTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoomCommandHostTest, AHostIsTrustedOnlyWhereTheRoomKeepsAnAttendeeList) {
    const int room_type = GetParam();
    const bool listed = room_type == 1 || room_type == 3 || room_type == 4;
    Enter(room_type);
    Command("{\"cmd\":1105,\"data\":{\"uid\":4321,\"camera\":2,\"mic\":0}}", "42");
    if (listed)
        ASSERT_TRUE(WaitFor([] { return EngineCalls("kivo_strata_enable_camera") == 1; }));
    else
        ASSERT_TRUE(log_->WaitFor("drop cmd 1105 from untrusted sender 42"));
    Settle();
    EXPECT_EQ(EngineCalls("kivo_strata_enable_camera"), listed ? 1 : 0);
    EXPECT_EQ(log_->Count("from untrusted sender"), listed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(RoomTypes, RoomCommandHostTest, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(RoomCommandsTest, ServiceSendersAreASetting) {
    Enter(2);
    const std::string camera_on = "{\"cmd\":1105,\"data\":{\"uid\":4321,\"camera\":2,\"mic\":0}}";
    Command(camera_on, "99");
    EXPECT_EQ(log_->Count("drop cmd 1105 from untrusted sender 99"), 1);
    RunOnMain([] { Gateway()->setting().serviceCommandSenders = {"99"}; });
    Command(camera_on, "99");
    Command(camera_on, kService);
    EXPECT_EQ(EngineCalls("kivo_strata_enable_camera"), 1);
    EXPECT_EQ(EngineCalls("kivo_strata_mute_microphone"), 0);  // mic 0: left alone
    EXPECT_EQ(log_->Count("from untrusted sender"), 2);
}

TEST_F(RoomCommandsTest, LiveStageCommandsSetTheOwnUserInfo) {
    Enter(2);
    ASSERT_TRUE(fake_->Script("/live_room/set_user_info", {"{\"code\":0}"}));
    Command(
        "{\"cmd\":1104,\"data\":{\"delta\":1,\"target_uid\":4321,\"camera\":2,\"mic\":1,"
        "\"enable_share\":1,\"extra\":5}}");
    EXPECT_EQ(Ran("/live_room/set_join_live_list").size(), 1u);
    EXPECT_EQ(Ran("/live_room/set_user_info"),
              std::vector<std::string>{
                  "{\"target_uid\":4321,\"camera\":2,\"mic\":1,\"enable_share\":1}"});
    // The live room's own method switches the devices once the service agrees.
    ASSERT_TRUE(gateway_test::WaitEngineCalls("kivo_strata_mute_microphone", 1));
    EXPECT_EQ(EngineArgs("kivo_strata_enable_camera"), "[true,0]");
    EXPECT_EQ(EngineArgs("kivo_strata_mute_microphone"), "[true]");

    // For another user, or outside the stage change, nothing more.
    log_->Clear();
    Command("{\"cmd\":1104,\"data\":{\"delta\":0,\"target_uid\":4321}}");
    Command("{\"cmd\":1108,\"data\":{\"target_uid\":5}}");
    EXPECT_TRUE(Ran("/live_room/set_user_info").empty());
    EXPECT_EQ(Ran("/live_room/set_agree_request_join_live").size(), 1u);
}

TEST_F(RoomCommandsTest, LargeRoomSharesWaitForTheMediaTime) {
    Enter(5);
    // Held back by the time left, at most 3 s; a past stamp goes at once.
    const long long cases[] = {2500, 9000, 400, LLONG_MIN, LLONG_MAX};
    // The media time moves on between the sample and the command: on an idle
    // machine by a few milliseconds, on a loaded one by more.
    for (const long long stamp : cases) {
        SCOPED_TRACE(stamp);
        SetMediaTime(1000);
        Command("{\"cmd\":3001,\"data\":{\"timestamp\":" + std::to_string(stamp) + "}}");
        long long media_time = 0;
        const long long delay = LastDelay(&media_time);
        ASSERT_GE(media_time, 1000);
        EXPECT_EQ(delay, stamp <= media_time ? 0 : std::min(stamp - media_time, 3000LL));
    }
    ASSERT_TRUE(WaitFor([&] { return Ran("/share/set_share_list").size() == 5; }, 8000));

    // The user's own change goes at once.
    log_->Clear();
    Command("{\"cmd\":3003,\"data\":{\"operator_uid\":4321,\"timestamp\":99999999}}");
    EXPECT_EQ(Ran("/share/set_share_status").size(), 1u);
    EXPECT_EQ(LastDelay(), -1);

    // Another operator's change waits like any other.
    log_->Clear();
    Command("{\"cmd\":3003,\"data\":{\"operator_uid\":99,\"timestamp\":99999999}}");
    EXPECT_TRUE(Ran("/share/set_share_status").empty());
    EXPECT_EQ(LastDelay(), 3000);
}

TEST_F(RoomCommandsTest, WithoutMediaTimeTheStreamModeDecides) {
    Enter(5);
    ASSERT_TRUE(WaitFor([] { return Gateway()->misc().GetMediaTimes() == 0; }, 8000));
    Command("{\"cmd\":3002,\"data\":{}}");
    EXPECT_EQ(LastDelay(), 3000);

    SetUp();
    Enter(5, "{\"kivo_stream_resource_mode\":2}");
    ASSERT_TRUE(WaitFor([] { return Gateway()->misc().GetMediaTimes() == 0; }, 8000));
    Command("{\"cmd\":3002,\"data\":{\"timestamp\":5}}");
    EXPECT_EQ(LastDelay(), 0);
    ASSERT_TRUE(WaitFor([&] { return Ran("/share/set_share_switch").size() == 1; }));
}

TEST_F(RoomCommandsTest, HeldBackShareDiesWithTheRoomVisit) {
    Enter(5);
    SetMediaTime(1000);
    Command("{\"cmd\":3001,\"data\":{\"timestamp\":9000}}");
    EXPECT_NEAR(static_cast<double>(LastDelay()), 3000.0, 100.0);
    EXPECT_NE(Call("/room/quit", "{}").find("\"code\":0"), std::string::npos);
    ASSERT_TRUE(log_->WaitFor("[DelayNotify] dropped after the room was left", 8000));
    EXPECT_TRUE(Ran("/share/set_share_list").empty());
}

TEST_F(RoomCommandsTest, ChatAndOnlineMessagesBecomeNotifications) {
    Enter(2);
    const kivo_barrage_message_info chats[] = {
        Message<kivo_barrage_message_info>(
            "{\"message_category\":1,\"message_type\":1,\"uid\":7,\"text\":\"a\"}", "7", "x"),
        Message<kivo_barrage_message_info>(
            "{\"message_category\":1,\"message_type\":1,\"uid\":4321,\"text\":\"own\"}", "4321",
            "me"),
        Message<kivo_barrage_message_info>("not json", "8", "y"),
        Message<kivo_barrage_message_info>(
            "{\"message_category\":1, \"uid\":\"8\", \"text\":\"b\"}", "8", "y"),
    };
    kivo_strata_fake_fire_im_recv_barrage_message("r1", chats, 4);
    Settle();
    EXPECT_EQ(
        AllNotes(),
        (std::vector<std::string>{
            "/im/notify_message {\"data\":{\"message_category\":1,\"message_type\":1,\"uid\":7,"
            "\"text\":\"a\"}}",
            "/im/notify_message "
            "{\"data\":{\"message_category\":1,\"uid\":\"8\",\"text\":\"b\"}}"}));

    recorder_.Clear();
    const kivo_broadcast_message_info online[] = {Message<kivo_broadcast_message_info>(
        "{\"message_category\":2,\"message_type\":1,\"message_content\":\"101\",\"uid\":1}", "42",
        "bob")};
    kivo_strata_fake_fire_im_recv_broadcast_message("r1", online, 1);
    kivo_strata_fake_fire_im_recv_broadcast_message(nullptr, nullptr, 5);
    kivo_strata_fake_fire_im_recv_barrage_message("r1", chats, 0);
    Settle();
    EXPECT_EQ(AllNotes(),
              std::vector<std::string>{
                  "/live_room/notify_online {\"data\":{\"uid\":42,\"nick_name\":\"bob\"}}"});
}

TEST_F(RoomCommandsTest, NullTextsFromTheEngineAreEmpty) {
    Enter(1);
    kivo_strata_fake_fire_im_recv_custom_command(nullptr, gateway_test::EngineUser("1"), nullptr);
    kivo_strata_fake_fire_room_state_update(nullptr, KIVO_ROOM_STATE_DISCONNECTED, 1002051,
                                            nullptr);
    kivo_strata_fake_fire_room_state_update(nullptr, KIVO_ROOM_STATE_DISCONNECTED, 1002050,
                                            nullptr);
    kivo_strata_fake_fire_player_recv_sei(nullptr, nullptr, 4);
    Settle();
    EXPECT_TRUE(AllNotes().empty());
    EXPECT_TRUE(log_->Contains("roomId: , userId: 1, userName: someone, content: "));
}

}  // namespace
