// The room-entrance service against the gateway manager over the real
// gateway and data-centre libraries with scripted room modules, and the
// engine stand-in behind the engine wrapper and the gateway's engine room.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QSignalSpy>

#include "engine/kivo_strata_sdk.h"
#include "entry/in_room_event.h"
#include "interfaces/services/entrance/t_custom_video_capture_handler.h"
#include "interfaces/services/entrance/t_strata_event_handler.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"
#include "platform/sdk_engine/room/kivo_room_attend_response.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "services/room_entrance/t_room_entrance_service.h"
#include "support/gateway_fixture.h"
#include "support/log_capture.h"
#include "support/room_doubles.h"
#include "support/room_events.h"
#include "support/strata_engine_fixture.h"

using KIVO::STRATA::KivoStrataSDK;
using sorvel::services::TRoomEntranceService;

namespace {

const char kAttend[] = "/room/attend";
const char kMeetingLogin[] = "/meeting_room/login_room";
// The token and the key are distinctive texts, so that the first test can search whole logs for
// them without chance matches.
const char kToken[] = "sdk-token-7f3a9c";
const char kStreamSecret[] = "stream-secret-51b2";

// Registrations of this thread (the wrapper's) count apart from the
// gateway's, which the engine stand-in would otherwise take for the same
// caller: the test program links both.
int g_wrapperOwner;
// Only the addresses of the two owners matter: they are handed over as the caller's identity, and
// the integers are not read.
int g_blockerOwner;

// Holds the engine's event thread inside a callback until released, so
// that everything the engine delivers afterwards (its teardown's end
// included) waits behind it.
class EngineThreadBlock {
  public:
    // The constructor returns only once hold() is running, so a test that has a block can rely on
    // the event thread being stuck already. The callback is registered under the blocker's
    // identity, and the wrapper's is put back before anything else can register.
    EngineThreadBlock() {
        // This must be set before the fire: hold() returns at once when it finds no block, and the
        // wait below would then never end.
        current() = this;
        kivo_strata_fake_register_as(&g_blockerOwner);
        kivo_register_network_probe_result_callback(&EngineThreadBlock::hold, nullptr);
        kivo_strata_fake_register_as(&g_wrapperOwner);
        // The fire gets a thread of its own, which leaves this one free to wait for m_holding
        // whether or not the firing call itself blocks.
        m_firer = std::thread([] {
            kivo_strata_fake_fire_network_probe_result(0, 0, kivo_network_probe_result{});
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate covers the case where hold() has run and notified before this wait begins.
        m_changed.wait(lock, [this] { return m_holding; });
    }
    // The release has to come before the join, since the firing call may not return while hold()
    // still waits. The pointer is cleared last, when the firing thread is done.
    ~EngineThreadBlock() {
        release();
        m_firer.join();
        current() = nullptr;
    }
    // A second call does no harm, as the flag only ever goes to true; the destructor calls it in
    // any case.
    void release() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

  private:
    // The callback is registered with a null user pointer, so hold() finds its block through this
    // static. It has room for one, so two blocks must not exist at the same time.
    static EngineThreadBlock*& current() {
        static EngineThreadBlock* block = nullptr;
        return block;
    }
    static void hold(int, int, kivo_network_probe_result, void*) {
        EngineThreadBlock* self = current();
        // The registration is not taken back when a block ends, so a probe result fired later can
        // arrive here with no block to hold for.
        if (self == nullptr)
            return;
        std::unique_lock<std::mutex> lock(self->m_mutex);
        self->m_holding = true;
        self->m_changed.notify_all();
        // Waiting gives up the mutex, which lets the constructor take it and see m_holding, and
        // later lets release() set its flag.
        self->m_changed.wait(lock, [self] { return self->m_released; });
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Both flags are guarded by m_mutex and go one way: m_holding tells the constructor that
    // hold() has begun, m_released tells hold() that it may return.
    bool m_holding = false;
    bool m_released = false;
    std::thread m_firer;
};

// The room service's attend reply data; `room` and `user` members are
// appended to the basics.
std::string attendData(int roomType,
                       const std::string& roomId,
                       const std::string& room = "",
                       const std::string& user = "",
                       const std::string& configs = "{}") {
    // The extra room and user texts are spliced in behind the last member, so each must be empty
    // or begin with a comma, while configs is a whole object. With room set to ,"subject":"S" the
    // object ends in "room_token":"rt","subject":"S". The app_id 77 differs from the ID given to
    // the service, so the engine's start shows which of the two it was made with.
    return "{\"app_info\":{\"app_id\":77,\"app_signature\":\"gateway-signature\"},"
           "\"room\":{\"room_type\":" + std::to_string(roomType) + ",\"room_id\":\"" + roomId +
           "\",\"room_token\":\"rt\"" + room + "},"
           "\"user\":{\"uid\":42,\"nick_name\":\"Ann\",\"role\":1" + user + "},"
           "\"configs\":" + configs + "}";
}

// The leading comma is needed because attendData() appends this behind an existing member. Replies
// that carry it in the user object put the service into the waiting state.
const char kWaiting[] = ",\"wait\":2";

// The engine reports a stream of the room.
void fireStreamAdded() {
    // The braces zero the fields that are not set here, and snprintf keeps the ID within its array
    // with a closing null. The report names room "r1", so it suits tests that attended that room.
    kivo_stream stream{};
    std::snprintf(stream.stream_id, sizeof(stream.stream_id), "%s", "s1");
    kivo_strata_fake_fire_room_stream_update("r1", KIVO_UPDATE_TYPE_ADD, &stream, 1, "");
}

// Each test gets a new service on gateway libraries that outlive it. A test scripts the reply
// first, creates its spies, then calls attend(): the reply gives attendResult, and an accepted one
// leads on to the engine, the login and enterRoomResult without a further call. Where a test
// claims that nothing more happened, it makes a roundTrip() first, so that the claim is not
// checked too early.
class RoomEntranceServiceTest : public sorvel_test::GatewayTest {
  protected:
    // The wrapper's identity is set before the service exists, so whatever the service registers
    // with the engine counts as the wrapper's.
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        kivo_strata_fake_register_as(&g_wrapperOwner);
        // An accepted attend goes on to log in by itself, so the login has a reply in every test,
        // including those that do not look at it.
        modules().script(kMeetingLogin, reply(0, "{\"room\":{},\"user\":{\"uid\":42}}"));
        service = new TRoomEntranceService();
        // The value is 2^32 + 7. Cut to its low 32 bits it is 7, which is the application ID the
        // engine checks expect.
        service->setInitConfig(static_cast<long>(0x100000007LL));
        param.roomId = "r1";
        param.userId = 42;
        param.userName = "Ann";
        param.role = 1;
        param.token = kToken;
        param.productId = 11;
        param.appId = 12;
        param.streamSecretKey = kStreamSecret;
    }
    // The order matters. The service goes first, then the list its signal handlers write to
    // through a plain pointer, then the engine, and last the caller identity under which the
    // engine was used.
    void TearDown() override {
        delete service;
        m_seen.reset();
        if (KIVO::STRATA::IKivoStrataEngine* engine = KivoStrataSDK::getEngine()) {
            // destroyEngine() reports its end through the callback, possibly from another thread,
            // hence the atomic. Waiting keeps the local flag in scope for the callback and keeps
            // this teardown from running into the next test.
            std::atomic<bool> done{false};
            KivoStrataSDK::destroyEngine(engine, [&done] { done = true; });
            EXPECT_TRUE(kivo_testing::waitUntil([&] { return done.load(); }));
        }
        kivo_strata_fake_register_as(nullptr);
    }

    // The engine has no handler and the application ID 5, so its start cannot be mistaken for the
    // service's, which uses 7. Its existence is what makes the next attend() begin with a
    // teardown.
    void createOldEngine() {
        ASSERT_NE(KivoStrataSDK::createEngine(5, std::string(64, 's'), false,
                                              KIVO::STRATA::KivoScenarioGeneral, nullptr),
                  nullptr);
    }
    // The gateway takes a new attend once its room is down again.
    static void resetGatewayRoom() {
        // The gateway is a singleton that keeps its room from one case to the next, so loops that
        // attend several times call this before each new attend.
        gateway_test::RunOnMain([] {
            KIVO::SVGatewayImpl::Get()->meeting().SetMeetingStatus(KIVO::kMeetingNotJoined);
            KIVO::SVGatewayImpl::Get()->roomImpl().UnInit();
        });
    }
    // The count is the total since the spy was made, not the number of new signals: to wait for a
    // second signal on the same spy, pass 2.
    bool waitForSignal(QSignalSpy& spy, int count = 1) {
        return kivo_testing::waitUntil([&] { return spy.count() >= count; });
    }

    // Attends a meeting room and logs into it.
    void enterRoom(const std::string& configs = "{}") {
        modules().script(kAttend, reply(0, attendData(1, "r1", "", "", configs)));
        // A spy records only what is emitted after its creation, so it has to exist before
        // attend() is called.
        QSignalSpy entered(service, &TRoomEntranceService::enterRoomResult);
        service->attend(param);
        ASSERT_TRUE(waitForSignal(entered));
        ASSERT_TRUE(service->isInRoom());
    }

    // Every signal of the service as a short text, in order; cleared by a
    // later call.
    QStringList* recordSignals() {
        // For the same service the handlers stay connected and only the list is emptied.
        // Connecting again would write each signal twice. The pointer returned earlier stays
        // valid, so tests may keep it across calls.
        if (m_seen && m_seenService == service) {
            m_seen->clear();
            return m_seen.get();
        }
        auto* seen = new QStringList;
        QObject* s = service;
        // The service is also the context object, so these connections end with it, and the list
        // keeps the order in which the signals were emitted.
        QObject::connect(service, &TRoomEntranceService::willLeave, s, [seen] { *seen << "willLeave"; });
        QObject::connect(service, &TRoomEntranceService::leaveResult, s,
                [seen](int code) { *seen << QString("leaveResult(%1)").arg(code); });
        QObject::connect(service, &TRoomEntranceService::willEnd, s, [seen] { *seen << "willEnd"; });
        QObject::connect(service, &TRoomEntranceService::endResult, s,
                [seen](int code) { *seen << QString("endResult(%1)").arg(code); });
        // The flag is written as a digit: disconnected(0,1) is a temporary break with code 0, and
        // disconnected(1002099,0) a final one.
        QObject::connect(service, &TRoomEntranceService::disconnected, s, [seen](int code, bool temporary) {
            *seen << QString("disconnected(%1,%2)").arg(code).arg(temporary);
        });
        QObject::connect(service, &TRoomEntranceService::reconnected, s,
                [seen](int code) { *seen << QString("reconnected(%1)").arg(code); });
        QObject::connect(service, &TRoomEntranceService::kickOutFromRoom, s,
                [seen](KivoGateway::RoomKickOutNotify::KickOutReason reason, QString message) {
                    *seen << QString("kickOut(%1,%2)").arg(static_cast<int>(reason)).arg(message);
                });
        QObject::connect(service, &TRoomEntranceService::strataEngineEnableChanged, s,
                [seen](bool on) { *seen << QString("engine(%1)").arg(on); });
        // This frees the list of an earlier service, whose handlers would still write to it, so
        // that service must be deleted before this is called for its successor.
        m_seen.reset(seen);
        m_seenService = service;
        return seen;
    }

    TRoomEntranceService* service = nullptr;
    ITRoomEntranceService::EnterRoomParam param;

  private:
    std::unique_ptr<QStringList> m_seen;
    // This is only compared with the current service, to tell a replaced service from the one
    // already connected.
    QObject* m_seenService = nullptr;
};

TEST_F(RoomEntranceServiceTest, AnAttendWaitsForTheOldEnginesTeardownAndLeavesOnce) {
    sorvel_test::LogCapture log;
    sdk_engine_test::GatewayLogCapture gatewayLog;
    modules().script(kAttend, reply(0, attendData(1, "r1")));
    createOldEngine();
    QSignalSpy attended(service, &TRoomEntranceService::attendResult);
    {
        EngineThreadBlock block;
        service->attend(param);
        // The old engine is gone from the wrapper at once, although the end of its teardown is
        // still stuck behind the block.
        EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);
        ASSERT_TRUE(roundTrip());
        // The round trip gives an attend sent too early the time to show up before the list is
        // checked.
        EXPECT_TRUE(modules().calls(kAttend).empty());
    }
    // Leaving the scope above released the event thread, so the teardown could end and the waiting
    // attend go out.
    const std::string sent = onlyCall(kAttend);
    EXPECT_NE(sent.find("\"pid\":11"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\"app_id\":12"), std::string::npos) << sent;
    EXPECT_NE(sent.find(std::string("\"sdk_token\":\"") + kToken + "\""), std::string::npos)
        << sent;
    EXPECT_NE(sent.find("\"room_id\":\"r1\""), std::string::npos) << sent;
    EXPECT_NE(sent.find("\"uid\":42"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\"nick_name\":\"Ann\""), std::string::npos) << sent;
    EXPECT_NE(sent.find("\"role\":1"), std::string::npos) << sent;
    // A first attend carries type 1; an attend made again carries 2, which later tests look for.
    EXPECT_NE(sent.find("\"attend_type\":1"), std::string::npos) << sent;
    ASSERT_TRUE(waitForSignal(attended));
    ASSERT_TRUE(roundTrip());
    // This counts again after the reply has been handled, as a second attend could also be sent
    // after onlyCall() has looked.
    EXPECT_EQ(modules().calls(kAttend).size(), 1u);

    // The token is part of the request itself, as checked above, so these loops test that writing
    // the logs leaves it out. The key is looked for in the service's log.
    for (const sorvel_test::CapturedLine& line : log.lines()) {
        EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(kStreamSecret), std::string::npos) << line.text;
    }
    for (const QString& line : gatewayLog.lines())
        EXPECT_FALSE(line.contains(kToken)) << line.toStdString();
}

TEST_F(RoomEntranceServiceTest, TwoAttendsDuringOneTeardownSendOnlyTheLatest) {
    modules().script(kAttend, reply(0, attendData(1, "r2")));
    createOldEngine();
    QSignalSpy attended(service, &TRoomEntranceService::attendResult);
    {
        EngineThreadBlock block;
        service->attend(param);
        // The service is given the changed parameters while the first attend still waits, so the
        // second takes its place.
        param.roomId = "r2";
        service->attend(param);
        ASSERT_TRUE(roundTrip());
        EXPECT_TRUE(modules().calls(kAttend).empty());
    }
    ASSERT_TRUE(waitForSignal(attended));
    ASSERT_TRUE(roundTrip());
    const std::vector<std::string> calls = modules().calls(kAttend);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("\"room_id\":\"r2\""), std::string::npos) << calls[0];
    // The attend that was replaced gets no answer of its own: two calls, one result.
    EXPECT_EQ(attended.count(), 1);
}

