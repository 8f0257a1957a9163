// The QUIC client library against the fake hub's QUIC front on loopback:
// connection events and their thread, certificate checks, time-outs, the
// stream limit, resets and hub-opened streams, the queues, and closing.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "connection/link/link_frame.h"
#include "connection/quic/libquic_cli/quic_api.h"
#include "connection/tests/access_hub_test_support.h"
#include "connection/tests/loopback_port.h"
#include "testing/quic_front/quic_front_server.h"

namespace {

using kivo_hub_test::HubFake;

// Receives the client's callbacks, which run on its loop thread, and keeps them for the test
// thread. It is passed as the user pointer, so it must outlive the context it is registered with.
// The mutex guards the vectors, `received` and `hold`; `calls` is atomic and counts every
// callback, recorded or not.
struct Recorder {
    std::mutex mutex;
    std::condition_variable changed;
    // Pairs of event and error, in order of arrival: 0 for created, 1 for confirmed, 2 for a
    // connection that failed or ended.
    std::vector<std::pair<int, int>> events;
    std::vector<std::string> threads;
    std::vector<uint64_t> conn_ids;
    std::vector<std::pair<uint32_t, int>> stream_events;
    std::string received;
    std::atomic<int> calls{0};
    // While set, the connect callback of event 0 blocks the loop thread.
    bool hold = false;
    // While set, the connect callback of event 0 asks for a stream: event 0
    // comes before the first packet is written, so the handshake cannot
    // have finished.
    bool create_when_created = false;
    // Both start with values the refused call does not give, so the test can see that it returned
    // 2 and set the id to 0.
    int early_result = -100;
    uint32_t early_id = 77;

    static void OnConnect(quic_ctx_t ctx, uint64_t conn_id, int event, int error, void* user) {
        auto* self = static_cast<Recorder*>(user);
        ++self->calls;
        // Done before the mutex is taken and before the event is recorded, so a test that has
        // waited for a later event can read the result.
        if (event == 0 && self->create_when_created)
            self->early_result = quic_create_stream(ctx, &self->early_id);
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        std::unique_lock<std::mutex> lock(self->mutex);
        self->events.emplace_back(event, error);
        self->threads.push_back(name);
        self->conn_ids.push_back(conn_id);
        self->changed.notify_all();
        // Waiting gives the mutex up, so the test can see event 0, already announced above, and
        // call Release() while the loop thread stands still.
        if (event == 0)
            self->changed.wait(lock, [&] { return !self->hold; });
    }
    static void OnStream(quic_ctx_t, uint64_t, uint32_t stream, int event, int error, void* user) {
        auto* self = static_cast<Recorder*>(user);
        ++self->calls;
        std::lock_guard<std::mutex> lock(self->mutex);
        // Only event 1, the closing of a stream, is kept; the others just raise `calls`.
        if (event == 1)
            self->stream_events.emplace_back(stream, error);
        self->changed.notify_all();
    }
    static int OnRecv(quic_ctx_t, uint64_t, uint32_t, const uint8_t* data, int len, void* user) {
        auto* self = static_cast<Recorder*>(user);
        ++self->calls;
        std::lock_guard<std::mutex> lock(self->mutex);
        // The bytes of all streams go into one string in order of arrival, so a test with two
        // streams has to know which answer comes first.
        self->received.append(reinterpret_cast<const char*>(data), static_cast<size_t>(len));
        self->changed.notify_all();
        return len;
    }

    // Searches the whole history, so an event that has already passed counts at once and stays
    // found. A limit of 0 makes it a plain look without waiting.
    bool WaitEvent(int event, int limit_ms = 10000) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(limit_ms), [&] {
            for (const auto& e : events)
                if (e.first == event)
                    return true;
            return false;
        });
    }
    std::pair<int, int> Last() {
        std::lock_guard<std::mutex> lock(mutex);
        // The pair of -1 means that nothing has arrived yet; no real event has that number.
        return events.empty() ? std::make_pair(-1, -1) : events.back();
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex);
        hold = false;
        changed.notify_all();
    }
};

