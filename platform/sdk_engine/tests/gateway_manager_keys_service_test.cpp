// The built-in command rows through KivoGatewayManager, the gateway and the
// data-centre library, with the data-centre modules scripted: each base key
// reaches its API and typed reply, every key times out alone, and the room
// login runs its two calls.
#include <gtest/gtest.h>

#include <QObject>

#include <memory>

#include "gateway/core/sv_gateway_impl.h"
#include "gateway/engine/sv_gateway_room_impl.h"
#include "gateway/modules/sv_gateway_meeting.h"
#include "gateway/tests/gateway_log_capture.h"
#include "platform/sdk_engine/base/kivo_base_requests.h"
#include "platform/sdk_engine/base/kivo_base_responses.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/large_room/kivo_large_room_update_stream_request.h"
#include "platform/sdk_engine/tests/gateway_manager_test_support.h"
#include "platform/sdk_engine/tests/scripted_modules.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "testing/qt_wait.h"

namespace {

using KivoGateway::IKivoGatewayRequest;
using KivoGateway::IKivoGatewayResponse;
using ResponsePtr = QSharedPointer<IKivoGatewayResponse>;
using sdk_engine_test::ScriptedModules;

// The login path for the meeting family, which SetUp() selects before each test.
const char kFamilyLogin[] = "/meeting_room/login_room";
// A piece of a log line, not an API name: the tests search the captured log for it to tell whether
// the second call was sent.
const char kEngineLogin[] = "api: /strata_room/login_room";
// A key of the tests' own. Its row is added in SetUpTestSuite(), since the built-in rows have none
// for attending a room.
const auto kAttendKey = KivoGateway::RequestCommandKey(90101);

// The room the test attends, as the room service's login reply.
std::string attendReply() {
    // The room "r1" and the uid 4321 come back in familyLoginReply(), and "r1" is also the room
    // whose states the engine fake is told to report. Change them together.
    return "{\"json\":{\"ret\":{\"code\":0,\"message\":\"succeed\",\"timestamp\":0},"
           "\"data\":{\"app_info\":{\"app_id\":778,\"app_signature\":\"the-sig\"},"
           "\"room\":{\"room_id\":\"r1\",\"room_type\":1,\"max_attendee_count\":9,\"locked\":0},"
           "\"user\":{\"uid\":4321,\"nick_name\":\"Ann\",\"role\":3},\"configs\":{}}}}";
}

// The family's login reply the gateway turns into the room's answer.
std::string familyLoginReply() {
    // Names the same room and user as attendReply(), so the family login fits the room that
    // attend() joined.
    return ScriptedModules::reply(
        0, "{\"room\":{\"room_id\":\"r1\",\"room_type\":1},\"user\":{\"uid\":4321}}");
}

class AttendRequest : public IKivoGatewayRequest {
  public:
    AttendRequest() : IKivoGatewayRequest(kAttendKey) {}
    QVariantMap toVariantMap() const override { return {{"room_id", "r1"}}; }
};

// Counts the two callbacks apart and keeps the last response. Tests share it with the callbacks
// through a shared_ptr, so an answer that comes after a test has ended still writes to a live
// object.
struct Outcome {
    int successes = 0;
    int failures = 0;
    ResponsePtr response;
    int calls() const { return successes + failures; }
    // Without a response this gives 1, so an answer that never came cannot pass for a success,
    // which is 0.
    int code() const { return response ? response->errorCode() : 1; }
};

// Runs the gateway and the scripted modules once for the whole suite and brings them back to a
// known state before each test. The environment and the modules are static because the libraries
// are process-wide; whatever a test changes in them must be undone in SetUp().
class GatewayManagerKeysTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        env_ = new sdk_engine_test::GatewayEnvironment();
        ASSERT_TRUE(env_->start("sdk_gateway_keys")) << env_->fake().error();
        modules_ = new ScriptedModules();
        // "/strata_room" is not among the scripted prefixes. The engine login therefore runs
        // through the gateway's own room code into the engine fake, whose call counts the tests
        // read.
        modules_->cover({"/base", "/room", "/meeting_room", "/edu_1v1_room", "/large_room"});
        manager()->commandTable().add(kAttendKey, {"/room/attend", {"room_id"}});
    }
    static void TearDownTestSuite() {
        // The real modules go back on the gateway's thread, once the room is
        // down: a request of the last test may still be routed there.
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
            delete modules_;
            modules_ = nullptr;
        });
        // Follows the room's UnInit(), so that whatever the shutdown did to the fake is cleared as
        // well.
        kivo_strata_fake_reset();
        env_->stop();
        delete env_;
        env_ = nullptr;
    }
    void SetUp() override {
        // Drops the scripts, holds and recorded calls of the previous test; the exact call counts
        // checked below depend on it.
        modules_->reset();
        ASSERT_TRUE(env_->fake().Reset());
        // The meeting status and the room belong to the gateway, so they are changed on its
        // thread. Without this, a room attended by one test would still be joined in the next.
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
        });
        // Comes after UnInit(), so engine calls made while the old room closed do not count
        // towards this test.
        kivo_strata_fake_reset();
        // Some tests shorten the time-out to 200 or 300 ms; left in place, that could fail a
        // slower test after them.
        manager()->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
        // Puts the family back after the test that ends with no conference type, under which a
        // room login is not sent at all.
        manager()->setConferenceType(KivoGateway::kConferenceTypeMeeting);
    }

    static KivoGatewayManager* manager() { return KivoGatewayManager::instance(); }

    // Returns the request's number, or 0 when nothing was sent. The callbacks are tied to
    // `caller`: once it is destroyed neither of them runs, so it has to live until the answer has
    // been waited for.
    static quint32 send(const IKivoGatewayRequest& request,
                        const std::shared_ptr<Outcome>& outcome,
                        QObject* caller) {
        // Makes the callback for one of the two results. Both are built from the same code, so a
        // request answered twice or through the wrong callback shows up in the counts.
        auto record = [outcome](bool success) {
            return [outcome, success](ResponsePtr response) {
                (success ? outcome->successes : outcome->failures)++;
                outcome->response = response;
            };
        };
        return manager()->requestWithCaller(caller, request, record(true), record(false));
    }
    // Returns at the first answer, success or failure, or with false at the deadline. It cannot
    // see a second answer; tests that care about one make a round trip afterwards and look at
    // calls() again.
    static bool waitFor(const Outcome& outcome, int timeout_ms = kivo_testing::kStepDeadlineMs) {
        return kivo_testing::waitUntil([&] { return outcome.calls() > 0; }, timeout_ms);
    }
    // Attends room "r1" through the real room module and the fake.
    static void attend() {
        // This is the room service's path on the fake server, not the gateway API that the request
        // names.
        ASSERT_TRUE(env_->fake().Script("/room/v2/login", {attendReply()}));
        QObject caller;
        auto outcome = std::make_shared<Outcome>();
        ASSERT_NE(send(AttendRequest(), outcome, &caller), 0u);
        ASSERT_TRUE(waitFor(*outcome));
        // A failed assertion leaves only attend(), not the test that called it: the test runs on
        // and is reported as failed.
        ASSERT_EQ(outcome->code(), 0);
    }

    static sdk_engine_test::GatewayEnvironment* env_;
    static ScriptedModules* modules_;
};

