/*
 * Sends room events to a TServicesModule and checks which service objects the services context
 * then offers, of which class, and for how long. The fixture builds a new module for each test and
 * notes how many permanent services it starts with; what a successful attend adds comes after them
 * in the module's list. Leaving a room only schedules the removal, so the tests drain the event
 * loop before they expect the objects to be gone. The expected sizes count classes and not IDs,
 * because several IDs can share one object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include <QSignalSpy>

#include "common/context/context_engine.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "services/services_catalogues.h"
#include "services/t_services_module.h"
#include "support/catalogue_stand_ins.h"
#include "support/log_capture.h"
#include "support/room_events.h"
#include "testing/qt_wait.h"

using sorvel::services::TServicesModule;
using sorvel_test::attendEvent;
using sorvel_test::CatalogueStandIn;
using sorvel_test::roomEvent;
using sorvel_test::RoomEventSpy;

namespace catalogues = sorvel::services::services_catalogues;

namespace {

// In a large class these three IDs lead to one object. The first two also exist in a meeting room,
// under another class; the third belongs to the large class alone.
const QString kLargeStatusIds[] = {"Sorvel.ITRoomStatusService", "Sorvel.ITRoomLayoutService",
                                   "Sorvel.IITLargeRoomStatusService"};

// The context is looked up anew on each call because it comes and goes with the module. Without a
// context, the answer is a null pointer and not a crash.
QPointer<QObject> service(const QString& id) {
    TApplicationContext* context = TContextEngine::context(TContextEngine::kContextTypeServices);
    return context ? context->interfaceObject(id) : QPointer<QObject>();
}

QStringList classNames(const QHash<QString, QString>& catalogue) {
    const QList<QString> values = catalogue.values();
    return QStringList(values.begin(), values.end());
}

// The module keeps one object for a class however many IDs name it, so the set drops the repeats:
// three status IDs of one class add 1 to the expected size, not 3.
int distinctClasses(const QHash<QString, QString>& catalogue) {
    const QList<QString> values = catalogue.values();
    return int(std::set<QString>(values.begin(), values.end()).size());
}

class ServicesModuleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sorvel_test::registerStandInsFor(
            classNames(catalogues::permanent()) + classNames(catalogues::common()) +
            classNames(catalogues::largeClass()) + classNames(catalogues::meetingRoom()));
    }
    void SetUp() override {
        // The journal is shared by all the tests, so entries left by an earlier one would spoil a
        // count.
        CatalogueStandIn::journal().clear();
        module = std::make_unique<TServicesModule>();
        // Taken before any room event, so it is also the index in services() at which the room's
        // own services will begin.
        permanentCount = module->services().size();
    }
    void TearDown() override {
        // The order matters: destroying the module takes the context away and schedules its
        // objects, the drain lets them be deleted, and only then can the live count be 0.
        module.reset();
        kivo_testing::drainEvents();
        EXPECT_EQ(CatalogueStandIn::liveCount(), 0);
        EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeServices), nullptr);
    }

    // Relies on the module appending room services after the permanent ones. As a set it holds an
    // object once, so its size can be compared with a number of distinct classes.
    QSet<QObject*> roomServices() const {
        QSet<QObject*> objects;
        const QList<QPointer<QObject>> all = module->services();
        for (int i = permanentCount; i < all.size(); ++i)
            objects.insert(all[i].data());
        return objects;
    }

    std::unique_ptr<TServicesModule> module;
    int permanentCount = 0;
};

TEST_F(ServicesModuleTest, PermanentServicesLiveInTheServicesContext) {
    EXPECT_EQ(permanentCount, distinctClasses(catalogues::permanent()));
    EXPECT_EQ(module->context(), TContextEngine::context(TContextEngine::kContextTypeServices));
    for (const QString& id : catalogues::permanent().keys())
        EXPECT_FALSE(service(id).isNull()) << id.toStdString();

    // These QPointers are a copy that outlives the module; each turns null when its object is
    // deleted. The context is gone as soon as the module is, the objects only after the drain.
    const QList<QPointer<QObject>> permanent = module->services();
    module.reset();
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeServices), nullptr);
    kivo_testing::drainEvents();
    for (const QPointer<QObject>& object : permanent)
        EXPECT_TRUE(object.isNull());
}

TEST_F(ServicesModuleTest, RoomTypeChoosesTheRoomServices) {
    struct Case {
        int type;
        const QHash<QString, QString>* typed;
    };
    // An empty catalogue with an address of its own, so the checks below can tell the kinds of
    // room apart by comparing pointers.
    static const QHash<QString, QString> none;
    // Types 1 and 3 share the meeting room's catalogue, 5 has the large class's, and 2 and 4 get
    // the common services alone. One module goes through all five, so each room also starts from
    // what the previous leave left behind.
    for (const Case& c : {Case{1, &catalogues::meetingRoom()}, Case{3, &catalogues::meetingRoom()},
                          Case{5, &catalogues::largeClass()}, Case{2, &none}, Case{4, &none}}) {
        SCOPED_TRACE(c.type);
        module->roomEvent(attendEvent(c.type));
        EXPECT_EQ(KivoGatewayManager::instance()->conferenceType(), c.type);
        EXPECT_EQ(module->registeredConferenceType(), c.type);
        // The sum holds only while no class stands in both the common and the typed catalogue; a
        // shared class would be one object but be counted twice.
        EXPECT_EQ(roomServices().size(),
                  distinctClasses(catalogues::common()) + distinctClasses(*c.typed));
        for (const QString& id : catalogues::common().keys() + c.typed->keys())
            EXPECT_FALSE(service(id).isNull()) << id.toStdString();
        if (c.typed != &catalogues::largeClass()) {
            EXPECT_TRUE(service("Sorvel.IITLargeRoomStatusService").isNull());
        }
        if (c.typed != &catalogues::meetingRoom()) {
            EXPECT_TRUE(service("Sorvel.ITMeetingMemberListService").isNull());
        } else {
            const QPointer<QObject> members = service("Sorvel.ITMemberListService");
            // The general and the meeting ID must give the same object, so that callers of either
            // see one member list.
            EXPECT_EQ(service("Sorvel.ITMeetingMemberListService"), members);
            EXPECT_NE(qobject_cast<ITMeetingMemberListService*>(members.data()), nullptr);
        }
        if (c.typed == &none) {
            EXPECT_TRUE(service("Sorvel.ITMemberListService").isNull());
        }

        module->roomEvent(roomEvent(TInRoomEvent::kLeaveRoom));
        // Without the drain the room's objects would still be listed and found under their IDs.
        kivo_testing::drainEvents();
        EXPECT_EQ(module->services().size(), permanentCount);
        for (const QString& id : catalogues::common().keys() + c.typed->keys())
            EXPECT_TRUE(service(id).isNull()) << id.toStdString();
    }
}

// Every row of every catalogue: the object registered under the ID is of the
// class the room type needs and answers that ID's interface.
TEST_F(ServicesModuleTest, EveryRowsObjectAnswersItsOwnInterface) {
    // The expected rows are spelled out here instead of being read from the catalogues, so a class
    // changed there fails here. This table joins the permanent and the common rows, which every
    // room type has.
    const QHash<QString, QString> everyRoom = {
        {"Sorvel.ITStreamService", "TStreamService"},
        {"Sorvel.ITDeviceService", "TDeviceService"},
        {"Sorvel.ITBaseService", "TBaseService"},
        {"Sorvel.ITStreamSettingsService", "TStreamSettingsService"},
        {"Sorvel.ITRoomEntranceService", "TRoomEntranceService"},
        {"Sorvel.ITAudioCaptureService", "TAudioCaptureService"},
        {"Sorvel.ITChatService", "TChatService"},
        {"Sorvel.ITShareService", "TShareService"},
        {"Sorvel.ITCloudDiskService", "TCloudDiskService"},
        {"Sorvel.ITLocalRoomStatusService", "TLocalRoomStatusService"},
        {"Sorvel.ITScreenCaptureService", "TScreenCaptureService"},
        {"Sorvel.ITRecordService", "TRecordService"},
    };
    const QHash<QString, QString> meetingRoom = {
        {"Sorvel.ITRoomStatusService", "TZizizuvAzerStatusService"},
        {"Sorvel.ITRoomLayoutService", "TZizizuvAzerStatusService"},
        {"Sorvel.ITZizizuvAzerStatusService", "TZizizuvAzerStatusService"},
        {"Sorvel.ITMemberListService", "TMeetingMemberListService"},
        {"Sorvel.ITMeetingMemberListService", "TMeetingMemberListService"},
    };
    const QHash<QString, QString> largeClass = {
        {"Sorvel.ITRoomStatusService", "TLargeRoomStatusService"},
        {"Sorvel.ITRoomLayoutService", "TLargeRoomStatusService"},
        {"Sorvel.IITLargeRoomStatusService", "TLargeRoomStatusService"},
        {"Sorvel.ITMemberListService", "TLargeMemberListService"},
        {"Sorvel.ITLargeMemberListService", "TLargeMemberListService"},
        {"Sorvel.ITPluginService", "TTeachingToolWebPluginService"},
        {"Sorvel.ITMemberOnStageService", "TMemberOnStageService"},
        {"Sorvel.ITMixStreamService", "TMixStreamService"},
    };
    struct Case {
        int type;
        const QHash<QString, QString>* typed;
    };
    for (const Case& c : {Case{1, &meetingRoom}, Case{3, &meetingRoom}, Case{5, &largeClass}}) {
        module->roomEvent(attendEvent(c.type));
        QHash<QString, QString> expected = everyRoom;
        for (auto row = c.typed->cbegin(); row != c.typed->cend(); ++row)
            expected.insert(row.key(), row.value());
        // Guards against rows the loop below would never look at: type 1 must have 12 + 5 = 17
        // rows and type 5 must have 12 + 8 = 20. An ID repeated in two catalogues would also raise
        // the left side.
        EXPECT_EQ(catalogues::permanent().size() + catalogues::common().size() +
                      catalogues::ofRoomType(c.type).size(),
                  expected.size())
            << c.type;
        for (auto row = expected.cbegin(); row != expected.cend(); ++row) {
            const std::string trace = std::to_string(c.type) + " " + row.key().toStdString();
            const QPointer<QObject> object = service(row.key());
            ASSERT_FALSE(object.isNull()) << trace;
            EXPECT_EQ(QString::fromLatin1(object->metaObject()->className()),
                      "sorvel::services::" + row.value())
                << trace;
            // The ID doubles as the interface's identifier: qt_metacast answers null unless the
            // class declares that interface, even if the class name is right.
            EXPECT_NE(object->qt_metacast(row.key().toLatin1().constData()), nullptr)
                << trace << " is a " << object->metaObject()->className();
        }
        module->roomEvent(roomEvent(TInRoomEvent::kLeaveRoom));
        kivo_testing::drainEvents();
    }
}

TEST_F(ServicesModuleTest, LargeClassStatusIsOneObjectDeletedOnceAfterTheLeave) {
    QSignalSpy announced(module->context(), &TApplicationContext::moduleAddInterfacesFinished);
    module->roomEvent(attendEvent(5));
    // One announcement for the whole attend, not one for each registered ID.
    EXPECT_EQ(announced.size(), 1);
    const QPointer<QObject> status = service(kLargeStatusIds[0]);
    ASSERT_NE(qobject_cast<ITLargeRoomStatusService*>(status.data()), nullptr);
    int destroyed = 0;
    // The lambda holds the local counter by reference, so the object has to die before the test
    // returns; the drain below sees to that.
    QObject::connect(status.data(), &QObject::destroyed, [&] { ++destroyed; });
    for (const QString& id : kLargeStatusIds)
        EXPECT_EQ(service(id), status) << id.toStdString();
    EXPECT_EQ(service("Sorvel.ITMemberListService"), service("Sorvel.ITLargeMemberListService"));
    // Three IDs, yet a single entry in the list; a second entry would have the same object handled
    // twice at the clean-up.
    EXPECT_EQ(module->services().count(status), 1);

    module->roomEvent(roomEvent(TInRoomEvent::kLeaveRoom));
    EXPECT_FALSE(status.isNull());  // the clean-up waits for the event loop
    EXPECT_EQ(service(kLargeStatusIds[2]), status);
    kivo_testing::drainEvents();
    EXPECT_TRUE(status.isNull());
    EXPECT_EQ(destroyed, 1);
    for (const QString& id : kLargeStatusIds)
        EXPECT_TRUE(service(id).isNull());
}

TEST_F(ServicesModuleTest, EventsPostedBeforeTheCleanUpStillArrive) {
    // Type 2 has no catalogue of its own, which is enough here because the share service is a
    // common one.
    module->roomEvent(attendEvent(2));
    const QSet<QObject*> room = roomServices();
    ASSERT_FALSE(room.isEmpty());
    // The share service is a real class: a spy notes what reaches it.
    const QPointer<QObject> share = service("Sorvel.ITShareService");
    ASSERT_FALSE(share.isNull());
    RoomEventSpy spy;
    // The attend's event was posted but not yet delivered, so a filter installed now still sees
    // it. That is why kAttendResult comes first in the expected list.
    share->installEventFilter(&spy);
    module->roomEvent(roomEvent(TInRoomEvent::kKickedOut));
    module->roomEvent(roomEvent(TInRoomEvent::kDisconnected));
    kivo_testing::drainEvents();
    const QVector<int> seen = {TInRoomEvent::kAttendResult, TInRoomEvent::kKickedOut,
                               TInRoomEvent::kDisconnected};
    EXPECT_EQ(spy.types, seen);
    EXPECT_TRUE(share.isNull());

    // After the clean-up only the permanent services hear of the room.
    CatalogueStandIn::journal().clear();
    module->roomEvent(roomEvent(TInRoomEvent::kTemporaryReconnected));
    kivo_testing::drainEvents();
    EXPECT_EQ(CatalogueStandIn::journal().size(), CatalogueStandIn::liveCount());
}

TEST_F(ServicesModuleTest, FailedAttendRegistersNothingButIsPosted) {
    RoomEventSpy spy;
    const QPointer<QObject> permanent = service("Sorvel.ITAudioCaptureService");
    ASSERT_FALSE(permanent.isNull());
    permanent->installEventFilter(&spy);
    // With 1005 as its second argument the attend counts as failed. The room gets no services, but
    // those already there must still hear of the result.
    module->roomEvent(attendEvent(5, 1005));
    EXPECT_EQ(module->services().size(), permanentCount);
    EXPECT_TRUE(service("Sorvel.ITChatService").isNull());
    kivo_testing::drainEvents();
    EXPECT_EQ(spy.types, QVector<int>{TInRoomEvent::kAttendResult});
    permanent->removeEventFilter(&spy);
}

// An attend while the previous room's clean-up is still queued: the new room
// gets new objects and keeps them after that clean-up would have run.
TEST_F(ServicesModuleTest, AttendRightAfterLeaveGetsNewServices) {
    module->roomEvent(attendEvent(1));
    const QPointer<QObject> oldChat = service("Sorvel.ITChatService");
    module->roomEvent(roomEvent(TInRoomEvent::kLeaveRoom));
    module->roomEvent(attendEvent(5));
    const QPointer<QObject> newChat = service("Sorvel.ITChatService");
    ASSERT_FALSE(newChat.isNull());
    EXPECT_NE(newChat, oldChat);
    // Checked before the drain: the old room's IDs must be gone as soon as the new attend returns,
    // not only once the queued clean-up would have run.
    EXPECT_TRUE(service("Sorvel.ITMeetingMemberListService").isNull());
    kivo_testing::drainEvents();
    EXPECT_TRUE(oldChat.isNull());
    // Both rooms use this ID, so a late clean-up that went by ID would remove the new room's chat.
    // The same object must still be registered, and still be listed.
    EXPECT_EQ(service("Sorvel.ITChatService"), newChat);
    EXPECT_FALSE(service(kLargeStatusIds[0]).isNull());
    EXPECT_TRUE(module->services().contains(newChat));
}

// A re-attend after a complete reconnection is a second 4000 without a leave.
TEST_F(ServicesModuleTest, SecondAttendWithoutLeaveKeepsTheRoomServices) {
    module->roomEvent(attendEvent(1));
    const QList<QPointer<QObject>> first = module->services();
    module->roomEvent(attendEvent(1));
    // Compares entry by entry: the same objects in the same order, neither replaced nor added
    // twice.
    EXPECT_EQ(module->services(), first);
    kivo_testing::drainEvents();
    for (const QPointer<QObject>& object : first)
        EXPECT_FALSE(object.isNull());
}

TEST_F(ServicesModuleTest, InsertingARegisteredClassKeepsOneListEntry) {
    sorvel_test::LogCapture log;
    // No room has been attended, so the chat class is new to the module. The second insert finds
    // the object made by the first and only adds an ID, hence one notice in the log.
    module->insertInterface("Sorvel.ITExtraChat", "sorvel::services::TChatService");
    module->insertInterface("Sorvel.ITChatService", "sorvel::services::TChatService");
    const QPointer<QObject> chat = service("Sorvel.ITChatService");
    EXPECT_EQ(service("Sorvel.ITExtraChat"), chat);
    EXPECT_EQ(module->services().count(chat), 1);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice, "service object name:"), 1);
    module->insertInterface("Sorvel.ITNothing", "sorvel::services::TNoSuchService");
    // One more than the permanent ones: two IDs share the chat object, and the unknown class added
    // nothing.
    EXPECT_EQ(module->services().size(), permanentCount + 1);

    // Removing one ID schedules the shared object although the other ID still leads to it. The
    // second removal must neither fail nor schedule it again.
    module->removeInterface("Sorvel.ITExtraChat");
    module->removeInterface("Sorvel.ITChatService");  // already scheduled
    kivo_testing::drainEvents();
    EXPECT_TRUE(chat.isNull());
    EXPECT_EQ(module->services().size(), permanentCount);
}

}  // namespace
