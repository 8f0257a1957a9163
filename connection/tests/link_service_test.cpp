// Both links (multi-TCP, then QUIC through the hub's front) against the fake
// access hub: link control, stream encryption as the hub decrypts it,
// framing faults, close actions, the stream limit and the idle and
// heartbeat checks; then what only the QUIC link does with released streams.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/link/kivo_multi_tcp_link.h"
#include "connection/link/kivo_quic_link.h"
#include "connection/tests/access_hub_test_support.h"
#include "connection/tests/conn_log_capture.h"

namespace KIVO {
namespace CONNECTION {
namespace {

using kivo_hub_test::AgentTask;
using kivo_hub_test::HubFake;
using kivo_hub_test::HubFrame;
using kivo_hub_test::Hex;
using kivo_hub_test::LinkEvents;
using kivo_hub_test::StreamEvents;

// Runs one set of tests over two link types, then a few that fit only one of them. The fixture
// starts the fake hub, builds the link that the parameter names, and sends calls on the link
// through task_, while events_ and a StreamEvents per stream collect what the link reports back. A
// typical test connects, opens a stream, sends a frame of type 100 so that the hub knows the
// stream as "last:100", and lets the hub answer or misbehave on it. Hub frames and events arrive
// asynchronously, so tests wait for them before they look.
enum class Kind { kTcp, kQuic };

// The result becomes part of the test's name, where googletest accepts only letters, digits and
// underscores.
std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::kTcp ? "MultiTcp" : "Quic";
}

// Holds one hub and at most one link at a time. Connecting again within a test replaces the link,
// so a loop over cases has to reset events_ first, or the wait for the connection would be met by
// the earlier one.
class LinkTest : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        // The settings are shared by the process, so the old ones are kept here and put back in
        // TearDown. Without that, the certificate file of a QUIC test would leak into later tests.
        settings_ = GetNetAgentSettings();
        std::vector<std::string> args;
        if (quic()) {
            tls_ = kivo::testing::MakeTempDirectory("link_tls");
            args = {"--front", KIVO_QUIC_FRONT, "--tls", tls_};
            NetAgentSettings with_ca = settings_;
            with_ca.hub_ca_file = tls_ + "/ca.pem";
            SetNetAgentSettings(with_ca);
        }
        hub_.reset(new HubFake(args));
        ASSERT_TRUE(hub_->running()) << hub_->error();
        port_ = hub_->port();
        if (quic()) {
            const std::string ports = hub_->Call(R"({"cmd": "ports"})");
            // Reads the number straight from the reply's text: `"quic": ` has 8 characters, and
            // atoi stops at the first character that is no digit. This relies on exactly one space
            // after the colon.
            port_ = std::atoi(ports.c_str() + ports.find("\"quic\": ") + 8);
            // The front's limit has to stay above kLinkMaxStreams, so that the stream limit test
            // meets the link's own limit first.
            hub_->Call(R"({"cmd": "front", "op": "limit", "streams": 300})");
        }
    }
    void TearDown() override {
        // The link is destroyed through the task, like its other uses. This comes before the clock
        // and the settings are restored, so the link does not see them change.
        task_.Run([&] { link_.reset(); });
        // Undoes the jumps made by the idle tests, since the clock would carry them over into the
        // next test.
        ResetNetAgentClockForTest();
        SetNetAgentSettings(settings_);
    }

    bool quic() const { return GetParam() == Kind::kQuic; }
    int32_t heartbeat_loss() const { return quic() ? kQuicLinkHeartbeatTimeout : kTcpLinkHeartbeatTimeout; }
    int32_t idle_loss() const { return quic() ? kQuicLinkIdleTimeout : kTcpLinkIdleTimeout; }
    unsigned idle_timer() const {
        return quic() ? KivoQuicLink::kStreamIdleTimerId : KivoMultiTCPLink::kIdleTimerId;
    }
    // Has to be called from inside task_.Run, because it reads the link directly. For QUIC it
    // leaves out the released streams that wait for reuse; those are counted by UnusedStreamCount.
    size_t InUse() const {
        return quic() ? static_cast<KivoQuicLink*>(link_.get())->UsedStreamCount()
                      : static_cast<KivoMultiTCPLink*>(link_.get())->StreamCount();
    }

