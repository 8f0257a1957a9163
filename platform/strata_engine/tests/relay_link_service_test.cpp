// The engine of this process joins rooms through the relay: media and side
// information from another member, its own stream to that member, the relay
// addresses it refuses, the IPv6 loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/strata_engine/tests/relay_raw_client.h"
#include "platform/strata_engine/tests/strata_test_support.h"
#include "testing/media_relay.h"

namespace strata_test {
namespace {

using kivo::testing::MediaRelay;

// Lowest byte first, as the test's message headers are built: 48000 is 0xBB80, so four bytes come
// out as 80 BB 00 00. `bytes` may be at most 8, the width of the value shifted.
std::string LittleEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// A 4 x 2 BGRA frame whose pixel (0,0) holds `number`, with side information;
// its encoded size is its raw size unless given.
std::string VideoBody(const std::string& stream_id,
                      uint32_t number,
                      const std::string& sei,
                      uint32_t encoded_bytes = 32) {
    // All bytes start at 0xff and only the first three of pixel (0,0) are overwritten, so its
    // alpha stays opaque and the number has 24 bits of room.
    std::string pixels(4 * 4 * 2, '\xff');
    pixels[0] = static_cast<char>(number & 0xFF);
    pixels[1] = static_cast<char>((number >> 8) & 0xFF);
    pixels[2] = static_cast<char>((number >> 16) & 0xFF);
    // One byte of id length and the id, then 32 fixed bytes: width, height, stride and number (4
    // each), 8 zero bytes, encoded size and side information length (4 each). The side information
    // and the pixels follow. The tests that read frames back rely on the same offsets. An id
    // longer than 255 bytes would not fit its length byte.
    return std::string(1, static_cast<char>(stream_id.size())) + stream_id + LittleEndian(4, 4) +
           LittleEndian(2, 4) + LittleEndian(16, 4) + LittleEndian(number, 4) + LittleEndian(0, 8) +
           LittleEndian(encoded_bytes, 4) + LittleEndian(sei.size(), 4) + sei + pixels;
}

// Gives each test a relay of its own and an initialized engine pointed at it. The relay already
// started when the fixture was constructed, so SetUp only checks it; a failed check there keeps
// the test body from running. The address is set before Init and so before any login.
class RelayLinkTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(relay_.running()) << relay_.error();
        kivo_strata_fake_set_relay(relay_.address().c_str());
        Init();
    }

    MediaRelay relay_;
};

