// Server time, stream side-information time stamps, the share module's
// "open_share_success" and the peer-command receiver, with the gateway
// running against the data-centre library and the fake room service.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/crypto/kivo_base64.h"
#include "datacenter/tests/room_fake_support.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/modules/gateway_timestamp_message.h"
#include "gateway/modules/sv_gateway_small_modules.h"
#include "gateway/tests/gateway_log_capture.h"
#include "gateway/tests/gateway_test_support.h"

namespace {

using gateway_test::Event;
using gateway_test::Recorder;
using gateway_test::RunOnMain;
using gateway_test::WaitFor;
using KIVO::GatewayApiContext;
using KIVO::GatewayApiContextPtr;
using KIVO::SVGatewayImpl;
using KIVO::GATEWAY::LocalMs;

// The side information the gateway handed to the engine, oldest first.
std::vector<std::string> SentSei() {
    std::vector<std::string> payloads;
    const int count = gateway_test::EngineCalls("kivo_strata_send_sei");
    for (int back = count - 1; back >= 0; --back) {
        KIVO::UTILS::KivoJsonParser args(
            gateway_test::EngineArgs("kivo_strata_send_sei", back).c_str());
        EXPECT_EQ(static_cast<int>(args[2]), 0);  // the main channel
        EXPECT_EQ(static_cast<unsigned>(args[1]), static_cast<std::string>(args[0]).size());
        payloads.push_back(static_cast<std::string>(args[0]));
    }
    return payloads;
}

std::string Base64(const std::string& text) {
    return KIVO::UTILS::KivoBase64Encode(text.data(), static_cast<unsigned>(text.size()));
}

const char kTimePath[] = "/misc/get_timestamp";

// The service's reply carrying its clock.
std::string TimeReply(int64_t server_ms) {
    return "{\"code\":0,\"data\":{\"timestamp\":" + std::to_string(server_ms) + "}}";
}
// The same with the service's clock `ahead_ms` ahead of this host's when it
// replies, however late the request comes.
std::string ClockAheadReply(int64_t ahead_ms) {
    return "{\"code\":0,\"clock_ahead_ms\":" + std::to_string(ahead_ms) + "}";
}

KIVO::SVGatewayMisc& Misc() {
    return SVGatewayImpl::Get()->misc();
}

void ReceiveSei(const char* stream, const std::string& payload) {
    Misc().onRecvSEI(stream, reinterpret_cast<const unsigned char*>(payload.data()),
                     static_cast<uint32_t>(payload.size()));
}

class GatewayTimeShareTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fake_ = new room_test::RoomFake();
        ASSERT_TRUE(fake_->running()) << fake_->error();
        ASSERT_TRUE(gateway_test::StartGateway(fake_->port(), "gw_time"));
    }
    static void TearDownTestSuite() {
        Misc().SendTimestampStop(GatewayApiContextPtr());
        gateway_test::StopGateway();
        delete fake_;
        fake_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(fake_->Reset());
        kivo_strata_fake_reset();
    }

    std::string Call(const std::string& api, const std::string& params) {
        return recorder_.AnswerOf(kivo_gateway_execute(api.c_str(), params.c_str())).text;
    }
    // A time reply handled on "gateway_mt" as if the caller had asked.
    static void FeedTimeReply(uint32_t seq, const std::string& result, int64_t request_ms) {
        auto context = std::make_shared<GatewayApiContext>();
        context->api = std::make_shared<std::string>("/misc/get_timestamp");
        context->params = std::make_shared<std::string>();
        context->seq = seq;
        context->needCallback = true;
        context->result = std::make_shared<std::string>(result);
        RunOnMain([&] { Misc().OnTimestampResult(context, request_ms); });
    }
    static void MeasureServerOffset(int64_t offset_ms) {
        const int64_t now = LocalMs();
        FeedTimeReply(900001,
                      "{\"ret\":{\"code\":0},\"data\":{\"timestamp\":" +
                          std::to_string(now + offset_ms) + "}}",
                      now);
    }

    static room_test::RoomFake* fake_;
    Recorder recorder_;
};

room_test::RoomFake* GatewayTimeShareTest::fake_ = nullptr;

