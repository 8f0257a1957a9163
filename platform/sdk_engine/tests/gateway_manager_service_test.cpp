// KivoGatewayManager against the gateway and data-centre libraries and the
// fake room service: requests and their one callback, refusals, time-outs,
// notifications, init and the log.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

#include "datacenter/kernel/route/kivo_halla_dc_route.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"
#include "gateway/core/sv_gateway_impl.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/large_room/kivo_large_room_update_stream_request.h"
#include "platform/sdk_engine/tests/gateway_manager_test_support.h"
#include "testing/qt_wait.h"

namespace {

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::LargeRoom::UpdateStreamRequest;
using ResponsePtr = QSharedPointer<IKivoGatewayResponse>;

// Both the address the fake is scripted for and the text the manager's log lines are matched
// against, so the two have to stay the same string.
const char kUpdateStream[] = "/large_room/update_stream";

// Keys of rows the tests add; far from any real command.
const auto kMalformedApiKey = KivoGateway::RequestCommandKey(90001);
// The row added for this key lists the same two names that SecretRequest puts in its map.
const auto kSecretsKey = KivoGateway::RequestCommandKey(90002);
const auto kFamilyKey = KivoGateway::RequestCommandKey(90003);

// What reached the two callbacks of one request.
struct Outcome {
    // Counts rather than flags, so that a callback that runs twice shows up as 2 instead of being
    // hidden.
    int successes = 0;
    int failures = 0;
    // Null until a callback has run, and then the last response delivered. Tests dereference it
    // only after waitForCall() has returned true.
    ResponsePtr response;
    bool offMainThread = false;
    // True when a callback ran before send() returned, which a caller still waiting for its
    // sequence number could not handle.
    bool insideTheCall = false;

    int calls() const { return successes + failures; }
};

// A body with a secret, sent under kSecretsKey.
class SecretRequest : public KivoGateway::IKivoGatewayRequest {
  public:
    SecretRequest() : IKivoGatewayRequest(kSecretsKey) {}
    QVariantMap toVariantMap() const override {
        return {{"stream_id", "s-1"}, {"sdk_token", "tok-secret-1"}};
    }
};

// The libraries are started once for the whole suite, so the tests share one manager. SetUp() puts
// back the fake's state, the time-out and the conference type. Rows added to the command table are
// not taken out again.
class GatewayManagerServiceTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        env_ = new sdk_engine_test::GatewayEnvironment();
        // A failed start returns from here, so the rows below are added only to a manager that is
        // up.
        ASSERT_TRUE(env_->start("sdk_gateway")) << env_->fake().error();
        KivoGateway::CommandTable& table = manager()->commandTable();
        // The gateway answers a call it cannot parse with an empty text.
        table.add(kMalformedApiKey, {"/large_room", {}, {}});
        table.add(kSecretsKey, {"/large_room/raise_hand", {"stream_id", "sdk_token"}, {}});
        // The {family} part of this path is filled from the conference type, which lets one row
        // serve both the refusal and the success case.
        table.add(kFamilyKey, {"/{family}/no_such_call", {}, {}});
    }
    static void TearDownTestSuite() {
        // stop() has to come before the delete: it uninitialises the manager and waits for the
        // data-centre library to go down while the fake is still there.
        env_->stop();
        delete env_;
        env_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(fake().Reset());
        // Some tests shorten the time-out or change the conference type, and a failed ASSERT
        // leaves them before they can restore anything. Setting both here keeps one test from
        // altering the next.
        manager()->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
        manager()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
    }

    static KivoGatewayManager* manager() { return KivoGatewayManager::instance(); }
    static room_test::RoomFake& fake() { return env_->fake(); }

    // Sends with callbacks that record into `outcome`; `caller` null sends
    // without a caller.
    static quint32 send(const KivoGateway::IKivoGatewayRequest& request,
                        Outcome* outcome,
                        QObject* caller = nullptr) {
        // Shared with both callbacks because they normally run after this function has returned,
        // when a plain local would be gone. It stays true only while the request call is on the
        // stack.
        auto inCall = std::make_shared<bool>(true);
        auto record = [outcome, inCall](bool success) {
            // The outer lambda fixes which of the two callbacks this is, so success and failure
            // share one body and differ only in the counter they raise.
            return [outcome, inCall, success](ResponsePtr response) {
                (success ? outcome->successes : outcome->failures)++;
                outcome->response = response;
                // Or-ed in, so one call on the wrong thread stays visible even if a later call is
                // on the right one.
                outcome->offMainThread |= QThread::currentThread() != qApp->thread();
                outcome->insideTheCall |= *inCall;
            };
        };
        const quint32 seq =
            caller ? manager()->requestWithCaller(caller, request, record(true), record(false))
                   : manager()->request(request, record(true), record(false));
        *inCall = false;
        // Zero means that the request was refused and no callback will come; any other value is
        // the number the log lines use for this request.
        return seq;
    }
    // Returns at the first callback of either kind, or false at the time-out. It cannot show that
    // there was only one, which is why tests call settle() before they count.
    static bool waitForCall(const Outcome& outcome,
                            int timeout_ms = kivo_testing::kStepDeadlineMs) {
        return kivo_testing::waitUntil([&] { return outcome.calls() > 0; }, timeout_ms);
    }
    // A wrong second callback would have come by the end of a round trip.
    static void settle() { ASSERT_TRUE(sdk_engine_test::RoundTrip()); }

    // Set in SetUpTestSuite() and cleared in TearDownTestSuite(); fake() dereferences it without a
    // check, so it is usable only between the two.
    static sdk_engine_test::GatewayEnvironment* env_;
};