TEST_F(RelayLinkTest, MediaCrossesBetweenTheEngineAndAnotherMember) {
    // The raw member joins and publishes before the engine logs in, and each request waits for its
    // answer, so the stream already exists when the engine asks to play it.
    RelayRawClient raw(relay_.port());
    ASSERT_TRUE(raw.Hello("r1", "raw", 1234));  // the engine's application
    ASSERT_NE(raw.WaitControl("\"joined\""), "");
    ASSERT_TRUE(raw.SendControl(R"({"op":"publish","seq":1,"stream_id":"raw-s","extra_info":""})"));
    ASSERT_NE(raw.WaitControl("\"result\""), "");

    // Filled by the render callback and read by the test thread, hence the mutex.
    struct Seen {
        std::mutex mutex;
        std::vector<unsigned int> numbers;
    } seen;
    kivo_register_custom_video_render_remote_frame_data_callback(
        [](unsigned char** data, unsigned int*, kivo_video_frame_param param, const char*,
           void* context) {
            auto* s = static_cast<Seen*>(context);
            std::lock_guard<std::mutex> lock(s->mutex);
            // Takes only frames of the shape VideoBody builds, 4 pixels wide with 4 * 4 = 16 bytes
            // a row, so frames of another shape never enter the list.
            if (param.width == 4 && param.strides[0] == 16) {
                s->numbers.push_back(kivo_strata_fake_frame_number(data[0]));
            }
        },
        &seen);
    RecordSei();
    kivo_register_player_state_update_callback(
        [](const char* stream_id, kivo_player_state state, int, const char*, void* context) {
            static_cast<Events*>(context)->Add(std::string("play ") + stream_id + " " +
                                               std::to_string(state));
        },
        &events_);
    kivo_strata_enable_custom_video_render(true, nullptr);
    LoginAndWait("r1", "engine-user");
    ASSERT_NE(raw.WaitControl("\"member_added\""), "");
    ASSERT_EQ(kivo_strata_start_playing_stream("raw-s", nullptr), 0);
    ASSERT_TRUE(events_.WaitFor("play raw-s 2"));
    // The play request travels on the engine's link; a frame sent before the
    // relay saw it would not be forwarded, so frames go until one arrives.
    ASSERT_TRUE(WaitUntil([&] {
        // Sent before the lock is taken, so the callback is not held up while the message goes
        // out.
        raw.SendMessage(2, VideoBody("raw-s", 1, ""));
        std::lock_guard<std::mutex> lock(seen.mutex);
        return !seen.numbers.empty();
    }));
    // A frame that meets a full render backlog (the copies of frame 1 still
    // pending) is dropped, as a real engine would: each goes until it arrives.
    for (uint32_t number = 2; number <= 4; ++number) {
        ASSERT_TRUE(WaitUntil([&] {
            EXPECT_TRUE(
                raw.SendMessage(2, VideoBody("raw-s", number, number == 3 ? "tick" : "")));
            std::lock_guard<std::mutex> lock(seen.mutex);
            // back() is valid because the wait for frame 1 ended with a non-empty list. Comparing
            // the newest number lets repeats of the earlier frame pass without ending the wait.
            return seen.numbers.back() == number;
        }));
    }
    EXPECT_TRUE(events_.WaitFor("sei raw-s tick"));

    ASSERT_EQ(kivo_strata_start_publishing_stream("engine-s", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    // The raw member asks for the stream only after it was told that the stream exists.
    ASSERT_NE(raw.WaitControl("\"stream_added\""), "");
    ASSERT_TRUE(raw.SendControl(R"({"op":"play","stream_id":"engine-s"})"));
    uint8_t type = 0;
    std::string body;
    // Audio and the relay's heartbeats come between: the first video, within
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    do {
        ASSERT_TRUE(raw.ReadMessage(&type, &body, 5000));
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no video from the engine";
    } while (type != 2);
    // Read as unsigned, because a plain char may be signed and a length above 127 would turn
    // negative.
    const std::string id = body.substr(1, static_cast<unsigned char>(body[0]));
    EXPECT_EQ(id, "engine-s");
    // The frame's pixels follow its header whole: the pattern of the stream,
    // numbered as the header says.
    auto number_at = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(static_cast<unsigned char>(body[at + i])) << (8 * i);
        }
        return value;
    };
    const size_t header = 1 + id.size();
    const uint32_t width = number_at(header);
    const uint32_t height = number_at(header + 4);
    const uint32_t stride = number_at(header + 8);
    // For "engine-s" the header starts at 1 + 8 = 9, the side information length stands at 9 + 28
    // = 37, and the pixels begin at 41 plus that length.
    const size_t pixels = header + 32 + number_at(header + 28);
    ASSERT_GT(width, 0u);
    // The rest of the message must be the rows and nothing else, so a cut or padded frame fails
    // here before the pixels are read.
    ASSERT_EQ(body.size() - pixels, static_cast<size_t>(stride) * height);
    // 600 kbps are 600 * 125 = 75000 bytes a second; over 15 frames that is 5000 bytes a frame.
    EXPECT_EQ(number_at(header + 24), 600 * 125 / 15u) << "600 kbps at 15 fps, encoded";
    const auto* bgra = reinterpret_cast<const unsigned char*>(body.data() + pixels);
    // The number is drawn into the pixels and also written in the header; agreement shows that the
    // two belong to the same frame.
    EXPECT_EQ(kivo_strata_fake_frame_number(bgra), number_at(header + 12));
    EXPECT_EQ(kivo_strata_fake_frame_hue(bgra, static_cast<int>(width), static_cast<int>(height),
                                         static_cast<int>(stride)),
              kivo_strata_fake_stream_hue("engine-s"));
}

