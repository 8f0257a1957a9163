// The QUIC library's log: its level, the prefix items, the hook, the error
// names, and libevent's own messages routed into it at their severity.
#include <event2/event.h>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "connection/quic/common/quic_errors.h"
#include "connection/quic/common/quic_log.h"
#include "connection/quic/libquic_cli/quic_api.h"
#include "connection/tests/quic_log_lines.h"

namespace {

using quic_test::KeepLine;
using quic_test::TakeLines;

// Exercises the QUIC library's log through its public calls and compares, mostly as whole strings,
// the lines that reach the hook. Level, items and hook are shared by the tests, so the fixture
// sets known values before each one and restores them afterwards. Every check follows one path: a
// call logs, KeepLine stores the line, and TakeLines hands over the lines and empties the store.
// Each comparison therefore covers just what was logged since the previous take, and a stray extra
// line fails it.
class QuicLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is a static that outlives a test, so lines left by an earlier one would spoil
        // the first comparison.
        TakeLines();
        quic_set_log_callback(&KeepLine);
        quic_set_log_items(0);
        quic_set_log_level(kivo_quic::kInfo);
    }
    void TearDown() override {
        quic_set_log_items(0);
        quic_set_log_level(kivo_quic::kInfo);
        quic_set_log_callback(nullptr);
    }
};

TEST_F(QuicLogTest, TheLevelKeepsItsOwnSeverityAndAboveAndStopsAtFatal) {
    EXPECT_EQ(quic_set_log_level(kivo_quic::kWarning), 1);
    kivo_quic::Log(kivo_quic::kVerbose, "verbose %d", 1);
    kivo_quic::Log(kivo_quic::kInfo, "info %d", 2);
    kivo_quic::Log(kivo_quic::kWarning, "warning %d %s", 3, "three");
    kivo_quic::Log(kivo_quic::kError, "error %d", 4);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"[WARNING] warning 3 three\n", "[ERROR] error 4\n"}));

    // The setter answers the level now in force: 9 is cut to 3, where an error is dropped and a
    // fatal line still passes. Logging a fatal line returns to the caller.
    EXPECT_EQ(quic_set_log_level(9), 3);
    kivo_quic::Log(kivo_quic::kError, "error");
    kivo_quic::Log(kivo_quic::kFatal, "fatal");
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"[FATAL] fatal\n"}));

    // Levels below zero are kept as given, and the digit in the prefix is the level without its
    // sign: -2 prints as VERBOSE2.
    EXPECT_EQ(quic_set_log_level(-2), -2);
    kivo_quic::Log(-2, "deep");
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"[VERBOSE2] deep\n"}));
}

TEST_F(QuicLogTest, ThePrefixItemsAreTheProcessAndTheLocalDateAndTime) {
    quic_set_log_items(1);
    kivo_quic::Log(kivo_quic::kInfo, "pid");
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"[" + std::to_string(getpid()) + ":INFO] pid\n"}));

    // This replaces the earlier item instead of adding to it: the length check below leaves no
    // room for a process id.
    quic_set_log_items(4);
    // Just the date is compared with this reading. The time of day moves on before the line is
    // logged, so its digits are checked by position alone.
    const time_t now = time(nullptr);
    kivo_quic::Log(kivo_quic::kInfo, "time");
    tm local;
    localtime_r(&now, &local);
    char day[16];
    // tm_mon counts from 0, so 1 January gives "0101/", the five characters after the bracket.
    snprintf(day, sizeof(day), "%02d%02d/", local.tm_mon + 1, local.tm_mday);
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    // [MMDD/HHMMSS.uuuuuu:INFO] time
    EXPECT_EQ(lines[0].size(), std::string("[0101/000000.000000:INFO] time\n").size()) << lines[0];
    EXPECT_EQ(lines[0].substr(1, 5), day) << lines[0];
    // The bracket is at 0, the date and slash at 1 to 5, HHMMSS at 6 to 11, the dot at 12 and the
    // microseconds at 13 to 18, so the severity starts at 19.
    EXPECT_EQ(lines[0].substr(12, 1), ".") << lines[0];
    EXPECT_EQ(lines[0].substr(19), ":INFO] time\n") << lines[0];
}

