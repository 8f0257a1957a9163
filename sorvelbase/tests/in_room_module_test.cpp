#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <QSignalSpy>

#include "common/context/context_helper.h"
#include "interfaces/managers/it_room_status_mgr.h"
#include "managers/in_room/in_room_catalogue.h"
#include "managers/in_room/logic/share/auxiliaryCamera/t_auxiliary_camera_mgr.h"
#include "managers/in_room/t_in_room_module.h"
#include "managers/in_room/ui/cloud_disk/t_cloud_disk_ui_mgr.h"
#include "support/catalogue_stand_ins.h"
#include "support/log_capture.h"
#include "support/room_events.h"
#include "testing/qt_wait.h"

using sorvel::inroom::mgr::TInRoomModule;
using sorvel_test::attendEvent;
using sorvel_test::CatalogueStandIn;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;
using sorvel_test::roomEvent;
using sorvel_test::StandInRecord;

namespace catalogue = sorvel::inroom::mgr::in_room_catalogue;

namespace {

// Gives null both when no in-meeting context is installed and when the context has no object for
// the id, so callers can ask at any time.
QPointer<QObject> inMeeting(const QString& id) {
    TApplicationContext* context = TContextEngine::context(TContextEngine::kContextTypeInMeeting);
    return context ? context->interfaceObject(id) : QPointer<QObject>();
}

// Event types a stand-in received, in order, up to its destruction (0).
QVector<int> historyOf(const QObject* object) {
    QVector<int> types;
    for (const StandInRecord& record : CatalogueStandIn::journal()) {
        if (record.object == object)
            types << record.eventType;
    }
    return types;
}

class InRoomModuleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const QList<QString> names = catalogue::classes().values();
        sorvel_test::registerStandInsFor(QStringList(names.begin(), names.end()));
    }
    void SetUp() override {
        // The journal is static and outlives each module, so entries from an earlier test would
        // otherwise be counted in this one.
        CatalogueStandIn::journal().clear();
        module = std::make_unique<TInRoomModule>();
    }
    // Resetting the module only starts the managers' end; they are gone after the events have been
    // drained, so the live count is meaningful only in this order.
    void TearDown() override {
        module.reset();
        kivo_testing::drainEvents();
        EXPECT_EQ(CatalogueStandIn::liveCount(), 0);
        EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeInMeeting), nullptr);
    }

    // The order matters: the enter result creates managers for the type that the attend event has
    // left in the module.
    void enter(int type) {
        module->roomEvent(attendEvent(type));
        module->roomEvent(roomEvent(TInRoomEvent::kEnterRoomResult));
    }

    // Declared before the module and therefore destroyed after it, so what the module logs while
    // it is being destroyed is still captured.
    LogCapture log;
    std::unique_ptr<TInRoomModule> module;
};

