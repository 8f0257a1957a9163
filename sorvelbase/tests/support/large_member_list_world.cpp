/*
 * Builds on a finished InRoomFixture by swapping its member list and room status for recording
 * doubles under the same IDs, then adds the stage, rights and dialog doubles. The real stage
 * manager is created last, once those are registered. finishServices is left to the test, which
 * can add its own services first.
 */
#include "support/large_member_list_world.h"

#include "common/context/context_engine.h"
#include "common/models/member_list_p.h"
#include "core_service/kivo_core_service.h"

namespace sorvel_test {

LargeMemberListDouble::LargeMemberListDouble() {
    connect(memberlist(), &TMemberList::listUpdated, this, &LargeMemberListDouble::listUpdated);
}

void LargeMemberListDouble::removeMember(const TMemberModelSharedPointer& member) {
    // Leaves the stage list first, then the full list; the qualified base call keeps this method
    // from calling itself.
    onStagelist()->d_func()->removeMember(member->id());
    FakeMemberListService::removeMember(member);
}

void LargeMemberListDouble::answerSearch(const QStringList& ids) {
    // The callback is kept after use, so a second call answers the same search again. IDs not in
    // the list are skipped: with only m0 listed, {"m0", "x"} yields one member.
    if (!searchAnswer || searchCaller.isNull())
        return;
    QVector<TMemberModelSharedPointer> found;
    for (const QString& id : ids) {
        if (TMemberModelSharedPointer member = getMemberWithUserID(id))
            found << member;
    }
    searchAnswer(found);
}

void LargeMemberListDouble::addOrdinary(int count, const QString& prefix) {
    // Numbering restarts at 0 on every call, so a second batch needs another prefix to get
    // distinct IDs.
    for (int i = 0; i < count; ++i)
        addMember(prefix + QString::number(i), false, false);
}

LargeMemberListWorld::LargeMemberListWorld()
    : members(new LargeMemberListDouble), roomStatus(new RoomStatusRecorder) {
    members->setParent(&m_owner);
    roomStatus->setParent(&m_owner);
    KivoCoreService::instance()->initRoomService();
    fixture.setRoom(RoomConfig::kConferenceTypeLarge, QStringLiteral("r1"));
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    for (const char* id : {"Sorvel.ITMemberListService", "Sorvel.ITMeetingMemberListService",
                           "Sorvel.ITLargeMemberListService"}) {
        // The fixture's own double is unregistered first; fixture.members still points to it, but
        // components now find this world's list.
        services->removeInterface(QString::fromLatin1(id));
        services->addInterface(QString::fromLatin1(id), members);
    }
    services->removeInterface(QStringLiteral("Sorvel.ITRoomStatusService"));
    services->addInterface(QStringLiteral("Sorvel.ITRoomStatusService"), roomStatus);
    services->addInterface(QStringLiteral("Sorvel.ITMemberOnStageService"), &stageService);
    registerInMeeting(QStringLiteral("Sorvel.ITShareAuthorityMgr"), &rights);
    registerInMeeting(QStringLiteral("Sorvel.ITChatAuthorityMgr"), &rights);
    registerInMeeting(QStringLiteral("Sorvel.ITRoomDialogUIMgr"), &dialogs);
    stage.reset(new sorvel::inroom::mgr::TMemberOnStageMgr);
    registerInMeeting(QStringLiteral("Sorvel.ITMemberOnStageMgr"), stage.get());
}

LargeMemberListWorld::~LargeMemberListWorld() {
    // Runs while the stage manager and the doubles still exist; the fixture, declared first, is
    // destroyed last.
    KivoCoreService::instance()->uninitRoomService();
}

void LargeMemberListWorld::registerInMeeting(const QString& id, QObject* object) {
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)->addInterface(id, object);
}

}  // namespace sorvel_test
