// TMeetingMemberListService: construction, room events and the reads.
#include "services/member_list/meeting/t_meeting_member_list_service.h"

#include <QCoreApplication>

#include "common/log/log_stream.h"
#include "entry/in_room_event.h"
#include "entry/in_room_event_capture.h"
#include "services/member_list/meeting/t_meeting_member_list_service_p.h"

namespace sorvel {
namespace services {

namespace {

// The services module creates the service by class name.
void registerServiceType() {
    qRegisterMetaType<TMeetingMemberListService*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerServiceType)

TMeetingMemberListService::TMeetingMemberListService(QObject* parent)
    : QObject(parent), d_ptr(new TMeetingMemberListServicePrivate(this)) {
    TMeetingMemberListServicePrivate* d = d_func();
    auto* capture = new TInRoomEventCapture(this);
    capture->enterRoomHandler = [d](TInRoomEvent* event) { d->onEnterRoomEvent(event); };
    capture->leaveRoomHandler = [d](TInRoomEvent* event) { d->onLeaveRoomEvent(event); };
    capture->roomDisconnectHandler = [d](TInRoomEvent* event) { d->onRoomDisconnectEvent(event); };
    capture->roomReconnectHandler = [d](TInRoomEvent* event) { d->onRoomReconnectEvent(event); };
    capture->roomKickOutHandler = [d](TInRoomEvent* event) { d->onRoomKickoutEvent(event); };
    capture->waitingChangedHandler = [d](TInRoomEvent* event) {
        d->onWaitingStateChangedEvent(event);
    };
}

TMeetingMemberListService::~TMeetingMemberListService() = default;

bool TMeetingMemberListService::isInitFinished() const {
    return d_func()->initHelper.isFinished();
}

unsigned TMeetingMemberListService::memberCount() const {
    return static_cast<unsigned>(d_func()->memberList->members().size());
}

TMemberModelSharedPointer TMeetingMemberListService::currentMember() const {
    return d_func()->currentMember;
}

TMemberModelSharedPointer TMeetingMemberListService::getMemberWithUserID(
    const QString& userId) const {
    return d_func()->memberList->query(userId);
}

QVector<TMemberModelSharedPointer> TMeetingMemberListService::queryMembersByRole(
    TMemberRole role) const {
    return d_func()->memberList->queryMembersByRole(role);
}

QVariant TMeetingMemberListService::queryAttribute(const QString& userId,
                                                   MemberAttribute attribute) const {
    const TMemberModelSharedPointer member = getMemberWithUserID(userId);
    if (!member)
        return {};
    if (const auto* base = std::get_if<MemberBaseAttribute>(&attribute)) {
        switch (*base) {
            case kAttributeUserId:
                return member->id();
            case kAttributeName:
                return member->name();
            case kAttributeRole:
                return static_cast<int>(member->role());
            case kAttributeCameraEnabled:
                return member->cameraEnabled();
            case kAttributeMicrophoneEnabled:
                return member->microphoneEnabled();
            case kAttributeShareEnabled:
                return member->shareEnabled();
            default:
                return {};
        }
    }
    if (const auto* meeting = std::get_if<MeetingMemberAttribute>(&attribute)) {
        if (*meeting == kAttributeWaiting)
            return member->meetingAttributes().isWait();
        if (*meeting == kAttributeJoinTime)
            return member->meetingAttributes().joinRoomTime();
    }
    return {};
}

TMemberList* TMeetingMemberListService::memberlist() const {
    return d_func()->memberList;
}

TMemberList* TMeetingMemberListService::openMiclist() const {
    return d_func()->openMicList;
}

TMemberList* TMeetingMemberListService::streamPublishlist() const {
    return d_func()->publisherList;
}

}  // namespace services
}  // namespace sorvel