sdk_engine_test::GatewayEnvironment* GatewayManagerKeysTest::env_ = nullptr;
ScriptedModules* GatewayManagerKeysTest::modules_ = nullptr;

TEST_F(GatewayManagerKeysTest, EachBaseKeyReachesItsApiAndItsTypedReply) {
    modules_->script("/base/test_build_control", ScriptedModules::reply(0, "{\"valid\":true}"));
    modules_->script("/base/get_local_data",
                     ScriptedModules::reply(0, "{\"key\":\"k\",\"value\":\"v\"}"));
    modules_->script("/base/set_local_data", ScriptedModules::reply(0));
    // The one refusal among the four: the code -6 has to come back through the failure callback
    // with its response.
    modules_->script("/base/set_default_user_info", ScriptedModules::reply(-6));

    KivoGateway::Base::TestBuildControlRequest bit;
    bit.setTargetBit(8);
    KivoGateway::Base::GetLocalDataRequest get;
    get.setKey("k");
    KivoGateway::Base::SetLocalDataRequest set;
    set.setKey("k");
    set.setValue("v");
    KivoGateway::Base::SetDefaultUserInfoRequest user;
    user.setName("Ann");
    struct Case {
        const IKivoGatewayRequest* request;
        const char* api;
        const char* params;
        int code;
    };
    const Case cases[] = {
        {&bit, "/base/test_build_control", "{\"target_bit\":8}", 0},
        {&get, "/base/get_local_data", "{\"key\":\"k\"}", 0},
        {&set, "/base/set_local_data", "{\"key\":\"k\",\"value\":\"v\"}", 0},
        {&user, "/base/set_default_user_info", "{\"name\":\"Ann\"}", -6},
    };
    QObject caller;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        auto outcome = std::make_shared<Outcome>();
        ASSERT_NE(send(*c.request, outcome, &caller), 0u);
        ASSERT_TRUE(waitFor(*outcome));
        EXPECT_EQ(outcome->code(), c.code);
        EXPECT_EQ(outcome->successes, c.code == 0 ? 1 : 0);
        // Compares the whole list of calls, so a request sent twice fails as well as one with
        // wrong parameters.
        EXPECT_EQ(modules_->calls(c.api), std::vector<std::string>{c.params});
        // The other two replies carry no data to read, so only these two are converted to their
        // own types.
        if (c.request == &bit) {
            auto* typed = outcome->response->convert<KivoGateway::Base::TestBuildControlResponse>();
            ASSERT_NE(typed, nullptr);
            EXPECT_TRUE(typed->isValid());
        }
        if (c.request == &get) {
            auto* typed = outcome->response->convert<KivoGateway::Base::GetLocalDataResponse>();
            ASSERT_NE(typed, nullptr);
            EXPECT_EQ(typed->value(), "v");
        }
    }
}

