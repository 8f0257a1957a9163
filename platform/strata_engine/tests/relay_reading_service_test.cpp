// The link reads what a relay writes however its writes are cut. A relay of
// the test's own writes a scripted stream in the pieces a table names, with
// a pause after each, so that the engine reads lengths in parts, many small
// messages at once, a frame's start together with other messages and its
// rest alone; every message must come out whole and in order.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/strata_engine/tests/relay_raw_client.h"
#include "platform/strata_engine/tests/strata_test_support.h"

namespace strata_test {
namespace {

std::string LittleEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

std::string Message(uint8_t type, const std::string& body) {
    return RelayRawClient::Length(static_cast<uint32_t>(body.size() + 1)) +
           std::string(1, static_cast<char>(type)) + body;
}

std::string Barrage(const std::string& text) {
    return Message(1, R"({"op":"barrage","from_user_id":"peer","from_user_name":"Peer","text":")" +
                          text + R"(","message_id":"m","send_time":1})");
}

// Pixel (0,0) holds the frame number; every other byte depends on its place,
// so a byte out of place shows.
std::string Pixels(uint32_t number, int stride, int height) {
    std::string pixels(static_cast<size_t>(stride) * height, '\0');
    for (size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<char>((i * 7 + number * 13 + i / 4099) & 0xFF);
    }
    pixels[0] = static_cast<char>(number & 0xFF);
    pixels[1] = static_cast<char>((number >> 8) & 0xFF);
    pixels[2] = static_cast<char>((number >> 16) & 0xFF);
    return pixels;
}

struct Frame {
    std::string stream_id;
    int width;
    int height;
    int stride;
    uint32_t number;
    std::string pixels() const { return Pixels(number, stride, height); }
    std::string message() const {
        return Message(2, std::string(1, static_cast<char>(stream_id.size())) + stream_id +
                              LittleEndian(width, 4) + LittleEndian(height, 4) +
                              LittleEndian(stride, 4) + LittleEndian(number, 4) +
                              LittleEndian(0, 8) + LittleEndian(0, 4) + LittleEndian(0, 4) +
                              pixels());
    }
};

std::string AudioBlock(const std::string& stream_id) {
    std::string samples;
    for (int i = 0; i < 480; ++i) {
        samples += LittleEndian(static_cast<uint16_t>((i % 40) * 500 - 10000), 2);
    }
    return Message(3, std::string(1, static_cast<char>(stream_id.size())) + stream_id +
                          LittleEndian(48000, 4) + LittleEndian(1, 2) + LittleEndian(0, 2) +
                          LittleEndian(0, 8) + samples);
}

// A listening socket that takes the engine's connection and joins it.
class ScriptedRelay {
  public:
    ScriptedRelay() {
        listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listen_fd_, 1) != 0 ||
            getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        port_ = ntohs(address.sin_port);
    }
    ~ScriptedRelay() { close(listen_fd_); }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

    // The engine's connection once its hello came, answered with `joined`.
    std::unique_ptr<RelayRawClient> Accept(const std::string& joined) {
        pollfd pfd{listen_fd_, POLLIN, 0};
        if (poll(&pfd, 1, kWaitMs) != 1) {
            return nullptr;
        }
        auto member = std::make_unique<RelayRawClient>(RelayRawClient::Adopt{},
                                                       accept(listen_fd_, nullptr, nullptr));
        if (member->WaitControl("\"hello\"").empty() || !member->SendControl(joined)) {
            return nullptr;
        }
        return member;
    }

  private:
    int listen_fd_ = -1;
    int port_ = 0;
};

// Frames as the render callback saw them, by stream.
struct Seen {
    std::mutex mutex;
    std::map<std::string, std::vector<std::string>> frames;
    bool Has(const Frame& frame) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::string& pixels : frames[frame.stream_id]) {
            if (pixels == frame.pixels()) {
                return true;
            }
        }
        return false;
    }
};

