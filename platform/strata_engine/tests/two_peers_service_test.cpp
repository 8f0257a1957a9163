// Two members in two processes meet through the loopback media relay: they
// see each other join and publish, receive each other's media, commands and
// side information, and the room states follow the relay's link.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/strata_engine/kivo_strata_fake.h"
#include "platform/strata_engine/tests/relay_raw_client.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"

namespace strata_test {
namespace {

using kivo::testing::MediaRelay;
using kivo::testing::PeerProcess;

// "ok report s frames=31 first=1 ..." as key to value.
std::map<std::string, double> Report(PeerProcess& peer, const std::string& stream_id) {
    std::map<std::string, double> values;
    std::istringstream words(peer.Command("report " + stream_id));
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos) {
            values[word.substr(0, equals)] = std::atof(word.c_str() + equals + 1);
        }
    }
    return values;
}

bool WaitReport(PeerProcess& peer,
                const std::string& stream_id,
                const std::string& key,
                double at_least,
                int timeout_ms = 30000) {
    for (int waited = 0; waited < timeout_ms; waited += 50) {
        if (Report(peer, stream_id)[key] >= at_least) {
            return true;
        }
        peer.WaitEvent("event never", 50);  // paces the polling, keeps events flowing in
    }
    return false;
}

class TwoPeersTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(relay_.running()) << relay_.error(); }

    std::unique_ptr<PeerProcess> StartPeer(const std::string& retry_seconds = "110",
                                           const MediaRelay* relay = nullptr) {
        auto peer = std::make_unique<PeerProcess>(
            "engine",
            std::vector<std::string>{"KIVO_STRATA_RELAY=" + (relay ? relay : &relay_)->address()});
        EXPECT_TRUE(peer->running()) << peer->error();
        EXPECT_EQ(peer->Command("init 1 peer-signature " + retry_seconds), "ok init 0");
        return peer;
    }
    void Join(PeerProcess& peer, const std::string& user_id, const std::string& room = "r1") {
        ASSERT_EQ(peer.Command("login " + room + " " + user_id + " " + user_id + "-name"),
                  "ok login 0");
        ASSERT_EQ(peer.WaitEvent("event room_state " + room + " "),
                  "event room_state " + room + " 2 0 -");
    }
    // Each publishes 320 x 180 at `fps` ("stream-a", "stream-b") and plays
    // the other's.
    void PublishAndPlayEachOther(PeerProcess& a, PeerProcess& b, int fps) {
        const std::string format = " 320 180 " + std::to_string(fps);
        ASSERT_EQ(a.Command("publish stream-a" + format), "ok publish 0");
        ASSERT_EQ(b.Command("publish stream-b" + format), "ok publish 0");
        ASSERT_EQ(a.Command("play stream-b"), "ok play 0");
        ASSERT_EQ(b.Command("play stream-a"), "ok play 0");
    }

    MediaRelay relay_;
};

