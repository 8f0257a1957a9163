// TLargeMemberListService: construction, room events and the reads.
#include "services/member_list/large/t_large_member_list_service.h"

#include <QCoreApplication>

#include "services/member_list/common/member_list_room_events.h"
#include "services/member_list/common/member_switch_changes.h"
#include "services/member_list/large/t_large_member_list_service_p.h"

namespace sorvel {
namespace services {

namespace {

// The services module creates the service by class name.
void registerServiceType() {
    // With the pointer type registered, QMetaType can lead from the class name to the meta-object,
    // and the Q_INVOKABLE constructor can be called through that.
    qRegisterMetaType<TLargeMemberListService*>();
}

}  // namespace

// Runs registerServiceType() when the QCoreApplication is constructed, or at once if one already
// exists when this code is loaded.
Q_COREAPP_STARTUP_FUNCTION(registerServiceType)

TLargeMemberListService::TLargeMemberListService(QObject* parent)
    : QObject(parent), d_ptr(new TLargeMemberListServicePrivate(this)) {
    // Comes after d_ptr is set, since the private part is handed over together with the service.
    member_list::captureRoomEvents(this, d_func());
}

// Defined here, where the private class is complete: QScopedPointer has to delete it, and the
// header only declares it.
TLargeMemberListService::~TLargeMemberListService() = default;

bool TLargeMemberListService::isInitFinished() const {
    return d_func()->initHelper.isFinished();
}

unsigned TLargeMemberListService::memberCount() const {
    return d_func()->memberCount;
}

TMemberModelSharedPointer TLargeMemberListService::currentMember() const {
    return d_func()->currentMember;
}

TMemberModelSharedPointer TLargeMemberListService::getMemberWithUserID(
    const QString& userId) const {
    // Looks in the member list alone, so a current member that is not listed is not found by ID.
    return d_func()->memberList->query(userId);
}

QVector<TMemberModelSharedPointer> TLargeMemberListService::queryMembersByRole(
    TMemberRole role) const {
    return d_func()->memberList->queryMembersByRole(role);
}

QVariant TLargeMemberListService::queryAttribute(const QString& userId,
                                                 MemberAttribute attribute) const {
    const TMemberModelSharedPointer member = getMemberWithUserID(userId);
    // An unknown user and an unreadable attribute give the same answer, an invalid QVariant.
    return member ? member_list::readAttribute(*member, attribute) : QVariant();
}

TMemberList* TLargeMemberListService::memberlist() const {
    return d_func()->memberList;
}

TMemberList* TLargeMemberListService::memberlistForWrite() {
    // The same object as memberlist(). Adding a member straight to it neither fills the derived
    // lists nor connects the relays; memberOnline() in the private part does both.
    return d_func()->memberList;
}

TMemberList* TLargeMemberListService::openMiclist() const {
    return d_func()->openMicList;
}

TMemberList* TLargeMemberListService::streamPublishlist() const {
    return d_func()->publisherList;
}

TMemberList* TLargeMemberListService::onStagelist() const {
    return d_func()->onStageList;
}

}  // namespace services
}  // namespace sorvel