    void Connect(const std::string& secret, const std::string& random) {
        task_.Run([&] {
            if (quic())
                link_ = std::make_shared<KivoQuicLink>(task_.runner(), task_.task());
            else
                link_ = std::make_shared<KivoMultiTCPLink>(task_.runner(), task_.task());
            // The callback, the secret and the app information must be in place before Connect,
            // because the link sends its heartbeat and configuration request on its own as soon as
            // it is up.
            link_->SetLinkCallback(&events_);
            link_->SetCryptoInfo(secret, random);
            KivoAppInfo app;
            app.app_id = 41;
            app.user_id = "u";
            link_->SetAppInfo(app);
            EXPECT_TRUE(link_->Connect("127.0.0.1", port_));
            // Connect only begins the work. Its true result says that the attempt was started, and
            // the outcome arrives later through events_.
            EXPECT_EQ(kLinkStateConnecting, link_->GetLinkState());
        });
        ASSERT_TRUE(events_.WaitConnected());
    }
    void ConnectWithDefaults() { Connect(settings_.secret_text, settings_.random_text); }

    // Returns null when the link refuses. The callback is set in the same Run that creates the
    // stream, before a later task can deliver anything to it.
    std::shared_ptr<KivoLinkStream> NewStream(StreamEvents* events) {
        std::shared_ptr<KivoLinkStream> stream;
        task_.Run([&] {
            int32_t error = 0;
            stream = link_->CreateStream(&error);
            if (stream)
                stream->SetStreamCallback(events);
        });
        return stream;
    }
    // True means that the link took the data, not that the hub has it, so tests go on to
    // WaitForFrames.
    bool Send(const std::shared_ptr<KivoLinkStream>& stream, uint16_t type, const std::string& body) {
        bool sent = false;
        task_.Run([&] { sent = stream->SendData(type, body); });
        return sent;
    }
    uint32_t State() {
        uint32_t state = 0;
        task_.Run([&] { state = link_->GetLinkState(); });
        return state;
    }

    std::unique_ptr<HubFake> hub_;
    std::string tls_;
    int port_ = 0;
    AgentTask task_;
    LinkEvents events_;
    NetAgentSettings settings_;
    // Declared after task_ and events_, which it points to, so that it would also be destroyed
    // before them.
    std::shared_ptr<KivoLinkBase> link_;
};

TEST_P(LinkTest, AConnectedLinkSendsAHeartbeatThenItsConfigurationRequest) {
    ConnectWithDefaults();
    // The request of type 14 is sent after the heartbeat of type 12, so waiting for it is enough
    // to have both.
    ASSERT_TRUE(hub_->WaitForFrames(14, 1));
    std::vector<HubFrame> frames = hub_->Frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(12, frames[0].type);
    EXPECT_EQ(14, frames[1].type);
    for (int i = 0; i < 2; ++i) {
        // Each on a fresh encrypted stream: random text in front.
        EXPECT_EQ(3, frames[i].flag);
        EXPECT_EQ(1, frames[i].random_ok);
    }
    EXPECT_NE(frames[0].stream, frames[1].stream);
    EXPECT_NE(std::string::npos, frames[1].fields.find("\"uint32_7\":15")) << frames[1].fields;
    EXPECT_NE(std::string::npos, frames[1].fields.find("\"app_id\":41")) << frames[1].fields;
    // QUIC stops here because it keeps answered streams for reuse and does not report them closed.
    if (quic())
        return;
    // Multi-TCP closes each answered stream with StreamClosed.
    ASSERT_TRUE(hub_->WaitForFrames(2, 2));
    for (const auto& closed : hub_->FramesOfType(2)) {
        EXPECT_TRUE(closed.stream == frames[0].stream || closed.stream == frames[1].stream);
        // Flag 1 and not 3: the random text went out with the stream's first frame and is not
        // repeated.
        EXPECT_EQ(1, closed.flag);
        EXPECT_EQ("08001200", closed.plain_hex);
    }
}