TEST_F(GatewayManagerKeysTest, EveryBuiltInKeyFailsOnItsOwnTimeOutWhenNoReplyComes) {
    struct Case {
        std::shared_ptr<IKivoGatewayRequest> request;
        const char* api;
    };
    using KivoGateway::LargeRoom::UpdateStreamRequest;
    // The requests keep their default fields: no module answers, so their content does not matter.
    const Case cases[] = {
        {std::make_shared<KivoGateway::Base::TestBuildControlRequest>(),
         "/base/test_build_control"},
        {std::make_shared<KivoGateway::Base::SetLocalDataRequest>(), "/base/set_local_data"},
        {std::make_shared<KivoGateway::Base::GetLocalDataRequest>(), "/base/get_local_data"},
        {std::make_shared<KivoGateway::Base::SetDefaultUserInfoRequest>(),
         "/base/set_default_user_info"},
        {std::make_shared<KivoGateway::Base::SetAppInfoRequest>(), "/base/set_app_info"},
        {std::make_shared<KivoGateway::KivoGatewayEmptyRequest>(KivoGateway::kRequestRoomLogin),
         kFamilyLogin},
        {std::make_shared<UpdateStreamRequest>(), "/large_room/update_stream"},
    };
    // Has to be set before the requests go out, and keeps the waiting short.
    manager()->setRequestTimeout(200);
    QObject caller;
    std::vector<std::shared_ptr<Outcome>> outcomes;
    // All seven requests are sent before the first wait, so their time-outs run side by side and
    // the test takes roughly 200 ms rather than 7 x 200 = 1400 ms. It also shows that one key's
    // time-out does not end another's request.
    for (const Case& c : cases) {
        modules_->hold(c.api);
        outcomes.push_back(std::make_shared<Outcome>());
        ASSERT_NE(send(*c.request, outcomes.back(), &caller), 0u) << c.api;
    }
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(cases[i].api);
        ASSERT_TRUE(waitFor(*outcomes[i]));
        EXPECT_EQ(outcomes[i]->code(), KivoGateway::kErrorRequestTimeout);
        EXPECT_EQ(modules_->calls(cases[i].api).size(), 1u);
    }
    // Lets anything still queued arrive, so that a second answer to one of the requests would be
    // counted below.
    ASSERT_TRUE(sdk_engine_test::RoundTrip());
    for (const auto& outcome : outcomes)
        EXPECT_EQ(outcome->calls(), 1);
}

