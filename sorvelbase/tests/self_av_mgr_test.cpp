// The own camera and microphone manager: the room's rules, the system's
// consent (real device service over the engine stand-in), the requests to
// the member list, the tooltips of the real tooltip manager and the initial
// state applied once the member list has loaded.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "managers/in_room/logic/self_av/t_self_av_mgr.h"
#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"
#include "services/device/t_device_service.h"
#include "support/in_room_fixture.h"
#include "support/meeting_room_status_double.h"
#include "support/strata_engine_fixture.h"
#include "support/tooltip_recorder.h"

using sorvel::inroom::mgr::TSelfAVMgr;
using sorvel::services::TDeviceService;
using sorvel_test::FakeMeetingRoomStatusService;
using sorvel_test::InRoomFixture;

namespace {

// Takes the place of the application's settings for the manager. With both flags false the
// settings hold nothing back, so a test sets just the one it is about.
class SettingsNeighbours : public KivoEntryNeighbours {
  public:
    bool isDisableCameraEnterRoomEnabled() override { return disableCamera; }
    bool isMicrophoneAutoMutedEnterRoomEnabled() override { return muteMicrophone; }
    bool disableCamera = false;
    bool muteMicrophone = false;
};

using Updates = std::vector<std::pair<int, bool>>;  // attribute, value

// Puts a real manager and a real device service among doubles. The member list double records the
// manager's requests without carrying them out, so a test reads what was asked for from updates()
// and what the manager changed locally from `self`. The tooltip recorder holds what the user would
// have been told. Tests set the room, the consent and the settings first, then call the manager or
// post the event it listens for.
class SelfAVMgrTest : public sorvel_test::StrataEngineTest {
  protected:
    void SetUp() override {
        // The wordings are static strings that the tables below copy. An empty refusal means
        // "allowed" there, so the texts must be filled in before a test reads them.
        KivoWordings::translate();
        StrataEngineTest::SetUp();
        world = std::make_unique<InRoomFixture>();
        devices = std::make_unique<TDeviceService>();
        world->addService(QStringLiteral("Sorvel.ITDeviceService"), devices.get());
        world->addService(QStringLiteral("Sorvel.ITZizizuvAzerStatusService"), &status);
        // The services are registered before this call, and the manager is built last, when the
        // services, the settings and the local user are all in place.
        world->finishServices();
        ASSERT_NE(createEngine(world->entrance->eventHandler), nullptr);
        tooltips = std::make_unique<sorvel_test::TooltipRecorder>();
        // Just the address is handed over: `settings` belongs to the fixture, and TearDown takes
        // it out again before it goes.
        installed_neighbours::install(&settings);
        world->members->acceptUpdates = true;
        // Member 7 is the local user; updates() expects this id on every request.
        self = world->members->addMember("7", false, false, true);
        manager = std::make_unique<TSelfAVMgr>();
    }
    void TearDown() override {
        // The status set for testing is static and outlives the fixture, so a 2 or 3 left by a
        // test is replaced here.
        setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceCamera, -1);
        setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, -1);
        installed_neighbours::uninstall(&settings);
        // The manager goes first, while the services and the member list it works with still
        // exist.
        manager.reset();
        tooltips.reset();
        devices.reset();
        world.reset();
        StrataEngineTest::TearDown();
    }

    // The tests use 3 for consent given and 2 for consent missing.
    static void setAuthorized(KivoSDKEngineMacUtils::AuthorizedDevice device, int status) {
        KivoSDKEngineMacUtils::setAuthorizedStatusForTesting(device, status);
    }
    // Sets up the conditions the manager's rules look at. The stage status is written straight
    // into the model, whereas a stage change the manager should answer to goes through the member
    // list's setOnStage.
    void room(int type, TMemberRole role, bool onStage = false) {
        world->entrance->config.conferenceType = type;
        self->setRole(role);
        self->largeAttributesForWrite().setOnStageStatus(onStage ? kOnStageStatusOn
                                                                 : kOnStageStatusOff);
    }
    // Code 0 is a successful enter; with another code the manager does not start to follow the
    // member list's loads.
    void enter(int code = 0) {
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kEnterRoomResult, code);
    }
    // Reduces the recorded requests to attribute and value in the order they were sent, so tests
    // compare order as well as content. The record is left as it is: a test that wants a fresh
    // start clears it itself. A request for some other kind of attribute would make std::get
    // throw.
    Updates updates() const {
        Updates sent;
        for (const auto& update : world->members->updates) {
            EXPECT_EQ(update.userId, "7");
            sent.emplace_back(static_cast<int>(std::get<ITMemberListService::MemberBaseAttribute>(
                                  update.attribute)),
                              update.value.toBool());
        }
        return sent;
    }
    // Reading empties the recorder, so a bare texts() call throws away what earlier steps have
    // left there.
    QStringList texts() { return tooltips->take(); }

    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<TDeviceService> devices;
    FakeMeetingRoomStatusService status;
    std::unique_ptr<sorvel_test::TooltipRecorder> tooltips;
    SettingsNeighbours settings;
    TMemberModelSharedPointer self;
    std::unique_ptr<TSelfAVMgr> manager;
};

