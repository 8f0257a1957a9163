// The member-list services of the services context (meeting room or large
// room). Signals, reached by signature through the context (A standing for
// ITMemberListService, M for TMemberModelSharedPointer):
//   initFinished(bool successed, bool isFromReconnect), memberCountChanged(uint),
//   memberAdded(M), memberRemoved(M),
//   memberAttributeUpdatedReasonNotify(A::AttributeUpdateReason, M),
//   memberAttributeUpdated(A::MemberBaseAttribute, M),
//   memberAttributeUpdated(A::LargeMemberAttribute, M),
//   memberAttributeUpdated(A::MeetingMemberAttribute, M);
// both rooms' lists also memberKickouted(QString memberID).
//
// Member changes answer their caller through `ok` or `fail(gateway error
// code)`, on the main thread, only while the caller lives; empty callbacks
// are skipped. Main thread.
#pragma once

#include <functional>
#include <variant>

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include "common/models/member_model.h"

class TMemberList;

// The answers of a member change: success, or the gateway's error code.
using MemberListSuccessCallBack = std::function<void()>;
using MemberListFailCallBack = std::function<void(int code)>;
using MemberListSearchCallback = std::function<void(QVector<TMemberModelSharedPointer>)>;

class ITMemberListService {
  public:
    enum MemberBaseAttribute : int {
        kAttributeUserId = 1,
        kAttributeName = 2,
        kAttributeRole = 3,
        kAttributeCameraEnabled = 4,
        kAttributeMicrophoneEnabled = 5,
        kAttributeShareEnabled = 6,
        kAttributeDrawEnabled = 7,
        kAttributeChatEnabled = 8,
        kAttributeSpeakerMute = 9,
    };
    enum LargeMemberAttribute : int {
        kAttributeOnStageStatus = 101,
        kAttributeOnStageTime = 102,
    };
    enum MeetingMemberAttribute : int {
        kAttributeWaiting = 201,
        kAttributeJoinTime = 202,
    };
    // Why a member changed: the user-status type of the server's
    // notification, 0 for any other cause.
    enum AttributeUpdateReason : int {
        kUpdateReasonOther = 0,
        kUpdateReasonRole = 1,
        kUpdateReasonCamera = 2,
        kUpdateReasonMicrophone = 3,
        kUpdateReasonWaiting = 4,
        kUpdateReasonShare = 5,
        kUpdateReasonStage = 7,
        kUpdateReasonChat = 9,
    };
    using MemberAttribute =
        std::variant<MemberBaseAttribute, LargeMemberAttribute, MeetingMemberAttribute>;

    // True once both parts of the initial load have answered.
    virtual bool isInitFinished() const = 0;
    // Visible members of the list.
    virtual unsigned memberCount() const = 0;
    // The local user's member; null while the list has not got it.
    virtual QSharedPointer<TMemberModel> currentMember() const = 0;
    // Null for a user the list does not hold.
    virtual QSharedPointer<TMemberModel> getMemberWithUserID(const QString& userId) const = 0;
    virtual QVector<TMemberModelSharedPointer> queryMembersByRole(TMemberRole role) const = 0;
    // An invalid QVariant for an unknown member or an attribute not kept.
    virtual QVariant queryAttribute(const QString& userId, MemberAttribute attribute) const = 0;
    // Asks the server to change one attribute of a listed member; false
    // when the member is not listed (then nothing is sent). A change that
    // cannot be sent fails with -1 on the next event-loop turn.
    virtual bool updateAttribute(const QString& userId,
                                 MemberAttribute attribute,
                                 const QVariant& value,
                                 const QPointer<QObject>& caller,
                                 const MemberListSuccessCallBack& ok,
                                 const MemberListFailCallBack& fail) = 0;

  protected:
    ~ITMemberListService() = default;
};

// While the list reads the room (from the enter, and again from a reconnect,
// until both parts of the load have answered) a change of a member it reports
// is the state found there, nobody's doing: no notice tells the user that
// someone changed it.
inline bool isReadingRoomMembers(const ITMemberListService* members) {
    return members != nullptr && !members->isInitFinished();
}

// The meeting room's member list.
class ITMeetingMemberListService {
  public:
    // All members, members with an open microphone, members who publish.
    virtual TMemberList* memberlist() const = 0;
    virtual TMemberList* openMiclist() const = 0;
    virtual TMemberList* streamPublishlist() const = 0;
    // Kick-out; true when the request was sent.
    virtual bool removeMember(const QString& memberId,
                              const QPointer<QObject>& caller,
                              const MemberListSuccessCallBack& ok,
                              const MemberListFailCallBack& fail) = 0;
    // Moves a member into (true) or out of the waiting room; false when the
    // member is not listed.
    virtual bool setMemberWait(const QString& memberId,
                               bool wait,
                               const QPointer<QObject>& caller,
                               const MemberListSuccessCallBack& ok,
                               const MemberListFailCallBack& fail) = 0;
    // True when the request was sent; the new role arrives by notification.
    virtual bool setAssistant(const QString& memberId,
                              const QString& memberName,
                              bool isAssistant,
                              const QPointer<QObject>& caller,
                              const MemberListSuccessCallBack& ok,
                              const MemberListFailCallBack& fail) = 0;
    // Refreshes the listed members' attributes from the server; true when
    // the request was sent.
    virtual bool updatAttributesByPullList() = 0;

  protected:
    ~ITMeetingMemberListService() = default;
};

// The large class's member list.
class ITLargeMemberListService {
  public:
    // All members, members with an open microphone, members who publish,
    // members on stage.
    virtual TMemberList* memberlist() const = 0;
    // The same list as memberlist(), for suspending and resuming its sort.
    virtual TMemberList* memberlistForWrite() = 0;
    virtual TMemberList* openMiclist() const = 0;
    virtual TMemberList* streamPublishlist() const = 0;
    virtual TMemberList* onStagelist() const = 0;
    // Refreshes the listed members' attributes from the server; true when
    // the request was sent.
    virtual bool updatAttributesByPullList() = 0;
    // The listed members among the server's matches for `keyword`, in the
    // server's order; empty on any failure. True when the request was sent.
    virtual bool searchMember(const QString& keyword,
                              const QPointer<QObject>& caller,
                              MemberListSearchCallback callback) = 0;
    // Kick-out; true when the request was sent.
    virtual bool removeMember(const QString& memberId,
                              const QPointer<QObject>& caller,
                              const MemberListSuccessCallBack& ok,
                              const MemberListFailCallBack& fail) = 0;

  protected:
    ~ITLargeMemberListService() = default;
};

Q_DECLARE_INTERFACE(ITMemberListService, "Sorvel.ITMemberListService")
Q_DECLARE_INTERFACE(ITMeetingMemberListService, "Sorvel.ITMeetingMemberListService")
Q_DECLARE_INTERFACE(ITLargeMemberListService, "Sorvel.ITLargeMemberListService")
Q_DECLARE_METATYPE(ITMemberListService::MemberBaseAttribute)
Q_DECLARE_METATYPE(ITMemberListService::LargeMemberAttribute)
Q_DECLARE_METATYPE(ITMemberListService::MeetingMemberAttribute)
Q_DECLARE_METATYPE(ITMemberListService::AttributeUpdateReason)