// The alert range is 256 codes wide, and both edges are tried from inside and outside. Base - 1
// and base + 0x100 fall back to QUIC_PEER_ERROR, as does 2, a code without a name of its own.
TEST_F(QuicLogTest, ErrorNamesCoverTheTransportCodesAndTheTlsAlertRange) {
    const struct {
        int error;
        const char* name;
    } cases[] = {
        {kivo_quic::kQuicNoError, "QUIC_NO_ERROR"},
        {kivo_quic::kQuicConnectionFailed, "QUIC_CONNECTION_FAILED"},
        {kivo_quic::kQuicPeerGoingAway, "QUIC_PEER_GOING_AWAY"},
        {kivo_quic::kQuicInvalidStreamId, "QUIC_INVALID_STREAM_ID"},
        {kivo_quic::kQuicNetworkIdleTimeout, "QUIC_NETWORK_IDLE_TIMEOUT"},
        {kivo_quic::kQuicPacketReadError, "QUIC_PACKET_READ_ERROR"},
        {kivo_quic::kQuicHandshakeTimeout, "QUIC_HANDSHAKE_TIMEOUT"},
        {kivo_quic::kQuicInternalError, "QUIC_INTERNAL_ERROR"},
        {kivo_quic::kQuicTlsAlertBase - 1, "QUIC_PEER_ERROR"},
        {kivo_quic::kQuicTlsAlertBase, "QUIC_TLS_ALERT"},
        {kivo_quic::kQuicTlsAlertBase + 0xff, "QUIC_TLS_ALERT"},
        {kivo_quic::kQuicTlsAlertBase + 0x100, "QUIC_PEER_ERROR"},
        {2, "QUIC_PEER_ERROR"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(quic_error_string(c.error), c.name) << c.error;
}

TEST_F(QuicLogTest, LibeventWarningsOfAContextsLoopComeThroughTheHookAsWarnings) {
    // Libevent has one log callback for the whole process, so a warning about a base unrelated to
    // this context still reaches the hook.
    quic_ctx_t context = quic_ctx_create(nullptr);
    ASSERT_NE(context, nullptr);
    TakeLines();
    // A base with every back end refused makes libevent warn.
    event_config* config = event_config_new();
    for (const char* method : {"epoll", "poll", "select"})
        event_config_avoid_method(config, method);
    event_base* base = event_base_new_with_config(config);
    event_config_free(config);
    EXPECT_EQ(base, nullptr);
    const std::vector<std::string> lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves libevent's own wording open.
    EXPECT_EQ(lines[0].rfind("[WARNING] <libevent> ", 0), 0u) << lines[0];
    EXPECT_EQ(quic_set_timeout(context, 15, 40), 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"[INFO] libquic -- set timeout, ping: 15, idle: 40\n"}));
    quic_ctx_destroy(context);
    TakeLines();
    quic_uninit();
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"[INFO] libquic -- uninit\n"}));
}

// Every call on no context answers -1 (or nothing) and names itself in an
// error line; a context's connect to no host is refused alike.
TEST_F(QuicLogTest, EveryCallWithoutAContextAnswersMinusOneAndSaysWhichCall) {
    // Two of the lambdas hold references to these variables, which outlive the table.
    uint32_t stream = 0;
    const char byte = 'x';
    // The what text is also the wording expected in the log: "close stream" must give "[ERROR]
    // libquic -- close stream, invalid context".
    const struct {
        const char* what;
        std::function<int()> call;
    } cases[] = {
        {"set event callback",
         [] { return quic_set_event_callback(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"set tls", [] { return quic_set_tls(nullptr, "", "kivo-hub"); }},
        {"connect", [] { return quic_connect(nullptr, "127.0.0.1", 1, nullptr); }},
        {"create stream", [&stream] { return quic_create_stream(nullptr, &stream); }},
        {"send stream data", [&byte] { return quic_send_stream_data(nullptr, 0, &byte, 1); }},
        {"close stream", [] { return quic_close_stream(nullptr, 0); }},
        {"set recv unblocked", [] { return quic_set_recv_unblocked(nullptr, 0); }},
        {"set timeout", [] { return quic_set_timeout(nullptr, 1, 2); }},
        {"get rtt", [] { return quic_get_rtt(nullptr); }},
        {"close", [] { return quic_ctx_close(nullptr); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(-1, c.call()) << c.what;
        EXPECT_EQ(TakeLines(), (std::vector<std::string>{std::string("[ERROR] libquic -- ") + c.what +
                                                         ", invalid context\n"}));
    }
    // Destroy returns nothing to compare, so its lines are the evidence: it logs the pointer
    // first, a null one printing as (nil), and then reports the invalid context.
    quic_ctx_destroy(nullptr);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"[INFO] libquic -- destory context: (nil)\n",
                                                     "[ERROR] libquic -- destroy, invalid context\n"}));

    quic_ctx_config config{0, 0, 0, 0, 0};
    quic_ctx_t context = quic_ctx_create(&config);
    ASSERT_TRUE(context);
    TakeLines();
    // The context is valid here, so the refusal comes from the client's own host check, and the
    // line starts with "client" instead of "libquic".
    EXPECT_EQ(-1, quic_connect(context, nullptr, 1, nullptr));
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"[ERROR] client -- Connect, host is null\n"}));
    quic_ctx_destroy(context);
    // The address differs between runs and the lines in between are left open, so only the start
    // of the first line and the whole last line are compared.
    const std::vector<std::string> lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind("[INFO] libquic -- destory context: 0x", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back(), "[INFO] libquic -- destory done\n");
}

}  // namespace
