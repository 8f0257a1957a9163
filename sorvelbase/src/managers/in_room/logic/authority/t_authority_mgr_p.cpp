/*
 * Decides what the local user may do, and reports changes of the share right. can() reads the
 * services afresh on each call, so its answers follow the current role, room configuration and
 * switches without any cached state. The one stored value is m_shareRight: entering a room
 * connects the member list and the current member, the end of the member list's loading sets the
 * starting value, and later share or stage changes are compared with it. shareRightOf serves both
 * paths, so the answer and the signal follow the same rule.
 */
#include "managers/in_room/logic/authority/t_authority_mgr_p.h"

#include "common/context/context_helper.h"
#include "common/models/member_model.h"
#include "entry/in_room_event.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "interfaces/services/status/it_room_layout_service.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "interfaces/services/status/it_zizizuv_azer_status_service.h"
#include "managers/in_room/logic/authority/t_authority_mgr.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

const auto kServices = TContextEngine::kContextTypeServices;

// Without an entrance service the default-built configuration stands in, so callers need no null
// check. It is static because a reference to it is returned.
const RoomConfig& roomConfig() {
    static const RoomConfig kNoRoom;
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig() : kNoRoom;
}

// Null both when the member service is absent and when the service has no current member yet;
// callers must handle it.
QSharedPointer<TMemberModel> currentMember() {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : QSharedPointer<TMemberModel>();
}

bool isHostLike(int role) {
    return role == kMemberRoleHost || role == kMemberRoleAssistantHost || role == kMemberRoleAdmin;
}

// A missing status service counts as a class not in progress, so rules built on this refuse rather
// than fail.
bool largeClassInProgress() {
    const auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>();
    return status && status->roomStatus() == ITRoomStatusService::kRoomStatusInProgress;
}

// A missing layout service counts as not synchronised, which for kAuthoritySelectSpeechInPip means
// that everyone may choose.
bool layoutSynchronised() {
    const auto* layout = context_helper::servicesInstance<ITRoomLayoutService>();
    return layout && layout->layoutModeState().syncEnabled;
}

// What members who are not host-like may do by the room's current switches.
bool membersMayControlCamera() {
    const auto* status = context_helper::servicesInstance<ITZizizuvAzerStatusService>();
    return status && status->isAllowControlCamera();
}

bool membersMayControlMicrophone() {
    const auto* status = context_helper::servicesInstance<ITZizizuvAzerStatusService>();
    return status && status->isAllowControlMicrophone();
}

bool chatAllowed() {
    const auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    return status && status->isAllowChat();
}

}  // namespace

// No QObject parent is passed: the scoped pointer in TAuthorityMgr is the owner, and q_ptr is only
// a way back to it.
TAuthorityMgrPrivate::TAuthorityMgrPrivate(TAuthorityMgr* q) : q_ptr(q) {}

bool TAuthorityMgrPrivate::can(ITAuthorityMgr::AuthorityCategory category) const {
    const RoomConfig& config = roomConfig();
    const QSharedPointer<TMemberModel> member = currentMember();
    // Without a current member the role is kMemberRoleNone, so the rules below can compare roles
    // without a null check.
    const int role = member ? static_cast<int>(member->role()) : kMemberRoleNone;
    const bool hostLike = isHostLike(role);
    const bool large = config.isLargeRoom();
    const bool host = role == kMemberRoleHost;
    // A category without a case of its own falls to the default and is refused, so a new category
    // stays denied until a rule is added here.
    switch (static_cast<int>(category)) {
        case ITAuthorityMgr::kAuthorityControlAllCamera:
            return hostLike || membersMayControlCamera();
        case ITAuthorityMgr::kAuthorityControlAllMicrophone:
            return hostLike || membersMayControlMicrophone();
        case ITAuthorityMgr::kAuthorityOpenSelfCamera:
            return hostLike || config.allowOpenSelfCamera;
        case ITAuthorityMgr::kAuthorityOpenSelfMicrophone:
            return hostLike || config.allowOpenSelfMicrophone;
        case ITAuthorityMgr::kAuthorityChat:
            return hostLike || chatAllowed();
        case ITAuthorityMgr::kAuthorityLockRoom:
            return !large && config.allowLockRoom && hostLike;
        case ITAuthorityMgr::kAuthorityRecord:
            return hostLike || config.allowRecord;
        case ITAuthorityMgr::kAuthorityEndUpRoom:
            // Narrower than hostLike: an assistant host may not end the room.
            return host || role == kMemberRoleAdmin;
        case ITAuthorityMgr::kAuthorityHandleWait:
            // Admitting people is the host's and the assistant host's alone,
            // whatever the room allows ordinary members.
            return !large && config.allowHandleWaiting &&
                   (host || role == kMemberRoleAssistantHost);
        case ITAuthorityMgr::kAuthorityIsMember:
            return role == kMemberRoleAttendee;
        case ITAuthorityMgr::kAuthorityStartLargeRoom:
        case ITAuthorityMgr::kAuthorityLargeMemberSearch:
        case ITAuthorityMgr::kAuthorityCheckSeatMemberLimit:
            return large && host;
        case ITAuthorityMgr::kAuthorityWaitInLarge:
            return large && role == kMemberRoleAttendee;
        case ITAuthorityMgr::kAuthorityIsHost:
            return host;
        case ITAuthorityMgr::kAuthorityLargeHostOrAdmin:
            return large && (host || role == kMemberRoleAdmin);
        case ITAuthorityMgr::kAuthoritySyncLayout:
        case ITAuthorityMgr::kAuthorityRoomControl:
        case ITAuthorityMgr::kAuthorityHandleOthersCamera:
        case ITAuthorityMgr::kAuthorityHandleOthersMicrophone:
            return hostLike;
        case ITAuthorityMgr::kAuthorityShowTopRoomStatus:
            return large;
        case ITAuthorityMgr::kAuthorityShowLayoutButton:
            return !large;
        case ITAuthorityMgr::kAuthoritySelectSpeechInPip:
            // While the layout is synchronised only host-like members choose for themselves;
            // otherwise everyone may.
            return !layoutSynchronised() || hostLike;
        case ITAuthorityMgr::kAuthorityShowRoomTips:
            // In a large room the host gets the tips at once, everyone else only while the class
            // runs. An admin before the start gives false || false || false, so no tips, although
            // the admin is host-like.
            return !large || host || largeClassInProgress();
        case ITAuthorityMgr::kAuthorityUpdateStream:
            return large && largeClassInProgress();
        case ITAuthorityMgr::kAuthorityShare:
            return shareRightOf(member, large);
        default:
            return false;
    }
}