TEST_F(TwoPeersTest, MembersSeeEachOtherAndReceiveEachOthersMedia) {
    auto a = StartPeer();
    auto b = StartPeer();
    Join(*a, "a");
    Join(*b, "b");
    EXPECT_NE(a->WaitEvent("event user r1 add b b-name"), "");
    EXPECT_NE(b->WaitEvent("event user r1 add a a-name"), "");

    ASSERT_NO_FATAL_FAILURE(PublishAndPlayEachOther(*a, *b, 30));
    EXPECT_NE(a->WaitEvent("event stream r1 add stream-b b"), "");
    EXPECT_NE(b->WaitEvent("event stream r1 add stream-a a"), "");

    for (auto* peer : {a.get(), b.get()}) {
        const std::string other = peer == a.get() ? "stream-b" : "stream-a";
        ASSERT_TRUE(WaitReport(*peer, other, "frames", 30)) << other;
        auto report = Report(*peer, other);
        EXPECT_EQ(report["rising"], 1) << other;
        EXPECT_EQ(report["width"], 320);
        EXPECT_NEAR(report["hue"], kivo_strata_fake_stream_hue(other.c_str()), 1) << other;
        const double pitch = kivo_strata_fake_stream_pitch(other.c_str());
        EXPECT_NEAR(report["pitch"], pitch, 0.02 * pitch) << other;
    }
    EXPECT_GT(
        std::abs(kivo_strata_fake_stream_hue("stream-a") - kivo_strata_fake_stream_hue("stream-b")),
        10);

    ASSERT_EQ(a->Command("command r1 b {\"p2p_cmd\":77001}").rfind("ok command ", 0), 0u);
    EXPECT_EQ(b->WaitEvent("event command "), "event command r1 a {\"p2p_cmd\":77001}");
    // A side message rides on one video frame, which the relay may drop when
    // frames back up: send it again until one arrives.
    std::string sei;
    for (int tries = 0; tries < 20 && sei.empty(); ++tries) {
        ASSERT_EQ(a->Command("sei hello side"), "ok sei 0");
        sei = b->WaitEvent("event sei ", 1000);
    }
    EXPECT_EQ(sei, "event sei stream-a hello side");

    ASSERT_EQ(a->Command("logout r1"), "ok logout 0");
    EXPECT_NE(b->WaitEvent("event stream r1 remove stream-a a"), "");
    EXPECT_NE(b->WaitEvent("event user r1 remove a a-name"), "");
}

// The video frames of each layer the relay received from `user`'s
// connection ("full" or "base"), from its state.
int VideoIn(const std::string& state, const std::string& user, const std::string& layer) {
    const size_t at =
        state.find("\"user_id\": \"" + user + "\"", state.find("\"connections\""));
    const size_t in = state.find("\"video_in\"", at);
    const size_t count = state.find("\"" + layer + "\": ", in);
    return at != std::string::npos && in != std::string::npos && count != std::string::npos
               ? std::atoi(state.c_str() + count + layer.size() + 4)
               : -1;
}

// A player of the base layer gets the publisher's frames at half size and a
// player of the full layer the whole ones; the publisher sends only what is
// played, and a switch of layer reaches the player with the next frames.
TEST_F(TwoPeersTest, EachPlayerGetsItsLayerAndOnlyPlayedLayersAreSent) {
    auto a = StartPeer();
    auto small = StartPeer();
    auto big = StartPeer();
    Join(*a, "a");
    Join(*small, "small");
    Join(*big, "big");
    ASSERT_EQ(a->Command("publish stream-a 320 180 30"), "ok publish 0");
    ASSERT_EQ(small->Command("layer stream-a 1"), "ok layer 0");
    ASSERT_TRUE(WaitReport(*small, "stream-a", "frames", 15));
    auto report = Report(*small, "stream-a");
    EXPECT_EQ(report["width"], 160);
    EXPECT_EQ(report["height"], 90);
    EXPECT_EQ(report["rising"], 1);
    EXPECT_NEAR(report["hue"], kivo_strata_fake_stream_hue("stream-a"), 1);
    std::string state = relay_.Call(R"({"cmd":"state"})");
    EXPECT_EQ(VideoIn(state, "a", "full"), 0) << state;
    EXPECT_GT(VideoIn(state, "a", "base"), 0) << state;

    ASSERT_EQ(big->Command("play stream-a"), "ok play 0");
    ASSERT_TRUE(WaitReport(*big, "stream-a", "frames", 15));
    EXPECT_EQ(Report(*big, "stream-a")["width"], 320);
    EXPECT_EQ(Report(*small, "stream-a")["width"], 160);

    ASSERT_EQ(small->Command("layer stream-a 0"), "ok layer 0");
    ASSERT_TRUE(WaitReport(*small, "stream-a", "width", 320));
    const double switched = Report(*small, "stream-a")["frames"];
    // Some frames on, the publisher has long heard that nobody plays the
    // base layer: no more of it while more full frames go.
    ASSERT_TRUE(WaitReport(*small, "stream-a", "frames", switched + 10));
    const int base_sent = VideoIn(relay_.Call(R"({"cmd":"state"})"), "a", "base");
    ASSERT_TRUE(WaitReport(*small, "stream-a", "frames", switched + 25));
    state = relay_.Call(R"({"cmd":"state"})");
    EXPECT_EQ(VideoIn(state, "a", "base"), base_sent) << state;
    report = Report(*small, "stream-a");
    EXPECT_EQ(report["rising"], 1) << "no frame twice across the switch";
    EXPECT_EQ(report["height"], 180);
}

