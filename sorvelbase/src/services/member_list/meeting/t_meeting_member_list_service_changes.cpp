// TMeetingMemberListService: the member changes sent to the server and the
// attribute re-pull.
#include "common/log/log_stream.h"
#include "platform/sdk_engine/kivo_gateway_manager.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_requests.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"
#include "services/member_list/meeting/t_meeting_member_list_service.h"
#include "services/member_list/meeting/t_meeting_member_list_service_p.h"

namespace sorvel {
namespace services {

namespace {

using KivoGateway::IKivoGatewayResponse;
using KivoGateway::Meeting::SetUserInfoRequest;
using ResponsePointer = QSharedPointer<IKivoGatewayResponse>;

// One switch of a member that the server keeps: its user-status type, how
// the member reads and writes it, and the request field that carries it.
struct Change {
    KivoGateway::Room::UserStatusType type;
    bool (*read)(const TMemberModel&);
    void (*write)(TMemberModel&, bool);
    void (SetUserInfoRequest::*field)(bool);
};

const Change kCameraChange{KivoGateway::Room::kUserStatusCamera,
                           [](const TMemberModel& m) { return m.cameraEnabled(); },
                           [](TMemberModel& m, bool on) { m.setCameraEnabled(on, QVariantMap()); },
                           &SetUserInfoRequest::setCameraEnabled};
const Change kMicrophoneChange{
    KivoGateway::Room::kUserStatusMicrophone,
    [](const TMemberModel& m) { return m.microphoneEnabled(); },
    [](TMemberModel& m, bool on) { m.setMicrophoneEnabled(on, QVariantMap()); },
    &SetUserInfoRequest::setMicrophoneEnabled};
const Change kShareChange{
    KivoGateway::Room::kUserStatusShare, [](const TMemberModel& m) { return m.shareEnabled(); },
    [](TMemberModel& m, bool on) { m.setShareEnabled(on); }, &SetUserInfoRequest::setShareEnabled};
const Change kDrawChange{
    KivoGateway::Room::kUserStatusDraw, [](const TMemberModel& m) { return m.drawEnabled(); },
    [](TMemberModel& m, bool on) { m.setDrawEnabled(on); }, &SetUserInfoRequest::setDrawEnabled};
const Change kWaitChange{
    KivoGateway::Room::kUserStatusWait,
    [](const TMemberModel& m) { return m.meetingAttributes().isWait(); },
    [](TMemberModel& m, bool on) { m.meetingAttributesForWrite().setIsWait(on); },
    &SetUserInfoRequest::setIsWait};

// The member ID as the server's number; 0, with a log line, for text that is
// not a positive decimal number (a request for it would act on user 0).
qint64 serverUserId(const QString& id) {
    qint64 value = 0;
    if (KivoGateway::Room::readUserId(QVariant(id), &value))
        return value;
    HALLA_WARNING.noquote() << "member id is not a number:" << id;
    return 0;
}

// Whether an answer may reach the caller: always without one, else while it
// lives.
struct CallerGuard {
    explicit CallerGuard(const QPointer<QObject>& caller)
        : given(!caller.isNull()), caller(caller) {}
    bool mayAnswer() const { return !given || !caller.isNull(); }
    bool given;
    QPointer<QObject> caller;
};

quint32 sendFor(const QPointer<QObject>& caller,
                const KivoGateway::IKivoGatewayRequest& request,
                const KivoGateway::ResponseCallback& success,
                const KivoGateway::ResponseCallback& failure) {
    KivoGatewayManager* manager = KivoGatewayManager::instance();
    return caller.isNull() ? manager->request(request, success, failure)
                           : manager->requestWithCaller(caller, request, success, failure);
}

// Shows the change at once and sends it; a refusal by the server undoes it
// unless a newer value came meanwhile (from the server, or another change).
// The service keeps the request, so the undo happens whether or not the
// caller still lives.
bool applyChange(TMeetingMemberListServicePrivate* service,
                 const TMemberModelSharedPointer& member,
                 const Change& change,
                 bool value,
                 const QPointer<QObject>& caller,
                 const MemberListSuccessCallBack& ok,
                 const MemberListFailCallBack& fail) {
    const qint64 userId = serverUserId(member->id());
    if (userId == 0)
        return false;
    const bool remembered = change.read(*member);
    const QString id = member->id();
    const quint64 stamp = service->serverStamp(id, change.type);
    SetUserInfoRequest request(userId, change.type);
    (request.*change.field)(value);
    const CallerGuard guard(caller);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        service, request,
        [guard, ok](ResponsePointer) {
            if (guard.mayAnswer() && ok)
                ok();
        },
        [service, guard, fail, member, id, stamp, change, value,
         remembered](ResponsePointer response) {
            if (change.read(*member) == value && service->serverStamp(id, change.type) == stamp)
                change.write(*member, remembered);
            if (guard.mayAnswer() && fail)
                fail(response->errorCode());
        });
    if (seq != 0)
        change.write(*member, value);
    return true;
}

}  // namespace

bool TMeetingMemberListService::updateAttribute(const QString& userId,
                                                MemberAttribute attribute,
                                                const QVariant& value,
                                                const QPointer<QObject>& caller,
                                                const MemberListSuccessCallBack& ok,
                                                const MemberListFailCallBack& fail) {
    const TMemberModelSharedPointer member = getMemberWithUserID(userId);
    if (!member)
        return false;
    TMeetingMemberListServicePrivate* d = d_func();
    const bool on = value.toBool();
    if (const auto* base = std::get_if<MemberBaseAttribute>(&attribute)) {
        switch (*base) {
            case kAttributeCameraEnabled:
                return applyChange(d, member, kCameraChange, on, caller, ok, fail);
            case kAttributeMicrophoneEnabled:
                return applyChange(d, member, kMicrophoneChange, on, caller, ok, fail);
            case kAttributeShareEnabled:
                return applyChange(d, member, kShareChange, on, caller, ok, fail);
            case kAttributeDrawEnabled:
                return applyChange(d, member, kDrawChange, on, caller, ok, fail);
            case kAttributeSpeakerMute:
                member->setIsSpeakerMute(on);
                return true;
            default:
                return true;
        }
    }
    if (const auto* meeting = std::get_if<MeetingMemberAttribute>(&attribute)) {
        if (*meeting == kAttributeWaiting)
            return applyChange(d, member, kWaitChange, on, caller, ok, fail);
    }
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
    const qint64 userId = serverUserId(memberId);
    if (userId == 0)
        return false;
    KivoGateway::Meeting::KickoutRequest request;
    request.setUID(userId);
    const QPointer<TMeetingMemberListService> self(this);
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

bool TMeetingMemberListService::setAssistant(const QString& memberId,
                                             const QString& memberName,
                                             bool isAssistant,
                                             const QPointer<QObject>& caller,
                                             const MemberListSuccessCallBack& ok,
                                             const MemberListFailCallBack& fail) {
    HALLA_INFO.noquote() << QStringLiteral("member id:%1, member name:%2, is assistant:%3")
                                .arg(memberId, memberName, isAssistant ? "true" : "false");
    if (serverUserId(memberId) == 0)
        return false;
    using KivoGateway::Meeting::SetAssistantRequest;
    SetAssistantRequest request;
    request.setType(isAssistant ? SetAssistantRequest::kMakeAssistant
                                : SetAssistantRequest::kRevokeAssistant);
    request.setAssistantID(memberId);
    request.setAssistantNickname(memberName);
    const quint32 seq = sendFor(
        caller, request,
        [ok](ResponsePointer) {
            if (ok)
                ok();
        },
        [fail](ResponsePointer response) {
            if (fail)
                fail(response->errorCode());
        });
    return seq != 0;
}

bool TMeetingMemberListService::updatAttributesByPullList() {
    const KivoGateway::KivoGatewayEmptyRequest request(KivoGateway::kRequestMeetingGetAttendeeList);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        this, request,
        [this](ResponsePointer response) {
            const auto* reply = response->convert<KivoGateway::Meeting::GetAttendeeListResponse>();
            if (!reply || !reply->isValid()) {
                HALLA_WARNING.noquote() << "fail to update list, rsp is invalid";
                return;
            }
            for (const KivoGateway::Room::UserParam& user : reply->users()) {
                const TMemberModelSharedPointer member =
                    getMemberWithUserID(QString::number(user.userId));
                if (member)
                    d_func()->applyServerRecord(member, user);
            }
            HALLA_INFO.noquote() << " update member by list";
        },
        [](ResponsePointer response) {
            HALLA_WARNING.noquote() << "fail to update list:" << response->errorCode();
        });
    if (seq == 0) {
        HALLA_WARNING.noquote() << "fail to update list";
        return false;
    }
    return true;
}

}  // namespace services
}  // namespace sorvel
