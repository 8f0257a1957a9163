// The member changes both rooms send as a user-information request (camera,
// microphone, share right, draw right, waiting) and the reads both answer
// alike. Main thread only.
#pragma once

#include <QPointer>
#include <QVariant>

#include "interfaces/services/member/it_member_list_service.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_requests.h"
#include "services/member_list/common/member_list_upkeep.h"

namespace sorvel {
namespace services {
namespace member_list {

// A switch and the field of the user-information request that carries it.
struct UserInfoChange {
    MemberSwitch member;
    void (KivoGateway::Meeting::SetUserInfoRequest::*field)(bool);
};

// The change of base attributes 4 to 7 and meeting attribute 201, else null.
const UserInfoChange* userInfoChangeOf(const ITMemberListService::MemberAttribute& attribute);

bool isAttribute(const ITMemberListService::MemberAttribute& attribute,
                 ITMemberListService::MemberBaseAttribute base);

// Sends `Request` (a user-information request of the room) for the change;
// false, and nothing sent, for a member ID that is not the server's number.
// True otherwise, also when the request is not sent (then fail() hears
// kRequestNotSent on the next turn).
template <class Request>
bool sendUserInfoChange(QObject* owner,
                        const ServerStamps* stamps,
                        const TMemberModelSharedPointer& member,
                        const UserInfoChange& change,
                        bool value,
                        const QPointer<QObject>& caller,
                        const MemberListSuccessCallBack& ok,
                        const MemberListFailCallBack& fail) {
    const qint64 userId = serverUserId(member->id());
    if (userId == 0)
        return false;
    Request request(userId, change.member.type);
    (request.*change.field)(value);
    sendSwitchChange(owner, stamps, member, change.member, value, request, caller, ok, fail);
    return true;
}

// Sends a kick-out request of the room; on success `service` (while it
// lives) emits memberKickouted(memberId) before `ok` runs. True when sent.
template <class Service>
bool sendKickout(Service* service,
                 const KivoGateway::IKivoGatewayRequest& request,
                 const QString& memberId,
                 const QPointer<QObject>& caller,
                 const MemberListSuccessCallBack& ok,
                 const MemberListFailCallBack& fail) {
    using ResponsePointer = QSharedPointer<KivoGateway::IKivoGatewayResponse>;
    const QPointer<Service> self(service);
    const quint32 seq = sendFor(
        caller, request,
        [self, memberId, ok](ResponsePointer) {
            if (self)
                emit self->memberKickouted(memberId);
            if (ok)
                ok();
        },
        [fail](ResponsePointer response) {
            if (fail)
                fail(response->errorCode());
        });
    return seq != 0;
}

// removeMember of both rooms: `Request` (the room's kick-out) for the
// member; false, and nothing sent, for an ID that is not the server's
// number.
template <class Request, class Service>
bool kickOut(Service* service,
             const QString& memberId,
             const QPointer<QObject>& caller,
             const MemberListSuccessCallBack& ok,
             const MemberListFailCallBack& fail) {
    const qint64 userId = serverUserId(memberId);
    if (userId == 0)
        return false;
    Request request;
    request.setUID(userId);
    return sendKickout(service, request, memberId, caller, ok, fail);
}

// updatAttributesByPullList of both rooms: the listed members take their
// records of the attendee list `key` as the server's values.
template <class Service>
bool pullServerRecords(Service* service, KivoGateway::RequestCommandKey key) {
    auto* d = service->d_func();
    return pullAttributes(
        service, key, [service](const QString& id) { return service->getMemberWithUserID(id); },
        [d](const TMemberModelSharedPointer& member, const KivoGateway::Room::UserParam& user) {
            d->applyServerRecord(member, user);
        });
}

// queryAttribute of both rooms: the ID, name, role (unsigned), camera,
// microphone and share right, the waiting flag and join time; invalid for
// every other attribute.
QVariant readAttribute(const TMemberModel& member,
                       const ITMemberListService::MemberAttribute& attribute);

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