// Where a script is cut: the pieces' sizes in turn, or at each message's
// start moved by the offsets.
struct Cuts {
    const char* name;
    std::vector<size_t> sizes;
    std::vector<size_t> offsets;
};

std::vector<std::string> Cut(const std::vector<std::string>& messages, const Cuts& cuts) {
    std::string all;
    std::vector<size_t> at;
    for (const std::string& message : messages) {
        for (size_t offset : cuts.offsets) {
            at.push_back(all.size() + offset);
        }
        all += message;
    }
    if (!cuts.sizes.empty()) {
        at.clear();
        for (size_t next = 0, i = 0; next < all.size(); next += cuts.sizes[i++ % cuts.sizes.size()]) {
            at.push_back(next);
        }
    }
    at.push_back(all.size());
    std::vector<std::string> pieces;
    size_t from = 0;
    for (size_t to : at) {
        if (to > from && to <= all.size()) {
            pieces.push_back(all.substr(from, to - from));
            from = to;
        }
    }
    return pieces;
}

class RelayReadingTest : public EngineTest {};

TEST_F(RelayReadingTest, EveryMessageComesOutWholeHoweverTheWritesAreCut) {
    ScriptedRelay relay;
    kivo_strata_fake_set_relay(relay.address().c_str());
    Init();
    Seen seen;
    kivo_register_custom_video_render_remote_frame_data_callback(
        [](unsigned char** data, unsigned int* length, kivo_video_frame_param param,
           const char* stream_id, void* context) {
            auto* s = static_cast<Seen*>(context);
            std::lock_guard<std::mutex> lock(s->mutex);
            EXPECT_EQ(length[0], static_cast<unsigned int>(param.strides[0] * param.height));
            s->frames[stream_id].emplace_back(reinterpret_cast<const char*>(data[0]), length[0]);
        },
        &seen);
    kivo_register_im_recv_barrage_message_callback(
        [](const char*, const kivo_barrage_message_info* list, unsigned int, void* context) {
            static_cast<Events*>(context)->Add(std::string("barrage ") + list[0].message);
        },
        &events_);
    ASSERT_EQ(kivo_strata_enable_custom_video_render(true, nullptr), 0);
    RecordRoomStates();
    ASSERT_EQ(kivo_strata_login_room("r1", User("engine-user", "self"), nullptr), 0);
    std::string streams;
    for (const char* id : {"s1", "s2", "s3"}) {
        streams += std::string(streams.empty() ? "" : ",") +
                   R"({"user_id":"peer","user_name":"Peer","stream_id":")" + id +
                   R"(","extra_info":""})";
    }
    auto member = relay.Accept(R"({"op":"joined","members":[{"user_id":"peer","user_name":"Peer"}],)"
                               R"("streams":[)" +
                               streams + R"(],"extra_info":[],"heartbeat_ms":0})");
    ASSERT_TRUE(member);
    ASSERT_TRUE(events_.WaitFor(RoomStateLine("r1", 2, 0, "")));
    for (const char* id : {"s1", "s2", "s3"}) {
        ASSERT_EQ(kivo_strata_start_playing_stream(id, nullptr), 0);
    }

    const std::vector<Cuts> table = {
        {"in one write", {}, {}},
        {"message by message", {}, {0}},
        {"lengths and headers in parts", {}, {0, 1, 3, 9}},
        {"pieces around the staging size", {16383, 1, 16384, 16385, 70000}, {}},
        {"a byte at a time, then a frame's rest", {1, 1, 1, 1, 1, 1, 1, 1, 200000}, {}},
    };
    uint32_t number = 0;
    for (const Cuts& cuts : table) {
        SCOPED_TRACE(cuts.name);
        // Two frames at most per stream: none meets a full render backlog.
        const std::string tag = std::to_string(number);
        const std::vector<Frame> frames = {
            {"s1", 4, 2, 16, ++number},      {"s2", 300, 200, 1200, ++number},
            {"s3", 130, 128, 528, ++number}, {"s1", 4, 2, 16, ++number},
            {"s2", 300, 200, 1200, ++number},
        };
        std::vector<std::string> script;
        for (int i = 0; i < 6; ++i) {
            script.push_back(AudioBlock("s1"));
        }
        script.push_back(Barrage(tag + "a"));
        script.push_back(frames[0].message());
        script.push_back(frames[1].message());
        script.push_back(AudioBlock("s2"));
        script.push_back(frames[2].message());
        script.push_back(Barrage(tag + "b"));
        script.push_back(frames[3].message());
        script.push_back(AudioBlock("s3"));
        script.push_back(frames[4].message());
        script.push_back(Barrage(tag + "c"));
        for (const std::string& piece : Cut(script, cuts)) {
            ASSERT_TRUE(member->SendRaw(piece));
            // Longer than the link's read cadence: the pieces are read apart.
            std::this_thread::sleep_for(std::chrono::milliseconds(12));
        }
        ASSERT_TRUE(events_.WaitFor("barrage " + tag + "c"));
        std::vector<std::string> barrages;
        for (const std::string& line : events_.Lines()) {
            if (line.rfind("barrage " + tag, 0) == 0) {
                barrages.push_back(line);
            }
        }
        EXPECT_EQ(barrages, (std::vector<std::string>{"barrage " + tag + "a", "barrage " + tag + "b",
                                                      "barrage " + tag + "c"}));
        for (const Frame& frame : frames) {
            EXPECT_TRUE(WaitUntil([&] { return seen.Has(frame); }))
                << frame.stream_id << " frame " << frame.number;
        }
    }
    EXPECT_EQ(events_.Count(RoomStateLine("r1", 1, 1002051, "")), 0);
}