TEST_F(TwoPeersTest, LinkLossReportsThenComesBackOrTimesOut) {
    auto a = StartPeer("2");
    Join(*a, "a");
    relay_.Stop();
    EXPECT_EQ(a->WaitEvent("event room_state "), "event room_state r1 1 1002051 -");
    ASSERT_TRUE(relay_.Restart()) << relay_.error();
    EXPECT_EQ(a->WaitEvent("event room_state "), "event room_state r1 2 0 -");
    relay_.Stop();
    EXPECT_EQ(a->WaitEvent("event room_state "), "event room_state r1 1 1002051 -");
    EXPECT_EQ(a->WaitEvent("event room_state ", 10000), "event room_state r1 0 1002099 -");
    ASSERT_TRUE(relay_.Restart());
}

// The relay's process stops with every connection left open: both members
// notice the silence, keep painting their own previews from the capture,
// rejoin once the relay continues and play each other's streams again.
TEST_F(TwoPeersTest, ARelayPausedTwentySecondsIsRejoinedAndEveryStreamPlaysAgain) {
    using Clock = std::chrono::steady_clock;
    auto a = StartPeer();
    auto b = StartPeer();
    Join(*a, "a");
    Join(*b, "b");
    ASSERT_NO_FATAL_FAILURE(PublishAndPlayEachOther(*a, *b, 15));
    struct Watch {
        PeerProcess* peer;
        std::string played;
    } watches[] = {{a.get(), "stream-b"}, {b.get(), "stream-a"}};
    for (const Watch& w : watches) {
        ASSERT_TRUE(WaitReport(*w.peer, w.played, "frames", 5)) << w.played;
    }

    const Clock::time_point paused_at = Clock::now();
    relay_.Pause();
    for (const Watch& w : watches) {
        EXPECT_EQ(w.peer->WaitEvent("event room_state ", 30000),
                  "event room_state r1 1 1002051 -")
            << w.played;
        const double preview = Report(*w.peer, "preview")["frames"];
        EXPECT_TRUE(WaitReport(*w.peer, "preview", "frames", preview + 15)) << w.played;
    }
    std::this_thread::sleep_until(paused_at + std::chrono::seconds(20));
    std::map<std::string, double> at_resume;
    for (const Watch& w : watches) {
        at_resume[w.played] = Report(*w.peer, w.played)["frames"];
    }

    relay_.Resume();
    const Clock::time_point resumed_at = Clock::now();
    for (const Watch& w : watches) {
        EXPECT_EQ(w.peer->WaitEvent("event room_state ", 60000), "event room_state r1 2 0 -")
            << w.played;
    }
    for (const Watch& w : watches) {
        ASSERT_TRUE(WaitReport(*w.peer, w.played, "frames", at_resume[w.played] + 1, 60000))
            << w.played;
        RecordProperty("first_frame_after_resume_ms_" + w.played,
                       static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            Clock::now() - resumed_at)
                                            .count()));
    }
    for (const Watch& w : watches) {
        ASSERT_TRUE(WaitReport(*w.peer, w.played, "frames", at_resume[w.played] + 15, 60000))
            << w.played;
        auto report = Report(*w.peer, w.played);
        EXPECT_EQ(report["rising"], 1) << w.played;
        EXPECT_NEAR(report["hue"], kivo_strata_fake_stream_hue(w.played.c_str()), 1) << w.played;
    }
    // Every message either side wrote was whole: a torn one closes its
    // connection as bad input.
    EXPECT_NE(relay_.Call(R"({"cmd":"state"})").find("\"closed_bad_input\": 0"),
              std::string::npos);
}

