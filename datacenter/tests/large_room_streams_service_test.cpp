// The large room's pushed data in sequence order: user-list entries held
// back until the gap closes or times out (then a full fetch with output),
// the user-list "online_num" rule, and room types that re-base the user
// streams, whose reload tells who came or went and keeps the statuses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/tests/large_room_test_support.h"

namespace {

using large_test::Waiter;

class LargeRoomStreamsTest : public large_test::LargeRoomTest {
  protected:
    static std::string Entry(unsigned seq, unsigned uid) {
        return "{\"seq\":" + std::to_string(seq) + ",\"uid\":" + std::to_string(uid) +
               ",\"delta\":1,\"nick_name\":\"U" + std::to_string(uid) + "\"}";
    }
    void Push(const std::string& entries, int online_num) {
        Execute("/large_room/set_user_list_status",
                "{\"online_num\":" + std::to_string(online_num) + ",\"users\":[" + entries + "]}");
    }
};

TEST_F(LargeRoomStreamsTest, UserListEntriesAreDeliveredInOrder) {
    OnMain([] {
        Module().AttendListSerializer().RemoteFetch(
            "{\"data\":{\"attendee_list_seq\":5,\"attendee_list\":[]}}", false);
    });
    Push(Entry(7, 70) + "," + Entry(6, 60), 9);
    // 7 waits for 6, which closes the gap: both count (a timed-out gap would not).
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_list_status", 2));
    const auto notes = Notes("/large_room/notify_user_list_status");
    EXPECT_NE(notes[0].find("\"uid\":60"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("\"uid\":70"), std::string::npos) << notes[1];
    EXPECT_NE(notes[1].find("\"online_num\":9"), std::string::npos) << notes[1];
    EXPECT_EQ(Module().AttendListSerializer().LocalSeq(), 7u);

    // Entries the stream has passed leave the online count alone.
    Push(Entry(5, 50), 1);
    dc_startup::DrainMainTask();
    EXPECT_EQ(Module().GetOnlineNum(), 9u);
}

TEST_F(LargeRoomStreamsTest, AGapLeftOpenIsDeliveredAndTheListFetchedWithOutput) {
    ASSERT_TRUE(fake().Script(
        "/large_room/get_attendee_list",
        {"{\"code\":0,\"data\":{\"attendee_list_seq\":9,\"online_num\":4,\"attendee_list\":"
         "[{\"uid\":90,\"role\":32,\"nick_name\":\"U90\"},{\"uid\":3,\"role\":2}]}}"}));
    OnMain([] {
        Module().AttendListSerializer().RemoteFetch(
            "{\"data\":{\"attendee_list_seq\":5,\"attendee_list\":[]}}", false);
    });
    Push(Entry(9, 90), 2);
    dc_startup::DrainMainTask();
    EXPECT_TRUE(Notes("/large_room/notify_user_list_status").empty());
    // After the gap wait: the held entry, then the fetch announces who joined.
    ASSERT_TRUE(WaitForRequests("/large_room/get_attendee_list", 1, 10000));
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_list_status", 2, 10000));
    const auto notes = Notes("/large_room/notify_user_list_status");
    EXPECT_NE(notes[0].find("\"uid\":90"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("\"uid\":3,"), std::string::npos) << notes[1];
    EXPECT_NE(notes[1].find("\"type\":4"), std::string::npos) << notes[1];
    EXPECT_NE(notes[1].find("\"online_num\":4"), std::string::npos) << notes[1];
    ASSERT_TRUE(
        Waiter::WaitFor([] { return Module().AttendListSerializer().LocalSeq() == 9; }, 5000));
}

TEST_F(LargeRoomStreamsTest, RoomTypesThatRebaseMembershipResetTheUserStreams) {
    ASSERT_TRUE(fake().Script("/large_room/get_attendee_list",
                              {"{\"code\":0,\"data\":{\"attendee_list\":[]}}"}));
    OnMain([] {
        Module().AttendListSerializer().RemoteFetch(
            "{\"data\":{\"attendee_list_seq\":5,\"attendee_list\":[]}}", false);
    });
    Execute("/large_room/set_room_status", "{\"seq\":1,\"type\":12}");
    ASSERT_TRUE(WaitForNotes("/large_room/notify_room_status", 1));
    EXPECT_TRUE(WaitForRequests("/large_room/get_attendee_list", 1));
    EXPECT_EQ(Notes("/large_room/notify_room_status")[0], "{\"data\":{\"seq\":1,\"type\":12}}");

    Execute("/large_room/set_user_status",
            "{\"gb_personal_state_seq\":1,\"users\":[{\"uid\":1234,\"mic\":0}]}");
    ASSERT_TRUE(WaitForNotes("/large_room/notify_user_status", 1));
}

TEST_F(LargeRoomStreamsTest, RebasingRoomTypesReloadTheAttendeesTellingWhoCameOrWent) {
    // Loaded: the own record (1234, microphone on) and 77. The reload's numbers
    // are behind the loaded ones: only streams that started over take them.
    // Its statuses come silently but are kept (the own microphone the teacher
    // turned off: a read after a reconnect answers it); who came (55) or went
    // (77) since the last list is announced: nothing else would tell it.
    const char kLoaded[] =
        "{\"data\":{\"attendee_list_seq\":5,\"gb_personal_state_seq\":5,\"attendee_list\":"
        "[{\"uid\":1234,\"role\":1,\"nick_name\":\"Ann\",\"mic\":2},"
        "{\"uid\":77,\"role\":2,\"nick_name\":\"Bo\"}]}}";
    const char kReload[] =
        "{\"code\":0,\"data\":{\"attendee_list_seq\":2,\"gb_personal_state_seq\":1,"
        "\"online_num\":2,\"attendee_list\":"
        "[{\"uid\":1234,\"role\":1,\"nick_name\":\"Ann\",\"mic\":1,\"camera\":2},"
        "{\"uid\":55,\"role\":2,\"nick_name\":\"Cy\"}]}}";
    const struct {
        int type;
        bool reloads;
    } cases[] = {{4, true}, {5, true}, {12, true}, {3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(fake().Reset());
        recorder().Clear();
        OnMain([&] {
            Module().RoomStatusSerializer().Reset();
            Module().UserStatusSerializer().Reset();
            Module().AttendListSerializer().Reset();
            Module().GetCache()->m_pSelf->uid = 1234;
            Module().GetCache()->m_pSelf->role = 1;
            Module().UserStatusSerializer().RemoteFetch(kLoaded, false);
            Module().AttendListSerializer().RemoteFetch(kLoaded, false);
        });
        ASSERT_TRUE(fake().Script("/large_room/get_attendee_list", {kReload}));
        Execute("/large_room/set_room_status",
                "{\"seq\":1,\"type\":" + std::to_string(c.type) + "}");
        ASSERT_TRUE(WaitForNotes("/large_room/notify_room_status", 1));
        if (c.reloads) {
            ASSERT_TRUE(WaitForNotes("/large_room/notify_user_list_status", 2));
            ASSERT_TRUE(
                Waiter::WaitFor([] { return Module().AttendListSerializer().LocalSeq() == 2; },
                                10000));
        }
        dc_startup::DrainMainTask();
        EXPECT_TRUE(Notes("/large_room/notify_user_status").empty());
        const std::vector<std::string> list = Notes("/large_room/notify_user_list_status");
        const std::string own = Call("/large_room/get_user_info", "");
        const std::string attendees = Call("/large_room/get_attendee_list", "");
        if (!c.reloads) {
            EXPECT_TRUE(SentTo("/large_room/get_attendee_list").empty());
            EXPECT_TRUE(list.empty());
            EXPECT_EQ(Module().UserStatusSerializer().LocalSeq(), 5u);
            EXPECT_NE(own.find("\"mic\":2,"), std::string::npos) << own;
            continue;
        }
        EXPECT_EQ(Module().UserStatusSerializer().LocalSeq(), 1u);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_NE(list[0].find("\"delta\":1,"), std::string::npos) << list[0];
        EXPECT_NE(list[0].find("\"uid\":55"), std::string::npos) << list[0];
        EXPECT_NE(list[1].find("\"delta\":-1,"), std::string::npos) << list[1];
        EXPECT_NE(list[1].find("\"uid\":77"), std::string::npos) << list[1];
        EXPECT_NE(own.find("\"camera\":2,"), std::string::npos) << own;
        EXPECT_NE(own.find("\"mic\":1,"), std::string::npos) << own;
        EXPECT_EQ(attendees.find("\"uid\":77"), std::string::npos) << attendees;
        EXPECT_NE(attendees.find("\"camera\":2,"), std::string::npos) << attendees;
    }
}

}  // namespace