TEST_F(InRoomModuleTest, RoomTypeChoosesTheManagers) {
    struct Case {
        int type;
        int objects;
        QStringList present;
        QStringList absent;
    };
    const QString layout = "sorvl.ITRoomLayoutMgr";
    const QString lock = "Sorvel.ITRoomLockMgr";
    const QString meetingList = "Sorvel.ITMeetingMemberListUIMgr";
    const QString largeList = "Sorvel.ITLargeMemberListUIMgr";
    const QString plugin = "Sorvel.ITWebViewPluginUIMgr";
    const QString stage = "Sorvel.ITMemberOnStageMgr";
    // All types share 41 objects, and the ids listed as present make up the rest: 41 + 3 = 44 for
    // types 1 and 3, 41 + 4 = 45 for type 5, none extra for 2 and 4.
    const QVector<Case> cases = {
        {1, 44, {layout, lock, meetingList}, {stage, largeList, plugin}},
        {3, 44, {layout, lock, meetingList}, {stage, largeList, plugin}},
        {5, 45, {layout, largeList, plugin, stage}, {lock, meetingList}},
        {2, 41, {}, {layout, lock, meetingList, largeList, plugin, stage}},
        {4, 41, {}, {layout, lock, meetingList, largeList, plugin, stage}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CatalogueStandIn::journal().clear();
        module = std::make_unique<TInRoomModule>();
        bool announced = false;
        // The context does not exist before enter(), and its signal fires during that call, so the
        // only moment to connect to it is when the engine announces the context.
        QMetaObject::Connection added = QObject::connect(
            TContextEngine::instance(), &TContextEngine::contextAdded, [&](auto type) {
                if (type == TContextEngine::kContextTypeInMeeting)
                    QObject::connect(TContextEngine::context(type),
                                     &TApplicationContext::moduleAddInterfacesFinished,
                                     [&] { announced = true; });
            });
        enter(c.type);
        // The handler refers to a local of this pass and must not be left on the engine, which
        // outlives it.
        QObject::disconnect(added);
        EXPECT_TRUE(announced);
        EXPECT_EQ(module->managers().size(), c.objects);
        EXPECT_EQ(module->context(),
                  TContextEngine::context(TContextEngine::kContextTypeInMeeting));
        // Some objects answer to two ids. The next lines tell such a pair from two ids that look
        // alike but belong to different objects.
        EXPECT_EQ(inMeeting("Sorvel.ITTopToolbarUIMgr"),
                  inMeeting("Sorvel.ITTopToolBarSharingUIMgr"));
        EXPECT_EQ(inMeeting("Sorvel.ITShareScreenMgr"), inMeeting("Sorvel.ITShareScreenUIMgr"));
        EXPECT_NE(inMeeting("Sorvel.ITShareScreenMgr"), inMeeting("Sorvel.ITSharingScreenUIMgr"));
        for (const QString& id : c.present)
            EXPECT_FALSE(inMeeting(id).isNull()) << id.toStdString();
        for (const QString& id : c.absent)
            EXPECT_TRUE(inMeeting(id).isNull()) << id.toStdString();

        // Each object once, in creation order; the posted 4002 reaches every
        // manager after the call, and 4000 never does.
        std::set<const QObject*> distinct;
        // A manager listed twice would leave the list's size right but make this set smaller.
        for (const QPointer<QObject>& manager : module->managers())
            distinct.insert(manager.data());
        EXPECT_EQ(int(distinct.size()), c.objects);
        // Nothing has arrived yet: the enter event is posted to the managers, not delivered within
        // the call.
        EXPECT_TRUE(CatalogueStandIn::journal().isEmpty());
        kivo_testing::drainEvents();
        auto* status = context_helper::inMeetingInstance<ITRoomStatusMgr>();
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->inRoom());
        for (const QPointer<QObject>& manager : module->managers()) {
            if (qobject_cast<CatalogueStandIn*>(manager.data())) {
                EXPECT_EQ(historyOf(manager.data()), QVector<int>{TInRoomEvent::kEnterRoomResult});
            }
        }
        module.reset();
        kivo_testing::drainEvents();
        EXPECT_EQ(CatalogueStandIn::liveCount(), 0);
    }
}

TEST_F(InRoomModuleTest, FailedEnterCreatesNothingAndASecondEnterKeepsTheManagers) {
    module->roomEvent(attendEvent(1));
    module->roomEvent(roomEvent(TInRoomEvent::kEnterRoomResult, 3));
    EXPECT_TRUE(module->managers().isEmpty());
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeInMeeting), nullptr);

    // No second attend event is sent: the type given before the failed result is still in force,
    // so this creates the 44 managers of type 1, and the probe makes 45.
    module->roomEvent(roomEvent(TInRoomEvent::kEnterRoomResult));
    // Every catalogue class is real: a probe of ours joins the managers.
    auto* probe = new CatalogueStandIn;
    module->addModules(probe);
    const QList<QPointer<QObject>> first = module->managers();
    ASSERT_EQ(first.size(), 45);
    // The room entered again (lost, then attended by itself) keeps its
    // managers, who hear that enter too; no error is logged.
    module->roomEvent(roomEvent(TInRoomEvent::kEnterRoomResult));
    EXPECT_EQ(log.count(LogChannel::kError, "already init"), 0);
    EXPECT_EQ(module->managers(), first);
    kivo_testing::drainEvents();
    // One entry, although the room was entered twice: the first enter was posted before the probe
    // joined, so only the second reaches it.
    EXPECT_EQ(historyOf(probe), QVector<int>{TInRoomEvent::kEnterRoomResult});
}

