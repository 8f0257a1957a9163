// The engine room and its room events, with the gateway on the data-centre
// library, the fake room service and the engine stand-in: engine set-up and
// room login, the room-state table, room extra information and the online
// barrage answer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/json/kivo_json_parser.h"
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
using KIVO::UTILS::KivoJsonParser;

using gateway_test::kSuccess;

// The text is compared byte for byte, so the space before operator_name matters. The name goes in
// unescaped: a caller passes it as it must look inside JSON, for example b\"q for the name b"q.
std::string Kickout(int reason, int uid = 0, const char* name = "") {
    return "{\"data\":{\"room_id\":\"r1\",\"operator_uid\":" + std::to_string(uid) +
           ", \"operator_name\":\"" + name + "\",\"reason\":" + std::to_string(reason) + "}}";
}

// The struct starts zeroed, and snprintf cuts a text that is too long for its field instead of
// overrunning it, so a test value must fit the field to arrive whole.
kivo_room_extra_info ExtraInfo(const char* key, const std::string& value) {
    kivo_room_extra_info info{};
    snprintf(info.key, sizeof(info.key), "%s", key);
    snprintf(info.value, sizeof(info.value), "%s", value.c_str());
    return info;
}

// A room broadcast whose dispatch shows as one "/room/custom_message".
std::string Broadcast(int mark, unsigned long long timestamp) {
    // A timestamp of 0 leaves the member out altogether. Broadcast(2, 5000) gives
    // {"cmd":100000,"data":{"m":2},"timestamp":5000}, while Broadcast(1, 0) ends after the data
    // object.
    std::string value = "{\"cmd\":100000,\"data\":{\"m\":" + std::to_string(mark) + "}";
    if (timestamp != 0)
        value += ",\"timestamp\":" + std::to_string(timestamp);
    return value + "}";
}

// The notice expected for Broadcast with the same mark: the data object appears unchanged under
// "message". The odd spaces are part of the compared text.
std::string Custom(int mark) {
    return "{\"data\": { \"message\" : {\"m\":" + std::to_string(mark) + "}}}";
}

class EngineRoomTest : public gateway_test::GatewayEngineTest {
  protected:
    // Starts the login without waiting for its answer; the engine stays in
    // the connecting state, so the room status is 1.
    uint32_t StartLoginThatWaits() {
        // The script holds the connecting state alone, so no connected report follows to answer
        // the login. It has to be in place before the login is sent.
        const kivo_strata_fake_room_state connecting{1, 0, "", 0};
        kivo_strata_fake_script_room_states(gateway_test::kRoomId, &connecting, 1);
        // Sent with the plain API function because Call() waits for an answer, which does not come
        // until the test fires a room state itself.
        const uint32_t seq = kivo_gateway_execute("/strata_room/login_room", "");
        EXPECT_TRUE(gateway_test::WaitEngineCalls("kivo_strata_login_room", 1));
        Settle();
        EXPECT_EQ(RoomStatus(), KIVO::kRoomStatusLoggingIn);
        return seq;
    }
    void FireExtraInfo(const std::vector<kivo_room_extra_info>& list,
                       const char* room = gateway_test::kRoomId) {
        // The whole list goes out in one callback, so entries with the same key compete within one
        // update. An empty vector gives a count of 0.
        kivo_strata_fake_fire_room_extra_info_update(room, list.data(),
                                                     static_cast<unsigned>(list.size()));
        Settle();
    }
};

