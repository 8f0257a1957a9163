// Two gateways, each in a peer process of its own with its data-centre
// library and engine stand-in, meet in one room through the media relay:
// both log in, a peer command crosses, and a kick-out by the service reaches
// the kicked member once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datacenter/tests/room_fake_support.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"

namespace {

using kivo::testing::MediaRelay;
using kivo::testing::PeerProcess;

// The room service's attend reply for one member of room r1.
std::string AttendReply(const std::string& uid, const std::string& nick) {
    return "{\"code\":0,\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":\"sig\"},"
           "\"room\":{\"room_id\":\"r1\",\"room_type\":1,\"max_attendee_count\":9},"
           "\"user\":{\"uid\":" +
           uid + ",\"nick_name\":\"" + nick + "\",\"role\":3},\"configs\":{}}}";
}

// The text of the answer to a call the peer made: "" when none came.
std::string CallAndWait(PeerProcess& peer, const std::string& api, const std::string& params) {
    const std::string reply = peer.Command("call " + api + " " + params);
    if (reply.compare(0, 8, "ok call ") != 0)
        return "no call: " + reply;
    const std::string prefix = "event answer " + reply.substr(8) + " ";
    const std::string answer = peer.WaitEvent(prefix, 20000);
    return answer.empty() ? std::string() : answer.substr(prefix.size());
}

TEST(TwoGateways, MeetInARoomAndReachEachOther) {
    room_test::RoomFake service;
    ASSERT_TRUE(service.running()) << service.error();
    MediaRelay relay;
    ASSERT_TRUE(relay.running()) << relay.error();
    const std::vector<std::string> environment = {"KIVO_STRATA_RELAY=" + relay.address()};
    PeerProcess ann("gateway", environment);
    PeerProcess bob("gateway", environment);
    ASSERT_TRUE(ann.running()) << ann.error();
    ASSERT_TRUE(bob.running()) << bob.error();

    // The service answers the attends in turn: Ann first, then Bob.
    ASSERT_TRUE(
        service.Script("/room/v2/login", {AttendReply("1001", "Ann"), AttendReply("1002", "Bob")}));
    const std::string port = std::to_string(service.port());
    const char kLoggedIn[] =
        "/strata_room/login_room {\"ret\":{\"code\":0,\"message\":\"success\"}}";
    for (PeerProcess* peer : {&ann, &bob}) {
        ASSERT_EQ(peer->Command("init " + port + (peer == &ann ? " ann" : " bob"), 30000),
                  "ok init 0");
        const std::string attend = CallAndWait(*peer, "/room/attend", "{\"room_id\":\"r1\"}");
        ASSERT_NE(attend.find("\"code\":0"), std::string::npos) << attend;
        EXPECT_EQ(CallAndWait(*peer, "/strata_room/login_room", "{}"), kLoggedIn);
    }

    // A peer command from Ann reaches Bob's gateway with Ann as its sender.
    EXPECT_EQ(CallAndWait(ann, "/share/open_share_success",
                          "{\"target_user_id\":1002,\"share_id\":\"a1\"}"),
              "/share/open_share_success {\"ret\":{\"code\":0,\"message\":\"success\"}}");
    EXPECT_EQ(bob.WaitEvent("event notify /share/notify_open_share_success", 20000),
              "event notify /share/notify_open_share_success "
              "{\"data\":{\"from_user_id\":1001,\"share_id\":\"a1\"}}");
    EXPECT_EQ(ann.CountEvents("event notify /share/notify_open_share_success"), 0);

    // The service kicks Bob out: one notice, reason 104.
    const std::string kicked = relay.Call(
        "{\"cmd\":\"kick\",\"room_id\":\"r1\",\"user_id\":\"1002\",\"message\":\"10013\"}");
    ASSERT_NE(kicked.find("\"kicked\": 1"), std::string::npos) << kicked;
    EXPECT_EQ(bob.WaitEvent("event notify /strata_room/notify_kickout", 20000),
              "event notify /strata_room/notify_kickout {\"data\":{\"room_id\":\"r1\","
              "\"operator_uid\":0, \"operator_name\":\"\",\"reason\":104}}");
    // Calls after it are answered after anything the kick-out sent.
    EXPECT_NE(CallAndWait(bob, "/base/get_sdk_version", "{}").find("\"code\":0"),
              std::string::npos);
    EXPECT_EQ(bob.CountEvents("event notify /strata_room/notify_kickout"), 1);
    EXPECT_EQ(ann.CountEvents("event notify /strata_room/notify_kickout"), 0);

    EXPECT_EQ(ann.Command("quit"), "ok quit");
    EXPECT_EQ(bob.Command("quit"), "ok quit");
}

}  // namespace