constexpr int kMeeting = 1;
constexpr int kOneToOne = 3;
constexpr int kLarge = 5;

TEST_F(SelfAVMgrTest, RoomRulesDecideWhetherCameraAndMicrophoneMaySwitchOn) {
    struct Case {
        const char* name;
        int type;
        TMemberRole role;
        bool onStage;
        // Stands for both of the room's permissions, camera and microphone.
        bool attendeesAllowed;
        QString cameraRefusal;      // empty: allowed
        QString microphoneRefusal;  // empty: allowed
    };
    // The rows show which condition counts where. In a large room it is the stage alone: a host
    // off stage is refused, and an attendee on stage passes even with the permission withdrawn. In
    // a meeting the permission binds plain attendees, while host, assistant host and administrator
    // are exempt. One-to-one rooms ask for neither.
    const Case cases[] = {
        {"large, off stage", kLarge, kMemberRoleAttendee, false, true,
         KivoWordings::m_live_open_camera_not_joined, KivoWordings::m_live_open_mic_not_joined},
        {"large host off stage", kLarge, kMemberRoleHost, false, true,
         KivoWordings::m_live_open_camera_not_joined, KivoWordings::m_live_open_mic_not_joined},
        {"large, on stage", kLarge, kMemberRoleAttendee, true, false, {}, {}},
        {"meeting attendee, forbidden", kMeeting, kMemberRoleAttendee, false, false,
         KivoWordings::m_all_attendee_not_allow_camera_on_by_host,
         KivoWordings::m_all_attendee_not_allow_mic_on_by_host},
        {"meeting attendee, allowed", kMeeting, kMemberRoleAttendee, false, true, {}, {}},
        {"meeting host, forbidden", kMeeting, kMemberRoleHost, false, false, {}, {}},
        {"meeting assistant host, forbidden",
         kMeeting,
         kMemberRoleAssistantHost,
         false,
         false,
         {},
         {}},
        {"meeting administrator, forbidden", kMeeting, kMemberRoleAdmin, false, false, {}, {}},
        {"one-to-one attendee, forbidden", kOneToOne, kMemberRoleAttendee, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->members->updates.clear();
        texts();
        room(c.type, c.role, c.onStage);
        status.allowCamera = c.attendeesAllowed;
        status.allowMicrophone = c.attendeesAllowed;

        // The camera speaks in both outcomes, with the switch-on notice or the refusal. The
        // microphone, below, speaks just when refused.
        EXPECT_EQ(manager->enableCamera(true), c.cameraRefusal.isEmpty());
        EXPECT_EQ(texts(), QStringList(c.cameraRefusal.isEmpty() ? KivoWordings::m_turn_on_camera
                                                                 : c.cameraRefusal));
        EXPECT_EQ(manager->enableMicrophone(true), c.microphoneRefusal.isEmpty());
        EXPECT_EQ(texts(),
                  c.microphoneRefusal.isEmpty() ? QStringList() : QStringList(c.microphoneRefusal));
        // A refused device must not appear at all. The double leaves the model off after a
        // request, so the next row starts from off again and its request is not dropped as
        // unchanged.
        Updates expected;
        if (c.cameraRefusal.isEmpty())
            expected.emplace_back(ITMemberListService::kAttributeCameraEnabled, true);
        if (c.microphoneRefusal.isEmpty())
            expected.emplace_back(ITMemberListService::kAttributeMicrophoneEnabled, true);
        EXPECT_EQ(updates(), expected);
    }
}

TEST_F(SelfAVMgrTest, SwitchingOffNeedsNoRuleAndTheSameValueSendsNothing) {
    // Off stage in a large room, where switching on would be refused: switching off has to work
    // all the same.
    room(kLarge, kMemberRoleAttendee, false);
    world->members->setCamera(self, true);
    world->members->setMicrophone(self, true);
    EXPECT_TRUE(manager->enableCamera(false));
    EXPECT_TRUE(manager->enableMicrophone(false));
    EXPECT_EQ(updates(), (Updates{{ITMemberListService::kAttributeCameraEnabled, false},
                                  {ITMemberListService::kAttributeMicrophoneEnabled, false}}));
    // Closing the microphone shows nothing; the one notice is the camera's.
    EXPECT_EQ(texts(), QStringList(KivoWordings::m_turn_off_camera));

    // Already on: nothing goes out, the notice still shows.
    room(kMeeting, kMemberRoleAttendee);
    world->members->updates.clear();
    // The wanted state already holds, which counts as success: true is returned although no
    // request is sent.
    EXPECT_TRUE(manager->openCamera());
    EXPECT_TRUE(manager->openMicrophone());
    EXPECT_TRUE(updates().empty());
    EXPECT_EQ(texts(), QStringList(KivoWordings::m_turn_on_camera));
}

TEST_F(SelfAVMgrTest, RefusalsAndLateFailures) {
    room(kMeeting, kMemberRoleAttendee);
    // The member list refuses: false, nothing shown.
    world->members->acceptUpdates = false;
    EXPECT_FALSE(manager->openCamera());
    EXPECT_FALSE(manager->openMicrophone());
    EXPECT_TRUE(texts().isEmpty());

    // A late failure shows a notice only for "too frequent".
    ASSERT_EQ(world->members->updates.size(), 2);
    world->members->updates[0].fail(-1);
    EXPECT_TRUE(texts().isEmpty());
    world->members->updates[1].fail(-107);
    EXPECT_EQ(texts(), QStringList(KivoWordings::m_operation_too_frequent));

    // Without the system's consent nothing is sent and the device service
    // reports the problem.
    world->members->acceptUpdates = true;
    world->members->updates.clear();
    setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceCamera, 2);
    setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, 2);
    QSignalSpy errors(devices.get(), &TDeviceService::deviceError);
    EXPECT_FALSE(manager->openCamera());
    EXPECT_FALSE(manager->openMicrophone());
    // One report for each device: the manager itself stays silent and leaves the message to the
    // device service.
    EXPECT_EQ(errors.count(), 2);
    EXPECT_TRUE(updates().empty());
    EXPECT_TRUE(texts().isEmpty());

    // Before the list knows the local user nothing can be switched.
    setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceCamera, 3);
    // Consent for the camera is back, so the missing member is the one reason left for refusing.
    // Closing fails as well, since even that needs to know whose camera it is.
    world->members->member.reset();
    EXPECT_FALSE(manager->openCamera());
    EXPECT_FALSE(manager->closeCamera());
    EXPECT_TRUE(updates().empty());
    EXPECT_TRUE(texts().isEmpty());
}