TEST_F(RoomEntranceServiceTest, ALeaveDuringTheTeardownDropsTheWaitingAttend) {
    sorvel_test::LogCapture log;
    createOldEngine();
    {
        EngineThreadBlock block;
        service->attend(param);
        // The attend has not been sent yet, so leaving has to drop it on the service's side.
        service->leave();
    }
    // The teardown's end reached the service (which says so when no attend
    // waits, and sends one otherwise).
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return log.countAnywhere("engine torn down") > 0 || !modules().calls(kAttend).empty();
    }));
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kAttend).empty());
}

TEST_F(RoomEntranceServiceTest, AnAcceptedAttendMakesTheEngineAndLogsIntoTheRoom) {
    modules().script(kAttend,
                     reply(0, attendData(1, "r1", ",\"subject\":\"S\"", "",
                                         "{\"camera_resolution_level\":9}")));
    // All four spies are made before the attend, because the engine and waiting signals are
    // expected to be there by the time attendResult is seen.
    QSignalSpy attended(service, &TRoomEntranceService::attendResult);
    QSignalSpy entered(service, &TRoomEntranceService::enterRoomResult);
    QSignalSpy engineSwitched(service, &TRoomEntranceService::strataEngineEnableChanged);
    QSignalSpy waiting(service, &TRoomEntranceService::waitingStateChanged);
    service->attend(param);
    ASSERT_TRUE(waitForSignal(attended));
    EXPECT_EQ(attended.at(0).at(0).toInt(), 0);
    // On success the second argument carries the response object. On failure it is an empty
    // string, which the tests of refused attends check.
    const auto response =
        attended.at(0).at(1).value<QSharedPointer<KivoGateway::IKivoGatewayResponse>>();
    ASSERT_TRUE(response);
    EXPECT_NE(response->convert<KivoGateway::RoomAttendResponse>(), nullptr);
    EXPECT_TRUE(service->isAttend());
    EXPECT_EQ(service->streamSecretKey(), kStreamSecret);
    EXPECT_EQ(service->roomConfig().roomId, "r1");
    EXPECT_EQ(service->roomConfig().subject, "S");
    // The level 9 in the scripted configs comes out as 480 by 360.
    EXPECT_EQ(service->roomConfig().cameraResolution, QSize(480, 360));
    EXPECT_EQ(service->roomConfig().conferenceType, 1);

    // The engine: the low 32 bits of the application ID and the placeholder
    // signature (the gateway's start before it keeps the real credentials;
    // the call log masks signatures after two characters).
    ASSERT_NE(KivoStrataSDK::getEngine(), nullptr);
    EXPECT_EQ(sorvel_test::engineArgs("kivo_strata_engine_init"), "[7,\"00***(64)\",false,0]");
    EXPECT_EQ(engineSwitched.count(), 1);
    EXPECT_TRUE(engineSwitched.at(0).at(0).toBool());
    // Without a wait in the reply the state does not change, and no signal says so, not even one
    // with false.
    EXPECT_TRUE(waiting.isEmpty());

    ASSERT_TRUE(waitForSignal(entered));
    EXPECT_EQ(entered.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(service->isInRoom());
    EXPECT_TRUE(service->currentUserIsLoggedIn());
    EXPECT_EQ(modules().calls(kMeetingLogin).size(), 1u);

    // The three handler objects hear the engine.
    QSignalSpy streams(service->strataEventHandler().get(), &TStrataEventHandler::streamAdded);
    QSignalSpy captures(service->customVideoCaptureHandler().get(),
                        &TCustomVideoCaptureHandler::publishStart);
    fireStreamAdded();
    kivo_strata_fake_fire_custom_video_capture_start(KIVO_PUBLISH_CHANNEL_MAIN);
    EXPECT_TRUE(waitForSignal(streams));
    EXPECT_TRUE(waitForSignal(captures));
}

TEST_F(RoomEntranceServiceTest, AnEngineKeptFromBeforeGetsTheServicesHandlerInPlaceOfItsOwn) {
    // It overrides nothing. It only stands for a handler that is not the service's, so a stream
    // report that reaches the service shows that the handler was exchanged.
    class Foreign : public KIVO::STRATA::IKivoEventHandler {};
    ASSERT_NE(KivoStrataSDK::createEngine(5, "s", false, KIVO::STRATA::KivoScenarioGeneral,
                                          std::make_shared<Foreign>()),
              nullptr);
    modules().script(kAttend, reply(0, attendData(1, "r1", "", kWaiting)));
    QSignalSpy attended(service, &TRoomEntranceService::attendResult);
    service->attend(param);
    ASSERT_TRUE(waitForSignal(attended));
    // Waiting: the engine comes when the waiting ends. An engine made by
    // someone else meanwhile is taken over.
    ASSERT_NE(KivoStrataSDK::createEngine(5, "s", false, KIVO::STRATA::KivoScenarioGeneral,
                                          std::make_shared<Foreign>()),
              nullptr);
    // A waiting attend has already emitted enterRoomResult once for entering. This spy is made
    // after that, so what it records belongs to the login.
    QSignalSpy entered(service, &TRoomEntranceService::enterRoomResult);
    service->setWaitingState(false);
    // The report can reach this spy only through the service's own handler, so its arrival proves
    // the takeover.
    QSignalSpy streams(service->strataEventHandler().get(), &TStrataEventHandler::streamAdded);
    fireStreamAdded();
    EXPECT_TRUE(waitForSignal(streams));
    // The login ends inside this test, so no call of it reaches the next.
    EXPECT_TRUE(waitForSignal(entered));
}

TEST_F(RoomEntranceServiceTest, AWaitingMeetingRoomEntersWithoutEngineUntilTheWaitEnds) {
    modules().script(kAttend, reply(0, attendData(1, "r1", "", kWaiting)));
    QSignalSpy attended(service, &TRoomEntranceService::attendResult);
    QSignalSpy entered(service, &TRoomEntranceService::enterRoomResult);
    QSignalSpy waiting(service, &TRoomEntranceService::waitingStateChanged);
    service->attend(param);
    ASSERT_TRUE(waitForSignal(attended));
    ASSERT_EQ(waiting.count(), 1);
    EXPECT_TRUE(waiting.at(0).at(0).toBool());
    // Entering is reported with success by the time the attend's answer is seen, but the user is
    // not in the room yet: no engine, no login and isInRoom() false until the wait ends.
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(service->isWaiting());
    EXPECT_FALSE(service->isInRoom());
    EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kMeetingLogin).empty());

    // Another member's attribute, or another attribute, changes nothing.
    auto other = QSharedPointer<TMemberModel>::create();
    other->meetingAttributesForWrite().setIsWait(false);
    service->onMemberAttributeUpdated(ITMemberListService::kAttributeWaiting, other);
    // The model already says that the wait is over, yet the service must not act on it until the
    // update names the waiting attribute.
    auto self = QSharedPointer<TMemberModel>::create();
    self->setIsCurrentMember(true);
    self->meetingAttributesForWrite().setIsWait(false);
    service->onMemberAttributeUpdated(ITMemberListService::kAttributeJoinTime, self);
    EXPECT_TRUE(service->isWaiting());
    EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);

    // The flag, the engine and the signal follow within this call. Only the login needs the
    // gateway, so it alone is waited for.
    service->onMemberAttributeUpdated(ITMemberListService::kAttributeWaiting, self);
    EXPECT_FALSE(service->isWaiting());
    EXPECT_NE(KivoStrataSDK::getEngine(), nullptr);
    ASSERT_EQ(waiting.count(), 2);
    EXPECT_FALSE(waiting.at(1).at(0).toBool());
    // The first enterRoomResult came with entering the waiting room, so the login's is the second.
    ASSERT_TRUE(waitForSignal(entered, 2));
    EXPECT_EQ(entered.at(1).at(0).toInt(), 0);
    EXPECT_TRUE(service->isInRoom());
    EXPECT_EQ(modules().calls(kMeetingLogin).size(), 1u);

    // The same value again: nothing.
    service->setWaitingState(false);
    EXPECT_EQ(waiting.count(), 2);

    // Sent back to the waiting room: only the flag changes, no second login.
    self->meetingAttributesForWrite().setIsWait(true);
    service->onMemberAttributeUpdated(ITMemberListService::kAttributeWaiting, self);
    EXPECT_TRUE(service->isWaiting());
    ASSERT_EQ(waiting.count(), 3);
    EXPECT_TRUE(waiting.at(2).at(0).toBool());
    ASSERT_TRUE(roundTrip());
    // Still one login in all: the user going back to waiting neither logs in again nor emits
    // another enterRoomResult.
    EXPECT_EQ(modules().calls(kMeetingLogin).size(), 1u);
    EXPECT_EQ(entered.count(), 2);
}