// Checks the order of the engine calls: configuration, when there is one, comes before the
// engine's init, and the login follows as a call of its own.
TEST_F(EngineRoomTest, EngineIsConfiguredOnlyWithALogFolderThenLogsIntoTheAttendedRoom) {
    Attend();
    EXPECT_EQ(EngineCallNames(), std::vector<std::string>{"kivo_strata_engine_init"});
    // The fake engine records arguments as a JSON array, so they are read by position; index 1 is
    // left unchecked.
    KivoJsonParser init(EngineArgs("kivo_strata_engine_init").c_str());
    EXPECT_EQ(static_cast<unsigned>(init[0]), 778u);
    EXPECT_FALSE(static_cast<bool>(init[2]));  // not the test environment
    EXPECT_EQ(static_cast<int>(init[3]), 1);   // scenario

    // Calling SetUp() by hand starts a new round within the same test. The recorded engine calls
    // start afresh too, which is why the list below holds just the two calls of the second attend.
    SetUp();
    RunOnMain([] { Gateway()->setting().logFolder = "/tmp/gw-engine-logs"; });
    Attend();
    EXPECT_EQ(EngineCallNames(), (std::vector<std::string>{"kivo_strata_set_engine_config",
                                                           "kivo_strata_engine_init"}));
    EXPECT_EQ(EngineArgs("kivo_strata_set_engine_config"),
              "[\"/tmp/gw-engine-logs\",5242880,\"av_retry_time=110;room_retry_time=110\"]");

    // The login is answered when the engine reports the room connected.
    uint32_t seq = 0;
    // The parameters of the call play no part: the room and its member limit in the engine call
    // below come from the attend.
    EXPECT_EQ(Call("/strata_room/login_room", "{\"ignored\":1}", &seq), kSuccess);
    EXPECT_EQ(EngineArgs("kivo_strata_login_room"),
              "[\"r1\",{\"user_id\":\"4321\",\"user_name\":\"Ann\"},"
              "{\"max_member_count\":9,\"is_user_status_notify\":0,\"token\":\"\"}]");
    EXPECT_EQ(Ran("/meeting_room/set_login_room"), std::vector<std::string>{"{\"result\":0}"});
    EXPECT_EQ(RoomStatus(), KIVO::kRoomStatusIn);
    EXPECT_EQ(MeetingStatus(), KIVO::kMeetingAttended);

    // Connected again: a reconnect, and the login is not answered twice.
    FireRoomState(2, 0);
    // The same report means different things by room status: while logging in it answers the
    // login, and once in the room it becomes a reconnect notice.
    EXPECT_EQ(Notes("/strata_room/notify_reconnect"),
              std::vector<std::string>{"{\"data\":{\"room_id\":\"r1\"}}"});
    // Counts answers under the login's own number. It is still the one from the first connected
    // report, and the room module was told of the login once as well.
    EXPECT_EQ(recorder_.Of(Event::kExecute, seq).size(), 1u);
    EXPECT_EQ(Ran("/meeting_room/set_login_room").size(), 1u);
}

// Covers three refusals at different depths: no meeting model, a model with an empty signature,
// and a login that the engine itself turns down. The first two are answered before the engine is
// asked.
TEST_F(EngineRoomTest, LoginIsRefusedBeforeAttendWithoutSignatureAndWhenTheEngineRefuses) {
    Attend();
    // The opening {"ret":{ is 8 characters long, so finding the code at position 8 means that it
    // is the first member of the result and is 0.
    ASSERT_EQ(Call("/room/quit", "{}").find("\"code\":0"), 8u);
    log_->Clear();
    EXPECT_EQ(Call("/strata_room/login_room", ""),
              "{\"ret\":{\"code\":-1103,\"message\":\"have not attended room yet\"}}");
    EXPECT_EQ(log_->CountAt(4, "[GatewayStrataRoom][LoginRoom], the meetingModel is empty, "
                               "have not attend room yet"),
              1);

    SetUp();
    AttendOptions unsigned_room;
    unsigned_room.signature = "";
    Attend(unsigned_room);
    log_->Clear();
    EXPECT_EQ(Call("/strata_room/login_room", ""),
              "{\"ret\":{\"code\":-1106,\"message\":\"invalid app signature\"}}");
    EXPECT_EQ(EngineCalls("kivo_strata_login_room"), 0);
    EXPECT_EQ(log_->CountAt(4, "[GatewayStrataRoom][LoginRoom], the app signature is invalid"), 1);

    SetUp();
    Attend();
    // The prepared result makes the engine call return 1002002. No room state report follows such
    // a refusal, so LoginRoom answers directly, with an empty message, and the status has to be
    // back at out.
    kivo_strata_fake_set_next_result("kivo_strata_login_room", 1002002);
    EXPECT_EQ(Call("/strata_room/login_room", ""), "{\"ret\":{\"code\":1002002,\"message\":\"\"}}");
    EXPECT_EQ(RoomStatus(), KIVO::kRoomStatusOut);
}