TEST_P(LinkTest, StreamsEncryptAsTheHubDecryptsAndReadRepliesInOrder) {
    ConnectWithDefaults();
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(stream);
    EXPECT_NE(0u, stream->GetStreamID());
    // One full block of 16 bytes needs no padding, while 17 bytes are filled up with 15 to reach
    // 32. The two lengths cover both sides of the block boundary.
    const std::string sixteen(16, 'a');
    const std::string seventeen = "0123456789abcdefg";
    ASSERT_TRUE(Send(stream, 100, sixteen));
    ASSERT_TRUE(Send(stream, 100, seventeen));
    ASSERT_TRUE(hub_->WaitForFrames(100, 2));
    auto frames = hub_->FramesOfType(100);
    EXPECT_EQ(3, frames[0].flag);
    EXPECT_EQ(1, frames[0].random_ok);
    EXPECT_EQ(16, frames[0].cipher_size);
    EXPECT_EQ(0, frames[0].pad);
    EXPECT_EQ(Hex(sixteen), frames[0].plain_hex);
    // The hub decrypts the second with the first's last cipher block.
    EXPECT_EQ(1, frames[1].flag);
    EXPECT_EQ(32, frames[1].cipher_size);
    EXPECT_EQ(15, frames[1].pad);
    EXPECT_EQ(Hex(seventeen), frames[1].plain_hex);

    // Neither 40 nor 20 is a multiple of 16, so the replies have to be stripped of their padding
    // to compare equal. The second also comes out right only if the link carries its decryption
    // state over from the first.
    const std::string forty(40, 'x');
    const std::string twenty(20, 'y');
    hub_->Call(R"({"cmd": "send", "type": 21, "stream": "last:100", "body_hex": ")" + Hex(forty) +
               "\"}");
    hub_->Call(R"({"cmd": "send", "type": 21, "stream": "last:100", "body_hex": ")" + Hex(twenty) +
               "\"}");
    ASSERT_TRUE(WaitFor([&] { return events.messages().size() == 2; }));
    EXPECT_EQ(forty, events.messages()[0].second);
    EXPECT_EQ(twenty, events.messages()[1].second);
}

TEST_P(LinkTest, ASecretOfAnotherLengthFailsClosed) {
    // These 20 letters lie between the key lengths 16 and 24 that the next test uses. Connecting
    // still succeeds, as the secret first matters when something is sent. An empty secret is
    // another case: it turns encryption off, as the tests with Connect("", "") show.
    Connect("abcdefghijklmnopqrst", settings_.random_text);
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(stream);
    EXPECT_FALSE(Send(stream, 100, "secret payload"));
    // Nothing went out, not even the link's own heartbeat in plain.
    EXPECT_TRUE(hub_->Frames().empty());
}

TEST_P(LinkTest, SecretsOfSixteenAndTwentyFourBytesAreKeysToo) {
    for (const std::string& secret : {std::string(16, 'k'), std::string(24, 'm')}) {
        SCOPED_TRACE(secret.size());
        // Without this, the second pass would find the type 100 frame of the first and check the
        // wrong secret.
        hub_->Call(R"({"cmd": "clear"})");
        // The hub must know the new secret before the link connects, because the link's first
        // frames are already encrypted with it.
        hub_->Call(R"({"cmd": "set", "crypto": {"secret": ")" + secret + R"(", "random": ")" +
                   settings_.random_text + "\"}}");
        events_.Reset();
        Connect(secret, settings_.random_text);
        StreamEvents events;
        auto stream = NewStream(&events);
        ASSERT_TRUE(stream);
        ASSERT_TRUE(Send(stream, 100, "payload"));
        ASSERT_TRUE(hub_->WaitForFrames(100, 1));
        EXPECT_EQ(1, hub_->FramesOfType(100)[0].random_ok);
        EXPECT_EQ(Hex("payload"), hub_->FramesOfType(100)[0].plain_hex);
    }
}

TEST_P(LinkTest, ASilentHubLosesTheLinkAfterIntervalPlusTimeout) {
    // The hub leaves heartbeats unanswered. With an interval of 1 s and a timeout of 3 s the link
    // is lost after about 4 s.
    hub_->Call(R"({"cmd": "set", "hb": false, "config": {"hb_interval": 1, "hb_timeout": 3}})");
    // Taken before connecting, so the measured time can only be longer than the link's own. The
    // bound of 3.5 s below leaves half a second of tolerance and still rules out a loss after the
    // timeout alone.
    const auto start = std::chrono::steady_clock::now();
    ConnectWithDefaults();
    ASSERT_TRUE(WaitFor([&] { return !events_.closes().empty(); }, 10000));
    EXPECT_EQ(heartbeat_loss(), events_.closes()[0]);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3500));
    EXPECT_EQ(kLinkStateIdle, State());
}

