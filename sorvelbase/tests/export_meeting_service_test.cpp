/*
 * Checks the export module and its meeting service manager from the host's side, with fakes
 * standing in for the services and the in-room module. Signals emitted on the fake entrance or
 * push manager come back as posted events, which the manager turns into host callbacks; the
 * fixture writes these as strings into one list, so their order can be compared. User signals take
 * a shorter way, through connections the manager makes once a room has been entered. In the other
 * direction, calls on the manager are read back from the shared journal. A test must therefore
 * wait for room callbacks, but can check user callbacks and journal entries at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>

#include "common/context/context_helper.h"
#include "entry/modules_entry.h"
#include "export_impl/export_impl_module.h"
#include "export_impl/export_meeting_service_mgr.h"
#include "interfaces/export/it_export_customized_bottom_toolbar_controller.h"
#include "interfaces/export/it_export_customized_disk_controller.h"
#include "interfaces/export/it_export_customized_layout_controller.h"
#include "interfaces/export/it_export_customized_recording_controller.h"
#include "interfaces/export/it_export_customized_top_toolbar_controller.h"
#include "interfaces/export/it_export_customized_ui_mgr.h"
#include "interfaces/export/it_export_customized_watermark_controller.h"
#include "interfaces/export/it_export_meeting_setting_mgr.h"
#include "support/export_layer_world.h"
#include "support/room_doubles.h"
#include "testing/qt_wait.h"

using sorvel::export_impl::mgr::TExportImplModule;
using sorvel::export_impl::mgr::TExportMeetingServiceMgr;
using sorvel_test::CallJournal;
using sorvel_test::FakeInRoomModule;
using sorvel_test::FakePushManager;
using sorvel_test::FakeServicesModule;
using sorvel_test::RecordingModule;
using sorvel_test::SeenEvent;

namespace {

// Finds an export manager by its interface and cross-casts to QObject, so the interface itself
// need not derive from QObject. The result is null when the lookup finds nothing or the object is
// no QObject.
template <typename T>
QObject* exportObject() {
    return dynamic_cast<QObject*>(context_helper::exportImplInstance<T>());
}

TEST(ExportModuleTest, FillsTheExportContextWithNineObjectsAndAnnouncesIt) {
    bool announced = false;
    // Serves as context object for both connections below. It is declared after announced, so it
    // dies first and takes the connections with it before the captured flag goes out of scope.
    QObject listener;
    // The host's way to learn that the export managers are ready.
    QObject::connect(TContextEngine::instance(), &TContextEngine::contextAdded, &listener,
                     [&](TContextEngine::ContextType type) {
                         // The context must already be registered when contextAdded fires, because
                         // the second connection is made on it here, in time for the announcement
                         // that follows.
                         TApplicationContext* context = TContextEngine::context(type);
                         if (type == TContextEngine::kContextTypeExportImpl && context) {
                             QObject::connect(context,
                                              &TApplicationContext::moduleAddInterfacesFinished,
                                              &listener, [&] { announced = true; });
                         }
                     });
    // The constructor does the whole job synchronously: no event loop runs between it and the
    // checks, so context, managers and announcement must be complete when it returns.
    auto module = std::make_unique<TExportImplModule>();
    EXPECT_TRUE(announced);
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeExportImpl), module->context());
    EXPECT_EQ(module->managers().size(), 9);

    // The order matters: the checks below pick controllers by index, 2 to 7, and expect the
    // meeting service manager to be last.
    const QList<QObject*> objects = {
        exportObject<ITExportMeetingSettingMgr>(),
        exportObject<ITExportCustomizedUiMgr>(),
        exportObject<ITExportCustomizedTopToolbarController>(),
        exportObject<ITExportCustomizedRecordingController>(),
        exportObject<ITExportCustomizedLayoutController>(),
        exportObject<ITExportCustomizedDiskController>(),
        exportObject<ITExportCustomizedWatermarkController>(),
        exportObject<ITExportCustomizedBottomToolbarController>(),
        exportObject<ITExportMeetingServiceMgr>(),
    };
    for (QObject* object : objects) {
        ASSERT_NE(object, nullptr);
        // No QObject parent will delete these objects, so their end depends on the module; the
        // wait at the end of the test checks it.
        EXPECT_EQ(object->parent(), nullptr);
        EXPECT_TRUE(module->managers().contains(QPointer<QObject>(object)));
    }
    // className() gives the name of the nearest class that has its own Q_OBJECT, so this would
    // show a base class name if the implementation lacked the macro.
    EXPECT_EQ(QString::fromLatin1(objects.last()->metaObject()->className()),
              QStringLiteral("sorvel::export_impl::mgr::TExportMeetingServiceMgr"));

    // The UI manager hands out the six controllers of the same context.
    auto* ui = context_helper::exportImplInstance<ITExportCustomizedUiMgr>();
    EXPECT_EQ(dynamic_cast<QObject*>(ui->layoutController()), objects[4]);
    EXPECT_EQ(dynamic_cast<QObject*>(ui->bottomToolbarController()), objects[7]);
    EXPECT_EQ(dynamic_cast<QObject*>(ui->topToolbarController()), objects[2]);
    EXPECT_EQ(dynamic_cast<QObject*>(ui->recordingController()), objects[3]);
    EXPECT_EQ(dynamic_cast<QObject*>(ui->diskControllerInner()), objects[5]);
    EXPECT_EQ(dynamic_cast<QObject*>(ui->watermarkControllerInner()), objects[6]);

    // Copied before the module goes, since managers() can't be asked afterwards. The QPointers
    // don't keep the objects alive; they turn null as the objects are destroyed.
    const QList<QPointer<QObject>> managers = module->managers();
    QSignalSpy removed(TContextEngine::instance(), &TContextEngine::contextRemoved);
    // The context has to be gone at once, with one contextRemoved. The managers get time in the
    // event loop, so deleting them later is accepted as well.
    module.reset();
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeExportImpl), nullptr);
    EXPECT_TRUE(kivo_testing::waitUntil([&] {
        for (const QPointer<QObject>& mgr : managers) {
            if (!mgr.isNull())
                return false;
        }
        return true;
    }));
}

TEST(ExportModuleTest, AddMgrSkipsNullAndDuplicates) {
    TExportImplModule module;
    // Declared after the module and so destroyed before it: the module's QPointer to this stack
    // object is already null when the module is torn down.
    QObject extra;
    module.addMgr(nullptr);
    module.addMgr(&extra);
    module.addMgr(&extra);
    // Nine managers of the module's own plus extra make ten; the null and the second &extra add
    // nothing.
    EXPECT_EQ(module.managers().size(), 10);
    // The duplicate check has to cover the managers the module added itself, not just those that
    // came from outside.
    module.addMgr(module.managers().first().data());
    EXPECT_EQ(module.managers().size(), 10);
}

// The whole road: a module entry with the real export module between fake
// services and a fake in-room module, the host's callbacks on the meeting
// service manager.
class MeetingServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.start(42);
        // These pointers are read after start() and stay null until then, as their initialisers
        // below show.
        services = world.services;
        inRoom = world.inRoom;
        mgr = qobject_cast<TExportMeetingServiceMgr*>(exportObject<ITExportMeetingServiceMgr>());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use mgr
        // without checking it.
        ASSERT_NE(mgr, nullptr);

        ITExportMeetingServiceMgr::RoomEvent callbacks;
        callbacks.onAttendRoom = [this](int code) {
            room << QStringLiteral("attend:%1").arg(code);
        };
        callbacks.onReconnected = [this](int code) {
            room << QStringLiteral("reconnected:%1").arg(code);
        };
        callbacks.onRoomLeaving = [this](int code) {
            room << QStringLiteral("leaving:%1").arg(code);
        };
        callbacks.onDisconnected = [this](int code, bool temporary) {
            // The bool is formatted as a number, so a temporary disconnect with code 8 reads
            // "disconnected:8:1".
            room << QStringLiteral("disconnected:%1:%2").arg(code).arg(temporary);
        };
        callbacks.onKickOutFromRoom = [this](ITExportMeetingServiceMgr::KickOutReason reason) {
            room << QStringLiteral("kicked:%1").arg(static_cast<int>(reason));
        };
        callbacks.onRoomEnded = [this](int code) { room << QStringLiteral("ended:%1").arg(code); };
        callbacks.onEnterRoom = [this](int code) { room << QStringLiteral("enter:%1").arg(code); };
        mgr->setRoomEvent(callbacks);

        ITExportMeetingServiceMgr::UserEvent users;
        users.onUserOnline = [this](long long id) { online << id; };
        users.onUserOffline = [this](long long id) { offline << id; };
        mgr->setUserEvent(users);
    }

    void TearDown() override {
        // The host callbacks capture this and write into room, online and offline. Those lists are
        // declared after world and would be destroyed before it, so the entry is taken down here
        // while they still exist, and events left in the queue are run.
        world.entry.reset();
        kivo_testing::drainEvents();
    }

    // Waits until the host has seen `count` room callbacks in all.
    bool waitForRoomCallbacks(int count) {
        // The count is a total since the list was last empty, not a number of new callbacks: with
        // one entry already there, waiting for 1 returns immediately.
        return kivo_testing::waitUntil([&] { return room.size() >= count; });
    }

    // Enters a room with the given rights, none by default. The rights are set before the signal
    // so that they are in place when the fake in-room module is brought up. A failed ASSERT leaves
    // just this helper; the calling test goes on.
    void enterRoom(QVector<int> rights = {}) {
        inRoom->grantedRights = rights;
        emit services->entrance->enterRoomResult(0);
        // The size is read after the emit. That works because the callback is posted: the list has
        // not grown yet, so one more entry is the right target.
        ASSERT_TRUE(waitForRoomCallbacks(room.size() + 1));
    }

    // Must stay the first member, as the two references below are bound to parts of it during
    // construction.
    sorvel_test::ExportLayerWorld world;
    CallJournal& journal = world.journal;
    FakePushManager& push = world.push;
    FakeServicesModule* services = nullptr;
    FakeInRoomModule* inRoom = nullptr;
    TExportMeetingServiceMgr* mgr = nullptr;
    QStringList room;
    QVector<long long> online;
    QVector<long long> offline;
};

TEST_F(MeetingServiceTest, RoomEventsReachTheHostOneTurnLater) {
    emit services->entrance->attendResult(5, QVariant());
    EXPECT_TRUE(room.isEmpty());  // posted, not yet delivered
    ASSERT_TRUE(waitForRoomCallbacks(1));
    EXPECT_EQ(room, QStringList{"attend:5"});

    emit services->entrance->reconnected(0);
    emit services->entrance->disconnected(8, true);
    emit services->entrance->waitingStateChanged(true);  // not the host's concern
    // The kick-out comes from the push manager, not the entrance. Its reason passes through as a
    // plain number, so 301 arrives as "kicked:301".
    emit push.kickOutFromRoom(static_cast<KivoGateway::RoomKickOutNotify::KickOutReason>(301),
                              QStringLiteral("bye"));
    ASSERT_TRUE(waitForRoomCallbacks(4));
    // Four entries are enough to end the wait, so the queue is emptied as well: a callback for the
    // waiting state would turn up here as a fifth.
    kivo_testing::drainEvents();
    EXPECT_EQ(room, (QStringList{"attend:5", "reconnected:0", "disconnected:8:1", "kicked:301"}));
}

TEST_F(MeetingServiceTest, LeaveAndEndAreToldApart) {
    emit services->entrance->leaveResult(0);
    emit services->entrance->endResult(3);
    ASSERT_TRUE(waitForRoomCallbacks(2));
    EXPECT_EQ(room, (QStringList{"leaving:0", "ended:3"}));
}

// Events built by hand without their parameters must still reach the host. The disconnect carries
// code 4 but no temporary flag and reads "disconnected:4:0"; the kick-out carries no reason and
// reads "kicked:0".
TEST_F(MeetingServiceTest, MissingParametersReadAsFalseAndZero) {
    TInRoomEvent disconnected(TInRoomEvent::kDisconnected);
    disconnected.setErrorCode(4);
    TInRoomEvent kicked(TInRoomEvent::kKickedOut);
    // postEvent takes ownership and deletes the event after delivery, so heap copies are posted,
    // never the stack objects.
    QCoreApplication::postEvent(mgr, new TInRoomEvent(disconnected));
    QCoreApplication::postEvent(mgr, new TInRoomEvent(kicked));
    ASSERT_TRUE(waitForRoomCallbacks(2));
    EXPECT_EQ(room, (QStringList{"disconnected:4:0", "kicked:0"}));
}

TEST_F(MeetingServiceTest, UserOnlineAndOfflineReachTheHostAfterEnteringTheRoom) {
    enterRoom();
    EXPECT_EQ(room, QStringList{"enter:0"});
    ASSERT_FALSE(inRoom->usersMgr.isNull());
    emit inRoom->usersMgr->userOnline(1001);
    emit inRoom->usersMgr->userOffline(1002);
    // Checked straight after the emit, with no wait: unlike room events, user signals are passed
    // on directly.
    EXPECT_EQ(online, QVector<long long>{1001});
    EXPECT_EQ(offline, QVector<long long>{1002});

    // A later announcement of the same context makes no second connection.
    inRoom->context->markModuleAddInterfacesFinished();
    emit inRoom->usersMgr->userOnline(1003);
    // With a doubled connection 1003 would stand here twice.
    EXPECT_EQ(online, (QVector<long long>{1001, 1003}));

    // The next room's managers are joined again.
    emit services->entrance->leaveResult(0);
    ASSERT_TRUE(waitForRoomCallbacks(2));
    enterRoom();
    // usersMgr is read again from the fake after the second entry, so the signal comes from the
    // manager that belongs to the new room.
    emit inRoom->usersMgr->userOnline(2001);
    EXPECT_EQ(online, (QVector<long long>{1001, 1003, 2001}));
}

TEST_F(MeetingServiceTest, UsersManagerRegisteredLaterIsJoinedOnItsAnnouncement) {
    TApplicationContext context;
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &context));
    TInRoomEvent entered(TInRoomEvent::kEnterRoomResult);
    // No error code is set, and the event still counts as a successful entry: the join further
    // down depends on it. The context has no users manager at this point, so the join can't happen
    // yet.
    QCoreApplication::postEvent(mgr, new TInRoomEvent(entered));
    ASSERT_TRUE(waitForRoomCallbacks(1));

    sorvel_test::FakeUsersMgr users;
    context.addInterface(QStringLiteral("Sorvel.ITUsersMgr"), &users);
    context.markModuleAddInterfacesFinished();
    emit users.userOnline(7);
    EXPECT_EQ(online, QVector<long long>{7});
    // The context lives on this test's stack, so it must leave the engine before the test returns.
    TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
}

TEST_F(MeetingServiceTest, FailedEnterRoomMakesNoConnection) {
    TApplicationContext context;
    sorvel_test::FakeUsersMgr users;
    context.addInterface(QStringLiteral("Sorvel.ITUsersMgr"), &users);
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &context));
    // The users manager is already registered, so the failure code 17 alone keeps the manager from
    // joining it.
    emit services->entrance->enterRoomResult(17);
    ASSERT_TRUE(waitForRoomCallbacks(1));
    EXPECT_EQ(room, QStringList{"enter:17"});
    // The announcement offers a second chance to connect, which must not be taken after a failed
    // entry either.
    context.markModuleAddInterfacesFinished();
    emit users.userOnline(7);
    EXPECT_TRUE(online.isEmpty());
    TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
}

TEST_F(MeetingServiceTest, EndWithoutTheRightReportsEndedWithTwoAndSendsNothing) {
    enterRoom();
    mgr->end();
    // The refusal is reported from within end() itself, so no wait is needed before comparing.
    EXPECT_EQ(room, (QStringList{"enter:0", "ended:2"}));
    EXPECT_FALSE(journal.calls().contains("end"));
}

TEST_F(MeetingServiceTest, EndWithTheRightAsksTheService) {
    enterRoom({ITAuthorityMgr::kAuthorityEndUpRoom});
    mgr->end();
    EXPECT_EQ(journal.calls(), QStringList{"end"});
    // With the right granted, end() reports nothing on its own; "ended" follows when the service
    // emits endResult.
    EXPECT_EQ(room, QStringList{"enter:0"});
}

// Outside a room there is no refusal either: the "ended:2" of a user without the right needs a
// room that was entered.
TEST_F(MeetingServiceTest, EndOutsideARoomDoesNothing) {
    mgr->end();
    EXPECT_TRUE(journal.calls().isEmpty());
    EXPECT_TRUE(room.isEmpty());
}

TEST_F(MeetingServiceTest, AttendCopiesTheRecordAndStartsTheRoomService) {
    int started = 0;
    // The starter writes into the same journal as the fake service, which makes it visible that it
    // runs before attend.
    mgr->setRoomServiceStarter([&] {
        ++started;
        journal.add("initRoomService");
    });
    // The numbers and texts differ from field to field, so two swapped assignments would be
    // noticed. Several fields change their name on the way, such as parameterText1 to subject and
    // joinExtra to cloudDiskParam.
    ITExportMeetingServiceMgr::AttendParam param;
    param.roomId = "room-1";
    // This is 2^53 + 1, which a double can't hold: the id survives only if it stays a 64-bit
    // integer all the way.
    param.userId = 9007199254740993LL;
    param.userName = "Ann";
    param.role = 4;
    param.token = "tok";
    param.productId = 11;
    param.appId = 12;
    param.attendType = 1;
    param.joinExtra = 3;
    param.parameterText1 = "p1";
    param.parameterText2 = "p2";
    param.parameterNumber1 = 13;
    param.parameterNumber2 = 14;
    param.parameterText3 = "p3";
    mgr->attend(param);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(journal.calls(), (QStringList{"initRoomService", "attend"}));
    const ITRoomEntranceService::EnterRoomParam& sent = services->entrance->lastAttend;
    EXPECT_EQ(sent.roomId, "room-1");
    EXPECT_EQ(sent.userId, 9007199254740993ULL);
    EXPECT_EQ(sent.userName, "Ann");
    EXPECT_EQ(sent.role, 4);
    EXPECT_EQ(sent.token, "tok");
    EXPECT_EQ(sent.productId, 11u);
    EXPECT_EQ(sent.appId, 12u);
    EXPECT_EQ(sent.attendType, 1);
    EXPECT_EQ(sent.subject, "p1");
    EXPECT_EQ(sent.hostName, "p2");
    EXPECT_EQ(sent.startTimestamp, 13);
    EXPECT_EQ(sent.roomParamValue, 14);
    EXPECT_EQ(sent.streamSecretKey, "p3");
    EXPECT_EQ(sent.cloudDiskParam, 3);
}

// A refused attend leaves no room service behind it; a granted one, or a
// refusal while an attend still holds, keeps it.
TEST_F(MeetingServiceTest, ARefusedAttendStopsTheRoomServiceOnceTheHostHeardOfIt) {
    struct Case {
        int code;
        bool attended;
        int stops;
    };
    // Only a refusal with no attend in force stops the service: 105 with attended false gives one
    // stop, 105 with attended true none, and code 0 none in either state.
    const Case cases[] = {{0, false, 0}, {0, true, 0}, {105, true, 0}, {105, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        SCOPED_TRACE(c.attended);
        int stops = 0;
        QStringList heard;
        mgr->setRoomServiceStopper([&] {
            ++stops;
            // Copying the list at the moment of the stop proves that the host's callback had
            // already run.
            heard = room;
        });
        room.clear();
        services->entrance->attended = c.attended;
        emit services->entrance->attendResult(c.code, QVariant());
        ASSERT_TRUE(waitForRoomCallbacks(1));
        // The stop comes after the callback that ended the wait, so the queue is emptied before
        // counting; a stop that comes late in the other cases is caught too.
        kivo_testing::drainEvents();
        EXPECT_EQ(stops, c.stops);
        if (c.stops > 0) {
            EXPECT_EQ(heard, QStringList{QStringLiteral("attend:%1").arg(c.code)});
        }
    }
    services->entrance->attended = false;
}

TEST_F(MeetingServiceTest, LeaveAndLoggedInFlagGoToTheService) {
    mgr->setCurrentUserIsLoggedIn(true);
    mgr->leave();
    EXPECT_EQ(journal.calls(), (QStringList{"setCurrentUserIsLoggedIn(true)", "leave"}));
}

TEST_F(MeetingServiceTest, SetDefaultUserInfoClearsTheLoggedInFlagFirst) {
    QObject caller;
    int succeeded = 0;
    QVector<int> failed;
    mgr->setDefaultUserInfo(
        "Bob", &caller, [&] { ++succeeded; }, [&](int code) { failed << code; });
    // Compared before the second call, which would add to the journal. The fake answers with
    // success until answerCode is set, then 31 goes to the failure callback.
    EXPECT_EQ(journal.calls(),
              (QStringList{"setCurrentUserIsLoggedIn(false)", "setDefaultUserInfo(Bob)"}));
    EXPECT_EQ(succeeded, 1);
    services->base->answerCode = 31;
    mgr->setDefaultUserInfo(
        "Bob", &caller, [&] { ++succeeded; }, [&](int code) { failed << code; });
    EXPECT_EQ(failed, QVector<int>{31});
}

TEST_F(MeetingServiceTest, WithoutCallbacksEventsHaveNoEffect) {
    mgr->setRoomEvent(ITExportMeetingServiceMgr::RoomEvent());
    mgr->setUserEvent(ITExportMeetingServiceMgr::UserEvent());
    // Goes through the whole range of event types, both ends included, so each handler runs once
    // with its callback unset.
    for (int type = TInRoomEvent::kFirstEventType; type <= TInRoomEvent::kLastEventType; ++type) {
        QCoreApplication::postEvent(mgr, new TInRoomEvent(type));
    }
    kivo_testing::drainEvents();
    mgr->end();
    // Called directly instead of through a users manager, to reach the handler with an unset
    // callback whatever connections exist.
    mgr->onUserOnline(1);
    EXPECT_TRUE(room.isEmpty());
}

// No world is started here, so the manager finds no services. One counter is shared by the room
// callback, the starter and both answer callbacks: zero means that even the failure callback stays
// silent.
TEST(MeetingServiceWithoutServicesTest, OperationsAreNoOpsWithoutTheirServices) {
    TExportMeetingServiceMgr mgr;
    int calls = 0;
    ITExportMeetingServiceMgr::RoomEvent callbacks;
    callbacks.onRoomEnded = [&](int) { ++calls; };
    mgr.setRoomEvent(callbacks);
    mgr.setRoomServiceStarter([&] { ++calls; });
    QObject caller;
    mgr.attend(ITExportMeetingServiceMgr::AttendParam());
    mgr.leave();
    mgr.end();
    mgr.setCurrentUserIsLoggedIn(true);
    mgr.setDefaultUserInfo(
        "x", &caller, [&] { ++calls; }, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

}  // namespace