// Kept first: the server clock is measured once and never reset.
TEST_F(GatewayTimeShareTest, A_ServerTimeIsLocalUntilMeasuredThenCorrected) {
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    log.Clear();
    ASSERT_EQ(Misc().serverOffset(), KIVO::GATEWAY::kTimeNotMeasured);
    for (int i = 0; i < 2; ++i) {
        const int64_t before = LocalMs();
        const int64_t got = static_cast<int64_t>(kivo_gateway_get_server_timestamp());
        EXPECT_GE(got, before);
        EXPECT_LE(got, LocalMs());
    }
    EXPECT_EQ(log.Count("[GatewayMISC][GetServertTimesAPI] return local time"), 2);

    // A failing reply of an outside caller: answered once, unchanged, nothing measured.
    const std::string failed = "{\"ret\":{\"code\":5,\"message\":\"busy\"}}";
    FeedTimeReply(900100, failed, LocalMs());
    ASSERT_TRUE(recorder_.WaitForKind(Event::kExecute, 900100));
    EXPECT_EQ(recorder_.AnswerOf(900100).text, failed);
    EXPECT_TRUE(log.Contains("[RequestTimestamp] code != 0"));
    for (const std::string& unusable :
         {std::string("{\"ret\":{\"code\":0},\"data\":{}}"), std::string("not json"),
          std::string("{\"data\":{\"timestamp\":5}}")}) {
        FeedTimeReply(900101, unusable, LocalMs());
    }
    EXPECT_TRUE(log.Contains("can't find timestamp in rsp:{\"ret\":{\"code\":0},\"data\":{}}"));
    EXPECT_EQ(Misc().serverOffset(), KIVO::GATEWAY::kTimeNotMeasured);
    EXPECT_EQ(recorder_.Of(Event::kExecute, 900101).size(), 3u);

    // The service an hour ahead: the caller gets the reply, the clock moves.
    const int64_t hour = 3600 * 1000;
    ASSERT_TRUE(fake_->Script(std::string(kTimePath) + "?caller=first_test",
                              {TimeReply(LocalMs() + hour)}));
    const std::string answer = Call("/misc/get_timestamp", "{\"caller\":\"first_test\"}");
    EXPECT_NE(answer.find("\"timestamp\":"), std::string::npos) << answer;
    EXPECT_NEAR(static_cast<double>(Misc().serverOffset()), static_cast<double>(hour), 2000.0);
    const int64_t server = static_cast<int64_t>(kivo_gateway_get_server_timestamp());
    EXPECT_NEAR(static_cast<double>(server - LocalMs()), static_cast<double>(hour), 2000.0);
    EXPECT_TRUE(log.Contains("[RequestTimestamp] timestamp req="));
}

// The clock is the room's: an attended room's own requests measure it, and
// its quit ends them, so nothing of the room keeps asking after it.
TEST_F(GatewayTimeShareTest, B_AnAttendedRoomMeasuresTheClockUntilItsQuit) {
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    const int64_t two_hours = 2 * 3600 * 1000;
    ASSERT_TRUE(fake_->Script(gateway_test::kLoginPath, {gateway_test::LoginReply("1")}));
    ASSERT_TRUE(fake_->Script(kTimePath, {ClockAheadReply(two_hours)}));
    ASSERT_NE(Call("/room/attend", "{\"room_id\":\"r\"}").find("\"code\":0"), std::string::npos);
    ASSERT_TRUE(WaitFor(
        [&] {
            const int64_t offset = Misc().serverOffset();
            return offset != KIVO::GATEWAY::kTimeNotMeasured && offset > two_hours - 30000;
        },
        15000));
    EXPECT_NEAR(static_cast<double>(Misc().serverOffset()), static_cast<double>(two_hours), 2000.0);
    // Nothing reached the caller: internal requests are not answered.
    RunOnMain([] {});
    EXPECT_TRUE(recorder_.Named(Event::kExecute, "/misc/get_timestamp").empty());
    Call("/room/quit", "{}");

    // The next room's requests are refused: its retry waits when it quits.
    std::vector<std::function<void()>> retries;  // "gateway_mt"
    RunOnMain([&] {
        Misc().SetRetryScheduler(
            [&](std::function<void()> job, int) { retries.push_back(std::move(job)); });
    });
    ASSERT_TRUE(fake_->Script(kTimePath, {"{\"code\":5,\"message\":\"busy\"}"}));
    ASSERT_TRUE(fake_->Script(gateway_test::kLoginPath, {gateway_test::LoginReply("1")}));
    const size_t before = fake_->SentTo(kTimePath).size();
    ASSERT_NE(Call("/room/attend", "{\"room_id\":\"r\"}").find("\"code\":0"), std::string::npos);
    const auto retryWaits = [&] {
        return WaitFor(
            [&] {
                bool waiting = false;
                RunOnMain([&] { waiting = !retries.empty(); });
                return waiting;
            },
            15000);
    };
    ASSERT_TRUE(retryWaits());
    EXPECT_EQ(fake_->SentTo(kTimePath).size(), before + 1);
    // A refused end leaves the room going, and its clock: the retry goes.
    ASSERT_TRUE(fake_->Script("/room/v2/end", {"{\"code\":2}"}));
    Call("/room/end", "{}");
    RunOnMain([&] {
        std::vector<std::function<void()>> due;
        due.swap(retries);
        for (const std::function<void()>& retry : due)
            retry();
    });
    ASSERT_TRUE(retryWaits());
    EXPECT_EQ(fake_->SentTo(kTimePath).size(), before + 2);
    Call("/room/quit", "{}");
    const size_t sent = fake_->SentTo(kTimePath).size();
    log.Clear();
    RunOnMain([&] {
        for (const std::function<void()>& retry : retries)
            retry();
        Misc().SetRetryScheduler(nullptr);
    });
    EXPECT_TRUE(log.Contains("not of the running chain: not followed up"));
    RunOnMain([] {});
    EXPECT_EQ(fake_->SentTo(kTimePath).size(), sent);
}