// Each row logs into a room of its type, fires one disconnected report with a code and extended
// text, and compares the notices, the internal calls, the room status and whether the engine is
// still initialised.
TEST_F(EngineRoomTest, RoomStatesBecomeNoticesCallsAndStatus) {
    struct Row {
        const char* name;
        int room_type;
        int code;
        // For code 1002055 this is JSON whose custom_kickout_message is again a text: either a
        // bare number such as 10017 or an escaped JSON object with type, from_uid and from_name.
        const char* extended;
        std::vector<std::string> kickouts;  // notice texts, in order
        std::vector<std::string> others;    // "name text" of other notices
        const char* logout;                 // parameters of set_logout_room, null: not run
        size_t quits;                       // internal "/room/quit"
        int status;
        bool engine_up;
    };
    // The shared start of the disconnect and temporary break notices. A row adds its code and the
    // closing braces, for example 1002051}}.
    const std::string broken = "{\"data\":{\"room_id\":\"r1\",\"error_code\":";
    // For code 1002055 the custom message decides. Bare 10017 and 10018 give reasons 102 and 103
    // and quit the room; bare 10013 and 10012 give 104 and 105 and take the engine down without
    // the internal quit. The same two types in JSON form do quit, and they carry the operator's
    // uid and name. Type 1 gives 301. With 10021, type 5 or unreadable text there is no notice and
    // the engine stays up, yet the room status is out.
    const Row rows[] = {
        {"elsewhere", 1, 1002050, "", {Kickout(101)}, {}, nullptr, 0, 0, false},
        {"temp broken",
         1,
         1002051,
         "",
         {},
         {"/strata_room/notify_tempbroken " + broken + "1002051}}"},
         nullptr,
         0,
         2,
         true},
        {"52",
         4,
         1002052,
         "",
         {},
         {"/strata_room/notify_disconnect " + broken + "1002052}}"},
         "",
         1,
         0,
         false},
        {"53",
         3,
         1002053,
         "",
         {},
         {"/strata_room/notify_disconnect " + broken + "1002053}}"},
         "",
         1,
         0,
         false},
        {"99",
         5,
         1002099,
         "",
         {},
         {"/strata_room/notify_disconnect " + broken + "1002099}}"},
         "",
         1,
         0,
         false},
        {"34 in room", 1, 1002034, "", {}, {}, "", 1, 0, false},
        {"55 removed",
         1,
         1002055,
         "{\"custom_kickout_message\":\"10017\"}",
         {Kickout(102)},
         {},
         nullptr,
         1,
         0,
         false},
        {"55 full",
         1,
         1002055,
         "{\"custom_kickout_message\":\"10018\"}",
         {Kickout(103)},
         {},
         nullptr,
         1,
         0,
         false},
        {"55 10013",
         1,
         1002055,
         "{\"custom_kickout_message\":\"10013\"}",
         {Kickout(104)},
         {},
         nullptr,
         0,
         0,
         false},
        {"55 10012",
         1,
         1002055,
         "{\"custom_kickout_message\":\"10012\"}",
         {Kickout(105)},
         {},
         nullptr,
         0,
         0,
         false},
        {"55 wait",
         1,
         1002055,
         "{\"custom_kickout_message\":\"10021\"}",
         {},
         {},
         nullptr,
         0,
         0,
         true},
        {"55 json 10013",
         1,
         1002055,
         "{\"custom_kickout_message\":\"{\\\"type\\\":10013,\\\"from_uid\\\":7,\\\"from_name\\\":"
         "\\\"a\\\"}\"}",
         {Kickout(104, 7, "a")},
         {},
         nullptr,
         1,
         0,
         false},
        {"55 json 10012",
         1,
         1002055,
         "{\"custom_kickout_message\":\"{\\\"type\\\":10012,\\\"from_uid\\\":8,\\\"from_name\\\":"
         "\\\"b\\\\\\\"q\\\"}\"}",
         {Kickout(105, 8, "b\\\"q")},
         {},
         nullptr,
         1,
         0,
         false},
        {"55 json 1",
         1,
         1002055,
         "{\"custom_kickout_message\":\"{\\\"type\\\":1}\"}",
         {Kickout(301)},
         {},
         nullptr,
         1,
         0,
         false},
        {"55 json 10021",
         1,
         1002055,
         "{\"custom_kickout_message\":\"{\\\"type\\\":10021}\"}",
         {},
         {},
         nullptr,
         0,
         0,
         true},
        {"55 json other",
         1,
         1002055,
         "{\"custom_kickout_message\":\"{\\\"type\\\":5}\"}",
         {},
         {},
         nullptr,
         0,
         0,
         true},
        {"55 not json", 1, 1002055, "oops", {}, {}, nullptr, 0, 0, true},
        {"other code in room", 1, 1002001, "", {}, {}, nullptr, 0, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        AttendOptions options;
        options.roomType = row.room_type;
        ASSERT_EQ(AttendAndLogin(options), kSuccess);
        // Clears what the attend and the login left behind, so that the checks below see the
        // effects of the one report fired next. The last check of the loop depends on this: the
        // login was already answered and must not be answered again.
        log_->Clear();
        recorder_.Clear();
        FireRoomState(0, row.code, row.extended);
        EXPECT_EQ(Notes("/strata_room/notify_kickout"), row.kickouts);
        std::vector<std::string> others;
        // The space after the name makes this match the whole notice name, not just its beginning.
        // Kickouts have their own column and are left out of the list here.
        for (const std::string& note : GatewayNotes()) {
            if (note.find("/strata_room/notify_kickout ") != 0)
                others.push_back(note);
        }
        EXPECT_EQ(others, row.others);
        // The room type picks the module that hears of the logout: 1 and 4 the meeting room, 3 the
        // one-to-one room, and 5 falls through to the large room. A row with type 2 would need a
        // branch for the live room.
        const std::string family = row.room_type == 4 || row.room_type == 1 ? "/meeting_room"
                                   : row.room_type == 3                     ? "/edu_1v1_room"
                                                                            : "/large_room";
        const std::vector<std::string> logouts = Ran(family + "/set_logout_room");
        EXPECT_EQ(logouts.size(), row.logout ? 1u : 0u);
        // A null logout means that the call must not run, while "" means that it runs with empty
        // parameters. The second condition guards the index, since a failed EXPECT does not end
        // the test.
        if (row.logout && !logouts.empty()) {
            EXPECT_EQ(logouts[0], row.logout);
        }
        EXPECT_EQ(Ran("/room/quit").size(), row.quits);
        EXPECT_EQ(RoomStatus(), row.status);
        EXPECT_EQ(Gateway()->roomImpl().IsInitialized(), row.engine_up);
        EXPECT_TRUE(recorder_.Named(Event::kExecute, "/strata_room/login_room").empty());
    }
}

// A disconnect during the login must finish the waiting call under its own number. The first part
// uses a code that tells nothing to the room module; the second uses one that is also reported
// there and ends the meeting.
TEST_F(EngineRoomTest, LoginFailuresAreAnsweredOnceAndEndTheLogin) {
    // Disconnected by the server while logging in: the login gets the code.
    Attend();
    uint32_t seq = StartLoginThatWaits();
    FireRoomState(0, 1002034);
    EXPECT_EQ(recorder_.AnswerOf(seq).text,
              "{\"ret\":{\"code\":1002034,\"message\":\"execute error\"}}");
    // The code goes to the caller of the login instead of becoming a notice. The room was never
    // entered, so the room module gets no login result either.
    EXPECT_TRUE(Notes("/strata_room/notify_disconnect").empty());
    EXPECT_EQ(RoomStatus(), KIVO::kRoomStatusOut);
    EXPECT_EQ(Ran("/meeting_room/set_login_room").size(), 0u);

    // Another code while logging in, in a live room: reported, answered, left.
    SetUp();
    AttendOptions live;
    live.roomType = 2;
    Attend(live);
    seq = StartLoginThatWaits();
    FireRoomState(0, 1002001);
    EXPECT_EQ(recorder_.AnswerOf(seq).text,
              "{\"ret\":{\"code\":1002001,\"message\":\"execute error\"}}");
    // The live room learns the failure code through the same method that carries result 0 after a
    // good login.
    EXPECT_EQ(Ran("/live_room/set_login_room"), std::vector<std::string>{"{\"result\":1002001}"});
    EXPECT_EQ(RoomStatus(), KIVO::kRoomStatusOut);
    EXPECT_EQ(MeetingStatus(), KIVO::kMeetingNotJoined);
    // Nothing is answered twice; a late connected report leaves the engine room.
    FireRoomState(0, 1002001);
    // Earlier steps may already have logged out, so the count is taken here and just the one
    // further logout caused by the late report is checked.
    const int logouts = EngineCalls("kivo_strata_logout_room");
    // Connected, but no login is waiting and the status is out. It must not pass for a reconnect:
    // the gateway logs the report and has the engine leave r1.
    FireRoomState(2, 0);
    EXPECT_EQ(recorder_.Of(Event::kExecute, seq).size(), 1u);
    EXPECT_TRUE(Notes("/strata_room/notify_reconnect").empty());
    EXPECT_EQ(EngineCalls("kivo_strata_logout_room"), logouts + 1);
    EXPECT_EQ(EngineArgs("kivo_strata_logout_room"), "[\"r1\"]");
    EXPECT_TRUE(log_->Contains("SomeThing happend unhandled ! state: 2, error_code: 0"));
    EXPECT_EQ(RoomStatus(), KIVO::kRoomStatusOut);
}

// Follows a wanted leave from the API call through the engine's logout report to the clean-up:
// result 0 for the room module, status out, engine down and the room state callback unregistered.
TEST_F(EngineRoomTest, QuitLogsOutAndTheLogoutReportLeavesTheRoom) {
    ASSERT_EQ(AttendAndLogin(), kSuccess);
    log_->Clear();
    EXPECT_NE(Call("/room/quit", "{}").find("\"code\":0"), std::string::npos);
    // The engine reports the logout; its follow-ups ran once.
    ASSERT_TRUE(WaitFor([&] { return !Ran("/meeting_room/set_logout_room").empty(); }));
    Settle();
    EXPECT_EQ(Ran("/meeting_room/set_logout_room"), std::vector<std::string>{"{\"result\":0}"});
    EXPECT_EQ(RoomStatus(), KIVO::kRoomStatusOut);
    EXPECT_FALSE(Gateway()->roomImpl().IsInitialized());
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 0);
    // The room service hears the leave once: the gateway's own quit after
    // the logout report does not send it again.
    ASSERT_TRUE(WaitFor([&] { return !fake_->SentTo("/room/v2/quit").empty(); }));
    Settle();
    EXPECT_EQ(fake_->SentTo("/room/v2/quit").size(), 1u);
}