// A member whose link broke joins again, and the relay answers the join
// late: its media keeps coming from the capture meanwhile, but none is sent
// before its stream is published on the new link (the relay closes a link
// that sends media of a stream it has not published there).
TEST_F(TwoPeersTest, ALinkBackOnASlowRelaySendsNoMediaBeforeItsStreamIsPublishedAgain) {
    auto a = StartPeer();
    auto b = StartPeer();
    Join(*a, "1");
    Join(*b, "2");
    PublishAndPlayEachOther(*a, *b, 15);
    ASSERT_TRUE(WaitReport(*b, "stream-a", "frames", 5));
    relay_.Call(R"({"cmd":"hold_joined","ms":1500})");
    relay_.Call(R"({"cmd":"drop_links"})");
    for (PeerProcess* peer : {a.get(), b.get()}) {
        EXPECT_EQ(peer->WaitEvent("event room_state r1 2", 30000), "event room_state r1 2 0 -");
    }
    const double before = Report(*b, "stream-a")["frames"];
    EXPECT_TRUE(WaitReport(*b, "stream-a", "frames", before + 15));
    EXPECT_NE(relay_.Call(R"({"cmd":"state"})").find("\"closed_bad_input\": 0"),
              std::string::npos)
        << relay_.Call(R"({"cmd":"state"})");
}

TEST_F(TwoPeersTest, ARelayPausedPastTheRetryWindowEndsTheRoomWithItsCode) {
    MediaRelay relay("127.0.0.1", 0, {"--heartbeat-ms", "500"});
    ASSERT_TRUE(relay.running()) << relay.error();
    auto a = StartPeer("2", &relay);
    Join(*a, "a");
    relay.Pause();
    EXPECT_EQ(a->WaitEvent("event room_state ", 30000), "event room_state r1 1 1002051 -");
    EXPECT_EQ(a->WaitEvent("event room_state ", 30000), "event room_state r1 0 1002099 -");
    relay.Resume();
}

TEST_F(TwoPeersTest, AJoinTheRelayNeverAnswersFailsWithTheJoinCode) {
    auto a = StartPeer();
    relay_.Pause();
    ASSERT_EQ(a->Command("login r1 a a-name"), "ok login 0");
    EXPECT_EQ(a->WaitEvent("event room_state ", 30000), "event room_state r1 0 1002001 -");
    relay_.Resume();
}

// A room where nobody publishes stays joined: on the relay's heartbeat, or
// with no stall watch at all when the relay does not beat.
TEST_F(TwoPeersTest, AQuietRoomStaysJoinedWhetherOrNotTheRelayBeats) {
    for (const char* beat : {"200", "0"}) {
        MediaRelay relay("127.0.0.1", 0, {"--heartbeat-ms", beat});
        ASSERT_TRUE(relay.running()) << relay.error();
        auto a = StartPeer("110", &relay);
        Join(*a, "a");
        RelayRawClient raw(relay.port());
        ASSERT_TRUE(raw.Hello("r1", "raw"));
        EXPECT_NE(raw.WaitControl("\"joined\"").find("\"heartbeat_ms\": " + std::string(beat)),
                  std::string::npos)
            << beat;
        // Twenty beats (four seconds, where five make a stall) with nothing
        // else said; then a command that crosses the member's link.
        for (int heard = 0; beat[0] != '0' && heard < 20; ++heard) {
            ASSERT_NE(raw.WaitControl("\"heartbeat\""), "") << heard;
        }
        ASSERT_TRUE(raw.SendControl(R"({"op":"custom_command","seq":1,"to":["a"],"text":"t"})"));
        EXPECT_EQ(a->WaitEvent("event command "), "event command r1 raw t") << beat;
        EXPECT_EQ(a->CountEvents("event room_state "), 1) << beat;
    }
}