class QuicClientTest : public ::testing::Test {
  protected:
    void SetUp() override { tls_ = kivo::testing::MakeTempDirectory("quic_tls"); }
    void TearDown() override {
        // Destroying the context ends its callbacks while `recorder_` still exists. A test that
        // destroys it earlier must set `ctx_` to null, or it would be destroyed twice.
        if (ctx_)
            quic_ctx_destroy(ctx_);
    }

    // `name`: the trusted authority's certificate names that host alone.
    void StartHub(bool untrusted = false, const char* name = nullptr) {
        // The hub gets the fixture's directory for its certificates, and Create() later takes
        // ca.pem from the same place.
        std::vector<std::string> args = {"--front", KIVO_QUIC_FRONT, "--tls", tls_};
        if (untrusted)
            args.push_back("--untrusted");
        if (name)
            args.insert(args.end(), {"--tls-name", name});
        hub_.reset(new HubFake(args));
        ASSERT_TRUE(hub_->running()) << hub_->error();
        const std::string ports = hub_->Call(R"({"cmd": "ports"})");
        const size_t at = ports.find("\"quic\": ");
        ASSERT_NE(std::string::npos, at);
        // The key searched for is 8 characters long, quotes, colon and space included, so atoi
        // starts at the first digit and stops at the first character after the number.
        quic_port_ = std::atoi(ports.c_str() + at + 8);
        ASSERT_GT(quic_port_, 0) << ports;
    }
    void Create(uint32_t handshake_timeout = 0, uint32_t idle_timeout = 30, int32_t queue_size = 1024,
                const char* alpn = "kivo-hub") {
        // The two time-outs are in seconds; a handshake time-out of 0 leaves the choice to the
        // library.
        quic_ctx_config config{0, queue_size, 4194304, handshake_timeout, idle_timeout};
        ctx_ = quic_ctx_create(&config);
        ASSERT_TRUE(ctx_);
        // Callbacks and TLS settings go in before quic_connect, since the loop thread may report
        // event 0 as soon as the connection starts.
        ASSERT_EQ(0, quic_set_event_callback(ctx_, &Recorder::OnConnect, &Recorder::OnStream,
                                             &Recorder::OnRecv, nullptr, &recorder_));
        ASSERT_EQ(0, quic_set_tls(ctx_, (tls_ + "/ca.pem").c_str(), alpn));
    }
    // `quic_port_` must be set first, by StartHub() or by a test that runs its own front.
    void ConnectToFront() {
        Create();
        ASSERT_EQ(0, quic_connect(ctx_, "127.0.0.1", static_cast<uint16_t>(quic_port_), nullptr));
        ASSERT_TRUE(recorder_.WaitEvent(1)) << recorder_.Last().first << "/" << recorder_.Last().second;
    }

    void ExpectRefusedWithTheTlsCode(const char* alpn = "kivo-hub") {
        Create(0, 30, 1024, alpn);
        // Connecting still returns 0: the refusal comes later, as event 2.
        ASSERT_EQ(0, quic_connect(ctx_, "127.0.0.1", static_cast<uint16_t>(quic_port_), nullptr));
        ASSERT_TRUE(recorder_.WaitEvent(2));
        // The history is complete up to the end of the connection, so one look is enough to show
        // that it was never confirmed.
        EXPECT_FALSE(recorder_.WaitEvent(1, 0));
        const int error = recorder_.Last().second;
        // QUIC reports a TLS alert as 0x100 plus the alert's number, so alert 48, unknown CA,
        // would be 0x130. The range is checked, not one alert.
        EXPECT_GE(error, 0x100);
        EXPECT_LT(error, 0x200);
        EXPECT_STREQ("QUIC_TLS_ALERT", quic_error_string(error));
    }

