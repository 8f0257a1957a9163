// The authority manager over the in-room doubles: one table of roles x room
// kinds x categories in a room where everything is off and one where
// everything is on, the waiting-room rule, the relayed permissions, the share
// right followed once, and the export layer's end() asking category 7.
#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>

#include "common/context/context_engine.h"
#include "common/models/member_model.h"
#include "export_impl/export_meeting_service_mgr.h"
#include "interfaces/services/status/it_room_layout_service.h"
#include "managers/in_room/logic/authority/t_authority_mgr.h"
#include "support/in_room_fixture.h"
#include "support/meeting_room_status_double.h"

using sorvel::export_impl::mgr::TExportMeetingServiceMgr;
using sorvel::inroom::mgr::TAuthorityMgr;
using sorvel_test::InRoomFixture;

namespace {

// The meeting room's camera and microphone rules and the synchronised layout.
class RoomSwitches : public sorvel_test::FakeMeetingRoomStatusService, public ITRoomLayoutService {
    Q_OBJECT
    Q_INTERFACES(ITRoomLayoutService)

  public:
    void updateLayoutMode(LayoutModeInfo,
                          const QPointer<QObject>&,
                          const SuccessCallBack&,
                          const FailCallBack&) override {}
    const LayoutModeInfo& layoutModeState() const override { return layout; }

    LayoutModeInfo layout;
};

class AuthorityMgrTest : public ::testing::Test {
  protected:
    // roomType 1 or 5; role 0 leaves the list without a current member.
    void enter(int roomType, int role, bool everythingOn) {
        world = std::make_unique<InRoomFixture>();
        world->setRoom(roomType, "r1");
        RoomConfig& config = world->entrance->config;
        config.allowOpenSelfCamera = config.allowOpenSelfMicrophone = everythingOn;
        config.allowRecord = config.allowLockRoom = config.allowHandleWaiting = everythingOn;
        world->roomStatus->allowChat = everythingOn;
        world->largeRoomStatus->status = everythingOn ? ITRoomStatusService::kRoomStatusInProgress
                                                      : ITRoomStatusService::kRoomStatusNotStarted;
        switches = std::make_unique<RoomSwitches>();
        switches->allowCamera = switches->allowMicrophone = everythingOn;
        switches->layout.syncEnabled = everythingOn;
        world->addService("Sorvel.ITRoomLayoutService", switches.get());
        // The meeting rules do not exist in a large class.
        if (roomType != 5)
            world->addService("Sorvel.ITZizizuvAzerStatusService", switches.get());
        if (role != 0) {
            self = world->members->addMember("7", false, false, true);
            self->setRole(static_cast<TMemberRole>(role));
            self->setShareEnabled(everythingOn);
        }
        mgr = std::make_unique<TAuthorityMgr>();
        changes = std::make_unique<QSignalSpy>(mgr.get(), &TAuthorityMgr::authorityChanged);
        InRoomFixture::postRoomEvent(mgr.get(), TInRoomEvent::kEnterRoomResult);
    }
    void TearDown() override {
        changes.reset();
        mgr.reset();
        switches.reset();
        world.reset();
    }
    bool can(int category) const {
        return mgr->can(static_cast<ITAuthorityMgr::AuthorityCategory>(category));
    }

