// In-process rooms: login and logout, members and streams of the test
// header, scripted states, publishing and playing states, messages and the
// loopbacks.
#include "platform/strata_engine/tests/strata_test_support.h"

namespace strata_test {
namespace {

class RoomTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Init();
    }

    void RecordMembersAndStreams() {
        kivo_register_room_user_update_callback(
            [](const char* room_id, kivo_update_type type, const kivo_user* users,
               unsigned int count, void* context) {
                for (unsigned int i = 0; i < count; ++i) {
                    static_cast<Events*>(context)->Add(std::string("user ") + room_id + " " +
                                                       std::to_string(type) + " " +
                                                       users[i].user_id + " " + users[i].user_name);
                }
            },
            &events_);
        kivo_register_room_stream_update_callback(
            [](const char* room_id, kivo_update_type type, const kivo_stream* streams,
               unsigned int count, const char*, void* context) {
                for (unsigned int i = 0; i < count; ++i) {
                    static_cast<Events*>(context)->Add(
                        std::string("stream ") + room_id + " " + std::to_string(type) + " " +
                        streams[i].stream_id + " " + streams[i].user.user_id + " " +
                        streams[i].extra_info);
                }
            },
            &events_);
    }
    void RecordPublisherAndPlayerStates() {
        kivo_register_publisher_state_update_callback(
            [](const char* stream_id, kivo_publisher_state state, int error_code, const char*,
               void* context) {
                static_cast<Events*>(context)->Add(std::string("publish ") + stream_id + " " +
                                                   std::to_string(state) + " " +
                                                   std::to_string(error_code));
            },
            &events_);
        kivo_register_player_state_update_callback(
            [](const char* stream_id, kivo_player_state state, int error_code, const char*,
               void* context) {
                static_cast<Events*>(context)->Add(std::string("play ") + stream_id + " " +
                                                   std::to_string(state) + " " +
                                                   std::to_string(error_code));
            },
            &events_);
    }
};

TEST_F(RoomTest, LoginIsRefusedForBadArgumentsAndASecondRoom) {
    EXPECT_EQ(kivo_strata_login_room(nullptr, User("u1", "a"), nullptr),
              KIVO_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kivo_strata_login_room("", User("u1", "a"), nullptr), KIVO_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kivo_strata_login_room("r1", User("", "a"), nullptr), KIVO_ERROR_INVALID_PARAMETER);
    EXPECT_EQ(kivo_strata_login_room(std::string(128, 'r').c_str(), User("u1", "a"), nullptr),
              KIVO_ERROR_INVALID_PARAMETER);
    LoginAndWait("r1");
    EXPECT_EQ(kivo_strata_login_room("r2", User("u1", "a"), nullptr),
              KIVO_ERROR_ROOM_ALREADY_LOGGED_IN);
    EXPECT_EQ(kivo_strata_logout_room("r2"), KIVO_ERROR_ROOM_NOT_LOGGED_IN);
    EXPECT_EQ(kivo_strata_logout_room("r1"), 0);
    EXPECT_TRUE(events_.WaitFor(RoomStateLine("r1", 0, 0, "")));
}

TEST_F(RoomTest, MembersAndStreamsOfTheRoomAppearOnJoinAndFollowChanges) {
    kivo_strata_fake_add_remote_user("r1", "u2", "two");
    kivo_strata_fake_add_remote_stream("r1", "u2", "s2", "{\"a\":1}");
    RecordMembersAndStreams();
    LoginAndWait("r1");
    ASSERT_TRUE(events_.WaitFor("stream r1 0 s2 u2 {\"a\":1}"));
    EXPECT_EQ(events_.Count("user r1 0 u2 two"), 1);

    kivo_strata_fake_add_remote_user("r1", "u3", "three");
    kivo_strata_fake_add_remote_stream("r1", "u3", "s3", "");
    ASSERT_TRUE(events_.WaitFor("stream r1 0 s3 u3 "));
    kivo_strata_fake_remove_remote_user("r1", "u3");
    ASSERT_TRUE(events_.WaitFor("user r1 1 u3 three"));
    EXPECT_EQ(events_.Count("stream r1 1 s3 u3 "), 1);
    // Another room's changes stay there.
    kivo_strata_fake_add_remote_user("r9", "u9", "nine");
    DrainEvents();
    EXPECT_EQ(events_.Count("user r9 0 u9 nine"), 0);
}

