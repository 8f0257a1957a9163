// The large room's fetches against the fake room service: the fields each
// one sends, a caller answered once its fetch is in, the room-ending codes of
// each fetch, the search while the online list is paged, and the beat that
// only a network coming back sends.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/tests/large_room_test_support.h"
#include "datacenter/tests/library_log_capture.h"

namespace {

using KIVO::KivoHallaLargeRoom;
using namespace large_test;

// The common fields without the user's name, in the order they are sent.
const std::vector<std::string> kCommonKeys = {"app_id",  "common_data", "device_id", "meeting_id",
                                              "pid",     "room_id",     "sdk_token", "secret_id",
                                              "uid",     "verify_type"};

class LargeRoomFetchTest : public LargeRoomTest {
  protected:
    void StartHeartbeat() {
        OnMain([] { Module().HeartBeatStart(); });
        ASSERT_TRUE(Waiter::WaitFor([] { return Module().IsHeartbeatRunning(); }, 5000));
    }
    int32_t OnlineState() {
        int32_t state = 0;
        OnMain([&] { state = Module().GetOnlineListState(); });
        return state;
    }
    // {"code":0,"data":{"online_num":n,"online_list":[u<first> ... ]}}.
    static std::string OnlinePage(unsigned online_num, unsigned first, unsigned count) {
        std::string list;
        for (unsigned uid = first; uid < first + count; ++uid) {
            list += (list.empty() ? "" : ",") + std::string("{\"uid\":") + std::to_string(uid) +
                    ",\"nick_name\":\"u" + std::to_string(uid) + "\"}";
        }
        return "{\"code\":0,\"data\":{\"online_num\":" + std::to_string(online_num) +
               ",\"online_list\":[" + list + "]}}";
    }
};

// Each fetch sends the common fields alone (no user name), with its own
// members first where it has any.
TEST_F(LargeRoomFetchTest, EachFetchSendsTheCommonFieldsWithoutTheName) {
    std::vector<std::string> targeted = {"target_uids"};
    targeted.insert(targeted.end(), kCommonKeys.begin(), kCommonKeys.end());
    const struct {
        const char* path;
        std::function<void()> fetch;
        const std::vector<std::string>& keys;
    } cases[] = {
        {"/large_room/get_room_info", [] { Module().GetRoomInfo(0, false); }, kCommonKeys},
        {"/large_room/get_attendee_list", [] { Module().GetAttendeeList(0, false); }, kCommonKeys},
        {"/large_room/heartbeat", [] { Module().HeartBeat(); }, kCommonKeys},
        {"/large_room/get_user_info",
         [] { Module().GetUserInfo("{\"target_uids\":[7]}", 0, false); }, targeted},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(fake().Script(c.path, {"{\"code\":9,\"message\":\"no\"}"}));
        OnMain(c.fetch);
        ASSERT_TRUE(WaitForRequests(c.path, 1)) << c.path;
        const ReceivedRequest sent = fake().LastTo(c.path);
        EXPECT_EQ(sent.error, "") << c.path;
        EXPECT_EQ(sent.keys, c.keys) << c.path;
        EXPECT_EQ(sent.Raw("meeting_id"), "\"98765\"") << c.path;
        EXPECT_EQ(sent.Raw("room_id"), "\"98765\"") << c.path;
        EXPECT_EQ(sent.Raw("uid"), "1234") << c.path;
        EXPECT_EQ(sent.Raw("sdk_token"), "\"tok-9\"") << c.path;
    }
}

// A read that needs a fetch is answered from the cache the fetch filled.
TEST_F(LargeRoomFetchTest, AnAttendeeListReadThatFetchesIsAnsweredWithTheFetchedList) {
    ASSERT_TRUE(fake().Script(
        "/large_room/get_attendee_list",
        {"{\"code\":0,\"data\":{\"attendee_list_seq\":4,\"gb_personal_state_seq\":6,"
         "\"online_num\":9,\"attendee_list\":[{\"uid\":7,\"role\":2,\"nick_name\":\"Bob\"}]}}"}));
    StartHeartbeat();
    const std::string answer = Call("/large_room/get_attendee_list", "");
    EXPECT_EQ(answer,
              std::string("{\"data\":{\"attendee_list\":[{\"allow_chat\":1,\"camera\":1,"
                          "\"can_draw\":1,\"can_share\":1,\"login_timestamp\":0,\"mic\":1,"
                          "\"nick_name\":\"Bob\",\"onstage_state\":1,\"onstage_timestamp\":0,"
                          "\"role\":2,\"uid\":7,\"wait\":1}],\"online_num\":9},") +
                  kSucceed + "}");
    EXPECT_EQ(SentTo("/large_room/get_attendee_list").size(), 1u);
    EXPECT_EQ(Module().AttendListSerializer().LocalSeq(), 4u);
    // The list carries the users' statuses too: a beat at 6 asks for nothing.
    EXPECT_EQ(Module().UserStatusSerializer().LocalSeq(), 6u);
    // In step now: the next read is the cache's.
    EXPECT_EQ(Call("/large_room/get_attendee_list", ""), answer);
    EXPECT_EQ(SentTo("/large_room/get_attendee_list").size(), 1u);
}

// A beat that shows the users' statuses behind fetches the list again, and
// the statuses it changed are announced as one catch-up status change.
TEST_F(LargeRoomFetchTest, ACatchUpFetchAnnouncesChangedStatuses) {
    const auto list = [](int statuses, int mic) {
        return "{\"code\":0,\"data\":{\"attendee_list_seq\":4,\"gb_personal_state_seq\":" +
               std::to_string(statuses) +
               ",\"online_num\":2,\"attendee_list\":[{\"uid\":7,\"role\":2,"
               "\"nick_name\":\"Bob\",\"mic\":" +
               std::to_string(mic) + "}]}}";
    };
    ASSERT_TRUE(fake().Script("/large_room/get_attendee_list", {list(6, 1), list(8, 0)}));
    StartHeartbeat();
    Call("/large_room/get_attendee_list", "");
    ASSERT_EQ(Module().UserStatusSerializer().LocalSeq(), 6u);

    ASSERT_TRUE(fake().Script("/large_room/heartbeat",
                              {"{\"code\":0,\"data\":{\"gb_personal_state_seq\":8}}"}));
    Module().HeartBeat();
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_status", 1));
    dc_startup::DrainMainTask();
    EXPECT_EQ(Notes("/large_room/notify_user_status"),
              std::vector<std::string>{
                  "{\"data\":{\"operator_name\":\"\",\"operator_uid\":0,\"type\":-1,"
                  "\"users\":[{\"allow_chat\":1,\"camera\":1,\"can_draw\":1,\"can_share\":1,"
                  "\"login_timestamp\":0,\"mic\":0,\"nick_name\":\"Bob\",\"onstage_state\":1,"
                  "\"onstage_timestamp\":0,\"role\":2,\"uid\":7,\"wait\":1}]}}"});
    EXPECT_EQ(Module().UserStatusSerializer().LocalSeq(), 8u);
}

// Every fetch a caller waits for answers the service's code first; 20043
// then takes the user offline, and 20075 ends the meeting except for the
// attendee list.
TEST_F(LargeRoomFetchTest, RoomEndingCodesOfEachFetch) {
    const char kEnd[] = "/room/notify_meeting_end";
    const char kOffline[] = "/large_room/notify_user_offline";
    const struct {
        const char* api;
        const char* params;
        int code;
        const char* note;  // nullptr: the room goes on
    } cases[] = {
        {"/large_room/get_room_info", "", 20075, kEnd},
        {"/large_room/get_room_info", "", 20043, kOffline},
        {"/large_room/get_attendee_list", "", 20075, nullptr},
        {"/large_room/get_attendee_list", "", 20043, kOffline},
        {"/large_room/get_user_info", "{\"target_uids\":[5,6]}", 20075, kEnd},
        {"/large_room/get_user_info", "{\"target_uids\":[5,6]}", 20043, kOffline},
        {"/large_room/get_user_info", "", 20075, kEnd},
        {"/large_room/get_user_info", "", 20043, kOffline},
    };
    for (const auto& c : cases) {
        const std::string trace = std::string(c.api) + " " + c.params + " " + std::to_string(c.code);
        recorder().Clear();
        OnMain([] {
            Module().SetLargeRoomTrans(KivoHallaLargeRoom::LoginIdle,
                                       KivoHallaLargeRoom::LoginWaiting);
            Module().SetLargeRoomTrans(KivoHallaLargeRoom::LoginWaiting,
                                       KivoHallaLargeRoom::LoginSuccess);
        });
        StartHeartbeat();
        const std::string code = std::to_string(c.code);
        ASSERT_TRUE(fake().Script(c.api, {"{\"code\":" + code + ",\"message\":\"m\"}"}));
        EXPECT_EQ(Call(c.api, c.params), "{\"ret\":{\"code\":" + code + ",\"message\":\"m\"}}")
            << trace;
        // The first drain ends behind the reply, the second behind the leave
        // that the reply posts.
        dc_startup::DrainMainTask();
        dc_startup::DrainMainTask();
        EXPECT_EQ(Notes(kEnd).size(), c.note == kEnd ? 1u : 0u) << trace;
        EXPECT_EQ(Notes(kOffline).size(), c.note == kOffline ? 1u : 0u) << trace;
        if (c.note == kEnd) {
            ASSERT_EQ(Notes(kEnd).size(), 1u) << trace;
            EXPECT_EQ(Notes(kEnd)[0], "{\"data\":{\"meeting_id\":0,\"reason\":1,\"room_id\":0}}");
        }
        if (c.note == kOffline) {
            ASSERT_EQ(Notes(kOffline).size(), 1u) << trace;
            EXPECT_EQ(Notes(kOffline)[0], "{\"data\":{\"meeting_id\":0,\"room_id\":0}}");
        }
        // Leaving drops the login; a room that goes on keeps it.
        EXPECT_EQ(Module().GetRoomStatus(), c.note ? KivoHallaLargeRoom::LoginIdle
                                                   : KivoHallaLargeRoom::LoginSuccess)
            << trace;
        OnMain([] { Module().Reset(); });
        OnMain([] { Module().HeartBeatStop(); });
        ASSERT_TRUE(Waiter::WaitFor([] { return !Module().IsHeartbeatRunning(); }, 5000));
    }
}

// Which get_user_info reads are the local user's: those are answered from
// the cache while no heartbeat runs; any other goes to the service with the
// caller's text and is answered with the service's reply.
TEST_F(LargeRoomFetchTest, UserReadsForTheLocalUserComeFromTheCache) {
    const std::string reply = "{\"code\":0,\"data\":{\"attendee_list\":[{\"uid\":5}]}}";
    ASSERT_TRUE(fake().Script("/large_room/get_user_info", {reply}));
    const struct {
        const char* params;
        const char* sent;  // "target_uids" as sent; nullptr: the local user's read
    } cases[] = {
        {"", nullptr},
        {"{}", nullptr},
        {"{\"uids\":[5]}", nullptr},
        {"{\"target_uids\":[1234]}", nullptr},
        {"{\"target_uids\":[\"1234\"]}", nullptr},
        {"{\"target_uids\":[0]}", "[0]"},
        {"{\"target_uids\":[5]}", "[5]"},
        {"{\"target_uids\":[1234,5]}", "[1234,5]"},
    };
    for (const auto& c : cases) {
        const size_t sent = SentTo("/large_room/get_user_info").size();
        const std::string answer = Call("/large_room/get_user_info", c.params);
        if (!c.sent) {
            EXPECT_EQ(answer.find("{\"data\":{\"allow_chat\":1,"), 0u) << c.params << answer;
            EXPECT_NE(answer.find("\"uid\":1234,"), std::string::npos) << c.params << answer;
            EXPECT_EQ(SentTo("/large_room/get_user_info").size(), sent) << c.params;
        } else {
            EXPECT_EQ(answer, "{\"ret\":{\"code\":0,\"message\":\"succeed\"},\"data\":"
                              "{\"attendee_list\":[{\"uid\":5}]}}")
                << c.params;
            ASSERT_EQ(SentTo("/large_room/get_user_info").size(), sent + 1) << c.params;
            EXPECT_EQ(fake().LastTo("/large_room/get_user_info").Raw("target_uids"), c.sent)
                << c.params;
        }
    }
}

// Users a caller's user read brings are merged into the cache and announced
// as joined (delta 1): a known one only when something changed.
TEST_F(LargeRoomFetchTest, UsersOfAUserReadAreMergedAndAnnounced) {
    OnMain([] {
        for (uint64_t uid : {5u, 7u}) {
            auto known = std::make_shared<KIVO::KivoHallaLargeRoomCache::Attendee>();
            known->uid = uid;
            known->role = 2;
            known->nick_name = "u" + std::to_string(uid);
            Module().GetCache()->m_attendees[uid] = known;
        }
    });
    ASSERT_TRUE(fake().Script(
        "/large_room/get_user_info",
        {"{\"code\":0,\"data\":{\"attendee_list\":[{\"uid\":5,\"role\":2,\"nick_name\":\"u5\","
         "\"mic\":0},{\"uid\":7,\"role\":2,\"nick_name\":\"u7\"},{\"uid\":6,\"role\":4,"
         "\"nick_name\":\"Cy\"}]}}"}));
    Call("/large_room/get_user_info", "{\"target_uids\":[5,6,7]}");
    const std::string rest =
        "\"online_num\":0,\"onstage_state\":1,\"onstage_timestamp\":0,";
    EXPECT_EQ(Notes("/large_room/notify_user_list_status"),
              (std::vector<std::string>{
                  "{\"data\":{\"allow_chat\":1,\"camera\":1,\"can_draw\":1,\"can_share\":1,"
                  "\"delta\":1,\"login_timestamp\":0,\"mic\":0,\"nick_name\":\"u5\"," +
                      rest + "\"role\":2,\"type\":4,\"uid\":5,\"wait\":1}}",
                  "{\"data\":{\"allow_chat\":1,\"camera\":1,\"can_draw\":1,\"can_share\":1,"
                  "\"delta\":1,\"login_timestamp\":0,\"mic\":1,\"nick_name\":\"Cy\"," +
                      rest + "\"role\":4,\"type\":3,\"uid\":6,\"wait\":1}}"}));
    const std::string list = Call("/large_room/get_attendee_list", "");
    EXPECT_NE(list.find("\"nick_name\":\"Cy\""), std::string::npos) << list;
}

// While the online list is being paged a search answers -10803 with the
// users indexed so far; after a failed page, -10801 with the same users.
TEST_F(LargeRoomFetchTest, ASearchWhileTheOnlineListPagesSaysSo) {
    // The second page is held, then refused.
    ASSERT_TRUE(fake().Script("/large_room/get_online_list",
                              {OnlinePage(600, 1, 300),
                               "{\"code\":5,\"message\":\"busy\",\"hold\":true}"}));
    OnMain([] { Module().login(kAttendText); });
    EXPECT_EQ(Call("/large_room/set_login_room", "{\"result\":0}"), KIVO::BuildRetJsonStr(0));
    ASSERT_TRUE(WaitForRequests("/large_room/get_online_list", 2, 20000));
    const std::string found = "{\"data\":{\"list\":[{\"nick_name\":\"u7\",\"uid\":7}]},";
    EXPECT_EQ(Call("/large_room/get_search_list", "{\"name\":\"U7\",\"type\":1}"),
              found + "\"ret\":{\"code\":-10803,\"message\":\"sdk search cache requesting\"}}");
    ASSERT_TRUE(fake().Release());
    ASSERT_TRUE(Waiter::WaitFor(
        [this] { return OnlineState() == KivoHallaLargeRoom::OnlineCacheError; }, 20000));
    EXPECT_EQ(Call("/large_room/get_search_list", "{\"name\":\"u7\",\"type\":1}"),
              found + "\"ret\":{\"code\":-10801,\"message\":\"sdk search cache error\"}}");
    EXPECT_EQ(Call("/large_room/set_logout_room", ""), KIVO::BuildRetJsonStr(0));
}

// A member the attendee list names but the online list does not yet (it
// came while the list was read) is found by a search, whichever of the two
// reads is answered first.
TEST_F(LargeRoomFetchTest, AMemberTheOnlineListMissedIsFoundByASearch) {
    const std::string attendees =
        "{\"code\":0,\"data\":{\"online_num\":2,\"attendee_list\":[{\"uid\":7,\"role\":2,"
        "\"nick_name\":\"u7\"},{\"uid\":9,\"role\":2,\"nick_name\":\"Bea\"}]}}";
    for (const bool attendeesFirst : {true, false}) {
        SCOPED_TRACE(attendeesFirst ? "attendees first" : "online list first");
        ASSERT_TRUE(fake().Reset());
        // The later of the two is held until the earlier is answered.
        ASSERT_TRUE(fake().Script("/large_room/get_online_list",
                                  {attendeesFirst ? OnlinePage(1, 7, 1).insert(1, "\"hold\":true,")
                                                  : OnlinePage(1, 7, 1)}));
        ASSERT_TRUE(fake().Script(
            "/large_room/get_attendee_list",
            {attendeesFirst ? attendees
                            : std::string(attendees).insert(1, "\"hold\":true,")}));
        OnMain([] { Module().login(kAttendText); });
        EXPECT_EQ(Call("/large_room/set_login_room", "{\"result\":0}"), KIVO::BuildRetJsonStr(0));
        ASSERT_TRUE(WaitForRequests("/large_room/get_online_list", 1, 20000));
        ASSERT_TRUE(WaitForRequests("/large_room/get_attendee_list", 1, 20000));
        if (attendeesFirst) {
            ASSERT_TRUE(Waiter::WaitFor(
                [] {
                    bool cached = false;
                    OnMain([&] { cached = Module().GetCache()->m_attendees.count(9) != 0; });
                    return cached;
                },
                20000));
        } else {
            ASSERT_TRUE(Waiter::WaitFor(
                [this] { return OnlineState() == KivoHallaLargeRoom::OnlineCacheFinished; },
                20000));
        }
        ASSERT_TRUE(fake().Release());
        ASSERT_TRUE(Waiter::WaitFor(
            [this] {
                return Call("/large_room/get_search_list", "{\"name\":\"be\",\"type\":0}")
                           .find("\"uid\":9") != std::string::npos;
            },
            20000))
            << Call("/large_room/get_search_list", "{\"name\":\"be\",\"type\":0}");
        EXPECT_EQ(Call("/large_room/set_logout_room", ""), KIVO::BuildRetJsonStr(0));
    }
}

// Only a network that comes back (none to one) sends a beat at once, and
// only in a large room; every change is remembered.
TEST_F(LargeRoomFetchTest, OnlyTheNetworkComingBackSendsABeat) {
    const struct {
        int meeting_type;
        int from;
        int to;
        uint32_t beats;
    } cases[] = {
        {5, 0, 1, 1}, {5, 0, 2, 1}, {5, 1, 2, 0}, {5, 2, 1, 0},
        {5, 1, 0, 0}, {5, 1, 1, 0}, {4, 0, 1, 0},
    };
    dc_test::LibraryLogCapture& log = dc_test::LibraryLogCapture::Install();
    // A role that keeps no online list: the beat's reply starts no paging.
    Settings()->SetUserRole(2);
    for (const auto& c : cases) {
        const std::string trace = std::to_string(c.meeting_type) + ": " + std::to_string(c.from) +
                                  " to " + std::to_string(c.to);
        ASSERT_TRUE(fake().Reset());
        log.Clear();
        // Set the start outside a large room: no beat for that.
        Settings()->SetCurrentMeetingType(4);
        OnMain([&c] { Module().SetNetworkTypeChange(c.from); });
        Settings()->SetCurrentMeetingType(c.meeting_type);
        const char kBeatLine[] = "SetNetworkTypeChange, reconnect, HeartBeat !";
        OnMain([&c] { Module().SetNetworkTypeChange(c.to); });
        EXPECT_EQ(log.Count(kBeatLine), int(c.beats)) << trace;
        if (c.beats == 1) {
            ASSERT_TRUE(WaitForRequests("/large_room/heartbeat", 1)) << trace;
            ASSERT_TRUE(log.WaitFor("LargeRoomHeartBeat, uSeq: ", 10000)) << trace;
        }
        dc_startup::DrainMainTask();
        EXPECT_EQ(SentTo("/large_room/heartbeat").size(), c.beats) << trace;
        // The change was kept: the same type again sends nothing.
        OnMain([&c] { Module().SetNetworkTypeChange(c.to); });
        EXPECT_EQ(log.Count(kBeatLine), int(c.beats)) << trace;
    }
    Settings()->SetCurrentMeetingType(5);
    OnMain([] { Module().SetNetworkTypeChange(1); });
}

}  // namespace