TEST_F(InRoomModuleTest, LeaveAndKickOutReachTheManagersBeforeTheyGo) {
    int standIns = 0;
    for (int leave : {int(TInRoomEvent::kLeaveRoom), int(TInRoomEvent::kKickedOut)}) {
        SCOPED_TRACE(leave);
        CatalogueStandIn::journal().clear();
        enter(5);
        // Every catalogue class is real: probes of ours first and last.
        kivo_testing::drainEvents();
        auto* first = new CatalogueStandIn;
        module->addModules(first);
        // Copied now because the module gives up its own list on leaving; the QPointers then show
        // whether each manager was really destroyed.
        const QList<QPointer<QObject>> managers = module->managers();
        auto* last = new CatalogueStandIn;
        module->addModules(last);
        standIns = CatalogueStandIn::liveCount();
        ASSERT_GT(standIns, 0);

        // A failed leave is delivered and the room stays.
        module->roomEvent(roomEvent(leave, 7));
        kivo_testing::drainEvents();
        EXPECT_TRUE(module->isInitialized());
        EXPECT_NE(context_helper::inMeetingInstance<ITRoomStatusMgr>(), nullptr);

        module->roomEvent(roomEvent(leave));
        // Withdrawn at once; the managers still live until the event loop runs.
        EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeInMeeting), nullptr);
        EXPECT_EQ(module->context(), nullptr);
        EXPECT_EQ(CatalogueStandIn::liveCount(), standIns);
        kivo_testing::drainEvents();
        EXPECT_EQ(CatalogueStandIn::liveCount(), 0);
        for (const QPointer<QObject>& manager : managers)
            EXPECT_TRUE(manager.isNull());
        // The failed leave, the successful one, then the destruction. The enter event is missing
        // because it was drained before the probes were added.
        const QVector<int> seen = {leave, leave, 0};
        EXPECT_EQ(historyOf(first), seen);
        EXPECT_EQ(historyOf(last), seen);
        EXPECT_FALSE(module->isInitialized());
    }
    // Events outside a room go nowhere: the last room's three entries a
    // probe (two leaves, its end) are all.
    module->roomEvent(roomEvent(TInRoomEvent::kDisconnected));
    kivo_testing::drainEvents();
    EXPECT_EQ(CatalogueStandIn::journal().size(), standIns * 3);
}

TEST_F(InRoomModuleTest, EnterRightAfterLeaveResolvesToTheNewManagers) {
    enter(1);
    const QList<QPointer<QObject>> old = module->managers();
    // Leave and enter follow each other without draining, so the old managers are still alive
    // while the new ones are created and registered under the same ids.
    module->roomEvent(roomEvent(TInRoomEvent::kLeaveRoom));
    module->roomEvent(roomEvent(TInRoomEvent::kEnterRoomResult));

    ASSERT_EQ(module->managers().size(), 44);
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeInMeeting), module->context());
    for (const QString& id : catalogue::creationOrder(1)) {
        const QPointer<QObject> found = inMeeting(id);
        ASSERT_FALSE(found.isNull()) << id.toStdString();
        // Checked before draining on purpose: while the old objects still exist, no new one can
        // have the same address by chance.
        EXPECT_FALSE(old.contains(found)) << id.toStdString();
    }
    kivo_testing::drainEvents();
    // The old context's destruction left the new one installed.
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeInMeeting), module->context());
    for (const QPointer<QObject>& manager : old)
        EXPECT_TRUE(manager.isNull());
    auto* status = context_helper::inMeetingInstance<ITRoomStatusMgr>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->inRoom());
    // Exactly one context has ended, the old one; a second line would mean that the new room's
    // context had gone too.
    EXPECT_EQ(log.count(LogChannel::kNotice, "context destroyed"), 1);
}

TEST_F(InRoomModuleTest, DestroyingTheModuleInARoomRemovesContextAndManagers) {
    enter(2);
    const QList<QPointer<QObject>> managers = module->managers();
    // No leave event comes first: the destructor alone has to withdraw the context at once and let
    // the managers go with the next events.
    module.reset();
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeInMeeting), nullptr);
    kivo_testing::drainEvents();
    for (const QPointer<QObject>& manager : managers)
        EXPECT_TRUE(manager.isNull());
}

// Reached by interface as the share manager reaches it.
TEST_F(InRoomModuleTest, CameraSharesAreFollowedByTheRealManager) {
    enter(1);
    EXPECT_NE(qobject_cast<sorvel::inroom::mgr::TAuxiliaryCameraMgr*>(
                  inMeeting("Sorvel.ITAuxiliaryCameraMgr").data()),
              nullptr);
    EXPECT_NE(context_helper::inMeetingInstance<ITAuxiliaryCameraMgr>(), nullptr);
}

// The bottom toolbar and the sharing guide find the cloud-disk window's
// manager by interface: the catalogue makes the real one.
TEST_F(InRoomModuleTest, TheCloudDiskWindowManagerIsTheRealOne) {
    enter(3);
    auto* disk = qobject_cast<sorvel::inroom::mgr::TCloudDiskUIMgr*>(
        inMeeting("Sorvel.ITCloudDiskUIMgr").data());
    ASSERT_NE(disk, nullptr);
    // Lookup by id and lookup by interface must lead to the same object, or callers using
    // different ways would act on different windows.
    EXPECT_EQ(context_helper::inMeetingInstance<ITCloudDiskUIMgr>(), disk);
}

}  // namespace