sdk_engine_test::GatewayEnvironment* GatewayManagerServiceTest::env_ = nullptr;

TEST_F(GatewayManagerServiceTest,
       UpdateStreamCarriesItsThreeValuesAndSucceedsLaterOnTheMainThread) {
    ASSERT_TRUE(fake().Script(kUpdateStream, {"{\"code\":0,\"data\":{\"mixed\":7}}"}));
    QObject caller;
    Outcome outcome;
    const UpdateStreamRequest request("mac_main_u1_r1", UpdateStreamRequest::kStreamTypeCameraOnly,
                                      UpdateStreamRequest::kOperateTypeChange);
    ASSERT_NE(send(request, &outcome, &caller), 0u);
    ASSERT_TRUE(waitForCall(outcome));
    settle();

    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_FALSE(outcome.offMainThread);
    EXPECT_FALSE(outcome.insideTheCall);
    EXPECT_EQ(outcome.response->errorCode(), 0);
    EXPECT_TRUE(outcome.response->isValid());
    // The 7 sits under "data" in the scripted reply, so params() gives the members of that object
    // and not those of the whole reply.
    EXPECT_EQ(outcome.response->params().value("mixed").toInt(), 7);

    const std::vector<room_test::ReceivedRequest> sent = fake().SentTo(kUpdateStream);
    ASSERT_EQ(sent.size(), 1u);
    // Raw() gives the JSON text as it was sent: a string keeps its quotes, while the two enum
    // values arrive as bare numbers, here 3 and 2.
    EXPECT_EQ(sent[0].Raw("stream_id"), "\"mac_main_u1_r1\"");
    EXPECT_EQ(sent[0].Raw("stream_type"), "3");
    EXPECT_EQ(sent[0].Raw("operate_type"), "2");
}

TEST_F(GatewayManagerServiceTest, EveryReplyThatIsNotSuccessGoesToTheFailureCallbackOnce) {
    struct Case {
        const char* reply;  // fake entry
        int code;
    };
    // A service code such as 1000 is handed on unchanged. The string "0" and the number 0.5 are
    // there because a loose conversion to int could turn either into 0, which would count as
    // success.
    const Case cases[] = {
        {"{\"code\":1000,\"message\":\"refused\"}", 1000},
        // Relayed as the service sent them; the code is not a whole number.
        {"{\"json\":{\"ret\":{\"code\":\"0\"}}}", KivoGateway::kErrorInvalidResponse},
        {"{\"json\":{\"ret\":{\"code\":0.5}}}", KivoGateway::kErrorInvalidResponse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        ASSERT_TRUE(fake().Script(kUpdateStream, {c.reply}));
        QObject caller;
        Outcome outcome;
        // Created before the send so that no emission is missed. Each failed request is expected
        // to raise this signal once, with the command key first and the code second, in addition
        // to its own callback.
        QSignalSpy failed(KivoGatewayManager::instance(), &KivoGatewayManager::requestFailed);
        const UpdateStreamRequest request("s", UpdateStreamRequest::kStreamTypeScreenShare,
                                          UpdateStreamRequest::kOperateTypeStop);
        ASSERT_NE(send(request, &outcome, &caller), 0u);
        ASSERT_TRUE(waitForCall(outcome));
        settle();
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.successes, 0);
        EXPECT_EQ(outcome.response->errorCode(), c.code);
        EXPECT_FALSE(outcome.offMainThread);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toInt(), static_cast<int>(request.commandKey()));
        EXPECT_EQ(failed.at(0).at(1).toInt(), c.code);
    }
}