// Runs every row through the same load signal and compares three things: the requests sent, the
// local flags afterwards, and how the microphone's change was marked.
TEST_F(SelfAVMgrTest, InitialStateFollowsJoinSwitchesRoomAndSettings) {
    struct Case {
        const char* name;
        int type;
        TMemberRole role;
        bool onStage;
        bool hostSwitches;    // host camera and microphone on joining
        bool memberSwitches;  // everybody else's
        bool closeAll;
        bool disableCamera;
        bool muteMicrophone;
        bool cameraConsent;
        bool modelOn;  // the member's flags before the load
        Updates sent;
        // The flags expected in the local model. A request that was sent leaves its flag off here,
        // because the double does not carry it out.
        bool cameraAfter;
        bool microphoneAfter;
    };
    using A = ITMemberListService::MemberBaseAttribute;
    const A cam = ITMemberListService::kAttributeCameraEnabled;
    const A mic = ITMemberListService::kAttributeMicrophoneEnabled;
    // Outside one-to-one rooms a device ends in one of three ways. Wanted on with the model off: a
    // request goes out. Wanted on with the model on already: nothing is sent and the flag stays,
    // as the microphone in the row without camera consent. Not wanted or not allowed: nothing is
    // sent and the model is set to off locally. The host's close-all counts in a meeting but not
    // on a large room's stage, and in a one-to-one room the flags stay as they were.
    const Case cases[] = {
        {"meeting attendee, member switches on",
         kMeeting,
         kMemberRoleAttendee,
         false,
         false,
         true,
         false,
         false,
         false,
         true,
         false,
         {{cam, true}, {mic, true}},
         false,
         false},
        {"meeting attendee takes the member switches",
         kMeeting,
         kMemberRoleAttendee,
         false,
         true,
         false,
         false,
         false,
         false,
         true,
         true,
         {},
         false,
         false},
        {"meeting host takes the host switches",
         kMeeting,
         kMemberRoleHost,
         false,
         true,
         false,
         false,
         false,
         false,
         true,
         false,
         {{cam, true}, {mic, true}},
         false,
         false},
        {"meeting, everything closed by the host",
         kMeeting,
         kMemberRoleAttendee,
         false,
         false,
         true,
         true,
         false,
         false,
         true,
         true,
         {},
         false,
         false},
        {"settings keep camera off and microphone muted",
         kMeeting,
         kMemberRoleAttendee,
         false,
         false,
         true,
         false,
         true,
         true,
         true,
         true,
         {},
         false,
         false},
        {"no camera consent corrects the model",
         kMeeting,
         kMemberRoleAttendee,
         false,
         false,
         true,
         false,
         false,
         false,
         false,
         true,
         {},
         false,
         true},
        {"large on stage ignores close-all",
         kLarge,
         kMemberRoleAttendee,
         true,
         false,
         true,
         true,
         false,
         false,
         true,
         false,
         {{cam, true}, {mic, true}},
         false,
         false},
        {"large off stage: refused, model off",
         kLarge,
         kMemberRoleAttendee,
         false,
         false,
         true,
         false,
         false,
         false,
         true,
         true,
         {},
         false,
         false},
        {"large, camera disabled by the settings",
         kLarge,
         kMemberRoleAttendee,
         true,
         false,
         true,
         false,
         true,
         false,
         true,
         false,
         {{mic, true}},
         false,
         false},
        {"large, switches off",
         kLarge,
         kMemberRoleAttendee,
         true,
         false,
         false,
         false,
         false,
         false,
         true,
         false,
         {},
         false,
         false},
        {"one-to-one changes nothing",
         kOneToOne,
         kMemberRoleAttendee,
         false,
         true,
         true,
         false,
         false,
         false,
         true,
         true,
         {},
         true,
         true},
    };
    // One enter serves all the rows: the manager goes on listening, and each further load is
    // applied anew.
    enter();
    QSignalSpy inited(manager.get(), &TSelfAVMgr::avStatusInited);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world->members->updates.clear();
        inited.clear();
        room(c.type, c.role, c.onStage);
        RoomConfig& config = world->entrance->config;
        config.hostCameraOnJoin = config.hostMicrophoneOnJoin = c.hostSwitches;
        config.memberCameraOnJoin = config.memberMicrophoneOnJoin = c.memberSwitches;
        status.closeAllCamera = status.closeAllMicrophone = c.closeAll;
        settings.disableCamera = c.disableCamera;
        settings.muteMicrophone = c.muteMicrophone;
        setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceCamera, c.cameraConsent ? 3 : 2);
        self->setCameraEnabled(c.modelOn);
        self->setMicrophoneEnabled(c.modelOn);
        // The join's own correction is nobody else's doing.
        QVector<QVariantMap> micChanges;
        const QMetaObject::Connection watch = QObject::connect(
            self.data(), &TMemberModel::microphoneEnabledChanged,
            [&](TMemberModelSharedPointer, bool, QVariantMap extra) { micChanges << extra; });

        // The first argument is whether the load succeeded, the second whether it follows a
        // reconnection.
        emit world->members->initFinished(true, false);
        // The lambda writes to a list that lives for this row only, so the connection has to end
        // with it.
        QObject::disconnect(watch);
        for (const QVariantMap& extra : micChanges)
            EXPECT_EQ(extra, TMemberModel::unannouncedChange());
        // One change if the flag had to be corrected, none if it was right already. A row from on
        // to off gives one; a row that stays on or off gives none.
        EXPECT_EQ(micChanges.size(), c.microphoneAfter != c.modelOn ? 1 : 0);
        EXPECT_EQ(updates(), c.sent);
        // The double keeps no change: the model shows only local corrections.
        EXPECT_EQ(self->cameraEnabled(), c.cameraAfter);
        EXPECT_EQ(self->microphoneEnabled(), c.microphoneAfter);
        // The signal also comes when nothing had to be done, as in the one-to-one row, so
        // listeners can rely on it after a load that is applied.
        EXPECT_EQ(inited.count(), 1);
    }
}