TEST_F(RoomEntranceServiceTest, AWaitingLargeClassMakesTheEngineAndLogsInAtOnce) {
    modules().script(kAttend, reply(0, attendData(5, "r5", "", kWaiting)));
    QSignalSpy attended(service, &TRoomEntranceService::attendResult);
    QSignalSpy waiting(service, &TRoomEntranceService::waitingStateChanged);
    QSignalSpy entered(service, &TRoomEntranceService::enterRoomResult);
    service->attend(param);
    ASSERT_TRUE(waitForSignal(attended));
    ASSERT_EQ(waiting.count(), 1);
    EXPECT_TRUE(waiting.at(0).at(0).toBool());
    // Here waiting does not hold the engine back, unlike in the meeting room (type 1) of the test
    // before.
    EXPECT_NE(KivoStrataSDK::getEngine(), nullptr);
    // The manager still routes to the meeting room (no services module here).
    EXPECT_TRUE(waitForCalls(kMeetingLogin));
    EXPECT_TRUE(service->roomConfig().isLargeRoom());
}

TEST_F(RoomEntranceServiceTest, RefusedOrUnreadableAttendRepliesFailWithTheirCode) {
    struct Case {
        const char* name;
        std::string reply;
        bool dropFactory;
        int code;
    };
    // The three replies fail at different stages: the room service refuses, the room type is text
    // where a number belongs, and a good reply is not turned into an attend response. Only the
    // first keeps the service's code; the other two become kErrorInvalidResponse.
    const Case cases[] = {
        {"refused", reply(1000), false, 1000},
        {"room type as text",
         reply(0, "{\"app_info\":{\"app_id\":77,\"app_signature\":\"g\"},"
                  "\"room\":{\"room_type\":\"1\",\"room_id\":\"r\"},\"user\":{\"uid\":1}}"),
         false, KivoGateway::kErrorInvalidResponse},
        {"not an attend reply", reply(0, attendData(1, "r1")), true,
         KivoGateway::kErrorInvalidResponse},
    };
    KivoGateway::CommandTable& table = KivoGatewayManager::instance()->commandTable();
    // The row is copied by value, because the table entry is replaced below and has to be restored
    // from this copy.
    const KivoGateway::CommandRoute attendRow = *table.find(KivoGateway::kRequestRoomAttend);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGatewayRoom();
        modules().reset();
        modules().script(kAttend, c.reply);
        if (c.dropFactory) {
            // Without its makeResponse the route still sends and gets a good reply, but the
            // service receives no RoomAttendResponse.
            KivoGateway::CommandRoute plain = attendRow;
            plain.makeResponse = {};
            table.add(KivoGateway::kRequestRoomAttend, plain);
        }
        QSignalSpy attended(service, &TRoomEntranceService::attendResult);
        QSignalSpy entered(service, &TRoomEntranceService::enterRoomResult);
        service->attend(param);
        ASSERT_TRUE(waitForSignal(attended));
        // The table belongs to the manager singleton, so the row is put back as soon as the answer
        // is in, ahead of the assertions that could end the test.
        table.add(KivoGateway::kRequestRoomAttend, attendRow);
        EXPECT_EQ(attended.at(0).at(0).toInt(), c.code);
        EXPECT_EQ(attended.at(0).at(1), QVariant(QString()));
        EXPECT_FALSE(service->isAttend());
        EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);
        ASSERT_TRUE(roundTrip());
        EXPECT_TRUE(entered.isEmpty());
        // A failed attend leaves the configuration empty, even where the reply named a room.
        EXPECT_EQ(service->roomConfig().roomId, "");
    }
}