TEST_F(RoomTest, OnlineCountAndRemoteDevicesFollowTheRoom) {
    kivo_register_room_online_user_count_update_callback(
        [](const char* room_id, int count, void* context) {
            static_cast<Events*>(context)->Add(std::string("count ") + room_id + " " +
                                               std::to_string(count));
        },
        &events_);
    kivo_register_remote_camera_state_update_callback(
        [](const char* stream_id, kivo_remote_device_state state, void* context) {
            static_cast<Events*>(context)->Add(std::string("camera ") + stream_id + " " +
                                               std::to_string(state));
        },
        &events_);
    kivo_register_remote_mic_state_update_callback(
        [](const char* stream_id, kivo_remote_device_state state, void* context) {
            static_cast<Events*>(context)->Add(std::string("mic ") + stream_id + " " +
                                               std::to_string(state));
        },
        &events_);
    LoginAndWait("r1");
    EXPECT_TRUE(events_.WaitFor("count r1 1"));
    kivo_strata_fake_add_remote_user("r1", "u2", "two");
    EXPECT_TRUE(events_.WaitFor("count r1 2"));
    kivo_strata_fake_add_remote_stream("r1", "u2", "s2", "");
    ASSERT_EQ(kivo_strata_fake_set_remote_stream_devices("r1", "s2", false, true), 0);
    EXPECT_TRUE(events_.WaitFor("camera s2 " + std::to_string(KIVO_REMOTE_DEVICE_STATE_DISABLE)));
    ASSERT_EQ(kivo_strata_fake_set_remote_stream_devices("r1", "s2", false, false), 0);
    EXPECT_TRUE(events_.WaitFor("mic s2 " + std::to_string(KIVO_REMOTE_DEVICE_STATE_MUTE)));
    EXPECT_EQ(events_.Count("camera s2 " + std::to_string(KIVO_REMOTE_DEVICE_STATE_DISABLE)), 1);
    EXPECT_EQ(kivo_strata_fake_set_remote_stream_devices("r1", "nope", true, true),
              KIVO_ERROR_INVALID_PARAMETER);
    kivo_strata_fake_remove_remote_user("r1", "u2");
    EXPECT_TRUE(events_.WaitFor("count r1 1", 2));
}

TEST_F(RoomTest, ScriptedStatesAnswerTheLoginAndRoomFollowsThem) {
    const kivo_strata_fake_room_state script[] = {
        {KIVO_ROOM_STATE_CONNECTED, 0, nullptr, 0},
        {KIVO_ROOM_STATE_CONNECTING, KIVO_ERROR_ROOM_TEMP_BROKEN, nullptr, 5},
        {KIVO_ROOM_STATE_DISCONNECTED, KIVO_ERROR_ROOM_KICKED_OUT,
         "{\"custom_kickout_message\":\"10013\"}", 5},
    };
    kivo_strata_fake_script_room_states("r1", script, 3);
    RecordRoomStates();
    ASSERT_EQ(kivo_strata_login_room("r1", User("u1", "a"), nullptr), 0);
    ASSERT_TRUE(
        events_.WaitFor(RoomStateLine("r1", 0, 1002055, "{\"custom_kickout_message\":\"10013\"}")));
    const auto lines = events_.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], RoomStateLine("r1", 2, 0, ""));
    EXPECT_EQ(lines[1], RoomStateLine("r1", 1, 1002051, ""));
    // State 0 left the room: a new login is accepted.
    EXPECT_EQ(kivo_strata_logout_room("r1"), KIVO_ERROR_ROOM_NOT_LOGGED_IN);
    EXPECT_EQ(kivo_strata_login_room("r1", User("u1", "a"), nullptr), 0);
}