// The join switches ask for camera and microphone of a member the room's
// rules refuse: entering says nothing, the member's own switch is answered.
TEST_F(SelfAVMgrTest, ARefusedSwitchOnAtEntryIsSilentAndTheUsersOwnIsAnswered) {
    struct Case {
        const char* name;
        int type;
        QString cameraRefusal;
        QString microphoneRefusal;
    };
    const Case cases[] = {
        {"large, off stage", kLarge, KivoWordings::m_live_open_camera_not_joined,
         KivoWordings::m_live_open_mic_not_joined},
        {"meeting attendee, forbidden", kMeeting,
         KivoWordings::m_all_attendee_not_allow_camera_on_by_host,
         KivoWordings::m_all_attendee_not_allow_mic_on_by_host},
    };
    enter();
    QSignalSpy inited(manager.get(), &TSelfAVMgr::avStatusInited);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room(c.type, kMemberRoleAttendee, false);
        status.allowCamera = status.allowMicrophone = false;
        world->entrance->config.memberCameraOnJoin = true;
        world->entrance->config.memberMicrophoneOnJoin = true;
        // Both flags start on, so that the silent correction to off can be seen below.
        self->setCameraEnabled(true);
        self->setMicrophoneEnabled(true);
        texts();

        emit world->members->initFinished(true, false);
        EXPECT_EQ(inited.count(), 1);
        // The spy is emptied after each row so that the count of one holds for the next.
        inited.clear();
        EXPECT_TRUE(texts().isEmpty());
        EXPECT_FALSE(self->cameraEnabled());
        EXPECT_FALSE(self->microphoneEnabled());

        // The same rule that was silent a moment ago now answers, because this call is the user's
        // own. The texts are read after each call, which ties every refusal to its device.
        EXPECT_FALSE(manager->openMicrophone());
        EXPECT_EQ(texts(), QStringList(c.microphoneRefusal));
        EXPECT_FALSE(manager->enableCamera(true));
        EXPECT_EQ(texts(), QStringList(c.cameraRefusal));
    }
    // Never cleared in the loop, so this covers the loads and the user's attempts of both rows.
    EXPECT_TRUE(updates().empty());
}

