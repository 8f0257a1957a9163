// TMeetingMemberListService: the member changes sent to the server and the
// attribute re-pull.
#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_requests.h"
#include "services/member_list/common/member_switch_changes.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "services/member_list/meeting/t_meeting_member_list_service_p.h"

namespace sorvel {
namespace services {

namespace {

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::Meeting::SetUserInfoRequest;
using ResponsePointer = QSharedPointer<IKivoGatewayResponse>;

using member_list::sendFor;
using member_list::serverUserId;

}  // namespace

// Takes one of two paths. An attribute with a UserInfoChange entry becomes a server request;
// speaker mute is a purely local setting and is written straight to the member. The return value
// tells whether the call was accepted, not whether the server agreed.
bool TMeetingMemberListService::updateAttribute(const QString& userId,
                                                MemberAttribute attribute,
                                                const QVariant& value,
                                                const QPointer<QObject>& caller,
                                                const MemberListSuccessCallBack& ok,
                                                const MemberListFailCallBack& fail) {
    const TMemberModelSharedPointer member = getMemberWithUserID(userId);
    // An unknown ID ends here, before any request, so neither callback runs.
    if (!member)
        return false;
    TMeetingMemberListServicePrivate* d = d_func();
    if (const member_list::UserInfoChange* change = member_list::userInfoChangeOf(attribute)) {
        // The server stamps go along so that undoing a refused change can tell whether a reply or
        // notification has set the same switch since, in which case the newer value must stay.
        return member_list::sendUserInfoChange<SetUserInfoRequest>(
            d, d->serverStamps(), member, *change, value.toBool(), caller, ok, fail);
    }
    // No request is sent for speaker mute, so ok and fail are not called on this path.
    if (member_list::isAttribute(attribute, kAttributeSpeakerMute))
        member->setIsSpeakerMute(value.toBool());
    return true;
}

bool TMeetingMemberListService::setMemberWait(const QString& memberId,
                                              bool wait,
                                              const QPointer<QObject>& caller,
                                              const MemberListSuccessCallBack& ok,
                                              const MemberListFailCallBack& fail) {
    return updateAttribute(memberId, kAttributeWaiting, QVariant(wait), caller, ok, fail);
}

bool TMeetingMemberListService::removeMember(const QString& memberId,
                                             const QPointer<QObject>& caller,
                                             const MemberListSuccessCallBack& ok,
                                             const MemberListFailCallBack& fail) {
    HALLA_INFO.noquote() << "member id:" << memberId;
    return member_list::kickOut<KivoGateway::Meeting::KickoutRequest>(this, memberId, caller, ok,
                                                                      fail);
}

bool TMeetingMemberListService::setAssistant(const QString& memberId,
                                             const QString& memberName,
                                             bool isAssistant,
                                             const QPointer<QObject>& caller,
                                             const MemberListSuccessCallBack& ok,
                                             const MemberListFailCallBack& fail) {
    HALLA_INFO.noquote() << QStringLiteral("member id:%1, member name:%2, is assistant:%3")
                                .arg(memberId, memberName, isAssistant ? "true" : "false");
    // An ID that maps to server ID 0 is refused before a request is built; the caller sees only
    // the false result.
    if (serverUserId(memberId) == 0)
        return false;
    using KivoGateway::Meeting::SetAssistantRequest;
    SetAssistantRequest request;
    // One request type serves both directions; the type field alone separates making an assistant
    // from revoking one.
    request.setType(isAssistant ? SetAssistantRequest::kMakeAssistant
                                : SetAssistantRequest::kRevokeAssistant);
    request.setAssistantID(memberId);
    request.setAssistantNickname(memberName);
    // The callbacks are captured by value because the reply arrives after this method has
    // returned, when references to its parameters would dangle. The member's role is not changed
    // here.
    const quint32 seq = sendFor(
        caller, request,
        [ok](ResponsePointer) {
            // Callers may pass an empty callback, and calling an empty one would fail, hence the
            // test.
            if (ok)
                ok();
        },
        [fail](ResponsePointer response) {
            if (fail)
                fail(response->errorCode());
        });
    // A sequence number of 0 means that no request went out. Any other number only promises a
    // later answer through ok or fail.
    return seq != 0;
}

bool TMeetingMemberListService::updatAttributesByPullList() {
    // Asks for the same attendee list as featchMemberList, but neither the init helper nor the
    // load counter is touched here.
    return member_list::pullServerRecords(this, KivoGateway::kRequestMeetingGetAttendeeList);
}

}  // namespace services
}  // namespace sorvel