TEST_F(GatewayTimeShareTest, OutsideTimeRequestIsAnsweredOnceWithTheDataCentreText) {
    const uint32_t seq = kivo_gateway_execute("/misc/get_timestamp", "");
    const std::string answer = recorder_.AnswerOf(seq).text;
    EXPECT_FALSE(answer.empty());
    EXPECT_NE(answer.find("\"ret\""), std::string::npos) << answer;
    RunOnMain([] {});
    EXPECT_EQ(recorder_.Of(Event::kExecute, seq).size(), 1u);
}

TEST_F(GatewayTimeShareTest, TimeStampsAreSentEveryTickOnlyWhileEnabled) {
    MeasureServerOffset(60000);
    // The timer runs from the first time request on.
    recorder_.AnswerOf(kivo_gateway_execute("/misc/get_timestamp", ""));
    RunOnMain([] {});
    EXPECT_EQ(gateway_test::EngineCalls("kivo_strata_send_sei"), 0);

    // Switched through the strata-room module, answered at once.
    EXPECT_EQ(Call("/strata_room/send_timestamp_start", ""),
              "{\"ret\":{\"code\":0,\"message\":\"success\"}}");
    ASSERT_TRUE(gateway_test::WaitEngineCalls("kivo_strata_send_sei", 3));
    EXPECT_EQ(Call("/strata_room/send_timestamp_stop", ""),
              "{\"ret\":{\"code\":0,\"message\":\"success\"}}");
    RunOnMain([] {});
    const int sent = gateway_test::EngineCalls("kivo_strata_send_sei");

    for (const std::string& payload : SentSei()) {
        std::string time;
        ASSERT_TRUE(
            KIVO::GATEWAY::ReadTimestampMessage(KIVO::UTILS::KivoBase64Decode(payload), &time))
            << payload;
        const double expected = static_cast<double>(LocalMs() + Misc().serverOffset());
        EXPECT_NEAR(std::stod(time), expected, 20000.0);
        EXPECT_LE(payload.size(), 80u);
    }
    // Ticks after the stop send nothing. A time stamp received now keeps the
    // media clock only until six ticks pass without another: once it reads 0
    // again, six ticks have come since the stop.
    ReceiveSei("s1", Base64(KIVO::GATEWAY::BuildTimestampMessage(LocalMs())));
    RunOnMain([] {});
    ASSERT_NE(Misc().GetMediaTimes(), 0);
    ASSERT_TRUE(WaitFor([] { return Misc().GetMediaTimes() == 0; }));
    RunOnMain([] {});
    EXPECT_EQ(gateway_test::EngineCalls("kivo_strata_send_sei"), sent);
}