// Back in the same room after the services dropped this member, the camera
// is as the user left it (off stays off, on comes back on) and nothing is
// told: the user switched nothing. A break the link came back from, or an
// attend again that failed before the return, changes nothing of that.
// Another room's entry applies the join switches and is told as the first.
TEST_F(SelfAVMgrTest, TheSameRoomAfterALossGetsTheCameraAsItWasAndTellsNoSwitch) {
    room(kMeeting, kMemberRoleAttendee);
    world->entrance->config.memberCameraOnJoin = true;
    enter();
    const Updates on{{ITMemberListService::kAttributeCameraEnabled, true}};
    // The rows are one continuous story and depend on their order: each starts from the room and
    // the camera state that the manager remembers from the row before.
    const struct {
        const char* name;
        QString roomId;
        bool cameraAtLoss;
        int losses;  // 0: none; then each loss after the first finds the model cleared
        bool temporaryBreakFirst;  // with the camera the other way
        Updates sent;
        QStringList told;
    } entries[] = {
        {"the first entry", "100", false, 0, false, on, {KivoWordings::m_turn_on_camera}},
        {"back in the same room, camera turned off", "100", false, 1, false, {}, {}},
        {"back after a break and a failed attend again", "100", true, 2, true, on, {}},
        {"back in the same room, camera on", "100", true, 1, false, on, {}},
        {"another room", "200", false, 1, false, on, {KivoWordings::m_turn_on_camera}},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        // The state at a temporary break must not be remembered. In the third row the camera is
        // off at the break and on at the real loss; keeping the first would bring it back off.
        if (entry.temporaryBreakFirst) {
            // Switched the other way during a break the link came back from.
            self->setCameraEnabled(!entry.cameraAtLoss);
            InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                         TInRoomEvent::kParamTemporaryDisconnect, true);
        }
        self->setCameraEnabled(entry.cameraAtLoss);
        // With two losses the camera is on at the first, and the model is already cleared to off
        // at the second. The manager has to keep what it saw at the first, or the third row would
        // send nothing.
        for (int loss = 0; loss < entry.losses; ++loss) {
            InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                         TInRoomEvent::kParamTemporaryDisconnect, false);
            // The member list clears the model, and the return reads it
            // again as the services hold the new attend: off.
            self->setCameraEnabled(false);
        }
        // Set after the losses, so that these still belong to the room the user was in. In the
        // last row the entry then differs from it, and the join switch counts again instead of the
        // camera's off state.
        world->entrance->config.roomId = entry.roomId;
        world->members->updates.clear();
        texts();
        emit world->members->initFinished(true, false);
        EXPECT_EQ(updates(), entry.sent);
        EXPECT_EQ(texts(), entry.told);
    }
    // The user's own switch is told, in the same room too.
    self->setCameraEnabled(false);
    EXPECT_TRUE(manager->openCamera());
    EXPECT_EQ(texts(), QStringList(KivoWordings::m_turn_on_camera));
}