TEST_F(GatewayManagerKeysTest, ARefusedFamilyLoginAnswersAtOnceAndTheEngineIsNotAsked) {
    // Starts before the request is sent, so no line about its calls can be missed.
    sdk_engine_test::GatewayLogCapture log;
    modules_->script(kFamilyLogin, ScriptedModules::reply(1000));
    QObject caller;
    auto outcome = std::make_shared<Outcome>();
    ASSERT_NE(send(KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomLogin), outcome,
                   &caller),
              0u);
    ASSERT_TRUE(waitFor(*outcome));
    // The checks below are for something that must not happen. The round trip gives a wrongly sent
    // second call the time to show up first.
    ASSERT_TRUE(sdk_engine_test::RoundTrip());
    EXPECT_EQ(outcome->failures, 1);
    EXPECT_EQ(outcome->code(), 1000);
    EXPECT_FALSE(log.contains(kEngineLogin));
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_strata_login_room"), 0);
}

TEST_F(GatewayManagerKeysTest, AnAcceptedFamilyLoginIsAnsweredByTheEngineRoomsLogin) {
    gateway_test::GatewayLogCapture& gatewayLog = gateway_test::GatewayLogCapture::Install();
    // The capture is shared by the whole program; lines left by earlier tests could otherwise
    // satisfy the search below.
    gatewayLog.Clear();
    // The engine login takes place in a room that is already attended, so this comes first.
    attend();
    modules_->script(kFamilyLogin, familyLoginReply());
    QObject caller;

    // The engine refuses at once: its code is the answer.
    kivo_strata_fake_set_next_result("kivo_strata_login_room", 1002002);
    // The family's login succeeds here as well, so the code 1002002 can only come from the second
    // call.
    auto refused = std::make_shared<Outcome>();
    ASSERT_NE(send(KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomLogin), refused,
                   &caller),
              0u);
    ASSERT_TRUE(waitFor(*refused));
    EXPECT_EQ(refused->failures, 1);
    EXPECT_EQ(refused->code(), 1002002);

    // The engine accepts: the answer waits for the room state.
    const kivo_strata_fake_room_state connecting{1, 0, "", 0};
    // Only state 1 is scripted. The login is accepted but stays unfinished until the test reports
    // state 2 itself.
    kivo_strata_fake_script_room_states("r1", &connecting, 1);
    auto accepted = std::make_shared<Outcome>();
    ASSERT_NE(send(KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomLogin), accepted,
                   &caller),
              0u);
    // The engine is asked once the family's reply reached this thread.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [] { return kivo_strata_fake_call_count("kivo_strata_login_room") == 2; }));
    // The engine room's "connecting" reached the gateway, which waits on.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return gatewayLog.Contains("unhandled ! state: 1, error_code: 0"); }));
    // Everything sent so far has now been handled, so the zero below means that state 1 really
    // does not answer the request.
    ASSERT_TRUE(sdk_engine_test::RoundTrip());
    EXPECT_EQ(accepted->calls(), 0);
    // State 2 with error code 0 completes the login, and only now does the success callback run.
    kivo_strata_fake_fire_room_state_update("r1", static_cast<kivo_room_state>(2), 0, "");
    ASSERT_TRUE(waitFor(*accepted));
    EXPECT_EQ(accepted->successes, 1);
    EXPECT_EQ(accepted->code(), 0);
    // One family login for each of the two requests: the refusal by the engine did not repeat the
    // first call.
    EXPECT_EQ(modules_->calls(kFamilyLogin).size(), 2u);
}

TEST_F(GatewayManagerKeysTest, TheEngineLoginHasATimeOutOfItsOwn) {
    attend();
    modules_->script(kFamilyLogin, familyLoginReply());
    // The engine room never gets past state 1, so the second call has no answer and only its
    // time-out can end the request.
    const kivo_strata_fake_room_state connecting{1, 0, "", 0};
    kivo_strata_fake_script_room_states("r1", &connecting, 1);
    // Set after attend(), which keeps the default time and so cannot fail on the short one.
    manager()->setRequestTimeout(300);
    QObject caller;
    auto outcome = std::make_shared<Outcome>();
    ASSERT_NE(send(KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomLogin), outcome,
                   &caller),
              0u);
    ASSERT_TRUE(waitFor(*outcome));
    EXPECT_EQ(outcome->code(), KivoGateway::kErrorRequestTimeout);
    // The count of 1 shows that the family's call had been answered and that it was the engine's
    // login that ran out of time.
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_strata_login_room"), 1);
}