// A played stream's figures count the encoded sizes its sender put on the
// frames and blocks, not the raw bytes the relay carried.
TEST_F(RelayLinkTest, PlayedFiguresCountTheSendersEncodedSizes) {
    RelayRawClient raw(relay_.port());
    ASSERT_TRUE(raw.Hello("r1", "raw", 1234));
    ASSERT_NE(raw.WaitControl("\"joined\""), "");
    ASSERT_TRUE(raw.SendControl(R"({"op":"publish","seq":1,"stream_id":"raw-s","extra_info":""})"));
    ASSERT_NE(raw.WaitControl("\"result\""), "");
    // Keeps only the newest report. The callback and the checks share it under the mutex.
    struct Latest {
        std::mutex mutex;
        kivo_play_stream_quality quality{};
    } latest;
    kivo_register_player_quality_update_callback(
        [](const char*, kivo_play_stream_quality quality, void* context) {
            auto* self = static_cast<Latest*>(context);
            std::lock_guard<std::mutex> lock(self->mutex);
            self->quality = quality;
        },
        &latest);
    LoginAndWait("r1", "engine-user");
    ASSERT_NE(raw.WaitControl("\"member_added\""), "");
    ASSERT_EQ(kivo_strata_start_playing_stream("raw-s", nullptr), 0);
    // 10 ms of 48 kHz mono claiming 61 encoded bytes, frames of 71 bytes
    // claiming 67 (primes: a count of raw messages is hardly a multiple).
    std::string samples(960, '\0');
    // std::string(1, 5) is a single byte of value 5, the length of "raw-s". After the id come the
    // sample rate, the channel count, the encoded size and 8 zero bytes, then the samples.
    const std::string audio = std::string(1, 5) + "raw-s" + LittleEndian(48000, 4) +
                              LittleEndian(1, 2) + LittleEndian(61, 2) + LittleEndian(0, 8) +
                              samples;
    uint32_t number = 0;
    ASSERT_TRUE(WaitUntil([&] {
        raw.SendMessage(2, VideoBody("raw-s", ++number, "", 67));
        raw.SendMessage(3, audio);
        std::lock_guard<std::mutex> lock(latest.mutex);
        // Both figures must be above zero before the checks: 0 is a multiple of any number, so a
        // report from before the first media would pass them without proof.
        return latest.quality.video_recv_bytes > 0 && latest.quality.audio_recv_bytes > 0;
    }));
    // Held over both checks, so that they read the same report.
    std::lock_guard<std::mutex> lock(latest.mutex);
    // A sum of claimed sizes leaves no remainder: three blocks give 3 * 61 = 183. Adding up the
    // 960 bytes of samples instead would leave 45 after one block.
    EXPECT_EQ(std::fmod(latest.quality.audio_recv_bytes, 61), 0)
        << latest.quality.audio_recv_bytes;
    EXPECT_EQ(std::fmod(latest.quality.video_recv_bytes, 67), 0)
        << latest.quality.video_recv_bytes;
}