// The return brings back the switches the user left, not the join
// switches, under the room's rules as they are now: a room that closed
// every camera or microphone meanwhile, or consent withdrawn, keeps them off.
TEST_F(SelfAVMgrTest, TheReturnsSwitchesFollowTheRoomsRulesAsTheyAreNow) {
    // Held as int to match the pairs in Updates.
    const int camera = ITMemberListService::kAttributeCameraEnabled;
    const int mic = ITMemberListService::kAttributeMicrophoneEnabled;
    // What the user left, and the room as the return finds it.
    struct Left {
        bool camera;
        bool mic;
    };
    // The defaults mean that nothing changed meanwhile, so an empty pair of braces in a row is a
    // room as the user left it.
    struct Now {
        bool onStage = true;
        bool closeAll = false;
        bool cameraConsent = true;
        bool micConsent = true;
    };
    struct Case {
        const char* name;
        int type;
        Left left;
        Now now;
        Updates sent;
    };
    // The rows list just what differs. In {true, false, false, true}, for example, the stage is
    // kept, nothing is closed and the camera's consent is gone, so of two devices left on the
    // microphone alone comes back. Leaving the stage counts in the large room only.
    const Case cases[] = {
        {"meeting, both left on", kMeeting, {true, true}, {}, {{camera, true}, {mic, true}}},
        {"meeting, both left off", kMeeting, {false, false}, {}, {}},
        {"meeting, microphone left off", kMeeting, {true, false}, {}, {{camera, true}}},
        {"meeting, all closed meanwhile", kMeeting, {true, true}, {true, true}, {}},
        {"meeting, camera consent withdrawn",
         kMeeting,
         {true, true},
         {true, false, false, true},
         {{mic, true}}},
        {"meeting, microphone consent withdrawn",
         kMeeting,
         {true, true},
         {true, false, true, false},
         {{camera, true}}},
        {"large on stage, camera left off", kLarge, {false, true}, {}, {{mic, true}}},
        {"large, sent off stage meanwhile", kLarge, {true, true}, {false}, {}},
    };
    enter();
    world->entrance->config.roomId = QStringLiteral("100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        room(c.type, kMemberRoleAttendee, true);
        // Join switches the other way round: the return must not read them.
        RoomConfig& config = world->entrance->config;
        // Makes a mix-up visible: with the camera left on and the microphone off, reading the join
        // switches would ask for the microphone instead of the camera.
        config.memberCameraOnJoin = !c.left.camera;
        config.memberMicrophoneOnJoin = !c.left.mic;
        status.closeAllCamera = status.closeAllMicrophone = false;
        setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceCamera, 3);
        setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, 3);
        self->setCameraEnabled(false);
        self->setMicrophoneEnabled(false);
        // An ordinary load first, so that the loss below happens to a member who is already in
        // room 100. What it sends is cleared before the return.
        emit world->members->initFinished(true, false);

        self->setCameraEnabled(c.left.camera);
        self->setMicrophoneEnabled(c.left.mic);
        // A lasting loss: the manager notes the two flags as they are now, before they are
        // cleared.
        InRoomFixture::postRoomEvent(manager.get(), TInRoomEvent::kDisconnected, 0,
                                     TInRoomEvent::kParamTemporaryDisconnect, false);
        // The new attend starts with both off. Without this the model would still match the wanted
        // state and no request would be needed.
        self->setCameraEnabled(false);
        self->setMicrophoneEnabled(false);
        room(c.type, kMemberRoleAttendee, c.now.onStage);
        status.closeAllCamera = status.closeAllMicrophone = c.now.closeAll;
        setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceCamera, c.now.cameraConsent ? 3 : 2);
        setAuthorized(KivoSDKEngineMacUtils::kAuthorizedDeviceMicrophone, c.now.micConsent ? 3 : 2);
        world->members->updates.clear();
        texts();
        emit world->members->initFinished(true, false);
        EXPECT_EQ(updates(), c.sent);
        // The user switched nothing, so neither a device coming back nor one kept off by a rule is
        // told.
        EXPECT_TRUE(texts().isEmpty());
    }
}