TEST_F(RoomEntranceServiceTest, AReAttendCarriesTypeTwoAndAnswersAsReAttend) {
    modules().script(kAttend, reply(0, attendData(1, "r1")));
    QSignalSpy attended(service, &TRoomEntranceService::attendResult);
    QSignalSpy reAttended(service, &TRoomEntranceService::reAttendResult);
    QSignalSpy firstEntered(service, &TRoomEntranceService::enterRoomResult);
    service->attend(param);
    ASSERT_TRUE(waitForSignal(attended));
    // The room is reset only once the first login has ended: reset in the
    // middle, the engine room drops that login and refuses the next one.
    ASSERT_TRUE(waitForSignal(firstEntered));
    service->setInitConfig(99);  // the first application ID stays
    resetGatewayRoom();
    service->reAttend();
    ASSERT_TRUE(waitForSignal(reAttended));
    EXPECT_EQ(reAttended.at(0).at(0).toInt(), 0);
    // The second attend answers through reAttendResult alone, so the count of attendResult stays
    // at one.
    EXPECT_EQ(attended.count(), 1);
    const std::vector<std::string> calls = modules().calls(kAttend);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[1].find("\"attend_type\":2"), std::string::npos) << calls[1];
    // rfind() with position 0 matches only at the start, so this asks whether the arguments begin
    // with "[7,". Had the later setInitConfig(99) been taken, they would begin with "[99,".
    EXPECT_EQ(sorvel_test::engineArgs("kivo_strata_engine_init").rfind("[7,", 0), 0u);
    // firstEntered already holds the first login's signal, so a new spy is needed to wait for the
    // second login.
    QSignalSpy entered(service, &TRoomEntranceService::enterRoomResult);
    EXPECT_TRUE(waitForSignal(entered));
}

