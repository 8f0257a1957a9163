/*
 * Checks in which order a module entry passes room events to its modules, what those events carry,
 * and how a capture object filters events on their way to its parent. In the fixture tests, a
 * signal emitted on the fake entrance service or push manager goes through the entry, and the
 * modules append what they receive to one shared list that the assertions read back. That list
 * keeps growing during a test, so it is cleared between steps. The later tests need no fixture:
 * they build events directly and send them with Qt's own dispatch.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>

#include "entry/in_room_event_capture.h"
#include "entry/modules_entry.h"
#include "support/log_capture.h"
#include "support/room_doubles.h"
#include "testing/qt_wait.h"

using sorvel_test::CallJournal;
using sorvel_test::FakePushManager;
using sorvel_test::FakeServicesModule;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;
using sorvel_test::RecordingModule;
using sorvel_test::SeenEvent;

namespace {

// The two orders are not mirror images: global and in-room swap ends, while services, pre-room and
// export keep their places relative to each other.
const QStringList kEnteringOrder = {"global", "services", "pre-room", "export", "in-room"};
const QStringList kLeavingOrder = {"in-room", "services", "pre-room", "export", "global"};

// Five recording modules behind a module entry; the services module holds the
// fake room-entrance and base services.
class ModuleEntryTest : public ::testing::Test {
  protected:
    void SetUp() override { makeEntry(true); }
    // The modules hold pointers to the fixture's lists and journal, so the entry goes while those
    // are still alive.
    void TearDown() override { entry.reset(); }

    void makeEntry(bool withEntrance) {
        // The old entry goes before the list is cleared, so nothing its modules record while being
        // deleted leaks into the next step. The destroyed list and the journal are not cleared
        // here and carry on across a rebuild.
        entry.reset();
        seen.clear();
        TModulesEntry::InitConfig config;
        config.appId = 1234567;
        TModulesEntry::ModuleFactories factories;
        factories.global = [this] { return new RecordingModule("global", &seen, &destroyed); };
        factories.services = [this, withEntrance] {
            // A borrowed pointer for emitting signals and reading the fakes. The entry deletes the
            // module, so it is valid only until the next reset.
            services = new FakeServicesModule(&seen, &destroyed, &journal, withEntrance);
            return services;
        };
        factories.preRoom = [this] { return new RecordingModule("pre-room", &seen, &destroyed); };
        factories.exportImpl = [this] { return new RecordingModule("export", &seen, &destroyed); };
        factories.inRoom = [this] { return new RecordingModule("in-room", &seen, &destroyed); };
        entry = std::make_unique<TModulesEntry>(config, factories, &push);
    }

    // Names come in arrival order with duplicates kept, so comparing with a full list also catches
    // a module that was skipped or reached twice.
    QStringList modulesOf(int type) const {
        QStringList names;
        for (const SeenEvent& event : seen) {
            if (event.type == type)
                names << event.module;
        }
        return names;
    }

    // Needs at least one recorded event, as QVector::last() must not be called on an empty vector.
    const SeenEvent& last() const { return seen.last(); }

    QVector<SeenEvent> seen;
    QStringList destroyed;
    CallJournal journal;
    FakePushManager push;
    FakeServicesModule* services = nullptr;
    // Declared last, so it would also be destroyed first by the members' own destruction order.
    std::unique_ptr<TModulesEntry> entry;
};

TEST_F(ModuleEntryTest, HandsTheApplicationIdToTheServices) {
    EXPECT_EQ(services->base->appId, 1234567u);
    EXPECT_EQ(services->entrance->appId, 1234567);
    EXPECT_EQ(journal.calls(), (QStringList{"setAppInitConfig", "setInitConfig"}));
}

TEST_F(ModuleEntryTest, LeavingEventsReachInRoomFirstAndGlobalLast) {
    emit services->entrance->leaveResult(0);
    EXPECT_EQ(modulesOf(TInRoomEvent::kLeaveRoom), kLeavingOrder);
    EXPECT_EQ(last().code, 0);
    // A plain leave does not carry the parameter at all, which reads as an invalid QVariant rather
    // than as false.
    EXPECT_FALSE(last().event.queryParam(TInRoomEvent::kParamRoomEnded).isValid());

    // A refused end is no leave: only the facade hears of it.
    seen.clear();
    emit services->entrance->endResult(6);
    EXPECT_EQ(modulesOf(TInRoomEvent::kLeaveRoom), QStringList{"export"});
    EXPECT_EQ(last().code, 6);
    // Without this the refused end's "export" would stand before the five names expected next.
    seen.clear();
    // A successful end arrives as the same event type as a leave; only the room-ended parameter
    // tells them apart.
    emit services->entrance->endResult(0);
    EXPECT_EQ(modulesOf(TInRoomEvent::kLeaveRoom), kLeavingOrder);
    EXPECT_EQ(last().code, 0);
    EXPECT_EQ(last().event.queryParam(TInRoomEvent::kParamRoomEnded), QVariant(true));

    seen.clear();
    emit services->entrance->disconnected(12, true);
    EXPECT_EQ(modulesOf(TInRoomEvent::kDisconnected), kLeavingOrder);
    EXPECT_EQ(last().code, 12);
    EXPECT_EQ(last().event.queryParam(TInRoomEvent::kParamTemporaryDisconnect), QVariant(true));
}

TEST_F(ModuleEntryTest, EnteringEventsReachGlobalFirstAndInRoomLast) {
    emit services->entrance->attendResult(3, QVariant(QStringLiteral("reply")));
    EXPECT_EQ(modulesOf(TInRoomEvent::kAttendResult), kEnteringOrder);
    EXPECT_EQ(last().code, 3);
    EXPECT_EQ(last().event.queryParam(TInRoomEvent::kParamAttendResponse),
              QVariant(QStringLiteral("reply")));

    seen.clear();
    emit services->entrance->enterRoomResult(0);
    EXPECT_EQ(modulesOf(TInRoomEvent::kEnterRoomResult), kEnteringOrder);

    seen.clear();
    emit services->entrance->reconnected(0);
    EXPECT_EQ(modulesOf(TInRoomEvent::kTemporaryReconnected), kEnteringOrder);
}

TEST_F(ModuleEntryTest, ReAttendGivesTheSameAttendEventAfterItsInfoLine) {
    LogCapture capture;
    emit services->entrance->reAttendResult(0, QVariant(7));
    EXPECT_EQ(modulesOf(TInRoomEvent::kAttendResult), kEnteringOrder);
    EXPECT_EQ(last().event.queryParam(TInRoomEvent::kParamAttendResponse), QVariant(7));
    // The expected text includes Qt's debug form of a QVariant, so a response of another type than
    // int would print differently.
    EXPECT_EQ(capture.count(LogChannel::kNotice, "errorCode: 0 , response: QVariant(int, 7)"), 1);
}

TEST_F(ModuleEntryTest, WaitingOrderFollowsTheFlag) {
    emit services->entrance->waitingStateChanged(true);
    EXPECT_EQ(modulesOf(TInRoomEvent::kWaitingStateChanged), kLeavingOrder);
    EXPECT_EQ(last().event.queryParam(TInRoomEvent::kParamWaiting), QVariant(true));
    seen.clear();
    emit services->entrance->waitingStateChanged(false);
    EXPECT_EQ(modulesOf(TInRoomEvent::kWaitingStateChanged), kEnteringOrder);
    EXPECT_EQ(last().event.queryParam(TInRoomEvent::kParamWaiting), QVariant(false));
}

TEST_F(ModuleEntryTest, BothKickOutSourcesGiveTheSameEvent) {
    const auto reason = static_cast<KivoGateway::RoomKickOutNotify::KickOutReason>(301);
    emit push.kickOutFromRoom(reason, QStringLiteral("removed"));
    // Fatal on mismatch, because the next line reads the last recorded event and needs one to
    // exist.
    ASSERT_EQ(modulesOf(TInRoomEvent::kKickedOut), kLeavingOrder);
    // Copied, not referenced: last() returns a reference into the list that is cleared next.
    const TInRoomEvent fromPush = last().event;
    seen.clear();
    emit services->entrance->kickOutFromRoom(reason, QStringLiteral("removed"));
    ASSERT_EQ(modulesOf(TInRoomEvent::kKickedOut), kLeavingOrder);
    const TInRoomEvent fromService = last().event;

    for (const TInRoomEvent* event : {&fromPush, &fromService}) {
        EXPECT_EQ(event->errorCode(), 0);
        EXPECT_EQ(event->queryParam(TInRoomEvent::kParamKickOutReason)
                      .value<KivoGateway::RoomKickOutNotify::KickOutReason>(),
                  reason);
        EXPECT_EQ(event->queryParam(TInRoomEvent::kParamKickOutText).toString(),
                  QStringLiteral("removed"));
    }
}

TEST_F(ModuleEntryTest, ModulesAreDeletedInRoomFirstGlobalLast) {
    destroyed.clear();
    entry.reset();
    // Deletion is the exact reverse of the entering order, unlike the leaving order, where
    // services comes second instead of fourth.
    EXPECT_EQ(destroyed, (QStringList{"in-room", "export", "pre-room", "services", "global"}));
}

TEST_F(ModuleEntryTest, WithoutRoomEntranceServiceNoEventIsEverProduced) {
    LogCapture capture;
    // Replaces the entry from SetUp. The capture already exists, so it sees the warnings logged
    // while the new entry is built.
    makeEntry(false);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "Sorvel.ITRoomEntranceService not install object"),
              9);
    EXPECT_TRUE(seen.isEmpty());
}

TEST(InRoomEventTest, ParamsAddReplaceAndCopy) {
    TInRoomEvent event(TInRoomEvent::kKickedOut);
    // The number itself is pinned, as the capture test below walks the types by their numeric
    // values.
    EXPECT_EQ(static_cast<int>(event.type()), 4006);
    EXPECT_EQ(event.errorCode(), 0);
    EXPECT_FALSE(event.queryParam(TInRoomEvent::kParamKickOutText).isValid());
    event.setParam(TInRoomEvent::kParamKickOutText, QStringLiteral("a"));
    event.setParam(TInRoomEvent::kParamKickOutText, QStringLiteral("b"));
    event.setErrorCode(9);
    const TInRoomEvent copy = event;
    EXPECT_EQ(static_cast<int>(copy.type()), 4006);
    EXPECT_EQ(copy.errorCode(), 9);
    EXPECT_EQ(copy.queryParam(TInRoomEvent::kParamKickOutText).toString(), QStringLiteral("b"));
}

// Counts the room events that reach it past its capture object.
class CaptureOwner : public QObject {
  public:
    int roomEventsReceived = 0;

  protected:
    bool event(QEvent* event) override {
        // Qt runs event filters before event(), so an event consumed by the capture would never be
        // counted here.
        if (TInRoomEvent::isRoomEventType(static_cast<int>(event->type()))) {
            ++roomEventsReceived;
            return true;
        }
        return QObject::event(event);
    }
};

TEST(InRoomEventCaptureTest, EachTypeReachesItsHandlerAndPassesOn) {
    CaptureOwner owner;
    // No filter is installed here, so the test relies on the capture watching its parent by
    // itself. The owner deletes it as its child.
    auto* capture = new TInRoomEventCapture(&owner);
    QVector<int> handled;
    auto record = [&handled](TInRoomEvent* event) {
        // Packs type and code into one number: type 4002 with code 1 gives 4002 * 10 + 1 = 40021.
        handled << static_cast<int>(event->type()) * 10 + event->errorCode();
    };
    capture->attendedHandler = record;
    capture->enterRoomHandler = record;
    capture->leaveRoomHandler = record;
    capture->roomDisconnectHandler = record;
    capture->roomReconnectHandler = record;
    capture->roomKickOutHandler = record;
    capture->waitingChangedHandler = record;

    for (int type = 4000; type <= 4006; ++type) {
        TInRoomEvent event(type);
        event.setErrorCode(1);
        // sendEvent delivers synchronously, so the event can live on the stack and the list is
        // complete after the loop.
        QCoreApplication::sendEvent(&owner, &event);
    }
    EXPECT_EQ(handled, (QVector<int>{40001, 40011, 40021, 40031, 40041, 40051, 40061}));
    EXPECT_EQ(owner.roomEventsReceived, 7);  // never consumed
}

TEST(InRoomEventCaptureTest, UnsetHandlersOtherTypesAndOtherObjectsAreIgnored) {
    CaptureOwner owner;
    CaptureOwner other;
    auto* capture = new TInRoomEventCapture(&owner);
    int calls = 0;
    capture->leaveRoomHandler = [&calls](TInRoomEvent*) { ++calls; };
    other.installEventFilter(capture);  // watched is not the parent

    TInRoomEvent attend(TInRoomEvent::kAttendResult);  // its handler is unset
    QCoreApplication::sendEvent(&owner, &attend);
    TInRoomEvent leave(TInRoomEvent::kLeaveRoom);
    QCoreApplication::sendEvent(&other, &leave);
    QEvent foreign(static_cast<QEvent::Type>(4003 + 100));
    QCoreApplication::sendEvent(&owner, &foreign);
    // Has the leave type's number but is no TInRoomEvent, so matching on the number alone would
    // hand the handler an object of the wrong class.
    TEvent sameNumberOtherClass(TInRoomEvent::kLeaveRoom);
    QCoreApplication::sendEvent(&owner, &sameNumberOtherClass);
    EXPECT_EQ(calls, 0);
    // The attend event and the same-numbered TEvent count, since the owner checks only the number;
    // type 4103 does not.
    EXPECT_EQ(owner.roomEventsReceived, 2);
    EXPECT_EQ(other.roomEventsReceived, 1);

    // Qt takes ownership of a posted event, so it must be on the heap, and it arrives only once
    // events are processed, hence the wait. It also proves the handler works, so the zero calls
    // above came from filtering.
    QCoreApplication::postEvent(&owner, new TInRoomEvent(TInRoomEvent::kLeaveRoom));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return calls == 1; }));
}

}  // namespace