TEST_F(SelfAVMgrTest, OnlyALoadAfterASuccessfulEnterIsApplied) {
    room(kMeeting, kMemberRoleAttendee);
    // With this switch on, a load that is applied would send a request, so an empty record below
    // really means that no device was touched.
    world->entrance->config.memberCameraOnJoin = true;
    QSignalSpy inited(manager.get(), &TSelfAVMgr::avStatusInited);

    enter(5);
    emit world->members->initFinished(true, false);
    EXPECT_EQ(inited.count(), 0) << "a failed enter connects nothing";

    enter();
    // Entering twice must not connect twice: a second connection would make one load count as two.
    enter();
    emit world->members->initFinished(false, false);
    EXPECT_EQ(inited.count(), 0) << "a failed load is not applied";

    // A load after a reconnection still announces that the state is ready, but leaves the devices
    // as they are and does not apply the join switch.
    emit world->members->initFinished(true, true);
    EXPECT_EQ(inited.count(), 1) << "connected once";
    EXPECT_TRUE(updates().empty()) << "a reconnection touches no device";
    EXPECT_FALSE(self->cameraEnabled());

    emit world->members->initFinished(true, false);
    EXPECT_EQ(inited.count(), 2);
    // The one request of the whole test: the earlier loads have added nothing to the record.
    EXPECT_EQ(updates(), (Updates{{ITMemberListService::kAttributeCameraEnabled, true}}));
}

// Sent back to the audience, the user may neither speak nor show itself
// there: what it had open is closed, quietly (the stage change has its own
// notice). Going on stage, another member's stage and other rooms touch
// nothing.
TEST_F(SelfAVMgrTest, TheUserSentOffTheStageHasItsCameraAndMicrophoneClosed) {
    using A = ITMemberListService;
    struct Case {
        const char* name;
        int type;
        bool camera;
        bool microphone;
        bool toStage;
        bool other;
        Updates expected;
    };
    // A device that is closed already gets no request, so the rows with one open device expect a
    // single entry. Where both are open the camera's comes first.
    const Case cases[] = {
        {"both open", kLarge, true, true, false, false,
         {{A::kAttributeCameraEnabled, false}, {A::kAttributeMicrophoneEnabled, false}}},
        {"only the camera", kLarge, true, false, false, false, {{A::kAttributeCameraEnabled, false}}},
        {"only the microphone", kLarge, false, true, false, false,
         {{A::kAttributeMicrophoneEnabled, false}}},
        {"going on stage", kLarge, true, true, true, false, {}},
        {"another member sent off", kLarge, true, true, false, true, {}},
        {"a meeting room", kMeeting, true, true, false, false, {}},
    };
    enter();
    const TMemberModelSharedPointer other = world->members->addMember("8", true, true, false, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the user on the opposite side of the stage, so that the change below is a real
        // one.
        room(c.type, kMemberRoleAttendee, !c.toStage);
        world->members->setCamera(self, c.camera);
        world->members->setMicrophone(self, c.microphone);
        // Setting up the row must not count; from here on just the answer to the stage change is
        // recorded.
        world->members->updates.clear();
        texts();
        // Goes through the member list, so the manager learns of the change as it would in a room.
        // For the other member the user stays on stage and keeps both devices open.
        world->members->setOnStage(c.other ? other : self, c.toStage);
        EXPECT_EQ(updates(), c.expected);
        EXPECT_TRUE(texts().isEmpty());
    }
}

}  // namespace