    std::string tls_;
    std::unique_ptr<HubFake> hub_;
    int quic_port_ = 0;
    Recorder recorder_;
    quic_ctx_t ctx_ = nullptr;
};


TEST_F(QuicClientTest, AConnectionIsCreatedThenConfirmedOnTheLoopThread) {
    StartHub();
    ConnectToFront();
    // The loop thread is still running and may add to the vectors, so they are read under the
    // lock.
    std::lock_guard<std::mutex> lock(recorder_.mutex);
    ASSERT_EQ(2u, recorder_.events.size());
    EXPECT_EQ(std::make_pair(0, 0), recorder_.events[0]);
    EXPECT_EQ(std::make_pair(1, 0), recorder_.events[1]);
    EXPECT_EQ("quic main", recorder_.threads[0]);
    EXPECT_EQ("quic main", recorder_.threads[1]);
    // The connection's id is eight random bytes of its source id: one below
    // 2^32 would come once in four billion connections.
    EXPECT_EQ(recorder_.conn_ids[0], recorder_.conn_ids[1]);
    EXPECT_GT(recorder_.conn_ids[0], 0xffffffffull);
}

TEST_F(QuicClientTest, StreamsCarryBytesBothWaysAndTheFrontsLimitHolds) {
    StartHub();
    // Set before the client connects, so that the limit is in force from the first stream on.
    hub_->Call(R"({"cmd": "front", "op": "limit", "streams": 3})");
    ConnectToFront();
    uint32_t ids[4] = {};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(0, quic_create_stream(ctx_, &ids[i])) << i;
    // The fourth stream is over the limit of three and gets its own code, 3, unlike the 2 before
    // the handshake and the 1 without a connection.
    EXPECT_EQ(3, quic_create_stream(ctx_, &ids[3]));
    EXPECT_EQ(0u, ids[3]);
    const std::string frame = KIVO::CONNECTION::BuildQuicFrame(100, 0, 0, "ping");
    ASSERT_EQ(0, quic_send_stream_data(ctx_, ids[1], frame.data(), static_cast<int>(frame.size())));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    EXPECT_EQ(ids[1], hub_->FramesOfType(100)[0].stream);
    hub_->Call(R"({"cmd": "send", "type": 21, "body_hex": "0a03616263"})");
    // The literal is split because a hex escape takes every hex digit that follows: "\x03abc"
    // would be read as one escape. The bytes equal the body_hex sent above: 0a 03 61 62 63.
    const std::string expected = KIVO::CONNECTION::BuildQuicFrame(21, 0, 0, "\x0a\x03" "abc");
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(recorder_.mutex);
        return recorder_.received == expected;
    }));
}

TEST_F(QuicClientTest, AStreamResetByTheFrontClosesItWithTheResetCode) {
    StartHub();
    ConnectToFront();
    uint32_t id = 0;
    ASSERT_EQ(0, quic_create_stream(ctx_, &id));
    const std::string frame = KIVO::CONNECTION::BuildQuicFrame(100, 0, 0, "x");
    // The front learns of a stream from its first bytes, so something must be sent and seen there
    // before it can reset the stream.
    ASSERT_EQ(0, quic_send_stream_data(ctx_, id, frame.data(), static_cast<int>(frame.size())));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    hub_->Call(R"({"cmd": "front", "op": "reset"})");
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(recorder_.mutex);
        return !recorder_.stream_events.empty();
    }));
    std::lock_guard<std::mutex> lock(recorder_.mutex);
    EXPECT_EQ(id, recorder_.stream_events[0].first);
    // The code of the front's reset is passed on unchanged as the error of the stream's closing
    // event.
    EXPECT_EQ(7, recorder_.stream_events[0].second);
}