TEST_F(RelayLinkTest, MessagesAndExtraInformationCarryTheirSenders) {
    // The callbacks turn each event into one line of text in events_, and the steps below wait for
    // those lines. Ids, error codes and senders are part of the line, so a wrong one shows up as a
    // line that never comes.
    kivo_register_im_recv_barrage_message_callback(
        [](const char* room_id, const kivo_barrage_message_info* list, unsigned int,
           void* context) {
            static_cast<Events*>(context)->Add(
                std::string("barrage ") + room_id + " " + list[0].message + " from " +
                list[0].from_user.user_id + " id " + list[0].message_id);
        },
        &events_);
    kivo_register_im_recv_broadcast_message_callback(
        [](const char*, const kivo_broadcast_message_info* list, unsigned int, void* context) {
            static_cast<Events*>(context)->Add(std::string("broadcast ") + list[0].message +
                                               " from '" + list[0].from_user.user_id + "'");
        },
        &events_);
    kivo_register_im_send_broadcast_message_result_callback(
        [](const char*, unsigned long long, int error_code, int, void* context) {
            static_cast<Events*>(context)->Add("broadcast_result " + std::to_string(error_code));
        },
        &events_);
    kivo_register_im_send_barrage_message_result_callback(
        [](const char*, const char* message_id, int error_code, int, void* context) {
            static_cast<Events*>(context)->Add(std::string("barrage_result ") + message_id + " " +
                                               std::to_string(error_code));
        },
        &events_);
    kivo_register_room_extra_info_update_callback(
        [](const char*, const kivo_room_extra_info* list, unsigned int count, void* context) {
            for (unsigned int i = 0; i < count; ++i) {
                static_cast<Events*>(context)->Add(
                    std::string("extra ") + list[i].key + "=" + list[i].value + " by '" +
                    list[i].update_user.user_id + "'" + (list[i].update_time ? " timed" : ""));
            }
        },
        &events_);
    RelayRawClient raw(relay_.port());
    ASSERT_TRUE(raw.Hello("r1", "raw", 1234));
    ASSERT_NE(raw.WaitControl("\"joined\""), "");
    LoginAndWait("r1", "engine-user");

    // The message is sent with sequence 5 but must arrive with id 1: the id the receiver sees is
    // not the sender's sequence.
    ASSERT_TRUE(raw.SendControl(R"({"op":"barrage","seq":5,"text":"hello"})"));
    EXPECT_TRUE(events_.WaitFor("barrage r1 hello from raw id 1"));
    ASSERT_GT(kivo_strata_send_barrage_message("r1", "back"), 0);
    // If the message never arrives, the text searched does not contain the sender either, so this
    // one check covers both the delivery and the name.
    EXPECT_NE(raw.WaitControl("\"back\"").find("\"from_user_id\": \"engine-user\""),
              std::string::npos);
    EXPECT_TRUE(events_.WaitFor("barrage_result 2 0"));  // the relay's second message here

    // Broadcasts come from the service alone.
    ASSERT_GT(kivo_strata_send_broadcast_message("r1", "all"), 0);
    EXPECT_TRUE(events_.WaitFor("broadcast_result 1009001"));
    // Sent through the relay's own command channel rather than by a member, which is why the
    // sender's id is empty.
    relay_.Call(R"({"cmd":"broadcast","room_id":"r1","text":"notice"})");
    EXPECT_TRUE(events_.WaitFor("broadcast notice from ''"));

    relay_.Call(R"({"cmd":"set_extra_info","room_id":"r1","key":"room_broadcast","value":"v"})");
    EXPECT_TRUE(events_.WaitFor("extra room_broadcast=v by '' timed"));
    // A member joining later hears it at once.
    ASSERT_EQ(kivo_strata_logout_room("r1"), 0);
    LoginAndWait("r1", "later-user");
    // The line from the first login is still recorded, so this waits for its second occurrence;
    // the first would match at once and prove nothing about the later member.
    EXPECT_TRUE(events_.WaitFor("extra room_broadcast=v by '' timed", 2));
}