TEST_F(TwoPeersTest, TheSameUserJoiningAgainPushesTheFirstOut) {
    auto first = StartPeer();
    auto second = StartPeer();
    Join(*first, "u1");
    Join(*second, "u1");
    EXPECT_EQ(first->WaitEvent("event room_state "), "event room_state r1 0 1002050 -");
    EXPECT_EQ(second->WaitEvent("event room_state ", 500), "");
}

TEST_F(TwoPeersTest, AServiceKickEndsTheRoomWithItsMessage) {
    auto a = StartPeer();
    Join(*a, "a");
    EXPECT_NE(relay_.Call(R"({"cmd":"kick","room_id":"r1","user_id":"a","message":"10013"})")
                  .find("\"kicked\": 1"),
              std::string::npos);
    EXPECT_EQ(a->WaitEvent("event room_state "),
              "event room_state r1 0 1002055 {\"custom_kickout_message\":\"10013\"}");
}

TEST_F(TwoPeersTest, AMemberThatStopsReadingStaysBoundedAndOthersKeepGettingFrames) {
    auto a = StartPeer();
    auto b = StartPeer();
    Join(*a, "a");
    Join(*b, "b");
    ASSERT_EQ(a->Command("publish stream-a 640 360 30"), "ok publish 0");
    ASSERT_EQ(b->Command("play stream-a"), "ok play 0");
    ASSERT_TRUE(WaitReport(*b, "stream-a", "frames", 5));

    // Two members that stop reading: one with a tiny receive buffer, which
    // backs up at the relay at once, one with the usual buffers.
    RelayRawClient stalled(relay_.port());
    stalled.ShrinkReceiveBuffer();
    RelayRawClient sleeper(relay_.port());
    for (auto* raw : {&stalled, &sleeper}) {
        ASSERT_TRUE(raw->Hello("r1", raw == &stalled ? "stalled" : "sleeper"));
        ASSERT_NE(raw->WaitControl("\"joined\""), "");
        ASSERT_TRUE(raw->SendControl(R"({"op":"play","stream_id":"stream-a"})"));
    }
    // Once the relay has dropped frames for them a while, the waiting bytes
    // of the stalled one must still be about two frames.
    const double frames_before = Report(*b, "stream-a")["frames"];
    std::string state;
    auto dropped_for = [&](const std::string& user) {
        const size_t at = state.find("\"user_id\": \"" + user + "\"");
        const size_t dropped = state.find("\"dropped\": ", at);
        return at != std::string::npos && dropped != std::string::npos
                   ? std::atoi(state.c_str() + dropped + 11)
                   : 0;
    };
    bool dropping = false;
    for (int i = 0; i < 600 && !dropping; ++i) {
        state = relay_.Call(R"({"cmd":"state"})");
        dropping = dropped_for("stalled") >= 30 && dropped_for("sleeper") >= 30;
        b->WaitEvent("event never", 50);
    }
    ASSERT_TRUE(dropping) << state;
    const size_t queued = state.find("\"queued_bytes\": ", state.find("\"user_id\": \"stalled\""));
    const long long frame_bytes = 640 * 360 * 4;
    EXPECT_LE(std::atoll(state.c_str() + queued + 16), 3 * frame_bytes) << state;
    EXPECT_GE(Report(*b, "stream-a")["frames"], frames_before + 20);

    // What the other finds once it reads again is whole frames, newer and
    // newer: the relay dropped whole ones and finished the one it had begun.
    uint32_t last = 0;
    for (int frames = 0; frames < 10;) {
        uint8_t type = 0;
        std::string body;
        ASSERT_TRUE(sleeper.ReadMessage(&type, &body, 30000)) << frames;
        ASSERT_TRUE(type == 1 || type == 2 || type == 3) << static_cast<int>(type);
        if (type != 2) {
            continue;
        }
        ASSERT_GE(body.size(), 46u);
        ASSERT_EQ(body.compare(0, 9, "\x08stream-a"), 0);
        auto u32 = [&](size_t at) {
            uint32_t value = 0;
            for (int i = 3; i >= 0; --i) {
                value = (value << 8) | static_cast<unsigned char>(body[at + i]);
            }
            return value;
        };
        const uint32_t height = u32(13);
        const uint32_t stride = u32(17);
        const uint32_t number = u32(21);
        EXPECT_EQ(body.size(), 41u + u32(37) + static_cast<size_t>(stride) * height);
        EXPECT_GT(number, last);
        last = number;
        ++frames;
    }
}

