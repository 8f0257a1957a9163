// TMeetingMemberListService: construction, room events and the reads.
#include "services/member_list/meeting/t_meeting_member_list_service.h"

#include <QCoreApplication>

#include "common/log/log_stream.h"
#include "services/member_list/common/member_list_room_events.h"
#include "services/member_list/common/member_switch_changes.h"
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
    member_list::captureRoomEvents(this, d_func());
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
    return member ? member_list::readAttribute(*member, attribute) : QVariant();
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