TEST_F(RelayLinkTest, ARejoinBringsMembersAndExtraInformationUpToDate) {
    kivo_register_room_user_update_callback(
        [](const char*, kivo_update_type type, const kivo_user* users, unsigned int count,
           void* context) {
            for (unsigned int i = 0; i < count; ++i) {
                static_cast<Events*>(context)->Add(std::string(type == 0 ? "add " : "remove ") +
                                                   users[i].user_id);
            }
        },
        &events_);
    kivo_register_room_extra_info_update_callback(
        [](const char*, const kivo_room_extra_info* list, unsigned int count, void* context) {
            for (unsigned int i = 0; i < count; ++i) {
                static_cast<Events*>(context)->Add(std::string("extra ") + list[i].key);
            }
        },
        &events_);
    RelayRawClient raw(relay_.port());
    ASSERT_TRUE(raw.Hello("r1", "raw", 1234));
    ASSERT_NE(raw.WaitControl("\"joined\""), "");
    // Set before the engine joins, so the first "extra k" has to come with the login.
    relay_.Call(R"({"cmd":"set_extra_info","room_id":"r1","key":"k","value":"v"})");
    LoginAndWait("r1", "engine-user");
    ASSERT_TRUE(events_.WaitFor("add raw"));
    ASSERT_TRUE(events_.WaitFor("extra k"));
    // Every link breaks; the engine comes back alone.
    relay_.Call(R"({"cmd":"drop_links"})");
    EXPECT_TRUE(events_.WaitFor(RoomStateLine("r1", 1, 1002051, "")));
    // The first such line stems from the login, the second from the rejoin.
    EXPECT_TRUE(events_.WaitFor(RoomStateLine("r1", 2, 0, ""), 2));
    EXPECT_TRUE(events_.WaitFor("remove raw"));
    // The value did not change in the meantime; it is reported again because the engine joined
    // again.
    EXPECT_TRUE(events_.WaitFor("extra k", 2));
}