// What no relay may send ends the link; the engine comes back with a
// fresh hello, and the bytes after the fault are never read as messages.
TEST_F(RelayReadingTest, AMessageNoRelaySendsClosesTheLinkAndTheEngineJoinsAgain) {
    struct Fault {
        const char* name;
        std::string bytes;
    };
    const std::vector<Fault> table = {
        {"a length of 0", RelayRawClient::Length(0) + Barrage("after")},
        {"a length past 16 MiB", RelayRawClient::Length(16u * 1024 * 1024 + 1) + Barrage("after")},
        {"control that is not JSON", Message(1, "{op") + Barrage("after")},
        {"an unknown type", Message(9, "x") + Barrage("after")},
    };
    ScriptedRelay relay;
    kivo_strata_fake_set_relay(relay.address().c_str());
    Init();
    kivo_register_im_recv_barrage_message_callback(
        [](const char*, const kivo_barrage_message_info* list, unsigned int, void* context) {
            static_cast<Events*>(context)->Add(std::string("barrage ") + list[0].message);
        },
        &events_);
    RecordRoomStates();
    ASSERT_EQ(kivo_strata_login_room("r1", User("engine-user", "self"), nullptr), 0);
    const std::string joined =
        R"({"op":"joined","members":[],"streams":[],"extra_info":[],"heartbeat_ms":0})";
    auto member = relay.Accept(joined);
    ASSERT_TRUE(member);
    ASSERT_TRUE(events_.WaitFor(RoomStateLine("r1", 2, 0, "")));
    int lost = 0;
    for (const Fault& fault : table) {
        SCOPED_TRACE(fault.name);
        ASSERT_TRUE(member->SendRaw(Barrage("before") + fault.bytes));
        EXPECT_TRUE(member->ClosedByPeer());
        EXPECT_TRUE(events_.WaitFor(RoomStateLine("r1", 1, 1002051, ""), ++lost));
        member = relay.Accept(joined);
        ASSERT_TRUE(member);
        EXPECT_TRUE(events_.WaitFor(RoomStateLine("r1", 2, 0, ""), lost + 1));
        EXPECT_EQ(events_.Count("barrage before"), lost);
    }
    EXPECT_EQ(events_.Count("barrage after"), 0);
}

}  // namespace
}  // namespace strata_test
