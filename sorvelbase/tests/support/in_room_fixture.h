// The in-room world of a component under test: the four application
// contexts with the room doubles registered by interface ID, as the modules
// register the real services.
//   services (2): "Sorvel.ITRoomEntranceService" (room configuration, stream
//     secret, the engine handler objects, its signals), "Sorvel.ITMemberListService"
//     with "Sorvel.ITMeetingMemberListService" and "Sorvel.ITLargeMemberListService",
//     "Sorvel.ITRoomStatusService", "Sorvel.IITLargeRoomStatusService",
//     "Sorvel.ITLocalRoomStatusService";
//   in-meeting (0): "Sorvel.ITAuthorityMgr" (the granted rights), "Sorvel.ITUsersMgr";
//   export (1) and global (3): empty.
// Room events reach a component as posted TInRoomEvent objects. Main thread;
// one fixture at a time (the contexts are process-wide).
#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QVector>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "entry/in_room_event.h"
#include "support/in_room_doubles.h"
#include "support/room_doubles.h"

namespace sorvel_test {

class InRoomFixture {
  public:
    // Rights 7 (end the room) and 27 (update the mixed stream) by default.
    InRoomFixture();
    ~InRoomFixture();

    InRoomFixture(const InRoomFixture&) = delete;
    InRoomFixture& operator=(const InRoomFixture&) = delete;

    // Registers `object` under `id` in the services context; the fixture
    // does not own it.
    void addService(const QString& id, QObject* object);
    // Announces that every service is registered (components connect then).
    void finishServices();

    // The attended room: conference type and ID in the room configuration.
    void setRoom(int conferenceType, const QString& roomId);
    void grant(const QVector<int>& rights);

    // Posts a room event to `target` and delivers it.
    static void postRoomEvent(QObject* target,
                              int type,
                              int code = 0,
                              TInRoomEvent::ParamKey key = TInRoomEvent::kParamWaiting,
                              const QVariant& value = QVariant());

    CallJournal journal;
    FakeRoomEntranceService* entrance;
    FakeMemberListService* members;
    FakeRoomStatusService* roomStatus;
    FakeLargeRoomStatusService* largeRoomStatus;
    FakeLocalRoomStatusService* localRoomStatus;
    FakeAuthorityMgr* authority;
    FakeUsersMgr* users;

  private:
    QObject m_owner;
    QPointer<TApplicationContext> m_contexts[4];
};

}  // namespace sorvel_test