TEST_P(LinkTest, HeartbeatSettingsOutsideTheirRangesAreIgnored) {
    struct Case {
        const char* config;
        unsigned interval;
        // 11 and 31 lie just above the ranges, so the defaults 5 and 10 stay. 10 and 30 are still
        // accepted, and an empty configuration changes nothing.
        unsigned timeout;
    } cases[] = {
        {R"({"hb_interval": 11, "hb_timeout": 31})", 5, 10},
        {R"({"hb_interval": 10, "hb_timeout": 30})", 10, 30},
        {R"({})", 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        hub_->Call(std::string(R"({"cmd": "set", "config": )") + c.config + "}");
        events_.Reset();
        ConnectWithDefaults();
        // The defaults hold until the configuration arrives. Checked earlier, the first and last
        // case would pass without the link having looked at it.
        ASSERT_TRUE(WaitFor([&] { return events_.config_count() == 1; }));
        task_.Run([&] {
            EXPECT_EQ(c.interval, link_->heartbeat_interval());
            EXPECT_EQ(c.timeout, link_->heartbeat_timeout());
        });
    }
}

TEST_P(LinkTest, CloseActionsAreMappedAndOnlyRealOnesEndTheLink) {
    struct Case {
        const char* body;
        LinkCloseAction action;
        // Actions 4 and 5 end the link. An action without a mapping, such as 7, and the raw body
        // both come out as kNone and must leave it up.
        bool ends;
    } cases[] = {
        {R"("fields": {"action": 4})", LinkCloseAction::kAbort, true},
        {R"("fields": {"action": 5})", LinkCloseAction::kNextGroup, true},
        {R"("fields": {"action": 7})", LinkCloseAction::kNone, false},
        {R"("body_hex": "1aff")", LinkCloseAction::kNone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        events_.Reset();
        // Forgets the frames of the previous pass, so that the wait below and "last:100" refer to
        // a stream of the new link.
        hub_->Call(R"({"cmd": "clear"})");
        ConnectWithDefaults();
        StreamEvents events;
        auto stream = NewStream(&events);
        ASSERT_TRUE(Send(stream, 100, "x"));
        ASSERT_TRUE(hub_->WaitForFrames(100, 1));
        hub_->Call(std::string(R"({"cmd": "send", "type": 3, "stream": "last:100", )") + c.body +
                   "}");
        // kNone is reported as well, so this wait shows that the message was handled. Only then
        // does a link that is still connected prove anything.
        ASSERT_TRUE(WaitFor([&] { return !events_.actions().empty(); }));
        EXPECT_EQ(c.action, events_.actions()[0]);
        EXPECT_EQ(c.ends ? kLinkStateIdle : kLinkStateConnected, State());
        // When the link ends, a stream still open on it is told once, with the link as the reason;
        // otherwise it hears nothing.
        EXPECT_EQ(c.ends ? 1u : 0u, events.closes().size());
        if (c.ends) {
            EXPECT_EQ(kStreamCloseLinkClosed, events.closes()[0].first);
        }
    }
}

TEST_P(LinkTest, AHundredStreamsInUseFillTheLink) {
    ConnectWithDefaults();
    // The link's own streams are released once answered.
    ASSERT_TRUE(WaitFor([&] { return events_.config_count() == 1; }));
    // Everything happens in one Run, so no heartbeat handled on the task can take or release a
    // stream between counting and checking.
    task_.Run([&] {
        int32_t error = -1;
        EXPECT_FALSE(link_->IsStreamLimitReached(&error));
        EXPECT_EQ(0, error);
        std::vector<std::shared_ptr<KivoLinkStream>> streams;
        // Stops one short of kLinkMaxStreams, so the checks fall on both sides of the limit.
        // `error` stays 0 even at the limit: being full is reported by the return value alone.
        while (InUse() < kLinkMaxStreams - 1)
            streams.push_back(link_->CreateStream(&error));
        EXPECT_FALSE(link_->IsStreamLimitReached(&error));
        streams.push_back(link_->CreateStream(&error));
        ASSERT_TRUE(streams.back());
        // QUIC: a released stream waiting for reuse keeps the link open.
        EXPECT_EQ(!quic(), link_->IsStreamLimitReached(&error));
        EXPECT_EQ(0, error);
        // Closing has to free the place at once, without waiting for an answer from the hub.
        streams.back()->Close();
        EXPECT_FALSE(link_->IsStreamLimitReached(&error));
    });
}

TEST_P(LinkTest, AFrameAnnouncingAHugeBodyEndsTheLinkOrItsStream) {
    // Without a secret the frames go in plain, so the hand-made header below meets no encryption.
    Connect("", "");
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(Send(stream, 100, "x"));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    // Both headers announce type 0x15 and a body of 0x01100000 = 17825792 bytes, and no body
    // follows. The link must therefore act on the length alone; if it waited for the rest, no
    // close would come.
    if (quic()) {
        // Only the stream goes; the link stays.
        hub_->Call(R"({"cmd": "raw", "stream": "last:100", "hex": "af000015011000000000"})");
        ASSERT_TRUE(WaitFor([&] { return !events.closes().empty(); }));
        EXPECT_EQ(kStreamCloseQuicClosed, events.closes()[0].first);
        EXPECT_EQ(kLinkStateConnected, State());
        EXPECT_TRUE(events_.closes().empty());
        return;
    }
    // On multi-TCP one bad length makes the position of the next frame unknown for the other
    // streams too, so the whole link has to go. On QUIC each stream has its own bytes and can fail
    // alone.
    const uint64_t id = hub_->FramesOfType(100)[0].stream;
    char head[64];
    // The id is printed as eight hex digits, so stream 1 becomes 00000001 and the text has 28
    // digits for the 14 bytes of the header.
    snprintf(head, sizeof(head), "af00001501100000%08llx0000", static_cast<unsigned long long>(id));
    hub_->Call(std::string(R"({"cmd": "raw", "hex": ")") + head + "\"}");
    ASSERT_TRUE(WaitFor([&] { return !events_.closes().empty(); }));
    EXPECT_EQ(kTcpLinkSocketClosed, events_.closes()[0]);
    ASSERT_EQ(1u, events.closes().size());
    EXPECT_EQ(kStreamCloseLinkClosed, events.closes()[0].first);
}

TEST_P(LinkTest, OnlyBusinessMessagesKeepTheLinkFromGoingIdle) {
    hub_->Call(R"({"cmd": "set", "config": {"hb_interval": 1, "hb_timeout": 30}})");
    const auto connected_at = std::chrono::steady_clock::now();
    ConnectWithDefaults();
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(Send(stream, 100, "x"));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    // Not earlier than 2 s after connecting, so the two checks below differ.
    ASSERT_TRUE(hub_->WaitForFrames(12, 3));
    hub_->Call(R"({"cmd": "send", "type": 21, "stream": "last:100", "body_hex": "0a00"})");
    ASSERT_TRUE(WaitFor([&] { return events.messages().size() == 1; }));
    const auto business_at = std::chrono::steady_clock::now();
    // Heartbeat replies keep arriving after it.
    const size_t heartbeats = hub_->FramesOfType(12).size();
    // Two more heartbeats make sure that the link's newest traffic is later than the business
    // message. A link that counted them as use would stay open at the second check.
    ASSERT_TRUE(hub_->WaitForFrames(12, heartbeats + 2));
    // Real time passes as well, so what has already gone by is subtracted from each jump of the
    // clock.
    auto since = [](std::chrono::steady_clock::time_point at) {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - at)
                                        .count());
    };
    // Say the link was connected 4500 ms ago and got the business message 2200 ms ago. The first
    // jump is 90500 - 4500 = 86000 ms, which puts the message 88.2 s back, and the link stays. The
    // second is 91000 - 2200 - 86000 = 2800 ms, which puts it 91 s back, and the link closes.
    task_.Run([&] {
        // 90.5 s after connecting but before 90 s since the business message.
        const int64_t first = 90500 - since(connected_at);
        AdvanceNetAgentClockForTest(first);
        // Called by hand, so the idle check runs exactly at the set time and not at the timer's
        // next tick.
        link_->OnTimer(idle_timer());
        EXPECT_EQ(kLinkStateConnected, link_->GetLinkState());
        // 91 s after the business message, with heartbeat replies since.
        AdvanceNetAgentClockForTest(91000 - since(business_at) - first);
        link_->OnTimer(idle_timer());
    });
    ASSERT_FALSE(events_.closes().empty());
    EXPECT_EQ(idle_loss(), events_.closes()[0]);
}

