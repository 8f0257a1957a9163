/*
 * Puts one set of doubles behind the process-wide contexts and hands back the tooltips they noted.
 * The constructor sets the fixture's room, then registers its own members by address, so code that
 * looks up an ID reaches the object the test inspects. takeTooltips() drains what the tooltip
 * double gathered.
 */
#include "support/meeting_member_list_world.h"

#include "common/context/context_engine.h"

namespace sorvel_test {

MeetingMemberListWorld::MeetingMemberListWorld() {
    fixture.setRoom(1, QStringLiteral("r1"));
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    // One object answers for all three IDs, so requests made through different IDs land in the
    // same `members.requests`, in call order.
    for (const QString& id : {QStringLiteral("Sorvel.ITMemberListService"),
                              QStringLiteral("Sorvel.ITMeetingMemberListService"),
                              QStringLiteral("Sorvel.ITLargeMemberListService")}) {
        services->removeInterface(id);
        services->addInterface(id, &members);
    }
    services->removeInterface(QStringLiteral("Sorvel.ITRoomStatusService"));
    services->addInterface(QStringLiteral("Sorvel.ITRoomStatusService"), &status);
    services->addInterface(QStringLiteral("Sorvel.ITZizizuvAzerStatusService"), &rules);
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface(QStringLiteral("Sorvel.ITRoomLockMgr"), &lock);
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)
        ->addInterface(QStringLiteral("Sorvel.ITShareAuthorityMgr"), &shares);
    TApplicationContext* global = TContextEngine::context(TContextEngine::kContextTypeGlobal);
    global->addInterface(QStringLiteral("Sorvel.ITDialogUIMgr"), &dialogs);
    global->addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &tooltips);
}

MeetingMemberListWorld::~MeetingMemberListWorld() = default;

QStringList MeetingMemberListWorld::takeTooltips() {
    QStringList texts;
    // An error "Full" for window 0 becomes "0 error:Full". The text is filled in last, so a "%1"
    // inside it stays as written.
    for (const ITTooltipUIMgr::TooltipParam& param : tooltips.shown)
        texts << QStringLiteral("%1%2:%3")
                     .arg(int(param.windowName))
                     .arg(param.type == ITTooltipUIMgr::kTooltipError ? " error" : "")
                     .arg(param.text);
    tooltips.shown.clear();
    return texts;
}

}  // namespace sorvel_test