TEST_F(QuicClientTest, AStreamOpenedByTheFrontEndsTheConnectionWithInvalidStreamId) {
    StartHub();
    ConnectToFront();
    hub_->Call(R"({"cmd": "front", "op": "own_stream"})");
    // A stream of the front's own costs the whole connection, not just that stream, so the test
    // waits for the connection's event.
    ASSERT_TRUE(recorder_.WaitEvent(2));
    EXPECT_EQ(std::make_pair(2, 17), recorder_.Last());
}

TEST_F(QuicClientTest, AStreamAskedForBeforeTheHandshakeIsRefusedWithTwoAndOpensNone) {
    StartHub();
    // Must be set before connecting, since the callback reads it on the loop thread at event 0.
    recorder_.create_when_created = true;
    ConnectToFront();
    EXPECT_EQ(2, recorder_.early_result);
    EXPECT_EQ(0u, recorder_.early_id);
    // The refused call opened nothing: the first stream is the first client
    // bidirectional ID.
    uint32_t id = 9;
    ASSERT_EQ(0, quic_create_stream(ctx_, &id));
    // Client bidirectional stream IDs go 0, 4, 8 and so on. Had the refused call used one up, this
    // would be 4.
    EXPECT_EQ(0u, id);
}

TEST_F(QuicClientTest, ACertificateOfAnotherAuthorityFailsWithTheTlsCodeAndNeverConnects) {
    StartHub(true);
    ExpectRefusedWithTheTlsCode();
}

// The trusted authority's certificate, for another hub than the address
// reached: an address is checked as the name.
TEST_F(QuicClientTest, ATrustedCertificateForAnotherHostFailsWithTheTlsCodeAndNeverConnects) {
    StartHub(false, "hub.other.example");
    ExpectRefusedWithTheTlsCode();
}

// The client's idle time reaches the front as its transport parameter: a
// quiet connection ends after it, well before the front's own 30 s.
// The hub speaks one application protocol: a client that names another,
// or none, is refused in the handshake.
TEST_F(QuicClientTest, AnotherApplicationProtocolOrNoneFailsWithTheTlsCode) {
    StartHub();
    for (const char* alpn : {"other", ""}) {
        SCOPED_TRACE(alpn);
        {
            std::lock_guard<std::mutex> lock(recorder_.mutex);
            // The recorder serves both rounds. Event 2 of the first would otherwise satisfy the
            // wait of the second before anything had happened.
            recorder_.events.clear();
        }
        ExpectRefusedWithTheTlsCode(alpn);
        // Create() overwrites `ctx_`, so each round's context has to be destroyed before the next
        // is made.
        quic_ctx_destroy(ctx_);
        ctx_ = nullptr;
    }
}

TEST_F(QuicClientTest, AQuietConnectionEndsAfterTheClientsIdleTime) {
    StartHub();
    Create(0, 1);
    ASSERT_EQ(0, quic_connect(ctx_, "127.0.0.1", static_cast<uint16_t>(quic_port_), nullptr));
    ASSERT_TRUE(recorder_.WaitEvent(1)) << recorder_.Last().first << "/" << recorder_.Last().second;
    // The wait ends before the front's 30 s could run out, so only the client's 1 s can end the
    // connection in time.
    EXPECT_TRUE(recorder_.WaitEvent(2, 15000)) << recorder_.Last().first;
}