TEST_F(GatewayManagerServiceTest, AReplyThatIsNotJsonFailsAsInvalid) {
    Outcome outcome;
    ASSERT_NE(send(KivoGateway::KivoGatewayEmptyRequest(kMalformedApiKey), &outcome), 0u);
    ASSERT_TRUE(waitForCall(outcome));
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.response->errorCode(), KivoGateway::kErrorInvalidResponse);
    EXPECT_FALSE(outcome.response->isValid());
    // response() is the raw text of the reply, so it is empty here although an error code is set.
    EXPECT_TRUE(outcome.response->response().isEmpty());
}

TEST_F(GatewayManagerServiceTest, ACallerDestroyedBeforeTheReplyGetsNothing) {
    // The delay keeps the reply outstanding long enough for the caller to be destroyed first.
    ASSERT_TRUE(fake().Script(kUpdateStream, {"{\"code\":0,\"delay_ms\":300}"}));
    sdk_engine_test::GatewayLogCapture log;
    const UpdateStreamRequest request("s", UpdateStreamRequest::kStreamTypeMicrophoneOnly,
                                      UpdateStreamRequest::kOperateTypeStart);
    Outcome gone;
    // Held by pointer so that it can be destroyed in the middle of the test, between the send and
    // the reply.
    auto caller = std::make_unique<QObject>();
    const quint32 seq = send(request, &gone, caller.get());
    ASSERT_NE(seq, 0u);
    // Without a caller the same reply is delivered.
    Outcome uncalled;
    ASSERT_NE(send(request, &uncalled), 0u);
    caller.reset();

    ASSERT_TRUE(waitForCall(uncalled));
    // Without this line, zero calls could just mean that the reply had not come yet; the log shows
    // that it came and was dropped.
    ASSERT_TRUE(log.waitFor(QString("reply of seq %1 dropped: the caller is gone").arg(seq)));
    settle();
    EXPECT_EQ(gone.calls(), 0);
    EXPECT_EQ(uncalled.successes, 1);
}

TEST_F(GatewayManagerServiceTest,
       StalledRequestsEachFailOnceAtTheirTimeoutAndLateRepliesAreDropped) {
    // The reply is due about 1700 ms after the 300 ms time-out, so each request has failed long
    // before its answer arrives.
    ASSERT_TRUE(fake().Script(kUpdateStream, {"{\"code\":0,\"delay_ms\":2000}"}));
    manager()->setRequestTimeout(300);
    sdk_engine_test::GatewayLogCapture log;
    const UpdateStreamRequest request("s", UpdateStreamRequest::kStreamTypeMediaFile,
                                      UpdateStreamRequest::kOperateTypeStart);
    QObject caller;
    // The second is sent while the first waits: each has its own deadline.
    Outcome outcomes[2];
    quint32 seqs[2] = {};
    qint64 waited[2] = {};
    QElapsedTimer clocks[2];
    for (int i = 0; i < 2; ++i) {
        // Started before the send, so the measured time can only be longer than the real wait,
        // never shorter. With one shared deadline the second request, sent at least 150 ms after
        // the first, would fail after about 150 ms and miss the lower bound of 285 (300 less 5 %).
        clocks[i].start();
        seqs[i] = send(request, &outcomes[i], &caller);
        ASSERT_NE(seqs[i], 0u);
        // Sent apart in time (however long this takes, the first is pending
        // or has timed out by itself).
        if (i == 0)
            kivo_testing::spinFor(150);
    }
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(waitForCall(outcomes[i])) << i;
        waited[i] = clocks[i].elapsed();
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Coarse Qt timers may fire up to 5 % early; never before the own
        // deadline, and never the reply that came two seconds after it.
        EXPECT_GE(waited[i], 285);
        EXPECT_EQ(outcomes[i].failures, 1);
        EXPECT_EQ(outcomes[i].response->errorCode(), KivoGateway::kErrorRequestTimeout);
        EXPECT_FALSE(outcomes[i].response->isValid());
    }

    for (quint32 seq : seqs) {
        ASSERT_TRUE(log.waitFor(
            QString("reply of seq %1 (%2) dropped: not pending").arg(seq).arg(kUpdateStream)));
    }
    settle();
    // Each request had one failure before its late reply was dropped; a total still at 2 shows
    // that the late replies added no call.
    EXPECT_EQ(outcomes[0].calls() + outcomes[1].calls(), 2);
}