TEST_F(RoomTest, ScriptedStatesWhileJoinedPlayAtOnce) {
    LoginAndWait("r1");
    const kivo_strata_fake_room_state lost[] = {{0, KIVO_ERROR_ROOM_RETRY_TIMEOUT, "", 0}};
    kivo_strata_fake_script_room_states("r1", lost, 1);
    EXPECT_TRUE(events_.WaitFor(RoomStateLine("r1", 0, 1002099, "")));
}

TEST_F(RoomTest, PublishingGoesOneTwoAndZeroOnStopOrLeave) {
    RecordPublisherAndPlayerStates();
    ASSERT_EQ(kivo_strata_start_publishing_stream("s1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_TRUE(events_.WaitFor("publish s1 0 1003001"));  // not in a room
    LoginAndWait("r1");
    ASSERT_EQ(kivo_strata_start_publishing_stream("s1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_TRUE(events_.WaitFor("publish s1 2 0"));
    ASSERT_EQ(kivo_strata_stop_publishing_stream(KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_TRUE(events_.WaitFor("publish s1 0 0"));
    ASSERT_EQ(kivo_strata_start_publishing_stream("s1b", KIVO_PUBLISH_CHANNEL_AUX), 0);
    EXPECT_EQ(kivo_strata_start_publishing_stream("s1b", KIVO_PUBLISH_CHANNEL_MAIN),
              KIVO_ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(events_.WaitFor("publish s1b 2 0"));
    ASSERT_EQ(kivo_strata_logout_room("r1"), 0);
    ASSERT_TRUE(events_.WaitFor(RoomStateLine("r1", 0, 0, "")));
    EXPECT_EQ(events_.Count("publish s1b 0 0"), 1);
    std::vector<std::string> order;
    for (const auto& line : events_.Lines()) {
        if (line.rfind("publish s1 ", 0) == 0) {
            order.push_back(line);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"publish s1 0 1003001", "publish s1 1 0",
                                               "publish s1 2 0", "publish s1 0 0"}));
}

TEST_F(RoomTest, PlayingFollowsTheStreamInTheRoom) {
    RecordPublisherAndPlayerStates();
    kivo_strata_fake_add_remote_user("r1", "u2", "two");
    LoginAndWait("r1");
    ASSERT_EQ(kivo_strata_start_playing_stream("s2", nullptr), 0);
    ASSERT_TRUE(events_.WaitFor("play s2 1 0"));
    kivo_strata_fake_add_remote_stream("r1", "u2", "s2", "");
    ASSERT_TRUE(events_.WaitFor("play s2 2 0"));
    kivo_strata_fake_remove_remote_stream("r1", "s2");
    ASSERT_TRUE(events_.WaitFor("play s2 1 0", 2));
    ASSERT_EQ(kivo_strata_stop_playing_stream("s2"), 0);
    EXPECT_TRUE(events_.WaitFor("play s2 0 0"));
}

TEST_F(RoomTest, MessagesAnswerUnderTheirSequenceAndLoopBackWhenAsked) {
    kivo_register_im_send_barrage_message_result_callback(
        [](const char* room_id, const char* message_id, int error_code, int seq, void* context) {
            static_cast<Events*>(context)->Add(std::string("barrage_result ") + room_id + " " +
                                               message_id + " " + std::to_string(error_code) + " " +
                                               std::to_string(seq));
        },
        &events_);
    kivo_register_im_recv_barrage_message_callback(
        [](const char* room_id, const kivo_barrage_message_info* list, unsigned int count,
           void* context) {
            static_cast<Events*>(context)->Add(std::string("barrage ") + room_id + " " +
                                               list[0].message + " " + list[0].from_user.user_id +
                                               " " + std::to_string(count));
        },
        &events_);
    kivo_register_im_recv_custom_command_callback(
        [](const char* room_id, kivo_user from, const char* command, void* context) {
            static_cast<Events*>(context)->Add(std::string("command ") + room_id + " " +
                                               from.user_id + " " + command);
        },
        &events_);
    kivo_register_im_send_custom_command_result_callback(
        [](const char* room_id, int error_code, int seq, void* context) {
            static_cast<Events*>(context)->Add(std::string("command_result ") + room_id + " " +
                                               std::to_string(error_code) + " " +
                                               std::to_string(seq));
        },
        &events_);
    EXPECT_EQ(kivo_strata_send_barrage_message("r1", "hi"), -1);  // not joined
    LoginAndWait("r1", "42");

    const int seq = kivo_strata_send_barrage_message("r1", "hi");
    ASSERT_GT(seq, 0);
    const std::string result =
        "barrage_result r1 " + std::to_string(seq) + " 0 " + std::to_string(seq);
    ASSERT_TRUE(events_.WaitFor(result));
    EXPECT_EQ(events_.Count("barrage r1 hi 42 1"), 0);
    EXPECT_EQ(kivo_strata_send_barrage_message("r2", "hi"), -1);
    EXPECT_EQ(kivo_strata_send_barrage_message("r1", std::string(1024, 'x').c_str()), -1);

    kivo_strata_fake_set_loopback(KIVO_STRATA_FAKE_LOOPBACK_BARRAGE |
                                  KIVO_STRATA_FAKE_LOOPBACK_COMMAND);
    ASSERT_GT(kivo_strata_send_barrage_message("r1", "again"), 0);
    EXPECT_TRUE(events_.WaitFor("barrage r1 again 42 1"));
    kivo_user to = User("7", "seven");
    const int command_seq = kivo_strata_send_custom_command("r1", "{\"p2p_cmd\":1}", &to, 1);
    ASSERT_GT(command_seq, 0);
    EXPECT_TRUE(events_.WaitFor("command r1 42 {\"p2p_cmd\":1}"));
    EXPECT_TRUE(events_.WaitFor("command_result r1 0 " + std::to_string(command_seq)));
    EXPECT_EQ(kivo_strata_send_custom_command("r1", "x", nullptr, 2), -1);
}

TEST_F(RoomTest, RoomExtraInfoIsKeptAndToldWithItsSetter) {
    kivo_register_room_extra_info_update_callback(
        [](const char* room_id, const kivo_room_extra_info* list, unsigned int count,
           void* context) {
            for (unsigned int i = 0; i < count; ++i) {
                static_cast<Events*>(context)->Add(std::string("extra ") + room_id + " " +
                                                   list[i].key + "=" + list[i].value + " by " +
                                                   list[i].update_user.user_id +
                                                   (list[i].update_time > 0 ? " timed" : ""));
            }
        },
        &events_);
    LoginAndWait("r1", "42");
    ASSERT_GT(kivo_strata_set_room_extra_info("r1", "k", "v1"), 0);
    ASSERT_TRUE(events_.WaitFor("extra r1 k=v1 by 42 timed"));
    EXPECT_EQ(kivo_strata_set_room_extra_info("r1", "", "v"), -1);
    ASSERT_EQ(kivo_strata_logout_room("r1"), 0);
    // A later member of the room hears it on joining.
    LoginAndWait("r1", "43");
    EXPECT_TRUE(events_.WaitFor("extra r1 k=v1 by 42 timed", 2));
}

TEST_F(RoomTest, SideInformationLoopsBackOnTheOwnStream) {
    RecordSei();
    LoginAndWait("r1");
    const unsigned char hello[] = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(kivo_strata_send_sei(hello, 5, KIVO_PUBLISH_CHANNEL_MAIN),
              KIVO_ERROR_PUBLISH_NOT_IN_ROOM);
    ASSERT_EQ(kivo_strata_start_publishing_stream("s1", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    kivo_strata_fake_set_loopback(KIVO_STRATA_FAKE_LOOPBACK_SEI);
    ASSERT_EQ(kivo_strata_send_sei(hello, 5, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    EXPECT_TRUE(events_.WaitFor("sei s1 hello"));
    std::vector<unsigned char> big(4097, 'x');
    EXPECT_EQ(kivo_strata_send_sei(big.data(), 4097, KIVO_PUBLISH_CHANNEL_MAIN),
              KIVO_ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace strata_test