TEST_F(QuicClientTest, ASilentPortTimesTheHandshakeOutAndAClosedOneFailsWithoutHanging) {
    int silent_fd = -1;
    // The socket stays open through `silent_fd` but is never read: packets are accepted and
    // nothing comes back, not even a refusal.
    const int silent = LoopbackPort(SOCK_DGRAM, &silent_fd);
    Create(1);
    ASSERT_EQ(0, quic_connect(ctx_, "127.0.0.1", static_cast<uint16_t>(silent), nullptr));
    ASSERT_TRUE(recorder_.WaitEvent(2, 5000));
    EXPECT_EQ(std::make_pair(2, 67), recorder_.Last());
    close(silent_fd);
    quic_ctx_destroy(ctx_);
    ctx_ = nullptr;

    // A recorder of its own, because the shared one already holds an event 2. It is local, so the
    // context is destroyed at the end of the test and not left to TearDown().
    Recorder refused;
    quic_ctx_config config{0, 1024, 0, 0, 30};
    ctx_ = quic_ctx_create(&config);
    quic_set_event_callback(ctx_, &Recorder::OnConnect, &Recorder::OnStream, &Recorder::OnRecv,
                            nullptr, &refused);
    ASSERT_EQ(0, quic_connect(ctx_, "127.0.0.1", static_cast<uint16_t>(LoopbackPort(SOCK_DGRAM)), nullptr));
    ASSERT_TRUE(WaitFor([&] {
        auto last = refused.Last();
        // Either way of failing is accepted; what matters is that the end comes within 5 s with no
        // handshake time-out configured.
        return last.first == 2 || last.first == 3;
    }, 5000));
    quic_ctx_destroy(ctx_);
    ctx_ = nullptr;
}

TEST_F(QuicClientTest, AFullMessageQueueRefusesTheSendAfterItsCapacity) {
    StartHub();
    Create(0, 30, 0);  // no capacity given: 1024
    // Set before connecting. With the loop thread stopped in event 0 nothing leaves the queue, so
    // the number of messages it takes is exact.
    recorder_.hold = true;
    ASSERT_EQ(0, quic_connect(ctx_, "127.0.0.1", static_cast<uint16_t>(quic_port_), nullptr));
    ASSERT_TRUE(recorder_.WaitEvent(0));
    const char byte = 'x';
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(0, quic_send_stream_data(ctx_, 0, &byte, 1)) << i;
    // Message 1025 is refused with -2, which sets a full queue apart from the -1 of a closed
    // context.
    EXPECT_EQ(-2, quic_send_stream_data(ctx_, 0, &byte, 1));
    recorder_.Release();
    ASSERT_TRUE(recorder_.WaitEvent(1));
    ASSERT_EQ(0, quic_ctx_close(ctx_));
    EXPECT_EQ(-1, quic_send_stream_data(ctx_, 0, &byte, 1));
    // After the close, closing a stream still counts as done, while sending and creating are
    // refused.
    EXPECT_EQ(0, quic_close_stream(ctx_, 0));
    uint32_t id = 5;
    EXPECT_EQ(1, quic_create_stream(ctx_, &id));
    EXPECT_EQ(0u, id);
}

TEST_F(QuicClientTest, ANeverConnectedContextGoesAtOnceAndADestroyedOneCallsNoMore) {
    quic_ctx_config config{0, 0, 0, 0, 0};
    quic_ctx_t idle = quic_ctx_create(&config);
    ASSERT_TRUE(idle);
    uint32_t id = 9;
    EXPECT_EQ(1, quic_create_stream(idle, &id));
    const auto start = std::chrono::steady_clock::now();
    quic_ctx_destroy(idle);
    // No connection was ever started, so there is nothing to wind down and the destroy must not
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(-1, quic_create_stream(nullptr, &id));

    StartHub();
    ConnectToFront();
    ASSERT_EQ(0, quic_create_stream(ctx_, &id));
    const std::string big(200000, 'z');
    const std::string frame = KIVO::CONNECTION::BuildQuicFrame(100, 0, 0, big);
    // Twenty frames of 200000 bytes make about 4 MB, so the destroy meets a context that still has
    // data to send. The results are ignored: how many are accepted does not matter here.
    for (int i = 0; i < 20; ++i)
        quic_send_stream_data(ctx_, id, frame.data(), static_cast<int>(frame.size()));
    quic_ctx_destroy(ctx_);
    ctx_ = nullptr;
    // Read after the destroy has returned: from then on not one callback may come, and the 300 ms
    // below would show a late one.
    const int calls = recorder_.calls.load();
    EXPECT_FALSE(WaitFor([&] { return recorder_.calls.load() != calls; }, 300));
}