// Puts the room events into a state that a normal attend does not give, then fires a disconnected
// report with code 0 while a logout is pending, which is how a requested logout ends.
TEST_F(EngineRoomTest, UnknownRoomTypeIsLoggedAndTheLogoutStillRuns) {
    ASSERT_EQ(AttendAndLogin(), kSuccess);
    uint32_t quit = 0;
    RunOnMain([&] {
        RoomEvent().BeginLogin(0, 9);  // a room type nobody knows
        RoomEvent().SetRoomStatus(KIVO::kRoomStatusIn);
        RoomEvent().SetPendingLogout(777);
        quit = 1;
    });
    // Set as the last step on the gateway's thread, so a 1 here shows that the whole preparation
    // ran.
    ASSERT_EQ(quit, 1u);
    log_->Clear();
    FireRoomState(0, 0);
    EXPECT_TRUE(log_->Contains("[OnLogoutRoom], unknown meeting type: 9"));
    // No room module belongs to type 9, but that must not stop the rest of the leave: the internal
    // quit runs and the engine goes down.
    EXPECT_EQ(Ran("/room/quit").size(), 1u);
    EXPECT_FALSE(Gateway()->roomImpl().IsInitialized());
}

TEST_F(EngineRoomTest, ExtraInfoTakesTheNewestValueOnceAndDropsOldOnes) {
    AttendOptions options;
    // The attend time is the lower limit for broadcast stamps in this test: 999 is dropped further
    // down, while 5000 and 7000 are above it.
    options.timestamp = 1000;
    ASSERT_EQ(AttendAndLogin(options), kSuccess);
    const char* kKey = "room_broadcast";
    // Highest stamp wins; equal stamps keep the first; none never wins.
    FireExtraInfo({ExtraInfo(kKey, Broadcast(1, 0)), ExtraInfo(kKey, Broadcast(2, 5000)),
                   ExtraInfo(kKey, Broadcast(3, 7000)), ExtraInfo(kKey, Broadcast(4, 7000)),
                   ExtraInfo(kKey, "not json")});
    // Of the five entries one is dispatched. Mark 1 has no stamp, mark 2 is older, mark 4 ties
    // with mark 3 but comes later, and the last entry cannot be parsed.
    EXPECT_EQ(Notes("/room/custom_message"), std::vector<std::string>{Custom(3)});
    // Older than the attend: dropped.
    FireExtraInfo({ExtraInfo(kKey, Broadcast(5, 999))});
    EXPECT_TRUE(log_->Contains("expired extra info, trans timestamp:999, server timestamp:1000"));
    // The same value again: once; after a reconnect again.
    FireExtraInfo({ExtraInfo(kKey, Broadcast(3, 7000))});
    EXPECT_EQ(Notes("/room/custom_message").size(), 1u);
    // A reconnect makes the gateway forget the last value it handled, so the same broadcast passes
    // once more and the notice count goes from 1 to 2.
    FireRoomState(2, 0);
    FireExtraInfo({ExtraInfo(kKey, Broadcast(3, 7000))});
    EXPECT_EQ(Notes("/room/custom_message"), (std::vector<std::string>{Custom(3), Custom(3)}));
    // Unknown keys, empty and null lists: logged, nothing dispatched.
    FireExtraInfo({ExtraInfo("some_key", Broadcast(6, 8000))});
    EXPECT_TRUE(log_->Contains("drop the Unsupport trans : i=0, key: some_key"));
    log_->Clear();
    FireExtraInfo({});
    kivo_strata_fake_fire_room_extra_info_update(nullptr, nullptr, 3);
    Settle();
    // Two log entries for two different inputs: a list with count 0, and a null list whose count
    // says 3. A null pointer has to be treated as empty whatever the count says.
    EXPECT_EQ(log_->Count("room_extra_info_count is zero !"), 2);
    EXPECT_EQ(Notes("/room/custom_message").size(), 2u);
}