    std::unique_ptr<InRoomFixture> world;
    std::unique_ptr<RoomSwitches> switches;
    std::unique_ptr<TAuthorityMgr> mgr;
    std::unique_ptr<QSignalSpy> changes;
    TMemberModelSharedPointer self;
};

TEST_F(AuthorityMgrTest, OneTableOfRolesRoomKindsAndCategories) {
    // Columns: meeting room roles 1 2 4 32 0, then large class roles 1 2 4
    // 32 0 (0: no current member). "On": every room flag and switch set, the
    // layout synchronised, the class in progress, the user's share flag set
    // but not on stage.
    struct Row {
        int category;
        const char* off;
        const char* on;
    };
    const Row rows[] = {
        {-1, "00000 00000", "00000 00000"}, {0, "10110 10110", "11111 10110"},
        {1, "10110 10110", "11111 10110"},  {2, "10110 10110", "11111 11111"},
        {3, "10110 10110", "11111 11111"},  {4, "10110 10110", "11111 11111"},
        {5, "00000 00000", "10110 00000"},  {6, "10110 10110", "11111 11111"},
        {7, "10010 10010", "10010 10010"},  {8, "00000 00000", "00000 00000"},
        {9, "00000 00000", "10100 00000"},  {10, "01000 01000", "01000 01000"},
        {11, "00000 10000", "00000 10000"}, {12, "00000 01000", "00000 01000"},
        {13, "00000 10000", "00000 10000"}, {14, "10000 10000", "10000 10000"},
        {15, "00000 10010", "00000 10010"}, {16, "00000 10000", "00000 10000"},
        {17, "10110 10110", "10110 10110"}, {18, "10110 10110", "10110 10110"},
        {19, "00000 00000", "00000 00000"}, {20, "00000 11111", "00000 11111"},
        {21, "11111 00000", "11111 00000"}, {22, "00000 00000", "00000 00000"},
        {23, "10110 10110", "10110 10110"}, {24, "10110 10110", "10110 10110"},
        {25, "11111 11111", "10110 10110"}, {26, "11111 10000", "11111 11111"},
        {27, "00000 00000", "00000 11111"}, {28, "00000 00000", "11110 10110"},
        {29, "00000 00000", "00000 00000"}, {30, "00000 00000", "00000 00000"},
    };
    const int roles[] = {1, 2, 4, 32, 0};
    for (const bool on : {false, true}) {
        for (const int roomType : {1, 5}) {
            for (int r = 0; r < 5; ++r) {
                TearDown();
                enter(roomType, roles[r], on);
                const int column = (roomType == 5 ? 6 : 0) + r;
                for (const Row& row : rows) {
                    SCOPED_TRACE(testing::Message()
                                 << "category " << row.category << " room " << roomType << " role "
                                 << roles[r] << (on ? " on" : " off"));
                    EXPECT_EQ(can(row.category), (on ? row.on : row.off)[column] == '1');
                }
            }
        }
    }
}

TEST_F(AuthorityMgrTest, OnlyTheHostAndTheAssistantHostHandleTheWaitingRoom) {
    for (const int role : {1, 2, 4, 8, 32}) {
        SCOPED_TRACE(role);
        TearDown();
        enter(1, role, false);
        world->entrance->config.allowHandleWaiting = true;
        EXPECT_EQ(can(ITAuthorityMgr::kAuthorityHandleWait), role == 1 || role == 4);
        world->entrance->config.allowHandleWaiting = false;
        EXPECT_FALSE(can(ITAuthorityMgr::kAuthorityHandleWait));
    }
}

TEST_F(AuthorityMgrTest, TheRoomsPermissionsAreRelayedOnceWithTheirOrigin) {
    enter(1, 2, false);
    // A second enter event must not double the connections.
    InRoomFixture::postRoomEvent(mgr.get(), TInRoomEvent::kEnterRoomResult);
    world->roomStatus->setAllowChat(true, false);
    emit switches->micrphoneAllowedStatusChanged(true, true);
    emit switches->cameraAllowedStatusChanged(false, true);
    ASSERT_EQ(changes->count(), 3);
    EXPECT_EQ(changes->at(0),
              (QVariantList{QVariant::fromValue(ITAuthorityMgr::kAuthorityChat), true, false}));
    EXPECT_EQ(changes->at(1).at(0).value<ITAuthorityMgr::AuthorityCategory>(),
              ITAuthorityMgr::kAuthorityControlAllMicrophone);
    EXPECT_EQ(
        changes->at(2).mid(0, 2),
        (QVariantList{QVariant::fromValue(ITAuthorityMgr::kAuthorityControlAllCamera), false}));
    EXPECT_TRUE(changes->at(2).at(2).toBool());
}

TEST_F(AuthorityMgrTest, AFailedEnterConnectsNothing) {
    world = std::make_unique<InRoomFixture>();
    world->setRoom(1, "r1");
    mgr = std::make_unique<TAuthorityMgr>();
    changes = std::make_unique<QSignalSpy>(mgr.get(), &TAuthorityMgr::authorityChanged);
    InRoomFixture::postRoomEvent(mgr.get(), TInRoomEvent::kEnterRoomResult, 17);
    world->roomStatus->setAllowChat(true);
    EXPECT_EQ(changes->count(), 0);
}

TEST_F(AuthorityMgrTest, GoingOnStageWithTheShareFlagEmitsTheShareRightOnce) {
    enter(5, 2, true);
    emit world->members->initFinished(true, false);
    EXPECT_FALSE(can(ITAuthorityMgr::kAuthorityShare));

    world->members->setOnStage(self, true);
    world->members->setOnStage(self, true);
    ASSERT_EQ(changes->count(), 1);
    EXPECT_EQ(changes->takeFirst(),
              (QVariantList{QVariant::fromValue(ITAuthorityMgr::kAuthorityShare), true, true}));
    EXPECT_TRUE(can(ITAuthorityMgr::kAuthorityShare));

    // Losing the share flag on stage takes the right away.
    self->setShareEnabled(false);
    ASSERT_EQ(changes->count(), 1);
    EXPECT_EQ(changes->takeFirst().at(1), false);
}

TEST_F(AuthorityMgrTest, TheLoadedListSetsTheRememberedShareRightSilently) {
    enter(1, 2, true);
    emit world->members->initFinished(true, false);
    EXPECT_EQ(changes->count(), 0);
    // The right was already true: a repeated flag change emits nothing, a
    // withdrawal emits false.
    self->setShareEnabled(false);
    ASSERT_EQ(changes->count(), 1);
    EXPECT_EQ(changes->takeFirst().at(1), false);
}

// The local user's record usually arrives after the enter event.
TEST_F(AuthorityMgrTest, AMemberListedAfterEnteringIsFollowedOnce) {
    enter(5, 0, false);
    self = world->members->addMember("7", false, false, true);
    self->setRole(kMemberRoleAttendee);
    self->setShareEnabled(true);
    emit world->members->initFinished(true, false);
    emit world->members->initFinished(true, true);
    EXPECT_EQ(changes->count(), 0);
    world->members->setOnStage(self, true);
    ASSERT_EQ(changes->count(), 1);
    EXPECT_EQ(changes->takeFirst(),
              (QVariantList{QVariant::fromValue(ITAuthorityMgr::kAuthorityShare), true, true}));
}

TEST_F(AuthorityMgrTest, MemberQuestionsAreAlwaysRefused) {
    enter(1, 1, true);
    EXPECT_FALSE(mgr->memberCan(self, ITAuthorityMgr::MemberAuthorityCategory(0)));
    EXPECT_FALSE(mgr->memberCan({}, ITAuthorityMgr::MemberAuthorityCategory(3)));
}

// The export layer ends the room for everybody only with category 7: the
// host and the administrator may, the assistant host only leaves.
TEST_F(AuthorityMgrTest, TheExportLayersEndAsksCategorySeven) {
    for (const int role : {1, 4, 32}) {
        SCOPED_TRACE(role);
        TearDown();
        enter(1, role, false);
        TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting);
        inMeeting->removeInterface("Sorvel.ITAuthorityMgr");
        ASSERT_TRUE(inMeeting->addInterface("Sorvel.ITAuthorityMgr", mgr.get()));
        TExportMeetingServiceMgr exportMgr;
        QList<int> ended;
        ITExportMeetingServiceMgr::RoomEvent callbacks;
        callbacks.onRoomEnded = [&](int code) { ended << code; };
        exportMgr.setRoomEvent(callbacks);
        world->journal.clear();
        exportMgr.end();
        if (role == 4) {
            EXPECT_EQ(ended, QList<int>{2});
            EXPECT_TRUE(world->journal.calls().isEmpty());
        } else {
            EXPECT_TRUE(ended.isEmpty());
            EXPECT_EQ(world->journal.calls(), QStringList{"end"});
        }
    }
}

}  // namespace

#include "authority_mgr_test.moc"