// The front with its core on the serving thread, as the benchmarks run it:
// each stream's bytes reach the core with their connection and stream, its
// answer goes back on that stream, and an empty answer sends nothing.
TEST_F(QuicClientTest, AnInProcessFrontsCoreAnswersOnTheStreamThatAsked) {
    // Has the Python helper write the authority and the server certificate into `tls_`, as no hub
    // process runs here to do it.
    const std::string make = std::string("/usr/bin/python3 -c 'import sys; sys.path.insert(0, \"") +
                             KIVO_FAKES_DIR +
                             "\"); from fakelib.tls import make_authority_and_server as m; "
                             "m(sys.argv[1])' " + tls_;
    ASSERT_EQ(0, std::system(make.c_str()));
    QuicFrontOptions options;
    options.cert = tls_ + "/server.pem";
    options.key = tls_ + "/server.key";
    QuicFrontServer front;
    ASSERT_TRUE(front.Open(options));
    std::mutex seen_mutex;
    std::vector<std::tuple<uint32_t, uint64_t, std::string>> seen;
    // Serve() holds its thread until Stop(), and the core given to it runs there, hence the lock
    // around `seen`.
    std::thread serving([&] {
        front.Serve([&](uint32_t connection, uint64_t stream, const std::string& bytes) {
            std::lock_guard<std::mutex> lock(seen_mutex);
            seen.emplace_back(connection, stream, bytes);
            return bytes == "quiet" ? std::string()
                                    : "re " + std::to_string(stream) + " " + bytes + ";";
        });
    });
    // Points ConnectToFront() at this front instead of a hub's.
    quic_port_ = front.port();
    ConnectToFront();
    uint32_t first = 0, second = 0;
    ASSERT_EQ(0, quic_create_stream(ctx_, &first));
    ASSERT_EQ(0, quic_create_stream(ctx_, &second));
    const auto received = [&](const std::string& want) {
        return WaitFor([&] {
            std::lock_guard<std::mutex> lock(recorder_.mutex);
            return recorder_.received == want;
        });
    };
    const auto seen_count = [&](size_t count) {
        return WaitFor([&] {
            std::lock_guard<std::mutex> lock(seen_mutex);
            return seen.size() >= count;
        });
    };
    const std::string one = "re " + std::to_string(first) + " one;";
    ASSERT_EQ(0, quic_send_stream_data(ctx_, first, "one", 3));
    EXPECT_TRUE(received(one));
    ASSERT_EQ(0, quic_send_stream_data(ctx_, second, "quiet", 5));
    // Waits until the core has taken "quiet" before more goes out on the same stream. Otherwise
    // both could arrive in one piece as "quiettwo", which would be answered.
    ASSERT_TRUE(seen_count(2));
    ASSERT_EQ(0, quic_send_stream_data(ctx_, second, "two", 3));
    // The whole text is compared, so anything sent for "quiet" would show up between the two
    // answers. With stream IDs 0 and 4 it reads "re 0 one;re 4 two;".
    EXPECT_TRUE(received(one + "re " + std::to_string(second) + " two;"));

    quic_ctx_destroy(ctx_);
    ctx_ = nullptr;
    front.Stop();
    // The thread is over after this, so `seen` can be read without its lock.
    serving.join();
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(std::get<0>(seen[0]), std::get<0>(seen[2]));
    EXPECT_EQ(std::make_tuple(uint64_t{first}, std::string("one")),
              std::make_tuple(std::get<1>(seen[0]), std::get<2>(seen[0])));
    EXPECT_EQ(std::make_tuple(uint64_t{second}, std::string("quiet")),
              std::make_tuple(std::get<1>(seen[1]), std::get<2>(seen[1])));
}

}  // namespace
