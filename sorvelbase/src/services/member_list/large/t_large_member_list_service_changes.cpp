// TLargeMemberListService: the member changes sent to the server, the
// kick-out, the member search and the attribute re-pull.
#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_requests.h"
#include "platform/sdk_engine/large_room/kivo_large_room_member_responses.h"
#include "services/member_list/common/member_switch_changes.h"
#include "services/member_list/large/t_large_member_list_service.h"
#include "services/member_list/large/t_large_member_list_service_p.h"

namespace sorvel {
namespace services {

namespace {

using KivoGateway::LargeRoom::SetUserInfoRequest;
using member_list::MemberSwitch;
using member_list::serverUserId;
using ResponsePointer = QSharedPointer<KivoGateway::IKivoGatewayResponse>;

// Chat has no entry in userInfoChangeOf(), because here it travels as an enable or a disable
// request and not as a field of SetUserInfoRequest.
const MemberSwitch kChatSwitch{KivoGateway::Room::kUserStatusChat,
                               [](const TMemberModel& m) { return m.chatEnabled(); },
                               [](TMemberModel& m, bool on) { m.setChatEnabled(on); }};

// Does for chat what sendUserInfoChange() does for the other switches: it refuses an ID for which
// serverUserId() gives 0 and leaves the rest to sendSwitchChange(). The value picks the request
// here, so allow == false sends a DisableChatRequest.
bool applyChatChange(TLargeMemberListServicePrivate* service,
                     const TMemberModelSharedPointer& member,
                     bool allow,
                     const QPointer<QObject>& caller,
                     const MemberListSuccessCallBack& ok,
                     const MemberListFailCallBack& fail) {
    const qint64 userId = serverUserId(member->id());
    if (userId == 0)
        return false;
    KivoGateway::LargeRoom::EnableChatRequest enable;
    KivoGateway::LargeRoom::DisableChatRequest disable;
    // The cast gives both branches the common base type; without it the conditional operator has
    // two unrelated request types to reconcile. Both requests live until the function returns, so
    // the reference stays valid during the send.
    KivoGateway::LargeRoom::TargetUserRequest& request =
        allow ? static_cast<KivoGateway::LargeRoom::TargetUserRequest&>(enable) : disable;
    request.setUID(userId);
    member_list::sendSwitchChange(service, service->serverStamps(), member, kChatSwitch, allow,
                                  request, caller, ok, fail);
    return true;
}

}  // namespace

bool TLargeMemberListService::updateAttribute(const QString& userId,
                                              MemberAttribute attribute,
                                              const QVariant& value,
                                              const QPointer<QObject>& caller,
                                              const MemberListSuccessCallBack& ok,
                                              const MemberListFailCallBack& fail) {
    const TMemberModelSharedPointer member = getMemberWithUserID(userId);
    if (!member)
        return false;
    TLargeMemberListServicePrivate* d = d_func();
    // toBool() gives false for an invalid or unconvertible value, so QVariant() means "off" and is
    // not refused.
    const bool on = value.toBool();
    // Tried first, as it covers camera, microphone, share, draw and waiting in one step. False
    // from here means the member's ID is not the server's number and nothing was sent.
    if (const member_list::UserInfoChange* change = member_list::userInfoChangeOf(attribute)) {
        return member_list::sendUserInfoChange<SetUserInfoRequest>(d, d->serverStamps(), member,
                                                                   *change, on, caller, ok, fail);
    }
    if (member_list::isAttribute(attribute, kAttributeChatEnabled))
        return applyChatChange(d, member, on, caller, ok, fail);
    // Speaker mute is local: the flag is written to the member, no request goes out and neither ok
    // nor fail runs. Receivers hear of it through onLocalSpeakerMutedChanged() in the private
    // part.
    if (member_list::isAttribute(attribute, kAttributeSpeakerMute))
        member->setIsSpeakerMute(on);
    return true;
}

bool TLargeMemberListService::removeMember(const QString& memberId,
                                           const QPointer<QObject>& caller,
                                           const MemberListSuccessCallBack& ok,
                                           const MemberListFailCallBack& fail) {
    HALLA_INFO.noquote() << "member id:" << memberId;
    // This changes no list. The member stays listed after a successful kick-out until
    // memberOffline() takes it out, for a user-list notification or a later load.
    return member_list::kickOut<KivoGateway::LargeRoom::KickoutRequest>(this, memberId, caller, ok,
                                                                        fail);
}

// Lets the server search by name, then answers with the member objects of the local list, so that
// the caller gets the shared objects and not copies built from the reply.
bool TLargeMemberListService::searchMember(const QString& keyword,
                                           const QPointer<QObject>& caller,
                                           MemberListSearchCallback callback) {
    HALLA_INFO.noquote() << "ENTRY";
    KivoGateway::LargeRoom::GetSearchListRequest request;
    request.searchByName(keyword);
    // When the reply comes, a QPointer is null both if no caller was given and if the caller has
    // died. This flag tells the two apart; without it a search started without a caller would
    // never get its result.
    const bool hadCaller = !caller.isNull();
    // The reply may come after the service is gone. Then self is null, no entry resolves, and the
    // callback still runs with an empty result.
    const QPointer<TLargeMemberListService> self(this);
    const quint32 seq = member_list::sendFor(
        caller, request,
        [self, caller, hadCaller, callback](ResponsePointer response) {
            if ((hadCaller && caller.isNull()) || !callback) {
                HALLA_WARNING.noquote() << "caller or callback is nullptr";
                return;
            }
            QVector<TMemberModelSharedPointer> found;
            const auto* reply = response->convert<KivoGateway::LargeRoom::GetSearchListResponse>();
            if (!reply || !reply->isValid()) {
                // The caller waits for an answer: an empty one.
                HALLA_WARNING.noquote() << "fail to search members, rsp is not valid.";
                callback(found);
                return;
            }
            // Only the user IDs of the reply are used. If the server names 7, 8 and 9 and 8 is not
            // listed, found holds 7 and 9, in the server's order.
            for (const KivoGateway::LargeRoom::SearchEntry& entry : reply->users()) {
                const TMemberModelSharedPointer member =
                    self ? self->getMemberWithUserID(QString::number(entry.userId))
                         : TMemberModelSharedPointer();
                if (member)
                    found.append(member);
                else
                    HALLA_INFO.noquote() << "member is null";
            }
            callback(found);
        },
        [callback](ResponsePointer response) {
            HALLA_WARNING.noquote() << "fail to search members:" << response->errorCode();
            // A failed search answers too, with an empty result, so the callback alone cannot tell
            // a failure from a search without matches.
            if (callback)
                callback({});
        });
    if (seq == 0) {
        HALLA_WARNING.noquote() << "fail to search members";
        return false;
    }
    return true;
}

bool TLargeMemberListService::updatAttributesByPullList() {
    // Uses the same command as the initial load, but the records go to applyServerRecord() and not
    // to parseAttendListResponse(): values are refreshed, while no member joins or leaves the
    // member list.
    return member_list::pullServerRecords(this, KivoGateway::kRequestLargeRoomGetAttendeeList);
}

}  // namespace services
}  // namespace sorvel