TEST_P(LinkTest, StreamsAreRefusedUntilConnected) {
    task_.Run([&] {
        if (quic())
            link_ = std::make_shared<KivoQuicLink>(task_.runner(), task_.task());
        else
            link_ = std::make_shared<KivoMultiTCPLink>(task_.runner(), task_.task());
        int32_t error = 0;
        // A port of 0 and an empty host are refused at once, and the link can still be connected
        // properly afterwards.
        EXPECT_FALSE(link_->Connect("127.0.0.1", 0));
        EXPECT_FALSE(link_->Connect("", port_));
        EXPECT_FALSE(link_->GetStream(&error));
        EXPECT_EQ(quic() ? kLinkErrorQuicNotConnected : kLinkErrorTcpNotConnected, error);
        EXPECT_TRUE(link_->Connect("127.0.0.1", port_));
        // Cleared so that the next check cannot pass on the value left by GetStream.
        error = 0;
        // The connection has only been started in this same Run, so the link is still connecting
        // and must refuse just as before.
        EXPECT_FALSE(link_->CreateStream(&error));
        EXPECT_EQ(quic() ? kLinkErrorQuicNotConnected : kLinkErrorTcpNotConnected, error);
    });
}

TEST_P(LinkTest, AStreamThatOutlivesItsLinkRefusesToSend) {
    ConnectWithDefaults();
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(stream);
    ASSERT_TRUE(Send(stream, 100, "x"));
    // The test still holds the stream after its link is gone. The send before this succeeded, so
    // the refusal that follows is due to the lost link.
    task_.Run([&] { link_.reset(); });
    EXPECT_FALSE(Send(stream, 100, "y"));
}