// The flag's value selects the reason: 3 gives 205, 2 gives 203, and both 4 and the unreadable x3
// fall back to 201. The room id comes from the callback and is written as a number, so 12a becomes
// 0 while the kickout still goes ahead.
TEST_F(EngineRoomTest, RoomEndFlagKicksOutWithTheEndReason) {
    struct Case {
        const char* value;
        const char* room;
        const char* notice;
    } cases[] = {
        {"3", "123", "{\"data\":{\"room_id\":123,\"reason\":205}}"},
        {"2", "123", "{\"data\":{\"room_id\":123,\"reason\":203}}"},
        {"4", "123", "{\"data\":{\"room_id\":123,\"reason\":201}}"},
        {"x3", "123", "{\"data\":{\"room_id\":123,\"reason\":201}}"},
        {"3", "12a", "{\"data\":{\"room_id\":0,\"reason\":205}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.room);
        SetUp();
        ASSERT_EQ(AttendAndLogin(), kSuccess);
        log_->Clear();
        // The callback names room 123 or 12a although the login was to r1; the notice repeats the
        // callback's room, and the gateway quits all the same.
        FireExtraInfo({ExtraInfo("roomcontrol_end_flag", c.value)}, c.room);
        EXPECT_EQ(Notes("/strata_room/notify_kickout"), std::vector<std::string>{c.notice});
        EXPECT_EQ(Ran("/room/quit").size(), 1u);
        EXPECT_FALSE(Gateway()->roomImpl().IsInitialized());
    }
    // The log is cleared in each pass, so this sees the last case alone. The row with room 12a
    // must stay at the end of the table.
    EXPECT_TRUE(log_->Contains("room id is not a decimal number: 12a"));
}

TEST_F(EngineRoomTest, LiveStateIsPassedOnAndToTheLiveRoom) {
    AttendOptions live;
    live.roomType = 2;
    ASSERT_EQ(AttendAndLogin(live), kSuccess);
    FireExtraInfo({ExtraInfo("liveroomcontrol_live_state", "{\"live_state\":3,\"x\":1}")});
    // The two receivers get different texts: the live room's method is given just the live_state
    // member, while the notice carries the whole object, x included.
    EXPECT_EQ(Ran("/live_room/set_live_state"), std::vector<std::string>{"{\"live_state\":3}"});
    EXPECT_EQ(Notes("/live_room/notify_live_state"),
              std::vector<std::string>{"{\"data\":{\"live_state\":3,\"x\":1}}"});
    // Text behind the value stays out of the notice.
    FireExtraInfo({ExtraInfo("liveroomcontrol_live_state", "{\"live_state\":1}ve}")});
    // An ASSERT, because calling back() on an empty vector is undefined.
    ASSERT_FALSE(Notes("/live_room/notify_live_state").empty());
    EXPECT_EQ(Notes("/live_room/notify_live_state").back(), "{\"data\":{\"live_state\":1}}");
}

// A barrage message is answered when the engine reports its send result, matched by the engine's
// message number. The test follows the message sent after a live login and then one entered by
// hand.
TEST_F(EngineRoomTest, OnlineBarrageResultAnswersTheLoginReportOnce) {
    AttendOptions live;
    live.roomType = 2;
    ASSERT_EQ(AttendAndLogin(live), kSuccess);
    // The login report reached the live room's own method, which sent the message.
    ASSERT_TRUE(recorder_.WaitForNamed(Event::kExecute, "/live_room/broadcast_online"));
    EXPECT_EQ(EngineArgs("kivo_strata_send_barrage_message"),
              "[\"r1\",\"{\\\"message_category\\\":2,\\\"message_type\\\":1,"
              "\\\"message_content\\\":\\\"101\\\"}\"]");
    const std::vector<Event> answers =
        recorder_.Named(Event::kExecute, "/live_room/broadcast_online");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, kSuccess);

    // A failed send answers with its code; each number is answered once.
    RunOnMain([] { RoomEvent().AddBarrageMessageSeq(11, 4000); });
    kivo_strata_fake_fire_im_send_barrage_message_result("r1", "m", 5, 4000);
    // The first result for 4000 used up the entry, so this success must not produce a second
    // answer. The next line reports a number that was never entered, with null texts, and must be
    // ignored.
    kivo_strata_fake_fire_im_send_barrage_message_result("r1", "m", 0, 4000);
    kivo_strata_fake_fire_im_send_barrage_message_result(nullptr, nullptr, 0, 4001);
    Settle();
    const std::vector<Event> late = recorder_.Of(Event::kExecute, 11);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0].text, "{\"ret\":{\"code\":5,\"message\":\"execute error\"}}");
    // One answer from the login and one for number 11: the entry made by hand is answered under
    // the same API name.
    EXPECT_EQ(recorder_.Named(Event::kExecute, "/live_room/broadcast_online").size(), 2u);
}

