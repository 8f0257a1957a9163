#include "services/member_list/common/member_list_upkeep.h"

#include "common/log/log_stream.h"
#include "common/models/member_list_p.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"
#include "services/request_not_sent.h"

namespace sorvel {
namespace services {
namespace member_list {

using ResponsePointer = QSharedPointer<KivoGateway::IKivoGatewayResponse>;

namespace {

// Whether an answer may reach the caller: always without one, else while it
// lives.
struct CallerGuard {
    explicit CallerGuard(const QPointer<QObject>& caller)
        : given(!caller.isNull()), caller(caller) {}
    bool mayAnswer() const { return !given || !caller.isNull(); }
    bool given;
    QPointer<QObject> caller;
};

}  // namespace

void ServerStamps::markRecord(const QString& id) {
    using namespace KivoGateway::Room;
    for (int type : {kUserStatusCamera, kUserStatusMicrophone, kUserStatusWait, kUserStatusShare,
                     kUserStatusDraw})
        mark(id, type);
}

bool isListedIn(const TMemberList* list, const TMemberModelSharedPointer& member) {
    return member && list->query(member->id()) == member;
}

void registerMemberAttributeTypes() {
    qRegisterMetaType<ITMemberListService::MemberBaseAttribute>(
        "ITMemberListService::MemberBaseAttribute");
    qRegisterMetaType<ITMemberListService::LargeMemberAttribute>(
        "ITMemberListService::LargeMemberAttribute");
    qRegisterMetaType<ITMemberListService::MeetingMemberAttribute>(
        "ITMemberListService::MeetingMemberAttribute");
    qRegisterMetaType<ITMemberListService::AttributeUpdateReason>(
        "ITMemberListService::AttributeUpdateReason");
}

TMemberModelSharedPointer memberForRecord(const TMemberModelSharedPointer& currentMember,
                                          const TMemberList* list,
                                          const QString& id) {
    if (currentMember && currentMember->id() == id)
        return currentMember;
    return list->queryVisible(id);
}

void dropMembers(std::initializer_list<TMemberList*> lists,
                 const TMemberModelSharedPointer& currentMember,
                 QObject* relays) {
    for (TMemberList* list : lists) {
        for (const auto* members : {&list->members(), &list->invisibleMembers()}) {
            for (const TMemberModelSharedPointer& member : *members) {
                if (member && member != currentMember)
                    QObject::disconnect(member.data(), nullptr, relays, nullptr);
            }
        }
        list->clear();
    }
}

TMemberModelSharedPointer removeFromLists(std::initializer_list<TMemberList*> lists,
                                          const QString& id) {
    const TMemberModelSharedPointer listed = (*lists.begin())->query(id);
    for (TMemberList* list : lists)
        list->d_func()->removeMember(id);
    return listed;
}

namespace {

// Takes out an entry that must give way; true when the member is then to be
// added.
bool makeWay(TMemberList* list, const TMemberModelSharedPointer& member, bool wanted) {
    const TMemberModelSharedPointer entry = list->query(member->id());
    if (entry && (!wanted || entry != member))
        list->d_func()->removeMember(member->id());
    return wanted && entry != member;
}

}  // namespace

void keepIn(TMemberList* list, const TMemberModelSharedPointer& member, bool wanted) {
    if (makeWay(list, member, wanted))
        list->d_func()->addMember(member);
}

void keepAllIn(TMemberList* list,
               const QVector<TMemberModelSharedPointer>& members,
               bool (*wanted)(const TMemberModel& member)) {
    QVector<TMemberModelSharedPointer> added;
    for (const TMemberModelSharedPointer& member : members) {
        if (makeWay(list, member, wanted(*member)))
            added.append(member);
    }
    list->d_func()->addMembers(added);
}

QStringList idsNotIn(const TMemberList* list, const QSet<QString>& kept) {
    QStringList gone;
    for (const auto* members : {&list->members(), &list->invisibleMembers()}) {
        for (const TMemberModelSharedPointer& member : *members) {
            if (member && !kept.contains(member->id()))
                gone << member->id();
        }
    }
    return gone;
}

QSet<QString> idsOf(const QVector<KivoGateway::Room::UserParam>& users) {
    QSet<QString> ids;
    ids.reserve(users.size());
    for (const KivoGateway::Room::UserParam& user : users)
        ids.insert(QString::number(user.userId));
    return ids;
}

bool applyUserStatus(TMemberModel& member,
                     int userStatusType,
                     const KivoGateway::Room::UserParam& user,
                     ServerStamps* stamps) {
    using namespace KivoGateway::Room;
    const QString id = QString::number(user.userId);
    switch (userStatusType) {
        case kUserStatusRole:
            stamps->mark(id, kUserStatusShare);
            stamps->mark(id, kUserStatusDraw);
            member.setRole(static_cast<TMemberRole>(user.role));
            member.setShareEnabled(user.shareEnabled);
            member.setDrawEnabled(user.drawEnabled);
            return true;
        case kUserStatusCamera:
            stamps->mark(id, userStatusType);
            member.setCameraEnabled(user.cameraEnabled, QVariantMap());
            return true;
        case kUserStatusMicrophone:
            stamps->mark(id, userStatusType);
            member.setMicrophoneEnabled(user.microphoneEnabled, QVariantMap());
            return true;
        case kUserStatusWait:
            stamps->mark(id, userStatusType);
            member.meetingAttributesForWrite().setIsWait(user.isWait);
            return true;
        case kUserStatusShare:
            stamps->mark(id, kUserStatusShare);
            stamps->mark(id, kUserStatusDraw);
            member.setShareEnabled(user.shareEnabled);
            member.setDrawEnabled(user.drawEnabled);
            return true;
        case kUserStatusDraw:
            stamps->mark(id, userStatusType);
            member.setDrawEnabled(user.drawEnabled);
            return true;
        default:
            return false;
    }
}

qint64 serverUserId(const QString& id) {
    qint64 value = 0;
    if (KivoGateway::Room::readUserId(QVariant(id), &value))
        return value;
    HALLA_WARNING.noquote() << "member id is not a number:" << id;
    return 0;
}

quint32 sendFor(const QPointer<QObject>& caller,
                const KivoGateway::IKivoGatewayRequest& request,
                const KivoGateway::ResponseCallback& success,
                const KivoGateway::ResponseCallback& failure) {
    KivoGatewayManager* manager = KivoGatewayManager::instance();
    return caller.isNull() ? manager->request(request, success, failure)
                           : manager->requestWithCaller(caller, request, success, failure);
}

void sendSwitchChange(QObject* owner,
                      const ServerStamps* stamps,
                      const TMemberModelSharedPointer& member,
                      const MemberSwitch& change,
                      bool value,
                      const KivoGateway::IKivoGatewayRequest& request,
                      const QPointer<QObject>& caller,
                      const MemberListSuccessCallBack& ok,
                      const MemberListFailCallBack& fail) {
    const bool remembered = change.read(*member);
    const QString id = member->id();
    const quint64 stamp = stamps->stamp(id, change.type);
    const CallerGuard guard(caller);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        owner, request,
        [guard, ok](ResponsePointer) {
            if (guard.mayAnswer() && ok)
                ok();
        },
        [stamps, guard, fail, member, id, stamp, change, value,
         remembered](ResponsePointer response) {
            if (change.read(*member) == value && stamps->stamp(id, change.type) == stamp)
                change.write(*member, remembered);
            if (guard.mayAnswer() && fail)
                fail(response->errorCode());
        });
    if (seq != 0) {
        change.write(*member, value);
        return;
    }
    HALLA_WARNING.noquote() << "member change not sent, type:" << static_cast<int>(change.type);
    // Without a caller the answer is due while the owner lives, as a reply's.
    answerNotSent(owner, guard.given ? caller : QPointer<QObject>(owner), fail);
}

bool pullAttributes(QObject* owner,
                    KivoGateway::RequestCommandKey key,
                    std::function<TMemberModelSharedPointer(const QString&)> find,
                    std::function<void(const TMemberModelSharedPointer&,
                                       const KivoGateway::Room::UserParam&)> apply) {
    const KivoGateway::KivoGatewayEmptyRequest request(key);
    const quint32 seq = KivoGatewayManager::instance()->requestWithCaller(
        owner, request,
        [find, apply](ResponsePointer response) {
            const auto* reply = response->convert<KivoGateway::Meeting::GetAttendeeListResponse>();
            if (!reply || !reply->isValid()) {
                HALLA_WARNING.noquote() << "fail to update list, rsp is invalid";
                return;
            }
            for (const KivoGateway::Room::UserParam& user : reply->users()) {
                if (const TMemberModelSharedPointer member = find(QString::number(user.userId)))
                    apply(member, user);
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

}  // namespace member_list
}  // namespace services
}  // namespace sorvel