// Runs each test above twice, once per link type.
INSTANTIATE_TEST_SUITE_P(BothLinks, LinkTest, ::testing::Values(Kind::kTcp, Kind::kQuic), KindName);

// Multi-TCP only: bytes on one connection carry many streams.
using MultiTcpLinkTest = LinkTest;

TEST_P(MultiTcpLinkTest, GarbageSplitAndJoinedFramesAreDeliveredOnceEach) {
    Connect("", "");
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(Send(stream, 100, "hello"));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    // Flag 0 goes with the empty secret: no encryption and no random text.
    EXPECT_EQ(0, hub_->FramesOfType(100)[0].flag);
    // Three garbage bytes go ahead of a frame of 14 + 3 = 17 bytes, and the whole is sent in
    // pieces, so the link has to skip the first part and join the rest.
    hub_->Call(R"({"cmd": "send", "type": 21, "stream": "last:100", "body_hex": "0a0131", )"
               R"("garbage_hex": "010203", "split": [5, 16]})");
    // Sends the same frame twice, which makes three messages in all. The link must deliver both,
    // since equal content does not make a frame a duplicate to be dropped.
    hub_->Call(R"({"cmd": "send", "type": 21, "stream": "last:100", "body_hex": "0a0132", "repeat": 2})");
    ASSERT_TRUE(WaitFor([&] { return events.messages().size() >= 3; }));
    auto messages = events.messages();
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ(std::string("\x0a\x01\x31", 3), messages[0].second);
    EXPECT_EQ(std::string("\x0a\x01\x32", 3), messages[1].second);
    EXPECT_EQ(messages[1], messages[2]);
    EXPECT_EQ(kLinkStateConnected, State());
}

TEST_P(MultiTcpLinkTest, AFrameForAnUnknownStreamIsDroppedWithALog) {
    Connect("", "");
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(Send(stream, 100, "hello"));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    ConnLogCapture::Install();
    // Clears older lines, so the match below can only come from the frame sent next.
    ConnLogCapture::Clear();
    hub_->Call(R"({"cmd": "send", "type": 21, "stream": 4242, "body_hex": "0a0131"})");
    EXPECT_TRUE(ConnLogCapture::WaitFor("cannot find streamID 4242"));
    // A good frame sent after the bad one shows that the link reads on. Being the only message
    // received, it also shows that the dropped one did not reach the wrong stream.
    hub_->Call(R"({"cmd": "send", "type": 21, "stream": "last:100", "body_hex": "0a0132"})");
    ASSERT_TRUE(WaitFor([&] { return !events.messages().empty(); }));
    ASSERT_EQ(1u, events.messages().size());
    EXPECT_EQ(std::string("\x0a\x01\x32", 3), events.messages()[0].second);
    EXPECT_EQ(kLinkStateConnected, State());
}

// Googletest goes by the name given to TEST_P, so the alias forms a suite of its own and its tests
// run with kTcp only.
INSTANTIATE_TEST_SUITE_P(Tcp, MultiTcpLinkTest, ::testing::Values(Kind::kTcp), KindName);

// QUIC only: released streams wait for reuse and close when unused.
using QuicLinkTest = LinkTest;