// The reply is read only after the deadline passed (this thread was busy):
// a time-out all the same, as if the timer had come first.
TEST_F(GatewayManagerServiceTest, AReplyReadAfterItsDeadlineIsDroppedForTheTimeOut) {
    ASSERT_TRUE(fake().Script(kUpdateStream, {"{\"code\":0}"}));
    manager()->setRequestTimeout(300);
    sdk_engine_test::GatewayLogCapture log;
    QObject caller;
    Outcome outcome;
    const quint32 seq = send(UpdateStreamRequest("s", UpdateStreamRequest::kStreamTypeCameraOnly,
                                                 UpdateStreamRequest::kOperateTypeStart),
                             &outcome, &caller);
    ASSERT_NE(seq, 0u);
    // Busy past the deadline while the reply arrives and queues its hand-off,
    // which this thread's loop then meets before the time-out's timer.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    ASSERT_TRUE(waitForCall(outcome));
    settle();
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.response->errorCode(), KivoGateway::kErrorRequestTimeout);
    // Shows that the reply did arrive and was turned away, so the time-out was not simply the
    // result of a missing answer.
    EXPECT_TRUE(log.waitFor(QString("reply of seq %1 (%2) dropped: not pending")
                                .arg(seq)
                                .arg(kUpdateStream)));
}

TEST_F(GatewayManagerServiceTest, RequestsThatCannotBeSentAnswerZeroAndNeverCallBack) {
    Outcome unmapped;
    EXPECT_EQ(send(KivoGateway::KivoGatewayEmptyRequest(KivoGateway::RequestCommandKey(99999)),
                   &unmapped),
              0u);
    // A family row in a room type without that family.
    manager()->setConferenceType(KivoGateway::ConferenceType(2));
    Outcome noFamily;
    manager()->setConferenceType(KivoGateway::kConferenceTypeNone);
    // Without a conference type there is nothing to put in place of {family}, so no path can be
    // built and the request is refused.
    EXPECT_EQ(send(KivoGateway::KivoGatewayEmptyRequest(kFamilyKey), &noFamily), 0u);
    manager()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
    // Off the main thread.
    Outcome offThread;
    // Starts at 1 so that the 0 checked below must have come from send().
    std::atomic<quint32> seq{1};
    std::thread([&] {
        seq = send(UpdateStreamRequest("s", UpdateStreamRequest::kStreamTypeCameraAndMicrophone,
                                       UpdateStreamRequest::kOperateTypeStart),
                   &offThread);
    }).join();
    EXPECT_EQ(seq.load(), 0u);
    // A caller that is null from the start: its reply would be dropped.
    sdk_engine_test::GatewayLogCapture log;
    Outcome noCaller;
    const UpdateStreamRequest update("s", UpdateStreamRequest::kStreamTypeMicrophoneOnly,
                                     UpdateStreamRequest::kOperateTypeStart);
    // Called directly because send() treats a null caller as a request without one and would take
    // the path that does deliver.
    EXPECT_EQ(manager()->requestWithCaller(
                  QPointer<QObject>(), update, [&](ResponsePtr) { ++noCaller.successes; },
                  [&](ResponsePtr) { ++noCaller.failures; }),
              0u);
    // Ties the zero to the missing caller and not to some other refusal.
    EXPECT_TRUE(log.contains(QString("request %1 not sent: no caller").arg(update.commandKey())));

    settle();
    EXPECT_EQ(unmapped.calls() + noFamily.calls() + offThread.calls() + noCaller.calls(), 0);
    EXPECT_TRUE(fake().SentTo(kUpdateStream).empty());

    // With a family the same row is sent and answered.
    manager()->setConferenceType(KivoGateway::kConferenceTypeMeeting);
    Outcome withFamily;
    EXPECT_NE(send(KivoGateway::KivoGatewayEmptyRequest(kFamilyKey), &withFamily), 0u);
    // The fake has no script for this path, so a callback of either kind will do; what counts is
    // that the request went out and was answered.
    EXPECT_TRUE(waitForCall(withFamily));
}