TEST_F(RoomEntranceServiceTest, LeaveAnswersZeroBeforeTheGatewayDoes) {
    enterRoom();
    modules().script("/room/quit", reply(0));
    modules().script("/room/end", reply(1000));
    QStringList* seen = recordSignals();
    sorvel_test::LogCapture log;
    service->leave();
    // There is no wait between the call and this check, so both signals came from within leave()
    // and not from the gateway's reply.
    EXPECT_EQ(*seen, QStringList({"willLeave", "leaveResult(0)"}));
    EXPECT_FALSE(service->isAttend());
    EXPECT_FALSE(service->isInRoom());
    EXPECT_EQ(service->streamSecretKey(), "");
    // The gateway may quit on its own as well, once its engine room is left.
    EXPECT_TRUE(waitForCalls("/room/quit"));

    // Out of the room, the room's end is no kick-out; another reason is.
    notify("/strata_room/notify_kickout", "{\"data\":{\"room_id\":\"r1\",\"reason\":201}}");
    notify("/strata_room/notify_kickout",
           "{\"data\":{\"room_id\":\"r1\",\"reason\":105,\"custom_msg\":\"m\"}}");
    // Two signals came from leave(), so the third is the first kick-out to be let through. The
    // notification with reason 201 went out earlier and would take that place if it were not
    // ignored.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen->size() == 3; }));
    EXPECT_EQ(seen->at(2), "kickOut(105,m)");
    EXPECT_EQ(log.countAnywhere("kickout by end room, ignore"), 1);

}

TEST_F(RoomEntranceServiceTest, EndAnswersWhatTheServicesSay) {
    enterRoom();
    modules().script("/room/end", reply(2));
    QStringList* seen = recordSignals();
    sorvel_test::LogCapture log;
    service->end();
    // Unlike leave(), end() has only announced itself at this point; its result has to wait for
    // the reply.
    EXPECT_EQ(*seen, QStringList({"willEnd"}));
    // Refused: the room stays, with its key.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen->size() == 2; })) << seen->join(",").toStdString();
    EXPECT_EQ(seen->at(1), "endResult(2)");
    // A refused end changes nothing, so the user is still attending and can end the room again, as
    // happens below.
    EXPECT_TRUE(service->isAttend());
    EXPECT_NE(service->streamSecretKey(), "");
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kWarn, "end error code: 2"), 1);
    EXPECT_EQ(onlyCall("/room/end"), "{\"room_id\":\"r1\"}");

    // Accepted: the room is over.
    seen->clear();
    modules().script("/room/end", reply(0));
    service->end();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen->size() == 2; })) << seen->join(",").toStdString();
    EXPECT_EQ(*seen, QStringList({"willEnd", "endResult(0)"}));
    EXPECT_FALSE(service->isAttend());
    EXPECT_FALSE(service->isInRoom());
    EXPECT_EQ(service->streamSecretKey(), "");
}

TEST_F(RoomEntranceServiceTest, EngineRoomNotificationsMoveTheInRoomFlag) {
    QStringList* seen = recordSignals();
    struct Step {
        const char* name;
        const char* json;
        const char* signal;  // "" for none
        bool inRoom;
    };
    // The steps build on each other, as each starts with the flag the one before has left. The
    // kick-out 201 is ignored at first, while the user is out of the room, and counts later, once
    // the temporary break has set the flag. Replies that are no JSON object, a reason given as
    // text ("301") and a disconnect without an error code leave both the flag and the signals
    // alone.
    const Step steps[] = {
        {"kickout", "{\"data\":{\"reason\":201}}", "", false},
        {"tempbroken", "{\"data\":{\"room_id\":\"r1\"}}", "disconnected(0,1)", true},
        {"disconnect", "{\"data\":{\"room_id\":\"r1\"}}", "", true},
        {"disconnect", "not json", "", true},
        {"kickout", "{\"data\":{\"reason\":\"301\"}}", "", true},
        {"kickout", "{\"data\":{\"reason\":201,\"custom_msg\":\"ended\"}}", "kickOut(201,ended)",
         false},
        {"reconnect", "{\"data\":{}}", "reconnected(0)", true},
        {"reconnect", "[]", "", true},
        {"disconnect", "{\"data\":{\"error_code\":1002099}}", "disconnected(1002099,0)", false},
        {"receive_sei", "{\"data\":{}}", "", false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.name) + " " + step.json);
        // The list is not cleared between the steps, so each one is measured against its size
        // before the notification.
        const int before = seen->size();
        notify(std::string("/strata_room/notify_") + step.name, step.json);
        // An expected signal can be waited for. For an expected silence the round trip has to
        // stand in, so that a late signal would still be seen.
        if (*step.signal) {
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen->size() > before; }));
            EXPECT_EQ(seen->last(), step.signal);
        } else {
            ASSERT_TRUE(roundTrip());
        }
        EXPECT_EQ(seen->size(), before + (*step.signal ? 1 : 0));
        EXPECT_EQ(service->isInRoom(), step.inRoom);
    }
}