TEST_F(GatewayTimeShareTest, AcceptedTimeStampsSetTheMediaClockUntilTheyStop) {
    // The timer runs from the first time request on.
    recorder_.AnswerOf(kivo_gateway_execute("/misc/get_timestamp", ""));
    ASSERT_TRUE(WaitFor([] { return Misc().GetMediaTimes() == 0; }));
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    log.Clear();

    const int64_t ahead = 40000;
    ReceiveSei("s1", Base64(KIVO::GATEWAY::BuildTimestampMessage(LocalMs() + ahead)));
    RunOnMain([] {});
    EXPECT_NEAR(static_cast<double>(Misc().mediaOffset()), static_cast<double>(ahead), 2000.0);
    EXPECT_NEAR(static_cast<double>(Misc().GetMediaTimes() - LocalMs()), static_cast<double>(ahead),
                2000.0);
    EXPECT_TRUE(log.Contains("(get first)"));
    // A second stream's sample 4 s later pulls the shared value a quarter of the way.
    ReceiveSei("s2", Base64(KIVO::GATEWAY::BuildTimestampMessage(LocalMs() + ahead + 4000)));
    RunOnMain([] {});
    EXPECT_NEAR(static_cast<double>(Misc().mediaOffset()), static_cast<double>(ahead + 1000),
                1500.0);
    EXPECT_TRUE(recorder_.Named(Event::kNotify, "/strata_room/notify_receive_sei").empty());

    // About three seconds without time stamps drop the media clock.
    ASSERT_TRUE(WaitFor([] { return Misc().GetMediaTimes() == 0; }, 15000));
    EXPECT_EQ(Misc().mediaOffset(), KIVO::GATEWAY::kTimeNotMeasured);
}

// Time stamps arriving more often than the watchdog's six ticks keep the
// media clock: each one feeds it, however long they keep coming.
TEST_F(GatewayTimeShareTest, TimeStampsThatKeepComingKeepTheMediaClock) {
    recorder_.AnswerOf(kivo_gateway_execute("/misc/get_timestamp", ""));
    ASSERT_TRUE(WaitFor([] { return Misc().GetMediaTimes() == 0; }, 15000));
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(4500);
    int samples = 0;
    ReceiveSei("s1", Base64(KIVO::GATEWAY::BuildTimestampMessage(LocalMs() + 5000)));
    while (std::chrono::steady_clock::now() < end) {
        // The peers' cadence: well inside the watchdog's three seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        RunOnMain([] {});
        ASSERT_NE(Misc().GetMediaTimes(), 0) << "after " << samples << " time stamps";
        ReceiveSei("s1", Base64(KIVO::GATEWAY::BuildTimestampMessage(LocalMs() + 5000)));
        ++samples;
    }
    EXPECT_GE(samples, 10);
}

TEST_F(GatewayTimeShareTest, TimeStampsAtTheEndsOfTheRangeHoldTheMediaClockThere) {
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    recorder_.AnswerOf(kivo_gateway_execute("/misc/get_timestamp", ""));
    ASSERT_TRUE(WaitFor([] { return Misc().GetMediaTimes() == 0; }, 15000));

    ReceiveSei("s1", Base64(KIVO::GATEWAY::BuildTimestampMessage(kMin)));
    RunOnMain([] {});
    EXPECT_EQ(Misc().mediaOffset(), kMin);
    EXPECT_LE(Misc().GetMediaTimes(), kMin + LocalMs());
    ReceiveSei("s2", Base64(KIVO::GATEWAY::BuildTimestampMessage(kMax)));
    RunOnMain([] {});
    EXPECT_LT(Misc().mediaOffset(), kMin / 4);

    ASSERT_TRUE(WaitFor([] { return Misc().GetMediaTimes() == 0; }, 15000));
    ReceiveSei("s1", Base64(KIVO::GATEWAY::BuildTimestampMessage(kMax)));
    RunOnMain([] {});
    const int64_t taken = LocalMs();
    EXPECT_GE(Misc().mediaOffset(), kMax - taken);
    // Once the clock has moved on, the media time stays at the end of the range.
    ASSERT_TRUE(WaitFor([taken] { return LocalMs() > taken; }));
    EXPECT_EQ(Misc().GetMediaTimes(), kMax);
}