TEST_F(TwoPeersTest, AMemberWhoseControlBacklogPassesTheLimitIsClosedAndOthersStay) {
    MediaRelay relay("127.0.0.1", 0, {"--control-limit", "65536"});
    ASSERT_TRUE(relay.running()) << relay.error();
    auto a = StartPeer("110", &relay);
    Join(*a, "a");
    RelayRawClient stalled(relay.port());
    stalled.ShrinkReceiveBuffer();
    ASSERT_TRUE(stalled.Hello("r1", "stalled"));
    ASSERT_NE(stalled.WaitControl("\"joined\""), "");
    ASSERT_NE(a->WaitEvent("event user r1 add stalled raw"), "");

    // Broadcasts of 8 KiB reach both; the reading member drains each one, the
    // stalled one backs up past its socket buffers and then past the limit.
    const std::string broadcast =
        R"({"cmd":"broadcast","room_id":"r1","text":")" + std::string(8192, 'x') + "\"}";
    std::string state;
    bool closed = false;
    for (int i = 0; i < 2000 && !closed; ++i) {
        ASSERT_NE(relay.Call(broadcast).find("message_ids"), std::string::npos);
        state = relay.Call(R"({"cmd":"state"})");
        closed = state.find("\"closed_slow\": 0") == std::string::npos;
    }
    ASSERT_TRUE(closed) << state;
    EXPECT_NE(state.find("\"closed_slow\": 1"), std::string::npos) << state;
    EXPECT_EQ(state.find("\"user_id\": \"stalled\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"user_id\": \"a\""), std::string::npos) << state;
    EXPECT_NE(a->WaitEvent("event user r1 remove stalled raw"), "");
    EXPECT_EQ(a->CountEvents("event room_state "), 1);
}

TEST_F(TwoPeersTest, BadInputClosesThatConnectionOnly) {
    auto a = StartPeer();
    Join(*a, "a");
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"length zero", RelayRawClient::Length(0)},
        {"length of 17 MiB", RelayRawClient::Length(17u * 1024 * 1024) + "x"},
        {"unknown type", RelayRawClient::Length(3) + "\x09{}"},
        {"control that is not JSON", RelayRawClient::Length(4) + "\x01{{{"},
        {"media before hello", RelayRawClient::Length(3) + "\x02\x01s"},
    };
    int closed = 0;
    for (const Case& c : cases) {
        RelayRawClient raw(relay_.port());
        ASSERT_TRUE(raw.connected());
        ASSERT_TRUE(raw.SendRaw(c.bytes)) << c.name;
        EXPECT_TRUE(raw.ClosedByPeer()) << c.name;
        ++closed;
    }
    // The member is still in its room and the relay still joins newcomers.
    auto b = StartPeer();
    Join(*b, "b");
    EXPECT_NE(a->WaitEvent("event user r1 add b b-name"), "");
    EXPECT_EQ(a->CountEvents("event room_state "), 1);
    EXPECT_NE(
        relay_.Call(R"({"cmd":"state"})").find("\"closed_bad_input\": " + std::to_string(closed)),
        std::string::npos);
}

}  // namespace
}  // namespace strata_test
