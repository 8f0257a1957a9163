/*
 * Puts one new context per type into the context engine, fills the services and in-meeting ones
 * with fakes, and takes all four out again on destruction. The public pointers are the same
 * objects that a lookup by ID finds, so a test steers a component by changing the fake's fields.
 * Further services go in through addService, and finishServices comes after the last of them.
 */
#include "support/in_room_fixture.h"

#include <QCoreApplication>

#include "testing/qt_wait.h"

namespace sorvel_test {

InRoomFixture::InRoomFixture() {
    // The enum values double as indexes into m_contexts, so they must stay within 0 to 3.
    for (int type = TContextEngine::kContextTypeInMeeting; type <= TContextEngine::kContextTypeGlobal;
         ++type) {
        m_contexts[type] = new TApplicationContext(&m_owner);
        TContextEngine::addContext(static_cast<TContextEngine::ContextType>(type), m_contexts[type]);
    }
    TApplicationContext* services = m_contexts[TContextEngine::kContextTypeServices];
    entrance = new FakeRoomEntranceService(&journal, &m_owner);
    members = new FakeMemberListService;
    members->setParent(&m_owner);
    roomStatus = new FakeRoomStatusService;
    roomStatus->setParent(&m_owner);
    largeRoomStatus = new FakeLargeRoomStatusService;
    largeRoomStatus->setParent(&m_owner);
    localRoomStatus = new FakeLocalRoomStatusService;
    localRoomStatus->setParent(&m_owner);
    services->addInterface(QStringLiteral("Sorvel.ITRoomEntranceService"), entrance);
    // One list stands behind three IDs: a member added through it shows up whichever ID a
    // component asks for.
    services->addInterface(QStringLiteral("Sorvel.ITMemberListService"), members);
    services->addInterface(QStringLiteral("Sorvel.ITMeetingMemberListService"), members);
    services->addInterface(QStringLiteral("Sorvel.ITLargeMemberListService"), members);
    services->addInterface(QStringLiteral("Sorvel.ITRoomStatusService"), roomStatus);
    services->addInterface(QStringLiteral("Sorvel.IITLargeRoomStatusService"), largeRoomStatus);
    services->addInterface(QStringLiteral("Sorvel.ITLocalRoomStatusService"), localRoomStatus);

    TApplicationContext* inMeeting = m_contexts[TContextEngine::kContextTypeInMeeting];
    authority = new FakeAuthorityMgr;
    authority->setParent(&m_owner);
    authority->granted = {ITAuthorityMgr::kAuthorityEndUpRoom,
                          ITAuthorityMgr::kAuthorityUpdateStream};
    users = new FakeUsersMgr;
    users->setParent(&m_owner);
    inMeeting->addInterface(QStringLiteral("Sorvel.ITAuthorityMgr"), authority);
    inMeeting->addInterface(QStringLiteral("Sorvel.ITUsersMgr"), users);
}

InRoomFixture::~InRoomFixture() {
    // Runs before the members are destroyed, so the engine drops the contexts while m_owner still
    // holds the fakes.
    for (int type = TContextEngine::kContextTypeInMeeting; type <= TContextEngine::kContextTypeGlobal;
         ++type)
        TContextEngine::removeContext(static_cast<TContextEngine::ContextType>(type));
}

void InRoomFixture::addService(const QString& id, QObject* object) {
    m_contexts[TContextEngine::kContextTypeServices]->addInterface(id, object);
}

void InRoomFixture::finishServices() {
    m_contexts[TContextEngine::kContextTypeServices]->markModuleAddInterfacesFinished();
}

void InRoomFixture::setRoom(int conferenceType, const QString& roomId) {
    entrance->config.conferenceType = conferenceType;
    entrance->config.roomId = roomId;
}

void InRoomFixture::grant(const QVector<int>& rights) {
    // Replaces the whole set: grant({7}) also takes away the default 27.
    authority->granted = rights;
}

void InRoomFixture::postRoomEvent(QObject* target,
                                  int type,
                                  int code,
                                  TInRoomEvent::ParamKey key,
                                  const QVariant& value) {
    // Has to be on the heap, because postEvent takes ownership of the event.
    auto* event = new TInRoomEvent(type);
    event->setErrorCode(code);
    // With the default, invalid QVariant the key is ignored and no parameter is set; a valid zero
    // or false is still passed.
    if (value.isValid())
        event->setParam(key, value);
    QCoreApplication::postEvent(target, event);
    // Delivers synchronously whatever is queued for the target, earlier events included, so the
    // handler has run on return. The target must live in the calling thread.
    QCoreApplication::sendPostedEvents(target);
}

}  // namespace sorvel_test