TEST_F(GatewayManagerServiceTest, NoTokenOrSignatureReachesTheLog) {
    ASSERT_TRUE(
        fake().Script("/large_room/raise_hand", {"{\"code\":0,\"data\":{\"app_signature\":\"sig-"
                                                 "secret-2\",\"room_token\":\"rt-secret-3\"}}"}));
    sdk_engine_test::GatewayLogCapture log;
    Outcome outcome;
    const quint32 seq = send(SecretRequest(), &outcome);
    ASSERT_NE(seq, 0u);
    ASSERT_TRUE(waitForCall(outcome));
    EXPECT_EQ(outcome.successes, 1);
    // The reply itself keeps what the service sent.
    EXPECT_TRUE(outcome.response->response().contains("sig-secret-2"));

    // These two lines show that both the request and its reply were logged. Without them the
    // search for secrets below would also pass on an empty log.
    EXPECT_TRUE(log.contains(QString("seq: %1, api: /large_room/raise_hand").arg(seq)));
    EXPECT_TRUE(log.contains(QString("seq: %1, code: 0").arg(seq)));
    for (const char* secret : {"tok-secret-1", "sig-secret-2", "rt-secret-3"}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
    }
    // The request still reached the service with its parameters; only the log leaves values out.
    EXPECT_EQ(fake().LastTo("/large_room/raise_hand").Raw("stream_id"), "\"s-1\"");
}

TEST_F(GatewayManagerServiceTest, NotificationsWithARowBecomeSignalsOnTheMainThread) {
    const auto key = KivoGateway::NotifyCommandKey(9001);
    manager()->commandTable().addNotify("/large_room/notify_mixed_stream", key);
    QList<QPair<int, QString>> seen;
    bool offMainThread = false;
    QObject receiver;
    // The receiver is declared after the variables the lambda refers to, so it is destroyed first
    // and the connection ends before they do.
    QObject::connect(manager(), &KivoGatewayManager::notify, &receiver,
                     [&](KivoGateway::NotifyCommandKey k, const QString& json) {
                         // settle() sends its own marker through this same signal; counted here,
                         // it would make two entries where one is expected.
                         if (k == sdk_engine_test::kRoundTripKey)
                             return;
                         seen.append({static_cast<int>(k), json});
                         offMainThread |= QThread::currentThread() != qApp->thread();
                     });
    // The task runs later on the data centre's side and captures only the pointers, so name and
    // json must outlive this call, as string literals do.
    auto inject = [](const char* name, const char* json) {
        KIVO::KivoHallaDCImpl::Instance().PostToMainTask([name, json] {
            KIVO::KivoHallaDCImpl::Instance().GetRouter()->RouteNotify(name, json);
        });
    };
    // Sent ahead of the known one, so if a notification without a row did become a signal, it
    // would already be in the list when the second arrives.
    inject("/large_room/notify_unknown_thing", "{\"data\":{}}");
    inject("/large_room/notify_mixed_stream", "{\"data\":{\"n\":1}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen.isEmpty(); }));
    settle();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].first, 9001);
    EXPECT_EQ(seen[0].second, "{\"data\":{\"n\":1}}");
    EXPECT_FALSE(offMainThread);
}

TEST_F(GatewayManagerServiceTest, InitHandedTheRecordToBothLibraries) {
    const KivoGateway::GatewayInitConfig& config = env_->config;
    auto settings = KIVO::KivoHallaDCImpl::Instance().GetSettings();
    EXPECT_EQ(settings->GetAppVersionString(), "3.2.1.0");
    EXPECT_EQ(settings->GetClientMode(), 2);
    // The library keeps its data in a folder of its own under the given one.
    EXPECT_TRUE(QString::fromStdString(settings->GetAppDataFolder()).startsWith(config.dataFolder));
    std::string gatewayLogFolder;
    // The string is filled through a reference and compared right after, so this relies on the
    // task having finished when RunOnMain() returns.
    gateway_test::RunOnMain(
        [&] { gatewayLogFolder = KIVO::SVGatewayImpl::Get()->setting().logFolder; });
    EXPECT_EQ(QString::fromStdString(gatewayLogFolder), config.logFolder);
    EXPECT_TRUE(manager()->isInitialized());

    // A second init while up answers again, later, without a new start.
    bool finished = false;
    bool ok = false;
    QObject receiver;
    // Connected before init() is called, so the flag would also catch a result signalled from
    // inside the call.
    QObject::connect(manager(), &KivoGatewayManager::initFinished, &receiver,
                     [&](bool result, QVariant) {
                         finished = true;
                         ok = result;
                     });
    EXPECT_TRUE(manager()->init(config));
    // The true returned by init() says only that the call was accepted; the result comes through
    // the signal once the event loop runs.
    EXPECT_FALSE(finished);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return finished; }));
    EXPECT_TRUE(ok);
}

TEST_F(GatewayManagerServiceTest, ServerTimestampIsMillisecondsOfNow) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 server = static_cast<qint64>(manager()->getServerTimestamp());
    // One minute of tolerance allows for clock differences yet still catches a wrong unit: a time
    // in seconds is about a thousandth of the value in milliseconds and would be far outside it.
    EXPECT_LT(std::llabs(server - now), 60000);
}

}  // namespace