TEST_F(RoomEntranceServiceTest, NineBaseErrorReasonsEndTheStayAndOthersAreOnlyLogged) {
    QStringList* seen = recordSignals();
    struct Case {
        int reason;
        int kickOut;  // -1: none
    };
    // Each pair maps an error reason to the kick-out reason: 21 becomes 301, and 19 becomes 105.
    // Since 0 is itself a reported reason, as for 1 and 13 to 15, "none" has to be -1.
    const Case cases[] = {{1, 0},    {13, 0},   {14, 0},   {15, 0},   {19, 105}, {20, 104},
                          {21, 301}, {22, 102}, {23, 103}, {16, -1},  {0, -1},   {2, -1},
                          {12, -1},  {24, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        seen->clear();
        sorvel_test::LogCapture log;
        // The handler is called directly, so its signal and its log line are there when it returns
        // and no wait is needed.
        service->onGatewayErrorNotify(static_cast<KivoGateway::Base::ErrorNotify::Reason>(c.reason),
                                      "why");
        EXPECT_EQ(*seen, c.kickOut < 0 ? QStringList()
                                       : QStringList({QString("kickOut(%1,why)").arg(c.kickOut)}));
        // The log line is expected for every reason, including those that end the stay.
        EXPECT_EQ(log.countAnywhere("error code: " + std::to_string(c.reason) + " , description: why"),
                  1);
    }
}

TEST_F(RoomEntranceServiceTest, TheServicesContextConnectsItsNeighboursOnceEachRound) {
    sorvel_test::CallJournal journal;
    sorvel_test::FakeBaseService base(&journal);
    auto* context = new TApplicationContext();
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeServices, context));
    context->addInterface("Sorvel.ITBaseService", &base);
    // The service from SetUp() was made before this context existed, so it is replaced by one that
    // is created with the context in place. TearDown() deletes the new one.
    delete service;
    service = new TRoomEntranceService();
    QStringList* seen = recordSignals();
    QSignalSpy waiting(service, &TRoomEntranceService::waitingStateChanged);
    // In this first round only the base service is registered; the member list follows before the
    // second.
    context->markModuleAddInterfacesFinished();
    // A room's member list registered later is connected by the next round.
    sorvel::services::TMeetingMemberListService members;
    context->addInterface("Sorvel.ITMemberListService", &members);
    context->markModuleAddInterfacesFinished();
    context->markModuleAddInterfacesFinished();
    emit base.errorNotify(static_cast<KivoGateway::Base::ErrorNotify::Reason>(21), "removed");
    // Three rounds have run by now. A connection made in each of them would give three kick-outs
    // instead of one.
    EXPECT_EQ(*seen, QStringList({"kickOut(301,removed)"}));
    auto self = QSharedPointer<TMemberModel>::create();
    self->setIsCurrentMember(true);
    self->meetingAttributesForWrite().setIsWait(true);
    emit members.memberAttributeUpdated(ITMemberListService::kAttributeWaiting, self);
    ASSERT_EQ(waiting.count(), 1);
    EXPECT_TRUE(service->isWaiting());
    // The member list is a local object and must be out of the context before it goes. The context
    // itself is taken out of the engine before it is deleted, so that the engine keeps no pointer
    // to it.
    context->removeInterface("Sorvel.ITMemberListService");
    TContextEngine::removeContext(TContextEngine::kContextTypeServices, context);
    delete context;
}

TEST_F(RoomEntranceServiceTest, LeavingKickOutAndAFinalBreakResetTheRoomAndSwitchTheEngineOff) {
    struct Case {
        const char* name;
        int type;
        int code;
        bool temporary;
        bool resets;
    };
    // An event resets the room only when its code is 0 and the break, if it is one, is final.
    // Leaving with code 3 or a temporary break keeps everything.
    const Case cases[] = {
        {"leave failed", TInRoomEvent::kLeaveRoom, 3, false, false},
        {"kick-out failed", TInRoomEvent::kKickedOut, 3, false, false},
        {"temporary break", TInRoomEvent::kDisconnected, 0, true, false},
        {"left", TInRoomEvent::kLeaveRoom, 0, false, true},
        {"kicked out", TInRoomEvent::kKickedOut, 0, false, true},
        {"final break", TInRoomEvent::kDisconnected, 0, false, true},
    };
    // These values differ from the ones expected after a reset, or the reset could not be seen:
    // record_mode goes from 2 back to 1, max_seat_rows from 3 to 0, and record_tool_enabled from
    // false to true.
    const std::string configs =
        "{\"record_start_type\":2,\"record_mode\":2,\"kivo_stream_resource_mode\":2,"
        "\"im_type\":2,\"record_tool_enabled\":false,\"camera_resolution_level\":4,"
        "\"max_seat_rows\":3,\"allow_record\":true}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGatewayRoom();
        enterRoom(configs);
        // Recording starts after the room is entered, so the signals of entering, such as the
        // engine being switched on, are not in the list.
        QStringList* seen = recordSignals();
        TInRoomEvent event = sorvel_test::roomEvent(c.type, c.code);
        event.setParam(TInRoomEvent::kParamTemporaryDisconnect, c.temporary);
        // sendEvent() delivers the event before it returns, so the event may live on the stack and
        // the checks can follow directly.
        QCoreApplication::sendEvent(service, &event);
        const RoomConfig& config = service->roomConfig();
        if (!c.resets) {
            EXPECT_EQ(config.roomId, "r1");
            EXPECT_EQ(config.recordMode, 2);
            EXPECT_NE(KivoStrataSDK::getEngine(), nullptr);
            EXPECT_EQ(service->streamSecretKey(), kStreamSecret);
            EXPECT_TRUE(seen->isEmpty());
            // The room is still up here; the next case takes it down with resetGatewayRoom()
            // before it enters again.
            continue;
        }
        EXPECT_EQ(*seen, QStringList({"engine(0)"}));
        EXPECT_EQ(KivoStrataSDK::getEngine(), nullptr);
        EXPECT_EQ(service->streamSecretKey(), "");
        EXPECT_EQ(config.roomId, "");
        EXPECT_EQ(config.conferenceType, 0);
        EXPECT_EQ(config.recordStartType, 1);
        EXPECT_EQ(config.recordMode, 1);
        EXPECT_EQ(config.streamPlayMode, 1);
        EXPECT_EQ(config.imType, 1);
        EXPECT_TRUE(config.recordToolEnabled);
        EXPECT_FALSE(config.cameraResolution.isValid());
        EXPECT_EQ(config.maxSeatRows, 0);
        EXPECT_FALSE(config.allowRecord);
        EXPECT_EQ(config.userId, 0u);
        // Without an engine, switching off again says nothing.
        QCoreApplication::sendEvent(service, &event);
        EXPECT_EQ(seen->size(), 1);
    }
}

