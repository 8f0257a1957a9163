#include <gtest/gtest.h>

#include <memory>

#include "common/context/context_helper.h"
#include "entry/default_module_factories.h"
#include "entry/modules_entry.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_room_status_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "managers/global/t_global_module.h"
#include "managers/in_room/in_room_catalogue.h"
#include "services/services_catalogues.h"
#include "support/catalogue_stand_ins.h"
#include "support/room_events.h"
#include "testing/qt_wait.h"

namespace {

namespace catalogues = sorvel::services::services_catalogues;

// Null means that the context does not exist or that it has no such object. A QPointer also turns
// null when its object is deleted, which lets a test keep one and see later whether the old object
// is gone.
QPointer<QObject> lookUp(TContextEngine::ContextType type, const QString& id) {
    TApplicationContext* context = TContextEngine::context(type);
    return context ? context->interfaceObject(id) : QPointer<QObject>();
}

QVariant attendResponse(int type) {
    return sorvel_test::attendEvent(type).queryParam(TInRoomEvent::kParamAttendResponse);
}

// The library's own global, services and in-room modules behind the module
// entry, driven through its slots as the room entrance service drives them.
class RoomModulesTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        QStringList names;
        for (const auto* catalogue :
             {&catalogues::permanent(), &catalogues::common(), &catalogues::largeClass(),
              &catalogues::meetingRoom(), &sorvel::inroom::mgr::in_room_catalogue::classes()}) {
            names += catalogue->values();
        }
        names += sorvel::global::mgr::TGlobalModule::catalogue().values();
        sorvel_test::registerStandInsFor(names);
    }
    void SetUp() override {
        entry = std::make_unique<TModulesEntry>(TModulesEntry::InitConfig(),
                                                default_module_factories::completed({}));
    }
    void TearDown() override {
        entry.reset();
        kivo_testing::drainEvents();
        EXPECT_EQ(sorvel_test::CatalogueStandIn::liveCount(), 0);
    }

    std::unique_ptr<TModulesEntry> entry;
};

TEST_F(RoomModulesTest, LeavingAndEnteringAnotherRoomAtOnceGivesTheNewRoomsObjects) {
    const auto services = TContextEngine::kContextTypeServices;
    const auto meeting = TContextEngine::kContextTypeInMeeting;
    entry->onAttendResult(0, attendResponse(1));
    entry->onEnterRoomResult(0);
    kivo_testing::drainEvents();
    const QPointer<QObject> oldMembers = lookUp(services, "Sorvel.ITMemberListService");
    const QPointer<QObject> oldStatus = lookUp(meeting, "Sorvel.ITRoomStatusMgr");
    ASSERT_FALSE(oldMembers.isNull());
    ASSERT_FALSE(oldStatus.isNull());

    // Leaving, attending and entering follow each other without a turn of the event loop, so the
    // old room's cleanup can still be pending when the new room's objects are made. The checks up
    // to the drain must hold in that state already.
    entry->onLeaveResult(0);
    entry->onAttendResult(0, attendResponse(5));
    entry->onEnterRoomResult(0);
    EXPECT_TRUE(lookUp(services, "Sorvel.ITMeetingMemberListService").isNull());
    EXPECT_FALSE(lookUp(services, "Sorvel.IITLargeRoomStatusService").isNull());
    EXPECT_FALSE(lookUp(meeting, "Sorvel.ITMemberOnStageMgr").isNull());
    EXPECT_NE(lookUp(meeting, "Sorvel.ITRoomStatusMgr"), oldStatus);

    // Now the pending cleanup runs. It has to delete the old room's objects and leave the new ones
    // registered, although some go by the same id, such as the room status manager.
    kivo_testing::drainEvents();
    EXPECT_TRUE(oldMembers.isNull());
    EXPECT_TRUE(oldStatus.isNull());
    EXPECT_FALSE(lookUp(services, "Sorvel.ITLargeMemberListService").isNull());
    auto* status = context_helper::inMeetingInstance<ITRoomStatusMgr>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->inRoom());
    EXPECT_NE(TContextEngine::context(TContextEngine::kContextTypeGlobal), nullptr);
}

TEST_F(RoomModulesTest, EveryRoomTypeGetsTheRealRightsManagers) {
    for (const int type : {1, 5}) {
        SCOPED_TRACE(type);
        entry->onAttendResult(0, attendResponse(type));
        entry->onEnterRoomResult(0);
        kivo_testing::drainEvents();
        auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
        ASSERT_NE(authority, nullptr);
        // Nobody was given a right in this test, so the managers must exist and refuse: not host,
        // and no sharing.
        EXPECT_FALSE(authority->can(ITAuthorityMgr::kAuthorityIsHost));
        auto* share = context_helper::inMeetingInstance<ITShareAuthorityMgr>();
        ASSERT_NE(share, nullptr);
        EXPECT_FALSE(share->canShare());
        // Leaving and draining inside the loop makes the second type start without the first one's
        // managers.
        entry->onLeaveResult(0);
        kivo_testing::drainEvents();
        EXPECT_EQ(context_helper::inMeetingInstance<ITAuthorityMgr>(), nullptr);
    }
}

}  // namespace