TEST_F(GatewayManagerKeysTest, NotificationsArriveByNameAndFamilyNamesOnlyForTheCurrentFamily) {
    std::vector<std::pair<int, QString>> received;
    QMetaObject::Connection connection =
        QObject::connect(manager(), &KivoGatewayManager::notify,
                         [&](KivoGateway::NotifyCommandKey key, const QString& json) {
                             // A round trip is itself a notification under a key of its own;
                             // counting it would spoil the number checked below.
                             if (key != sdk_engine_test::kRoundTripKey)
                                 received.emplace_back(static_cast<int>(key), json);
                         });
    // The current family is the meeting room, so this one must be dropped, while the next, which
    // has the same last part, arrives as 1202.
    ScriptedModules::notify("/edu_1v1_room/notify_user_status", "{\"data\":{\"n\":1}}");
    ScriptedModules::notify("/meeting_room/notify_user_status", "{\"data\":{\"n\":2}}");
    ScriptedModules::notify("/base/notify_error", "{\"data\":{\"code\":16,\"message\":\"\"}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return received.size() >= 2; }));
    // Waiting stops at two notifications. The round trip makes sure that a wrongly delivered third
    // would be in the list before its size is checked.
    ASSERT_TRUE(sdk_engine_test::RoundTrip());
    QObject::disconnect(connection);
    ASSERT_EQ(received.size(), 2u);
    // They arrive in the order they were sent, with the JSON text unchanged.
    EXPECT_EQ(received[0].first, 1202);
    EXPECT_EQ(received[0].second, "{\"data\":{\"n\":2}}");
    EXPECT_EQ(received[1].first, 1101);
}

TEST_F(GatewayManagerKeysTest, TheFamilyLoginFollowsTheConferenceType) {
    // The refusal with code 7 ends the login at its first call, so this test needs no attended
    // room and no engine.
    modules_->script("/edu_1v1_room/login_room", ScriptedModules::reply(7));
    manager()->setConferenceType(KivoGateway::kConferenceTypeOneToOneClass);
    QObject caller;
    auto outcome = std::make_shared<Outcome>();
    ASSERT_NE(send(KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomLogin), outcome,
                   &caller),
              0u);
    ASSERT_TRUE(waitFor(*outcome));
    EXPECT_EQ(outcome->code(), 7);
    EXPECT_EQ(modules_->calls("/edu_1v1_room/login_room").size(), 1u);
    EXPECT_TRUE(modules_->calls(kFamilyLogin).empty());

    // Without a conference type there is no family to put into the path, so the request is turned
    // down at once with 0.
    manager()->setConferenceType(KivoGateway::kConferenceTypeNone);
    EXPECT_EQ(send(KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomLogin), outcome,
                   &caller),
              0u);
}

TEST_F(GatewayManagerKeysTest, ACallerGoneAfterTheFamilyLoginGetsNoEngineLogin) {
    attend();
    sdk_engine_test::GatewayLogCapture log;
    modules_->script(kFamilyLogin, familyLoginReply());
    auto outcome = std::make_shared<Outcome>();
    {
        // Destroyed at the end of this block, right after sending and before this thread has
        // handled the family's reply.
        QObject caller;
        ASSERT_NE(send(KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomLogin),
                       outcome, &caller),
                  0u);
    }
    // The log line is the only sign that the reply came and was dropped, because no callback tells
    // the test.
    ASSERT_TRUE(log.waitFor("second call not sent"));
    ASSERT_TRUE(sdk_engine_test::RoundTrip());
    // Neither callback ran: a caller that is gone gets no failure either.
    EXPECT_EQ(outcome->calls(), 0);
    EXPECT_FALSE(log.contains(kEngineLogin));
}

}  // namespace