// The same notifications as the engine's own reports make them, through the
// gateway's engine room.
TEST_F(RoomEntranceServiceTest, TheEnginesRoomReportsReachTheServiceAsRoomSignals) {
    struct Case {
        const char* name;
        std::function<void()> fire;
        const char* signal;
        bool inRoom;
    };
    // This returns a function that fires later, inside the loop, so the state and the code are
    // captured by value; the parameters are gone by then.
    auto state = [](int roomState, int code) {
        return [roomState, code] {
            kivo_strata_fake_fire_room_state_update("r1", static_cast<kivo_room_state>(roomState),
                                                    code, "");
        };
    };
    // The room state alone does not decide the signal. DISCONNECTED with 1002052 is a final break
    // that passes its code on, while the same state with 1002050 is a kick-out with reason 101. A
    // temporary break is told with code 0, whatever code the engine gave. The room's end comes as
    // a command, whose custom_msg becomes the kick-out's message.
    const Case cases[] = {
        {"temporarily broken", state(KIVO_ROOM_STATE_CONNECTING, 1002051), "disconnected(0,1)",
         true},
        {"connected again", state(KIVO_ROOM_STATE_CONNECTED, 0), "reconnected(0)", true},
        {"disconnected", state(KIVO_ROOM_STATE_DISCONNECTED, 1002052), "disconnected(1002052,0)",
         false},
        {"logged in elsewhere", state(KIVO_ROOM_STATE_DISCONNECTED, 1002050), "kickOut(101,)",
         false},
        {"room ended",
         [] {
             kivo_strata_fake_fire_im_recv_custom_command(
                 "r1", gateway_test::EngineUser(""),
                 "{\"cmd\":5004,\"data\":{\"operator_uid\":9,\"custom_msg\":\"bye\"}}");
         },
         "kickOut(201,bye)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGatewayRoom();
        enterRoom();
        QStringList* seen = recordSignals();
        c.fire();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen->isEmpty(); }));
        // Only the first signal is compared, since a final break also has the service attend the
        // room again, which may add more.
        EXPECT_EQ(seen->first(), c.signal);
        EXPECT_EQ(service->isInRoom(), c.inRoom);
    }
}

TEST_F(RoomEntranceServiceTest, RequestsTheManagerDoesNotSendFailAtOnce) {
    // Before a room type is told, family rows (the login's) have no family.
    modules().script(kAttend, reply(0, attendData(1, "r1")));
    KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeNone);
    QSignalSpy attended(service, &TRoomEntranceService::attendResult);
    QSignalSpy entered(service, &TRoomEntranceService::enterRoomResult);
    service->attend(param);
    ASSERT_TRUE(waitForSignal(entered));
    // The attend's path needs no family, so the attend succeeds, and it is the login that follows
    // which cannot be sent.
    EXPECT_EQ(attended.at(0).at(0).toInt(), 0);
    EXPECT_EQ(entered.at(0).at(0).toInt(), KivoGateway::kErrorNotSent);
    EXPECT_FALSE(service->isInRoom());

    // An attend row that needs a family.
    KivoGateway::CommandTable& table = KivoGatewayManager::instance()->commandTable();
    const KivoGateway::CommandRoute attendRow = *table.find(KivoGateway::kRequestRoomAttend);
    // The original row is kept for restoring, and only the copy gets a path whose placeholder
    // cannot be filled while the conference type is none.
    KivoGateway::CommandRoute unsendable = attendRow;
    unsendable.api = "/{family}/attend";
    table.add(KivoGateway::kRequestRoomAttend, unsendable);
    resetGatewayRoom();
    service->attend(param);
    // The spy still holds the first attend's answer, so the one that was not sent is the second.
    ASSERT_TRUE(waitForSignal(attended, 2));
    table.add(KivoGateway::kRequestRoomAttend, attendRow);
    EXPECT_EQ(attended.at(1).at(0).toInt(), KivoGateway::kErrorNotSent);
    EXPECT_EQ(attended.at(1).at(1), QVariant(QString()));
}

}  // namespace

