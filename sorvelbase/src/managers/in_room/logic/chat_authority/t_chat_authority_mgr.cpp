/*
 * Answers chat permission questions from the member list and the room's configuration, keeping no
 * copy of either. A switch request goes out through the member list service and changes nothing
 * here. The new value comes back as an attribute update, which the slot turns into
 * chatEnabledChanged. That slot is connected only once an enter event has been handled, so no
 * change is relayed before then.
 */
#include "managers/in_room/logic/chat_authority/t_chat_authority_mgr.h"

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Registers the pointer type with Qt's meta-type system, so that the class can be found by name at
// run time.
void registerType() {
    qRegisterMetaType<TChatAuthorityMgr*>();
}

bool isLargeRoom() {
    const ITRoomEntranceService* entrance =
        context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance && entrance->roomConfig().isLargeRoom();
}

TMemberModelSharedPointer memberOf(const QString& userId) {
    const ITMemberListService* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->getMemberWithUserID(userId) : nullptr;
}

}  // namespace

// Qt runs this when the application object is constructed, before any room can be entered.
Q_COREAPP_STARTUP_FUNCTION(registerType)

TChatAuthorityMgr::TChatAuthorityMgr(QObject* parent) : QObject(parent) {
    auto* capture = new TInRoomEventCapture(this);
    capture->enterRoomHandler = [this](TInRoomEvent*) {
        // The leading 2 and 1 are what Qt's SIGNAL() and SLOT() macros put before a signature.
        // Qt::UniqueConnection asks that a repeated enter does not connect the pair twice, which
        // would relay each change twice.
        context_helper::tconnect(
            TContextEngine::kContextTypeServices, QStringLiteral("Sorvel.ITMemberListService"),
            "2memberAttributeUpdated(ITMemberListService::MemberBaseAttribute,"
            "TMemberModelSharedPointer)",
            this,
            "1onMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute,"
            "TMemberModelSharedPointer)",
            Qt::UniqueConnection);
    };
    capture->leaveRoomHandler = [](TInRoomEvent*) {};
}

TChatAuthorityMgr::~TChatAuthorityMgr() = default;

bool TChatAuthorityMgr::canChat(const QString& userId) const {
    // Outside a large room everyone may chat, even an ID the member list does not know. A missing
    // entrance service counts as not large. In a large room an unknown ID may not chat.
    if (!isLargeRoom())
        return true;
    const TMemberModelSharedPointer member = memberOf(userId);
    return member && member->chatEnabled();
}

void TChatAuthorityMgr::setEnabledChat(const QString& userId, bool enable) {
    const TMemberModelSharedPointer member = memberOf(userId);
    if (!member)
        return;
    // This comes before the room check, so an unchanged value is logged in a small room too.
    if (member->chatEnabled() == enable) {
        HALLA_WARNING << "setEnabledChat is same " << enable;
        return;
    }
    if (!isLargeRoom())
        return;
    ITMemberListService* members = context_helper::servicesInstance<ITMemberListService>();
    members->updateAttribute(userId, ITMemberListService::kAttributeChatEnabled, enable, nullptr,
                             {}, {});
}

void TChatAuthorityMgr::onMemberBaseAttributeUpdated(
    ITMemberListService::MemberBaseAttribute attribute,
    TMemberModelSharedPointer member) {
    if (attribute != ITMemberListService::kAttributeChatEnabled || !member)
        return;
    emit chatEnabledChanged(member->id(), member->chatEnabled(), member->isCurrentMember());
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