TEST_F(GatewayTimeShareTest, OtherSideInformationIsNotifiedWhenPrintable) {
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    log.Clear();
    const std::string head = std::string("{F6A7C5F8066B41F19112DC5DB4270DDC}") + ":42";
    unsigned char check = 0;
    for (unsigned char c : head)
        check ^= c;
    const std::string off_by_one = Base64(head + ":" + std::to_string(check + 1));

    ReceiveSei("s1", "hello");
    ReceiveSei(nullptr, "q\"\\");
    ReceiveSei("s2", off_by_one);
    ReceiveSei("s3", std::string("a\x01"
                                 "b\x1f",
                                 4));
    ReceiveSei("s4", std::string());
    RunOnMain([] {});
    const std::vector<Event> notes =
        recorder_.Named(Event::kNotify, "/strata_room/notify_receive_sei");
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].text, "{\"data\":{\"stream_id\":\"s1\",\"seiData\":\"hello\"}}");
    EXPECT_EQ(notes[1].text, "{\"data\":{\"stream_id\":\"\",\"seiData\":\"q\\\"\\\\\"}}");
    EXPECT_EQ(notes[2].text,
              "{\"data\":{\"stream_id\":\"s2\",\"seiData\":\"" + off_by_one + "\"}}");
    // One line for the payload, whatever the number of bad bytes.
    EXPECT_EQ(log.Count("[onRecvSEI], sei data not standards compliant"), 1);
    EXPECT_TRUE(log.Contains("bad bytes: 2, seiData:a\\x01b\\x1f"));
    // A long binary payload shows only its head.
    log.Clear();
    ReceiveSei("s5", std::string(300, '\x02'));
    RunOnMain([] {});
    std::string escaped;
    for (int i = 0; i < 64; ++i)
        escaped += "\\x02";
    EXPECT_TRUE(log.Contains("bad bytes: 300, seiData:" + escaped));
    EXPECT_FALSE(log.Contains(escaped + "\\x02"));
}

TEST_F(GatewayTimeShareTest, OpenShareSuccessSendsThePeerCommandToTheTarget) {
    const char kSend[] = "kivo_strata_send_custom_command";
    // No room is joined here: the engine's answers are forced.
    kivo_strata_fake_set_next_result(kSend, 1);
    EXPECT_EQ(Call("/share/open_share_success", "{\"target_user_id\":7,\"share_id\":\"a1\"}"),
              "{\"ret\":{\"code\":0,\"message\":\"success\"}}");
    ASSERT_EQ(gateway_test::EngineCalls(kSend), 1);
    EXPECT_EQ(gateway_test::EngineArgs(kSend),
              "[\"\",\"{\\\"p2p_cmd\\\":77001,\\\"p2p_data\\\":{\\\"share_id\\\":\\\"a1\\\"}}\","
              "[{\"user_id\":\"7\",\"user_name\":\"empty\"}],1]");

    kivo_strata_fake_set_next_result(kSend, 0);
    EXPECT_EQ(Call("/share/open_share_success", "{\"target_user_id\":8,\"share_id\":\"b\"}"),
              "{\"ret\":{\"code\":-2,\"message\":\"execute error\"}}");
    for (const char* params :
         {"{\"target_user_id\":0,\"share_id\":\"a1\"}", "{\"target_user_id\":7,\"share_id\":\"\"}",
          "{\"share_id\":\"a1\"}", "{\"target_user_id\":7}", "not json"}) {
        EXPECT_EQ(Call("/share/open_share_success", params),
                  "{\"ret\":{\"code\":-2,\"message\":\"invalid params\"}}")
            << params;
    }
    EXPECT_EQ(gateway_test::EngineCalls(kSend), 2);
}

TEST_F(GatewayTimeShareTest, PeerCommandsReachTheShareModule) {
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    log.Clear();
    struct Case {
        const char* sender;
        const char* command;
        const char* notified;  // null: nothing
    } cases[] = {
        {"12", "{\"p2p_cmd\":77001,\"p2p_data\":{\"share_id\":\"a1\"}}",
         "{\"data\":{\"from_user_id\":12,\"share_id\":\"a1\"}}"},
        {"", "{\"p2p_cmd\":77001,\"p2p_data\":{\"share_id\":\"a\\\"2\"}}",
         "{\"data\":{\"from_user_id\":0,\"share_id\":\"a\\\"2\"}}"},
        {"x9", "{\"p2p_cmd\":77001,\"p2p_data\":{\"share_id\":\"a3\"}}",
         "{\"data\":{\"from_user_id\":0,\"share_id\":\"a3\"}}"},
        {"34z", "{\"p2p_cmd\":77001,\"p2p_data\":{\"share_id\":\"a4\"}}",
         "{\"data\":{\"from_user_id\":34,\"share_id\":\"a4\"}}"},
        {"12", "{\"p2p_cmd\":77001,\"p2p_data\":{}}", nullptr},
        {"12", "{\"p2p_cmd\":77001}", nullptr},
        {"12", "{\"p2p_cmd\":5,\"p2p_data\":{\"share_id\":\"a1\"}}", nullptr},
        {"12", "garbage", nullptr},
    };
    for (const Case& c : cases) {
        recorder_.Clear();
        RunOnMain(
            [&] { SVGatewayImpl::Get()->p2pCmd().receive("r1", c.sender, "Ann", c.command); });
        const std::vector<Event> notes =
            recorder_.Named(Event::kNotify, "/share/notify_open_share_success");
        if (c.notified) {
            ASSERT_EQ(notes.size(), 1u) << c.command;
            EXPECT_EQ(notes[0].text, c.notified);
        } else {
            EXPECT_TRUE(notes.empty()) << c.command;
        }
    }
    EXPECT_EQ(log.Count("ImRecvCustomCommand , Unsupport p2p_cmd 5 ,"), 1);
}

}  // namespace