TEST_F(RoomEntranceServiceTest, ARoomThatNoLongerHoldsTheUserEndsTheStayOnceAsAFinalBreak) {
    // The 0 at the end marks the break as final, not temporary.
    const QString lost = QString("disconnected(%1,0)").arg(KivoGateway::kErrorNotInRoom);
    auto self = QSharedPointer<TMemberModel>::create();
    self->setIsCurrentMember(true);
    auto other = QSharedPointer<TMemberModel>::create();
    // A request the room service answers with `code`.
    auto answered = [this](int code) {
        modules().script("/room/quit", reply(code));
        bool done = false;
        KivoGatewayManager::instance()->request(
            KivoGateway::KivoGatewayEmptyRequest(KivoGateway::kRequestRoomQuit),
            [&done](const auto&) { done = true; }, [&done](const auto&) { done = true; });
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return done; }));
    };
    struct Case {
        const char* name;
        std::function<void()> sign;
        bool lost;
    };
    // Two signs mean that the room is lost: the user's own record is removed, or some request is
    // answered with kErrorNotInRoom. Another member's removal or an ordinary refusal (2) must
    // leave the stay alone.
    const Case cases[] = {
        {"own record removed", [&] { service->onMemberRemoved(self); }, true},
        {"answered: not in the room", [&] { answered(KivoGateway::kErrorNotInRoom); }, true},
        {"another member removed", [&] { service->onMemberRemoved(other); }, false},
        {"answered: refused", [&] { answered(2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetGatewayRoom();
        enterRoom();
        QStringList* seen = recordSignals();
        c.sign();
        if (!c.lost) {
            ASSERT_TRUE(roundTrip());
            EXPECT_EQ(*seen, QStringList());
            EXPECT_TRUE(service->isInRoom());
            continue;
        }
        // There is no wait here, because the break is expected to be told by the time the sign has
        // been given.
        ASSERT_FALSE(seen->isEmpty());
        EXPECT_EQ(seen->first(), lost);
        // This has to be checked before events are processed again, as the service attends once
        // more by itself and soon has the user back in the room.
        EXPECT_FALSE(service->isInRoom());
        // Told once, and attended again at once, as a re-attend: the room
        // holds the user again.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->isInRoom(); }));
        EXPECT_EQ(seen->filter("disconnected").size(), 1) << seen->join(' ').toStdString();
        const std::vector<std::string> calls = modules().calls(kAttend);
        // The list also holds the attend made by enterRoom(), so the repeated one is the last.
        ASSERT_FALSE(calls.empty());
        EXPECT_NE(calls.back().find("\"attend_type\":2"), std::string::npos) << calls.back();
    }
    // The next attend's room is held again: its reconnects count.
    resetGatewayRoom();
    enterRoom();
    QStringList* seen = recordSignals();
    notify("/strata_room/notify_reconnect", "{\"data\":{\"room_id\":\"r1\"}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !seen->isEmpty(); }));
    EXPECT_EQ(*seen, QStringList({"reconnected(0)"}));
}

// A room lost while its services do not answer is attended again after a
// pause: each attend they leave unanswered is told as another final break
// and tried again, until they let the user in, told once as a re-attend.
// A refusal ends the attempts and is told as the re-attend's answer.
TEST_F(RoomEntranceServiceTest, ALostRoomIsAttendedAgainUntilTheServicesAnswerOrRefuse) {
    // Small pauses let several attempts take place within the waits below.
    service->setRejoinPauses(20, 80);
    enterRoom();
    QStringList* seen = recordSignals();
    QSignalSpy reAttended(service, &TRoomEntranceService::reAttendResult);
    const QString unanswered =
        QString("disconnected(%1,0)").arg(KivoGateway::kErrorRequestTimeout);
    modules().script(kAttend, reply(KivoGateway::kErrorRequestTimeout));
    // The attend made by enterRoom() is already in the list, so the repeated ones are counted from
    // this number.
    const size_t attends = modules().calls(kAttend).size();
    notify("/strata_room/notify_disconnect", "{\"data\":{\"room_id\":\"r1\",\"error_code\":-1}}");
    // Two such breaks show that the service tries again after a failed attempt and does not stop
    // at the first.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen->filter(unanswered).size() >= 2; }))
        << seen->join(' ').toStdString();
    EXPECT_EQ(seen->first(), "disconnected(-1,0)");
    // Attempts without an answer are told as breaks only; reAttendResult is kept for an outcome,
    // either entry or refusal.
    EXPECT_TRUE(reAttended.isEmpty());
    const std::vector<std::string> tried = modules().calls(kAttend);
    // At least two, not exactly two, because the attempts go on while the test is looking.
    ASSERT_GE(tried.size(), attends + 2);
    EXPECT_NE(tried.back().find("\"attend_type\":2"), std::string::npos) << tried.back();
    // The gateway still has an earlier attend out: tried again too.
    modules().script(kAttend, reply(-1102));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return seen->contains("disconnected(-1102,0)"); }))
        << seen->join(' ').toStdString();
    EXPECT_TRUE(reAttended.isEmpty());

    // The attempts are still running, so changing the script is enough: the next one picks up this
    // reply.
    modules().script(kAttend, reply(0, attendData(1, "r1")));
    ASSERT_TRUE(waitForSignal(reAttended));
    EXPECT_EQ(reAttended.at(0).at(0).toInt(), 0);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return service->isInRoom(); }));

    // Lost again, and the class has ended meanwhile.
    seen->clear();
    modules().script(kAttend, reply(20002));
    notify("/strata_room/notify_disconnect", "{\"data\":{\"room_id\":\"r1\",\"error_code\":-1}}");
    // The count includes the successful re-attend from above, so the refusal is the second signal.
    ASSERT_TRUE(waitForSignal(reAttended, 2));
    EXPECT_EQ(reAttended.at(1).at(0).toInt(), 20002);
    ASSERT_TRUE(roundTrip());
    // The one break is the loss itself. A refusal is not told as a further break, unlike the
    // unanswered attempts before.
    EXPECT_EQ(seen->filter("disconnected").size(), 1) << seen->join(' ').toStdString();
}

// The room's end comes while its loss has the room attended again, the
// attend waiting for the engine's teardown: that attend is not sent, and the
// end is told as the kick-out it is, once.
TEST_F(RoomEntranceServiceTest, AnEndAfterTheRoomWasLostDropsItsAttendAgain) {
    sorvel_test::LogCapture log;
    enterRoom();
    auto self = QSharedPointer<TMemberModel>::create();
    self->setIsCurrentMember(true);
    QStringList* seen = recordSignals();
    QSignalSpy reAttended(service, &TRoomEntranceService::reAttendResult);
    const size_t attends = modules().calls(kAttend).size();
    {
        // While the event thread is held, the teardown that the loss started cannot end, so the
        // new attend stays waiting and the room's end can overtake it.
        EngineThreadBlock block;
        service->onMemberRemoved(self);
        // The end may be sent only when the service has begun to attend again; sent earlier, it
        // would meet a room that is not yet lost.
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return log.countAnywhere("attending the lost room again") > 0; }));
        notify("/strata_room/notify_kickout", "{\"data\":{\"room_id\":\"r1\",\"reason\":201}}");
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return seen->contains("kickOut(201,)"); }))
            << seen->join(' ').toStdString();
    }
    // The wait ends for either outcome, so an attend that did go out is caught by the count below
    // and not by a timeout.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return log.countAnywhere("engine torn down") > 0 || modules().calls(kAttend).size() > attends;
    }));
    ASSERT_TRUE(roundTrip());
    // The number has not moved since the room was entered, so the waiting attend was dropped and
    // not merely delayed.
    EXPECT_EQ(modules().calls(kAttend).size(), attends);
    EXPECT_TRUE(reAttended.isEmpty());
    EXPECT_EQ(seen->filter("kickOut").size(), 1) << seen->join(' ').toStdString();
    EXPECT_FALSE(service->isInRoom());
}

TEST_F(RoomEntranceServiceTest, NoRoomIsLostOutsideARoomOrWhileWaitingInIt) {
    auto self = QSharedPointer<TMemberModel>::create();
    self->setIsCurrentMember(true);
    QStringList* seen = recordSignals();
    // No room has been attended yet, so the removal of the user's own record must not count as a
    // loss.
    service->onMemberRemoved(self);
    // The host sends the user to the waiting room: the lists go empty.
    enterRoom();
    self->meetingAttributesForWrite().setIsWait(true);
    service->onMemberAttributeUpdated(ITMemberListService::kAttributeWaiting, self);
    ASSERT_TRUE(service->isWaiting());
    // The same removal while waiting is expected, since the lists are emptied then, and must not
    // start a new attend.
    service->onMemberRemoved(self);
    ASSERT_TRUE(roundTrip());
    // Recording began before enterRoom(), so the list may hold signals of entering; only breaks
    // are looked for.
    EXPECT_TRUE(seen->filter("disconnected").isEmpty()) << seen->join(' ').toStdString();
    EXPECT_TRUE(service->isInRoom());
}