// The share flag comes first and binds host-like members too: a host whose flag is off gets false.
// An attendee of a large class with the flag on gets false off stage and true once the stage
// status is kOnStageStatusOn; in other rooms the stage is not looked at.
bool TAuthorityMgrPrivate::shareRightOf(const QSharedPointer<TMemberModel>& member,
                                        bool largeRoom) {
    if (!member || !member->shareEnabled())
        return false;
    if (!largeRoom || isHostLike(member->role()))
        return true;
    return member->largeAttributes().onStageStatus() == kOnStageStatusOn;
}

// A failed entry connects nothing. Unique connections let a second successful entry run through
// here without doubling any signal.
void TAuthorityMgrPrivate::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITRoomStatusService"),
                             SIGNAL(chatAllowedStatusChanged(bool, bool)), q_ptr,
                             SLOT(onChatAllowedStatusChanged(bool, bool)), Qt::UniqueConnection);
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITZizizuvAzerStatusService"),
                             SIGNAL(micrphoneAllowedStatusChanged(bool, bool)), q_ptr,
                             SLOT(onMicrphoneAllowedStatusChanged(bool, bool)),
                             Qt::UniqueConnection);
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITZizizuvAzerStatusService"),
                             SIGNAL(cameraAllowedStatusChanged(bool, bool)), q_ptr,
                             SLOT(onCameraAllowedStatusChanged(bool, bool)), Qt::UniqueConnection);
    // Covers a member who is already known at this point; the initFinished connection that follows
    // picks up one who arrives later.
    connectCurrentMember();
    context_helper::tconnect(kServices, QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(initFinished(bool, bool)), this,
                             SLOT(onMemberServiceFinished(bool, bool)), Qt::UniqueConnection);
}

// The flag carried by the signal is ignored, because in a large class the right depends on the
// stage as well; followShareRight works it out again from the member.
void TAuthorityMgrPrivate::oCurrentMemberShareEnabledChanged(QSharedPointer<TMemberModel> member,
                                                             bool) {
    followShareRight(member);
}

void TAuthorityMgrPrivate::onStageStatusChanged(QSharedPointer<TMemberModel> member,
                                                TOnStageStatus) {
    followShareRight(member);
}

// The list usually gets the local user's record after 4002: only now is
// there a member to follow.
void TAuthorityMgrPrivate::onMemberServiceFinished(bool, bool) {
    connectCurrentMember();
    // Sets the starting value without emitting, so only later changes are reported. Both arguments
    // of the slot are ignored, so this also runs after a failed load.
    m_shareRight = shareRightOf(currentMember(), roomConfig().isLargeRoom());
}

void TAuthorityMgrPrivate::connectCurrentMember() {
    const QSharedPointer<TMemberModel> member = currentMember();
    if (!member)
        return;
    // Qt can recognise a repeated connection only for member-function slots; a lambda here would
    // defeat the unique check and report changes twice.
    connect(member.data(), &TMemberModel::shareEnabledChanged, this,
            &TAuthorityMgrPrivate::oCurrentMemberShareEnabledChanged, Qt::UniqueConnection);
    connect(member.data(), &TMemberModel::onStageStatusChanged, this,
            &TAuthorityMgrPrivate::onStageStatusChanged, Qt::UniqueConnection);
}

// Many member signals leave the right as it was. In a normal room with the flag on, a stage change
// gives true again and ends here; the flag going off gives false and one signal.
void TAuthorityMgrPrivate::followShareRight(const QSharedPointer<TMemberModel>& member) {
    const bool right = shareRightOf(member, roomConfig().isLargeRoom());
    if (right == m_shareRight)
        return;
    // Stored before the emit, so a slot that causes another check compares against the new value
    // and does not repeat the signal.
    m_shareRight = right;
    emit q_ptr->authorityChanged(ITAuthorityMgr::kAuthorityShare, right, true);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