// A frame the wire cannot carry (over 16 MiB) is dropped whole: the link
// stays and the next frame goes.
TEST_F(RelayLinkTest, AFrameTooLargeForTheWireIsDroppedAndTheLinkStays) {
    RelayRawClient raw(relay_.port());
    ASSERT_TRUE(raw.Hello("r1", "raw", 1234));
    ASSERT_NE(raw.WaitControl("\"joined\""), "");
    // With custom capture on, the test supplies the pictures itself and so decides their size.
    ASSERT_EQ(kivo_strata_enable_custom_video_capture(true, nullptr, KIVO_PUBLISH_CHANNEL_MAIN), 0);
    LoginAndWait("r1", "engine-user");
    ASSERT_EQ(kivo_strata_start_publishing_stream("engine-s", KIVO_PUBLISH_CHANNEL_MAIN), 0);
    ASSERT_NE(raw.WaitControl("\"stream_added\""), "");
    ASSERT_TRUE(raw.SendControl(R"({"op":"play","stream_id":"engine-s"})"));
    std::vector<unsigned char> small(4 * 4 * 2, 90);
    // A stride of 16 over 2 rows matches the 32 bytes of `small`.
    kivo_video_frame_param param{KIVO_VIDEO_FRAME_FORMAT_BGRA32, {16, 0, 0, 0}, 4, 2, 0};
    // Small frames go until one arrives (the play request travels beside
    // them, and the engine sends once the relay told it of a player).
    using Clock = std::chrono::steady_clock;
    // Sends one small frame, then reads what the raw member receives for up to 100 ms, and repeats
    // until a small frame shows up or kWaitMs has passed. Used before the big frame to show that
    // the path works, and after it to show that it still does.
    auto small_arrives = [&] {
        for (const auto deadline = Clock::now() + std::chrono::milliseconds(kWaitMs);
             Clock::now() < deadline;) {
            kivo_strata_send_custom_video_capture_raw_data(
                small.data(), static_cast<unsigned int>(small.size()), param, 0, 1000,
                KIVO_PUBLISH_CHANNEL_MAIN);
            uint8_t type = 0;
            std::string body;
            // A read that brings nothing ends this inner loop early, and the outer one sends
            // another frame.
            for (const auto next = Clock::now() + std::chrono::milliseconds(100);
                 Clock::now() < next && raw.ReadMessage(&type, &body, 100);) {
                // Byte 0 is the id length, bytes 1 to 8 are "engine-s" and bytes 9 to 12 the
                // width, hence more than 13 bytes. Byte 9 is the low byte of the width: 4 for a
                // small frame, but 0x60 for one 2400 wide, so the big frame can't be taken for a
                // small one.
                if (type == 2 && body.size() > 13 && body.compare(1, 8, "engine-s") == 0 &&
                    body[9] == 4) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(small_arrives());

    const int big_width = 2400;
    // 2400 * 1800 * 4 = 17,280,000 bytes, against a limit of 16 * 1024 * 1024 = 16,777,216.
    const int big_height = 1800;  // 17.3 MB of pixels
    std::vector<unsigned char> big(static_cast<size_t>(big_width) * big_height * 4, 90);
    const kivo_video_frame_param big_param{
        KIVO_VIDEO_FRAME_FORMAT_BGRA32, {big_width * 4, 0, 0, 0}, big_width, big_height, 0};
    // The capture call still returns 0; the caller is not told that the frame goes no further.
    ASSERT_EQ(kivo_strata_send_custom_video_capture_raw_data(
                  big.data(), static_cast<unsigned int>(big.size()), big_param, 0, 1000,
                  KIVO_PUBLISH_CHANNEL_MAIN),
              0);
    ASSERT_TRUE(small_arrives());
    const std::string state = relay_.Call(R"({"cmd":"state"})");
    // Seen from the relay's side: no link was closed for bad input. The next check looks from the
    // engine's side, where a broken link would have left a reconnecting line.
    EXPECT_NE(state.find("\"closed_bad_input\": 0"), std::string::npos) << state;
    EXPECT_EQ(events_.Count(RoomStateLine("r1", 1, 1002051, "")), 0);
}

TEST_F(RelayLinkTest, OnlyLoopbackRelayAddressesAreUsed) {
    RecordRoomStates();
    // A port with nobody listening.
    const int closed_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in `address` is 0, so the system picks a free one, which getsockname then reads
    // back. The socket never listens and is closed, so a connection to that port finds nobody.
    bind(closed_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(closed_fd, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string unreachable = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    close(closed_fd);

    // The first five are refused for their form: a host that is not loopback, a name instead of a
    // number, port 0, a port that is not a number and a missing port. The last is well formed and
    // fails only when the engine tries to connect.
    const std::string refused[] = {"10.0.0.1:5000",  "localhost:5000", "127.0.0.1:0",
                                   "127.0.0.1:http", "[::1]:",         unreachable};
    int round = 0;
    for (const std::string& relay : refused) {
        kivo_strata_fake_set_relay(relay.c_str());
        ASSERT_EQ(kivo_strata_login_room("r1", User("u1", "a"), nullptr), 0) << relay;
        // Login returns 0 even for a bad address and the failure arrives as a room state. The same
        // line comes back each round, so round n waits for its nth occurrence.
        EXPECT_TRUE(events_.WaitFor(RoomStateLine("r1", 0, 1002001, ""), ++round)) << relay;
    }
    // Six logins fail but only five are refused by address; the unreachable one passed that check.
    EXPECT_EQ(kivo_strata_fake_log_count("relay address refused"), 5);
}

// Doesn't use the fixture, whose relay is made without an address of its own, so it resets, sets
// the relay and initializes the engine by itself.
TEST(RelayLinkIpv6Test, JoinsThroughTheIpv6Loopback) {
    kivo_strata_fake_reset();
    MediaRelay relay("::1");
    // A machine without IPv6 can't start this relay; that says nothing about the engine, so the
    // test is skipped instead of failed.
    if (!relay.running()) {
        GTEST_SKIP() << "no IPv6 loopback here: " << relay.error();
    }
    kivo_strata_fake_set_relay(relay.address().c_str());
    ASSERT_EQ(kivo_strata_engine_init(1, "sig", false, KIVO_SCENARIO_GENERAL), 0);
    Events events;
    kivo_register_room_state_update_callback(
        [](const char* room_id, kivo_room_state state, int error_code, const char* extended,
           void* context) {
            static_cast<Events*>(context)->Add(RoomStateLine(room_id, state, error_code, extended));
        },
        &events);
    ASSERT_EQ(kivo_strata_login_room("r6", User("u6", "six"), nullptr), 0);
    EXPECT_TRUE(events.WaitFor(RoomStateLine("r6", 2, 0, "")));
    // The callback's context is the local `events`, so the engine is reset while that object still
    // exists.
    kivo_strata_fake_reset();
}

}  // namespace
}  // namespace strata_test