TEST_P(QuicLinkTest, TheHeartbeatStreamIsReusedWithItsCipherChainIntact) {
    ConnectWithDefaults();
    ASSERT_TRUE(WaitFor([&] { return events_.config_count() == 1; }));
    const uint64_t heartbeat_stream = hub_->FramesOfType(12)[0].stream;
    std::shared_ptr<KivoLinkStream> stream;
    task_.Run([&] {
        auto* link = static_cast<KivoQuicLink*>(link_.get());
        // The heartbeat's stream and the configuration's have both been answered by now and wait
        // for reuse.
        EXPECT_EQ(2u, link->UnusedStreamCount());
        int32_t error = 0;
        // GetStream hands out a waiting stream where there is one, unlike the CreateStream that
        // NewStream uses.
        stream = link->GetStream(&error);
        ASSERT_TRUE(stream);
        // A reused stream must come without its former user's callback and with its unused time
        // cleared, or the idle check could close it while in use.
        EXPECT_EQ(nullptr, stream->GetStreamCallback());
        EXPECT_EQ(0u, stream->GetUnusedTime());
    });
    ASSERT_TRUE(Send(stream, 100, "again"));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    const HubFrame frame = hub_->FramesOfType(100)[0];
    // The most recently released (the configuration's) or the heartbeat's:
    // either way an old stream, going on with flag 1 and a good chain.
    EXPECT_TRUE(frame.stream == heartbeat_stream || frame.stream == hub_->FramesOfType(14)[0].stream);
    // QUIC numbers a client's first two-way stream 0, and the link's ids are one higher: 0 becomes
    // 1 and 4 becomes 5. This keeps 0 from being a valid id.
    EXPECT_EQ(frame.stream + 1, stream->GetStreamID());
    EXPECT_EQ(1, frame.flag);
    EXPECT_EQ(Hex("again"), frame.plain_hex);
}

TEST_P(QuicLinkTest, AStreamUnusedForAMinuteClosesAtTheNextTick) {
    ConnectWithDefaults();
    ASSERT_TRUE(WaitFor([&] { return events_.config_count() == 1; }));
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(Send(stream, 100, "x"));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    task_.Run([&] {
        auto* link = static_cast<KivoQuicLink*>(link_.get());
        const size_t unused = link->UnusedStreamCount();
        // Hands the stream back to the link, which keeps it open and counts its unused time from
        // here.
        stream->MarkUnused();
        EXPECT_EQ(unused + 1, link->UnusedStreamCount());
        AdvanceNetAgentClockForTest(59000);
        link->OnTimer(KivoQuicLink::kStreamIdleTimerId);
        // The two older ones were released a little earlier: the new one
        // stays at 59 s.
        EXPECT_LE(1u, link->UnusedStreamCount());
        // Makes 61 s in all, past the minute, so the next tick has to close the new stream as
        // well.
        AdvanceNetAgentClockForTest(2000);
        link->OnTimer(KivoQuicLink::kStreamIdleTimerId);
        EXPECT_EQ(0u, link->UnusedStreamCount());
    });
    // The hub lists a closed stream as a frame of type -1, so this shows that the stream was
    // really closed on the wire and not just forgotten by the link.
    ASSERT_TRUE(WaitFor([&] {
        for (const auto& frame : hub_->Frames())
            if (frame.type == -1 && frame.stream + 1 == stream->GetStreamID())
                return true;
        return false;
    }));
}

TEST_P(QuicLinkTest, AResetByTheFrontClosesTheStreamForItsUser) {
    ConnectWithDefaults();
    StreamEvents events;
    auto stream = NewStream(&events);
    ASSERT_TRUE(Send(stream, 100, "x"));
    ASSERT_TRUE(hub_->WaitForFrames(100, 1));
    hub_->Call(R"({"cmd": "front", "op": "reset"})");
    ASSERT_TRUE(WaitFor([&] { return !events.closes().empty(); }));
    EXPECT_EQ(kStreamCloseQuicClosed, events.closes()[0].first);
    EXPECT_EQ(7, events.closes()[0].second);
    // A reset concerns one stream only, so the link has to stay up for the others.
    EXPECT_EQ(kLinkStateConnected, State());
}

INSTANTIATE_TEST_SUITE_P(Quic, QuicLinkTest, ::testing::Values(Kind::kQuic), KindName);

}  // namespace
}  // namespace CONNECTION
}  // namespace KIVO