namespace {

TEST_F(GatewayTimeShareTest, PluginAndRecordCallsReachTheDataCentreUnchanged) {
    ASSERT_TRUE(fake_->Script("*", {"{\"code\":0,\"data\":{\"n\":3}}"}));
    for (const char* api : {"/record/start", "/plugin/anything"}) {
        const std::string answer = Call(api, "{\"k\":\"v\",\"num\":4}");
        EXPECT_NE(answer.find("\"data\":{\"n\":3}"), std::string::npos) << api << answer;
        // The gateway's own clock requests reach the same fake meanwhile; a
        // plugin call carries the prefix of the last attended room's type
        // (the room tests before this one attend).
        room_test::ReceivedRequest sent;
        for (room_test::ReceivedRequest& r : fake_->Received()) {
            const std::string& path = r.path;
            if (path.size() >= std::strlen(api) &&
                path.compare(path.size() - std::strlen(api), std::string::npos, api) == 0)
                sent = std::move(r);
        }
        EXPECT_EQ(sent.Text("k"), "v") << api;
    }
}

// Each refused reply of a chain counts: the first five are retried after 5 s,
// from the sixth on after 10 s.
TEST_F(GatewayTimeShareTest, RetriesOfRefusedRepliesSlowFromTheSixthOn) {
    ASSERT_TRUE(fake_->Script(kTimePath, {"{\"code\":5,\"message\":\"busy\"}"}));
    constexpr size_t kRetries = 7;
    std::vector<int> delays;  // "gateway_mt"
    std::atomic<bool> done{false};
    RunOnMain([&] {
        Misc().SetRetryScheduler([&](std::function<void()> job, int delay_ms) {
            delays.push_back(delay_ms);
            if (delays.size() < kRetries) {
                job();
                return;
            }
            Misc().StopClockRequests();
            done = true;
        });
        Misc().StartClockRequests(0);
    });
    ASSERT_TRUE(WaitFor([&] { return done.load(); }, 30000));
    RunOnMain([] { Misc().SetRetryScheduler(nullptr); });
    EXPECT_EQ(delays, (std::vector<int>{5000, 5000, 5000, 5000, 5000, 10000, 10000}));
}

// Kept last: it uninitialises the gateway (and initialises it again).
TEST_F(GatewayTimeShareTest, Z_UninitEndsTheInternalTimeRequests) {
    gateway_test::GatewayLogCapture& log = gateway_test::GatewayLogCapture::Install();
    log.Clear();
    // A chain as a room starts it, refused by the service: it retries after 5 s.
    ASSERT_TRUE(fake_->Script(kTimePath, {"{\"code\":5,\"message\":\"busy\"}"}));
    uint32_t chain = 0;
    RunOnMain([&] { chain = Misc().StartClockRequests(0); });
    ASSERT_TRUE(log.WaitFor("[RequestTimestamp] code != 0", 15000));

    const uint32_t uninit = kivo_gateway_uninit();
    ASSERT_TRUE(recorder_.WaitForKind(Event::kUninit, uninit));
    const size_t sent = fake_->SentTo(kTimePath).size();
    EXPECT_GE(sent, 1u);
    // The retry comes due and is dropped: nothing more reaches the service.
    ASSERT_TRUE(
        log.WaitFor("seq: " + std::to_string(chain) + ", not of the running chain", 15000));
    RunOnMain([] {});
    EXPECT_EQ(fake_->SentTo(kTimePath).size(), sent);

    ASSERT_TRUE(gateway_test::StartGateway(fake_->port(), "gw_time_again"));
}

}  // namespace