TEST_F(EngineRoomTest, TimeStampsThroughTheEngineGiveTheMediaTime) {
    ASSERT_EQ(AttendAndLogin(), kSuccess);
    // The server clock an hour ahead, as a measured reply would set it.
    const int64_t hour = 3600 * 1000;
    // Builds the reply of a time request by hand. Its timestamp is one hour past the send time
    // handed over with it, so the gateway takes the server clock to be about 3600000 ms ahead
    // without waiting for a real measurement.
    auto reply = std::make_shared<KIVO::GatewayApiContext>();
    reply->api = std::make_shared<std::string>("/misc/get_timestamp");
    reply->params = std::make_shared<std::string>();
    reply->seq = 990001;
    const int64_t now = KIVO::GATEWAY::LocalMs();
    reply->result = std::make_shared<std::string>(
        "{\"ret\":{\"code\":0},\"data\":{\"timestamp\":" + std::to_string(now + hour) + "}}");
    RunOnMain([&] { Gateway()->misc().OnTimestampResult(reply, now); });

    // The engine hands the own stream's side information back as received.
    kivo_strata_fake_set_loopback(KIVO_STRATA_FAKE_LOOPBACK_SEI);
    // Side information travels with a published stream, so one has to be running before the time
    // stamps are switched on.
    ASSERT_EQ(kivo_strata_start_publishing_stream("own", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    EXPECT_EQ(Call("/strata_room/send_timestamp_start", ""), kSuccess);
    // The media time stays 0 until a stamp has come back through the loopback, so a nonzero value
    // marks the first one received.
    ASSERT_TRUE(WaitFor([] { return Gateway()->misc().GetMediaTimes() != 0; }));
    // The stamps carry server time, so the distance from the local clock must be the hour set
    // above. The 3000 ms allow for the time between sending a stamp and reading it.
    EXPECT_NEAR(static_cast<double>(Gateway()->misc().GetMediaTimes() - KIVO::GATEWAY::LocalMs()),
                static_cast<double>(hour), 3000.0);
    EXPECT_EQ(Call("/strata_room/send_timestamp_stop", ""), kSuccess);
    // Time stamps are not passed up as side information.
    EXPECT_TRUE(Notes("/strata_room/notify_receive_sei").empty());

    // Other side information from a played stream is.
    const std::string hello = "hello";
    // The data is passed with its length and without the closing zero; the notice must show
    // exactly these 5 bytes as text.
    kivo_strata_fake_fire_player_recv_sei("s1",
                                          reinterpret_cast<const unsigned char*>(hello.data()),
                                          static_cast<unsigned>(hello.size()));
    Settle();
    EXPECT_EQ(Notes("/strata_room/notify_receive_sei"),
              std::vector<std::string>{"{\"data\":{\"stream_id\":\"s1\",\"seiData\":\"hello\"}}"});
}

TEST_F(EngineRoomTest, AudioDeviceModeJoinsTheAdvancedConfiguration) {
    // Calls the engine room's Init directly, since the third argument, the audio device mode, is
    // what this test varies from a plain attend. The folder is cleared between the two calls, so
    // the second one has nothing to configure.
    RunOnMain([] {
        Gateway()->setting().logFolder = "/tmp/gw-engine-logs";
        Gateway()->roomImpl().Init(778, "sig", 3);
        Gateway()->setting().logFolder.clear();
        Gateway()->roomImpl().Init(778, "sig", 3);
    });
    // Without a log folder nothing is configured, the mode included.
    EXPECT_EQ(EngineCalls("kivo_strata_set_engine_config"), 1);
    EXPECT_EQ(EngineArgs("kivo_strata_set_engine_config"),
              "[\"/tmp/gw-engine-logs\",5242880,"
              "\"av_retry_time=110;room_retry_time=110;audio_device_mode=3\"]");
    // The engine was started both times; leaving out the configuration does not hold up the init.
    EXPECT_EQ(EngineCalls("kivo_strata_engine_init"), 2);
}

// Either a log folder or a usable authorities file is enough to configure the engine. A path that
// cannot be passed on whole is left out, and with no log folder either there is no configuration
// call at all.
TEST_F(EngineRoomTest, TheMediaAuthoritiesFileJoinsTheAdvancedConfiguration) {
    struct Row {
        const char* name;
        std::string log_folder;
        std::string ca_file;
        std::string args;  // of kivo_strata_set_engine_config; "": not called
    };
    const std::string retries = "av_retry_time=110;room_retry_time=110";
    // The longest path that fits beside the retries and any audio device mode.
    const std::string longest = "/" + std::string(427, 'c');
    const Row rows[] = {
        {"with a log folder", "/tmp/gw-engine-logs", "/etc/kivo/ca.pem",
         "[\"/tmp/gw-engine-logs\",5242880,\"" + retries + ";media_ca_file=/etc/kivo/ca.pem\"]"},
        {"without one", "", "/etc/kivo/ca.pem",
         "[\"\",5242880,\"" + retries + ";media_ca_file=/etc/kivo/ca.pem\"]"},
        {"the longest", "", longest,
         "[\"\",5242880,\"" + retries + ";media_ca_file=" + longest + "\"]"},
        // A ';' would split the entry and a cut path names another file.
        {"a ';' in the path", "", "/tmp/a;room_retry_time=1", ""},
        {"one byte too long", "", longest + "c", ""},
        {"none", "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        RunOnMain([&] {
            Gateway()->setting().logFolder = row.log_folder;
            Gateway()->setting().mediaCaFile = row.ca_file;
            // The mode -1 adds no audio_device_mode entry, which is why the expected texts go
            // straight from the retries to the file.
            Gateway()->roomImpl().Init(778, "sig", -1);
        });
        if (row.args.empty()) {
            EXPECT_EQ(EngineCalls("kivo_strata_set_engine_config"), 0);
        } else {
            EXPECT_EQ(EngineArgs("kivo_strata_set_engine_config"), row.args);
        }
        // A path that was turned down does not stop the start: the engine is initialised once in
        // each row.
        EXPECT_EQ(EngineCalls("kivo_strata_engine_init"), 1);
    }
}

// Checks the rules for sending to peers: a command number other than 0, at least one target, and
// data that parses as JSON. A call that breaks one of them gets -2 and does not reach the engine.
TEST_F(EngineRoomTest, PeerCommandsNeedANumberTargetsAndJsonData) {
    ASSERT_EQ(AttendAndLogin(), kSuccess);
    const char kSend[] = "kivo_strata_send_custom_command";
    struct Case {
        uint64_t cmd;
        std::string data;
        std::vector<uint64_t> targets;
        int result;
    } refused[] = {
        {0, "{}", {7}, -2},
        {77001, "{}", {}, -2},
        {77001, "not json", {7}, -2},
        {77001, "", {7}, -2},
    };
    for (const Case& c : refused) {
        // Starts at a value other than the expected one, so the -2 must come from the call. The
        // accepted send below starts at -1 for the same reason.
        int result = 0;
        RunOnMain(
            [&] { result = Gateway()->roomImpl().sendCustomCommand(c.cmd, c.data, c.targets); });
        EXPECT_EQ(result, c.result) << c.data;
    }
    EXPECT_EQ(EngineCalls(kSend), 0);
    int result = -1;
    RunOnMain([&] {
        result = Gateway()->roomImpl().sendCustomCommand(77001, "{\"share_id\":\"s1\"}", {7, 8});
    });
    EXPECT_EQ(result, 0);
    // The data is placed in the message as a JSON value, not as a quoted text, which is why it has
    // to parse. Each target id becomes a text, with the fixed user name "empty".
    EXPECT_EQ(EngineArgs(kSend),
              "[\"r1\",\"{\\\"p2p_cmd\\\":77001,\\\"p2p_data\\\":{\\\"share_id\\\":\\\"s1\\\"}}\","
              "[{\"user_id\":\"7\",\"user_name\":\"empty\"},{\"user_id\":\"8\",\"user_name\":"
              "\"empty\"}],2]");
    // The engine's refusal is -2 too.
    kivo_strata_fake_set_next_result(kSend, 0);
    RunOnMain([&] { result = Gateway()->roomImpl().sendCustomCommand(5, "{}", {7}); });
    EXPECT_EQ(result, -2);
}

// Tears the engine room down directly, without a quit or a logout report, and expects the same end
// state: both statuses reset and no callback left behind.
TEST_F(EngineRoomTest, LeavingTheEngineRoomEndsTheStatusAndTheCallbacks) {
    ASSERT_EQ(AttendAndLogin(), kSuccess);
    ASSERT_EQ(RoomStatus(), KIVO::kRoomStatusIn);
    // Shows that the callback was registered before the teardown; without this the zero counts at
    // the end would prove little.
    EXPECT_EQ(kivo_strata_fake_registrant_count("room_state_update"), 1);
    RunOnMain([] { Gateway()->roomImpl().UnInit(); });
    EXPECT_EQ(RoomStatus(), KIVO::kRoomStatusOut);
    EXPECT_EQ(MeetingStatus(), KIVO::kMeetingNotJoined);
    EXPECT_FALSE(Gateway()->roomImpl().IsInitialized());
    // A callback kind that the engine room registers in future belongs in this list too, or its
    // removal goes unchecked.
    for (const char* kind :
         {"engine_state_update", "room_state_update", "room_extra_info_update",
          "im_recv_broadcast_message", "im_send_barrage_message_result", "im_recv_barrage_message",
          "im_recv_custom_command", "player_recv_sei"})
        EXPECT_EQ(kivo_strata_fake_registrant_count(kind), 0) << kind;
}

// The bool returned tells whether the engine accepted the call, not whether the device is on:
// switching the camera off below returns true.
TEST_F(EngineRoomTest, RefusedCameraAndMicrophoneAreLoggedAndReported) {
    ASSERT_EQ(AttendAndLogin(), kSuccess);
    kivo_strata_fake_set_next_result("kivo_strata_enable_camera", 5);
    kivo_strata_fake_set_next_result("kivo_strata_mute_microphone", 6);
    // Both start as true, so the false values checked below must come from the refused calls.
    bool camera = true;
    bool mic = true;
    RunOnMain([&] {
        camera = Gateway()->roomImpl().EnableCamera(true);
        mic = Gateway()->roomImpl().EnableMic(false);
    });
    EXPECT_FALSE(camera);
    EXPECT_FALSE(mic);
    EXPECT_TRUE(log_->Contains("[GatewayRoomImpl][EnableCamera], ret: 5"));
    EXPECT_TRUE(log_->Contains("[GatewayRoomImpl][EnableMic], ret: 6"));
    // The prepared result 5 applied to one call, so this one is accepted. The arguments checked
    // last are those of this newer call, not of the refused one.
    RunOnMain([&] { camera = Gateway()->roomImpl().EnableCamera(false); });
    EXPECT_TRUE(camera);
    EXPECT_EQ(EngineArgs("kivo_strata_enable_camera"), "[false,0]");
}

}  // namespace
